// The terrain and 3D handlers that only set a mode: the refusals leave the mode as it was
// (no grid for "&Trekanter", no selection for the turns), and the others give their pair.
#include "base/core/tests/project_fixture.h"
#include "kuz/commands/terrain/terrain_modes.h"
#include "kuz/model/model.h"
#include "kuz/model/model_tools.h"
#include "kuz/terrain/grid_tiles.h"
#include "platform/cp1252.h"

#include <gtest/gtest.h>

namespace zov::kuz::window {
namespace terrain_modes_test {

using namespace platform::literals;
using TerrainModes = base::testing::ProjectFixture;

TEST_F(TerrainModes, TrianglesFromTheGridNeedALoadedGrid) {
    Model m;
    EXPECT_FALSE(Gem3kanter1Click(m));
    EXPECT_EQ(errors(), std::vector<std::string>{std::string("Der er ikke indlæst DHM-data"_cp)});
    base::TGrd grid = base::TGrd::CreateBase(2, 2, 0, 0, 1, 5);
    TerrainGridAdapter adapter(grid);
    m.terrainGrid = &adapter;
    m.terrainGridActive = true;
    const auto row = Gem3kanter1Click(m);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->mode, mode::terrainTriangles);
    EXPECT_EQ(row->prompt, " Udpeg 1. punkt i DHM...");
    EXPECT_EQ(terrainMenuMode("Triangulr1Click")->mode, mode::triangulateObject);
    m.terrainGrid = nullptr;
}

TEST_F(TerrainModes, HandlersThatNeedASelectionRefuse) {
    Model m;
    for (const char* handler : {"Rotr3D1Click", "Omdrejningsobjekt1Click"}) {
        SCOPED_TRACE(handler);
        ui.clear();
        EXPECT_FALSE(menuModeFor(m, handler));
        EXPECT_EQ(errors(), std::vector<std::string>{"Der er ikke valgt punkter !"});
    }
    ui.clear();
    const auto box = menuModeFor(m, "Kasse1Click");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->mode, mode::box);
    EXPECT_TRUE(errors().empty());
    m.setSelected(addCodedPoint(m, '0', "100", 0, 0, 0), true);
    EXPECT_EQ(menuModeFor(m, "Rotr3D1Click")->mode, mode::rotate3D);
    EXPECT_FALSE(menuModeFor(m, "NoSuchClick"));
}

} // namespace terrain_modes_test
} // namespace zov::kuz::window
