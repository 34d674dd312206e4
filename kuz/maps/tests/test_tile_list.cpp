// pict.par from pictures and world files: the line of the worked example, pictures without
// world files, an existing list written again, a damaged world file that writes nothing,
// and the editor's tile lookup reading the list back.

#include "kuz/maps/tile_list.h"
#include "kuz/model/model_tools.h"

#include <gtest/gtest.h>

#include <gdal.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace zov::kuz {
namespace tile_list_test {

struct Folder {
    Folder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zov-tiles-XXXXXX").string();
        path = std::string(::mkdtemp(pattern.data())) + "/";
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::string path;
};

void picture(const std::string& file, const char* driver, int w, int h) {
    GDALAllRegister();
    GDALDatasetH mem = GDALCreate(GDALGetDriverByName("MEM"), "", w, h, 1, GDT_Byte, nullptr);
    GDALDatasetH out = GDALCreateCopy(GDALGetDriverByName(driver), file.c_str(), mem, FALSE,
                                      nullptr, nullptr, nullptr);
    GDALClose(out);
    GDALClose(mem);
    std::filesystem::remove(file + ".aux.xml");
}

std::string read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(TileList, LinesFromWorldFiles) {
    Folder dir;
    picture(dir.path + "a.tif", "GTiff", 2000, 1000);
    std::ofstream(dir.path + "a.tfw") << "0.5\n0\n0\n-0.5\n600000.25\n6100000.25\n";
    picture(dir.path + "b.png", "PNG", 10, 10); // no world file
    picture(dir.path + "C.TIF", "GTiff", 4, 2);
    std::ofstream(dir.path + "C.TFW") << "1\n0\n0\n-1\n700000.5\n6200000.5\n";
    EXPECT_EQ(scanPictureFolder(dir.path, "*.tif"), (std::vector<std::string>{"C.TIF", "a.tif"}));
    std::vector<std::string> lines = scanPictureFolder(dir.path, "*.tif");
    lines.push_back("b.png");
    ASSERT_TRUE(writeTileList(dir.path, lines, "EN"));
    const std::string expected = "C.TIF, 6199999.000,  700000.000, 6200001.000,  700004.000\r\n"
                                 "a.tif, 6099500.500,  600000.000, 6100000.500,  601000.000\r\n"
                                 "b.png\r\n";
    EXPECT_EQ(read(dir.path + "pict.par"), expected);
    // Written again from the lines it holds: the same file.
    std::vector<std::string> again{"C.TIF, 6199999.000,  700000.000, 6200001.000,  700004.000",
                                   "a.tif, 6099500.500,  600000.000, 6100000.500,  601000.000",
                                   "b.png"};
    ASSERT_TRUE(writeTileList(dir.path, again, "EN"));
    EXPECT_EQ(read(dir.path + "pict.par"), expected);
    // The editor's lookup finds the tile of a point inside it.
    const TileHit hit = findTileAtPoint(dir.path + "pict.par", 600500, 6099800);
    EXPECT_EQ(hit.status, 0);
    EXPECT_EQ(hit.name, "a.tif");
}

TEST(TileList, ADamagedWorldFileWritesNothing) {
    Folder dir;
    picture(dir.path + "a.tif", "GTiff", 4, 4);
    std::ofstream(dir.path + "a.tfw") << "0.5\n0\n";
    std::ofstream(dir.path + "pict.par") << "gammel\r\n";
    std::vector<std::string> lines{"a.tif"};
    EXPECT_FALSE(writeTileList(dir.path, lines, "EN"));
    EXPECT_EQ(read(dir.path + "pict.par"), "gammel\r\n");
    // An empty folder writes an empty list.
    Folder empty;
    std::vector<std::string> none = scanPictureFolder(empty.path, "*.tif");
    ASSERT_TRUE(writeTileList(empty.path, none, "EN"));
    EXPECT_EQ(read(empty.path + "pict.par"), "");
}

} // namespace tile_list_test
} // namespace zov::kuz
