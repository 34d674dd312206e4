#pragma once
// Where a registry-backed control keeps its state. The Windows programs could use the
// machine-wide root; here only the user's settings exist (platform::Settings), so a
// control set to LocalMachine neither reads nor writes anything.

namespace zov::base {

enum class RegLocation { CurrentUser, LocalMachine };

} // namespace zov::base
