// Fuzz target of the terrain grid reader (see zov_add_fuzz_target). Each input is loaded as
// the file a user names: a GeoTIFF when it starts as a TIFF does, a zipped grid when it
// starts as a zip file does, else an ASCII grid; whole and cut to a box. A grid that loads
// must have room for every cell the height query reads, give finite or undefined heights,
// and load again as written, placed where it was.
#include "base/core/terrain_grid.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

struct Folder {
    std::string path;
    Folder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zov-fuzz-grid-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        path = pattern;
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

Folder& folder() {
    static Folder f;
    return f;
}

void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void check(const zov::base::TGrd& grid) {
    if (grid.pts.rows() < grid.height + 1 || grid.pts.columns() < grid.width + 1)
        fail("pts smaller than the grid and its spare row and column");
    const double size = grid.cellsize;
    for (double fx : {-0.5, 0.25, 0.5, 1.7, double(grid.width) - 0.5, double(grid.width) + 3})
        for (double fy :
             {-0.5, 0.25, 0.5, 1.7, double(grid.height) - 0.5, double(grid.height) + 3}) {
            const double z = grid.getTerrainZ(grid.originX + fx * size, grid.OriginY + fy * size);
            if (!std::isfinite(z))
                fail("a height that is not finite");
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view start(reinterpret_cast<const char*>(data), size < 4 ? size : 4);
    const char* extension =
        start == std::string_view("II*\0", 4) || start == std::string_view("MM\0*", 4) ? ".tif"
        : start.substr(0, 2) == "PK"                                                   ? ".zip"
                                                                                       : ".asc";
    const std::string file = folder().path + "/input" + extension;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    zov::base::TGrd grid;
    if (grid.Loadfromfile(file).ok) {
        check(grid);
        // The round trip of a large grid is the writing and reading of its text, the same
        // for every size, and past a few hundred thousand cells it alone outruns the
        // fuzzer's second: a grid of 10 by 65,535 cells took 2.5 s.
        if (std::size_t(grid.width) * std::size_t(grid.height) <= 100000) {
            const std::string saved = folder().path + "/saved.asc";
            if (!grid.savefile(saved).ok)
                fail("a loaded grid could not be written");
            zov::base::TGrd back;
            // The heights are written at the height decimals, so only the placement must
            // come back whole: the cell size as held, the origins within a thousandth of a cell.
            const double near = double(grid.cellsize) / 1000;
            if (!back.Loadfromfile(saved).ok || back.width != grid.width ||
                back.height != grid.height || back.cellsize != grid.cellsize ||
                !(std::fabs(back.originX - grid.originX) <= near) ||
                !(std::fabs(back.OriginY - grid.OriginY) <= near)) {
                if (std::getenv("ZOV_FUZZ_VERBOSE")) {
                    std::ifstream in(saved, std::ios::binary);
                    std::string head(400, '\0');
                    in.read(head.data(), 400);
                    head.resize(std::size_t(in.gcount()));
                    std::fprintf(stderr, "saved:\n%s\n", head.c_str());
                }
                fail("a written grid does not load as it was");
            }
        }
        zov::base::TGrd cut;
        cut.outXMin = grid.OriginY + grid.cellsize;
        cut.outXMax = grid.OriginY + 3.5 * grid.cellsize;
        cut.outYMin = -(grid.originX + 4 * grid.cellsize);
        cut.outYMax = -(grid.originX - 2 * grid.cellsize);
        if (cut.LoadfromfileBox(file).ok)
            check(cut);
    }
    return 0;
}
