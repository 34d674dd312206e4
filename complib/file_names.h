#pragma once
// Path helpers that the channel code (files.cpp) and the name rules (file_names.cpp) share.

#include <string>
#include <string_view>

namespace zov::complib {

// `folder` and `name` joined by one "/" (`name` alone when there is no folder).
std::string joinPath(const std::string& folder, const std::string& name);

// kelu.adm and kelu.par, in any letter case: their names are always written in lower case.
bool isFixedParameterFileName(std::string_view utf8);

} // namespace zov::complib
