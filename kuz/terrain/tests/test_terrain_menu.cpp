// The menu entries: the revolution dialog's coupling, the grid commands' load and close,
// and the terrain viewer start's nine arguments with "Aktuelt udsnit".
#include "base/core/editor_parameters.h"
#include "base/core/tests/project_fixture.h"
#include "kuz/model/model.h"
#include "kuz/model/model_tools.h"
#include "kuz/terrain/grid_tiles.h"
#include "kuz/terrain/terrain_menu.h"
#include "kuz/terrain/viewer_start.h"
#include "platform/cp1252.h"
#include "platform/process/process_runner.h"

#include <gtest/gtest.h>

namespace zov::kuz {
namespace terrain_menu_test {

using namespace platform::literals;
using TerrainMenu = base::testing::ProjectFixture;

TEST_F(TerrainMenu, RevolutionValuesCoupled) {
    EXPECT_EQ(coupledRevolutionValue(30), 13);
    EXPECT_EQ(coupledRevolutionValue(5), 80);
    EXPECT_EQ(coupledRevolutionValue(399), 1);
    EXPECT_EQ(coupledRevolutionValue(0), 0) << "no division by zero";
}

// The folder and the tile have Danish letters: the dialog proposes the tile of dtm.par
// (named there in Windows-1252) under the centre by its name on disk.
TEST_F(TerrainMenu, GridLoadCancelAndClose) {
    write("Højder/gæst.asc", "ncols 2\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2\n3 4\n");
    write("Højder/dtm.par", "g\xE6st.asc,0,0,10,10\r\n");
    const platform::SystemPath folder(path("Højder") + "/");
    Model m;
    auto load = [](Model& model, const std::string& file) { getDTMFile(model, file, {}); };
    ui.answerFile(path("Højder/gæst.asc"));
    EXPECT_TRUE(ArcInfogridfil2Click(m, folder, -5, 5, load));
    EXPECT_TRUE(m.terrainGridActive);
    ASSERT_FALSE(ui.calls().empty());
    EXPECT_EQ(ui.calls().back().file.fileName, path("Højder/gæst.asc"));
    EXPECT_EQ(ui.calls().back().file.folder, folder.native());
    // Cancelling the next dialog leaves no grid loaded: the old one closed before it.
    ui.answerCancel();
    EXPECT_FALSE(ArcInfogridfil2Click(m, folder, 0, 0, load));
    EXPECT_FALSE(m.terrainGridActive);
    EXPECT_EQ(m.pictures[1].PictName, "DHM_Pict") << "its picture stays";

    ui.answerFile(path("Højder/gæst.asc"));
    ASSERT_TRUE(ArcInfogridfil2Click(m, folder, 0, 0, load));
    int closed = 0;
    LukAscgridfil1Click(m, [&](int slot) { closed = slot; });
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(m.terrainGrid);
}

class RecordingRunner : public platform::ProcessRunner {
public:
    std::vector<platform::ProcessRequest> requests;
    bool run(const platform::ProcessRequest& request, std::string*) override {
        requests.push_back(request);
        return true;
    }
};

TEST_F(TerrainMenu, TerrainViewerWithCurrentExtent) {
    Model m;
    RecordingRunner runner;
    platform::setProcessRunner(&runner);
    Kuz3dChoice choice;
    choice.gridFile = "/dtm/kote.tif";
    choice.currentExtent = true;
    MapWindowPlace window{-500000, 6100000, 800, 600};
    const bool started =
        Vis3Dmodel1Click(m, "/opt/zov/bin", base::settings().projectFolder, window, choice,
                         [] { return std::optional<std::string>("/tmp/zov/kort_1.bmp"); });
    platform::setProcessRunner(nullptr);
    ASSERT_TRUE(started);
    ASSERT_EQ(runner.requests.size(), 1u);
    const std::vector<std::string> expected = {base::settings().projectFolder.native(),
                                               "/dtm/kote.tif",
                                               "/tmp/zov/kort_1.bmp",
                                               "-",
                                               "6100000.000",
                                               "-500000.000",
                                               "------------",
                                               "600.000",
                                               "800.000"};
    EXPECT_EQ(runner.requests[0].arguments, expected);
}

} // namespace terrain_menu_test
} // namespace zov::kuz
