#pragma once
// The seventeen object types of the 3D code table, as the type chooser offers them:
// keyword and caption ("CUBE - Punkt/kasse" ...), in the chooser's order.

#include <array>
#include <string_view>

namespace zov::viewer3d {

struct ObjectTypeCaption {
    std::string_view keyword;
    std::string_view caption; // Windows-1252
};

const std::array<ObjectTypeCaption, 17>& objectTypeCaptions();
// The keyword of a chosen caption: the text up to the blank before its " - ".
std::string_view keywordOfCaption(std::string_view caption);

} // namespace zov::viewer3d
