#pragma once
// The catalogue-to-DXF export: a range pass over the catalogue, the header template
// with the extents patched in, the LAYER table and BLOCKS section, the entity pass,
// and the point-number and height text passes.

#include <cstdint>
#include <string_view>

namespace zov::cadconv::dxf {

struct Zov2DxfArguments {
    std::int32_t scale = 1;
    std::int32_t turn = 0;
    std::int32_t filter = 0;
    std::int32_t header = 0;
    std::string_view catalogue, dxfFile, codeTable, projectFolder, filterCatalogue, levelTable,
        headerTemplate;
};

// The whole run; messages go to the host's channel.
void runZov2dxf(const Zov2DxfArguments& arguments);

} // namespace zov::cadconv::dxf
