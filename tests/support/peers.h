#pragma once
// Tests that check our output with an independent peer (ogrinfo, ezdxf, gfortran …) skip
// on a machine without it, but fail under CI (the CI environment variable set), where
// scripts/debian-packages.txt installs every peer: a missing package must not pass as a
// green run.
//
//   ZOV_REQUIRE_PEER(test_support::onPath("ogrinfo"), "ogrinfo (gdal-bin)");
//
// It returns from the test function when the peer is missing.

#include <cstdlib>
#include <string>

namespace zov::test_support {

inline bool underCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && *ci != '\0';
}

inline std::string missingPeerText(const std::string& peer) {
    return peer + " is not installed" +
           (underCi() ? "; CI runs every peer test (scripts/debian-packages.txt installs it)" : "");
}

} // namespace zov::test_support

#define ZOV_REQUIRE_PEER(available, peer)                                                          \
    do {                                                                                           \
        if (!(available)) {                                                                        \
            if (::zov::test_support::underCi())                                                    \
                GTEST_FAIL() << ::zov::test_support::missingPeerText(peer);                        \
            else                                                                                   \
                GTEST_SKIP() << ::zov::test_support::missingPeerText(peer);                        \
        }                                                                                          \
    } while (false)
