#pragma once
// The DXF-to-catalogue import: the entities of the ENTITIES section become point
// records (6) with running numbers and text records (10); the code of each record is
// the entity's layer name with the geometry digit that tells how its points join
// (0 single point, 1 vertex, 9 last vertex, 8 closing vertex), so that the export
// draws the same figures again.
//
// The drawing is checked whole before the catalogue is opened: a file that is no ASCII
// DXF, a binary DXF or a truncated one is reported and leaves the catalogue as it was.

#include <cstdint>
#include <string_view>

namespace zov::cadconv::dxf {

struct Dxf2ZovArguments {
    std::int32_t divisor = 1;
    std::int32_t turn = 0;
    std::int32_t option = 0;
    std::string_view dxfFile, catalogue, projectFolder;
};

void runDxf2zov(const Dxf2ZovArguments& arguments);

} // namespace zov::cadconv::dxf
