// The export layouts: tab-separated KMS list with underscores turned into tabs, texts
// between affixes, and a plot catalogue of shown objects only.

#include "kuz/model/catalogue_loader.h"
#include "kuz/model/model.h"
#include "kuz/model/point_exports.h"
#include "kuz/model/tests/catalogue_fixture.h"
#include "kuz/model/tests/scripted_ui.h"
#include "kuz/model/tests/table_codes.h"

#include <gtest/gtest.h>

namespace zov::kuz {
namespace point_exports_test {

class PointExportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m.setCodeLookup(&table);
        m.settings.axisOrder = "NE";
        m.settings.coordinateSystemName = "UTM";
        const std::string text = " 6 1            1011         6170000.000    512000.000        "
                                 "12.000 GPS        - -\r\n"
                                 " 6 2            2001         6170001.000    512001.000  "
                                 "------------ GPS        - -\r\n"
                                 "10 TXT         6170000.000   512000.000   0   100  1 Skel   \r\n";
        LoadOptions o;
        o.showWait = false;
        loadCatalogueText(m, text, "a.pkt", o);
        for (punkttype* p = m.pointHead; p; p = p->next)
            m.setSelected(p, true);
        m.setSelected(m.textHead, true);
    }
    testing::ScriptedUi ui;
    testing::TableCodes table{{testing::entry("101", "Skel_sten"), testing::entry("200", "Hus")}};
    Model m;
};

TEST_F(PointExportsTest, KmsListPutsTabsForUnderscores) {
    EXPECT_EQ(kmsCoordinateListText(m, "R1", "J7"), "R1\r\nJ7\r\nUTM\r\n"
                                                    "1\t6170000.000\t512000.000\tSkel\tsten\r\n"
                                                    "2\t6170001.000\t512001.000\tHus\r\n");
}

TEST_F(PointExportsTest, AffixListAndPlotCatalogue) {
    EXPECT_EQ(affixListText(m, "<", ">"), "<Skel>\r\n");
    m.pointTail->vis = false;
    const std::string plot = plotCatalogueText(m, 1);
    EXPECT_EQ(plot,
              "10        TXT  6170000.000   512000.000   0   100  1 Skel\r\n"
              " 6 1            1011        6170000.000    512000.000        12.000 GPS       \r\n");
}

TEST_F(PointExportsTest, ExportFailureIsReported) {
    testing::TempFolder folder;
    ui.port.answerText("R1");
    ui.port.answerText("J7");
    ui.port.answerFile(folder.file("mangler/a.kms"));
    EXPECT_FALSE(exportKmsCoordinateList(m));
    ASSERT_EQ(ui.port.texts(platform::UiCallKind::ShowError).size(), 1u);
    EXPECT_FALSE(writePlotCatalogue(m, 1, folder.file("mangler/zovplot.par")));
    EXPECT_EQ(ui.port.texts(platform::UiCallKind::ShowError)[1],
              "Fejl ved filen: " + folder.file("mangler/zovplot.par"));

    ui.port.answerText("R1");
    ui.port.answerText("J7");
    ui.port.answerFile(folder.file("a.kms"));
    EXPECT_TRUE(exportKmsCoordinateList(m));
    EXPECT_EQ(testing::readBytes(folder.file("a.kms")).substr(0, 4), "R1\r\n");
}

} // namespace point_exports_test
} // namespace zov::kuz
