#pragma once
// Runs an independent peer program (ogrinfo, ogr2ogr ...) without a shell and
// returns what it printed on standard output. Tests skip when the peer is absent.
#include <string>
#include <vector>

namespace zov::cadconv::test {

struct PeerResult {
    bool started = false;
    int exitCode = -1;
    std::string output;
};

// Looks the program up on PATH (or takes a path as given); `started` is false when it is not
// installed. `withErrors` also collects standard error (after standard output, as written);
// `folder`, when given, is the program's working folder.
PeerResult runPeer(const std::vector<std::string>& argv, bool withErrors = false,
                   const std::string& folder = {});
bool havePeer(const std::string& program);

} // namespace zov::cadconv::test
