// The procedures that write texts and code information onto the drawing, on small models:
// text import with its step and error, coordinate labels and tables by axis order, the
// legend of the used codes and the code change of a picked object.
#include "base/core/number_format.h"
#include "base/core/project_parameters.h"
#include "base/core/text_settings_state.h"
#include "kuz/model/code_annotations.h"
#include "kuz/model/model.h"
#include "kuz/model/model_tools.h"
#include "kuz/model/placed_texts.h"
#include "platform/fake_ui_port.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace zov::base;
using zov::kuz::Position3;
using zov::platform::FakeUiPort;
using zov::platform::UiCallKind;

namespace {

// A code table of three entries: 100 a point code, 200 a line code (switched off), 300 an
// area code; type 1 codes of three characters.
class SmallTable : public zov::kuz::NoCodeTable {
public:
    SmallTable() : NoCodeTable(1, 3) {
        add("100", "Skelpunkt", 1, 4);
        add("200", "Hegn", 2, 5);
        add("300", "Bygning", 3, 6);
    }
    int codeCount() const override { return static_cast<int>(m_entries.size()); }
    int findCode(std::string_view key) const override {
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].kode == key)
                return static_cast<int>(i) + 1;
        return 0;
    }
    zov::kuz::CodeEntry entry(int index) const override {
        return index >= 1 && index <= codeCount() ? m_entries[index - 1] : zov::kuz::CodeEntry{};
    }
    bool entryVisible(int index) const override { return entry(index).vis; }
    void setEntryVisible(int index, bool visible) override {
        if (index >= 1 && index <= codeCount())
            m_entries[index - 1].vis = visible;
    }

private:
    void add(std::string code, std::string description, int geometry, int colour) {
        zov::kuz::CodeEntry e;
        e.kode = std::move(code);
        e.beskriv = std::move(description);
        e.geomType = geometry;
        e.color = colour;
        m_entries.push_back(e);
    }
    std::vector<zov::kuz::CodeEntry> m_entries;
};

class ModelProcedures : public ::testing::Test {
protected:
    // The settings are the program's own, shared by every test of the process: what the
    // procedures need is set here and the earlier values come back after each test.
    void SetUp() override {
        savedText = textSettings();
        savedDecimals = formatDecimals();
        savedParameters = projectParameters();
        textSettings() = TextSettings{};
        textSettings().size = 200; // a = 2.5, line step 2.5
        model.activeCode = "100";
        scoped.emplace(port);
        // Never the working folder: a run from the source tree must leave nothing there.
        folder = std::filesystem::path(::testing::TempDir()) / "model_procedures_tmp";
        std::filesystem::create_directories(folder);
        FormatDecimals d;
        d.coordinate = 2;
        d.height = 2;
        setFormatDecimals(d);
        projectParameters().setValue(37, "Punkt");
        projectParameters().setValue(39, "     Y");
        projectParameters().setValue(40, "     X");
        projectParameters().setValue(41, "   Kote");
    }
    void TearDown() override {
        textSettings() = savedText;
        setFormatDecimals(savedDecimals);
        projectParameters() = savedParameters;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (auto* t = model.textHead; t; t = t->next)
            out.push_back(t->txt);
        return out;
    }
    zov::kuz::punkttype* point(const char* number, const char* code, double x, double y, double z) {
        model.newPointNr = number;
        model.newPointCode = code;
        model.newXp = x;
        model.newYp = y;
        model.newZp = z;
        model.insertPoint(model.pointTail);
        return model.pointTail;
    }

    zov::kuz::Model model;
    FakeUiPort port;
    std::optional<zov::platform::ScopedUiPort> scoped;
    std::filesystem::path folder;
    TextSettings savedText;
    FormatDecimals savedDecimals;
    ProjectParameters savedParameters;
};

} // namespace

TEST_F(ModelProcedures, ImportedLinesAreSelectedTextsOneStepApart) {
    const auto file = folder / "linjer.txt";
    std::ofstream(file, std::ios::binary) << "Skel\r\n\r\nHegn mod vej";
    textSettings().rotation = 0;
    textSettings().lineSpacing = 50; // step 2.5 + 0.5
    Position3 pick{10, 20, 0};
    EXPECT_EQ(importTextLines(model, file.string(), pick), 3);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Skel", "", "Hegn mod vej"}));
    EXPECT_EQ(model.selectedCount, 3);
    EXPECT_EQ(model.textCount, 3);
    const auto* third = model.textTail;
    EXPECT_TRUE(third->selected);
    EXPECT_EQ(third->pkode, "1000");
    EXPECT_DOUBLE_EQ(third->yp, 26.0);
    EXPECT_NEAR(third->xp, 10.0, 1e-12);
    EXPECT_DOUBLE_EQ(pick.y, 29.0);
    EXPECT_TRUE(model.dataChanged);
    EXPECT_TRUE(port.calls().empty());

    // "EN" turns the direction a quarter: rotation 90 then runs along the second axis.
    zov::kuz::Model en;
    en.settings.axisOrder = "EN";
    textSettings().rotation = 90;
    Position3 enPick{0, 0, 0};
    importTextLines(en, file.string(), enPick);
    EXPECT_NEAR(enPick.x, 0, 1e-12);
    EXPECT_NEAR(enPick.y, 9.0, 1e-12);
}

TEST_F(ModelProcedures, ImportOfAnEmptyOrMissingFile) {
    const auto empty = folder / "tom.txt";
    std::ofstream(empty, std::ios::binary).flush();
    Position3 pick{};
    EXPECT_EQ(importTextLines(model, empty.string(), pick), 0);
    EXPECT_TRUE(model.dataChanged);
    EXPECT_TRUE(port.calls().empty());
    // A project folder with Danish letters: the message names it in the window's code page.
    const std::string missing = (folder / "Sag 2026 Åbyhøj" / "findes_ikke.txt").string();
    EXPECT_EQ(importTextLines(model, missing, pick), 0);
    ASSERT_EQ(port.calls().size(), 1u);
    EXPECT_EQ(port.calls()[0].kind, UiCallKind::ShowError);
    const std::string& shown = port.calls()[0].text;
    EXPECT_EQ(shown.rfind("Fejl ved filen: ", 0), 0u) << shown;
    EXPECT_NE(shown.find("/Sag 2026 \xC5"
                         "byh\xF8j/findes_ikke.txt"),
              std::string::npos)
        << shown;
}

TEST_F(ModelProcedures, CoordinateLabelsByAxisOrder) {
    struct Case {
        const char* order;
        const char* second;
        double rotation;
    };
    for (const Case c : {Case{"NW", " X = 1234.57", 270}, Case{"EN", " X = -1234.57", 90}}) {
        zov::kuz::Model m;
        m.settings.axisOrder = c.order;
        m.activeCode = "100";
        textSettings().justification = 5;
        textSettings().rotation = 33;
        addCoordinateLabels(m, Position3{1234.567, 6170000.126, 12.5});
        ASSERT_EQ(m.textCount, 2) << c.order;
        EXPECT_EQ(m.textHead->txt, " Y = 6170000.13");
        EXPECT_EQ(m.textHead->rot, 180);
        EXPECT_EQ(m.textHead->just, 1);
        EXPECT_EQ(m.textHead->zp, 12.5);
        EXPECT_EQ(m.textTail->txt, c.second) << c.order;
        EXPECT_EQ(m.textTail->rot, c.rotation) << c.order;
        EXPECT_EQ(textSettings().justification, 5);
        EXPECT_EQ(textSettings().rotation, 33);
    }
}

TEST_F(ModelProcedures, CoordinateTableOfTheSelectedPoints) {
    Position3 pick{100, 200, 0};
    EXPECT_EQ(addCoordinateTable(model, pick), 0);
    ASSERT_EQ(port.calls().size(), 1u);
    EXPECT_EQ(port.calls()[0].text, "Der er ikke valgt punkter !");

    model.setSelected(point("17", "1000", 601234.5, 6170000.25, 12.345), true);
    point("18", "1000", 1, 2, 3);
    model.setSelected(point("19", "1000", -5, 7, zov::base::undefinedReal), true);
    EXPECT_EQ(addCoordinateTable(model, pick), 3);
    EXPECT_EQ(texts(), (std::vector<std::string>{
                           "Punkt            Y          X        Kote ",
                           "17           6170000.25  601234.50   12.35",
                           "19                 7.00      -5.00        ",
                       }));
    EXPECT_EQ(model.textTail->yp, 200 - 2 * 2.5);
    EXPECT_FALSE(model.textTail->selected);
    EXPECT_DOUBLE_EQ(pick.y, 200 - 3 * 2.5);

    // The model keeps the first coordinate negated for "NE" and "EN": shown as read.
    model.settings.axisOrder = "NE";
    addCoordinateTable(model, pick);
    EXPECT_EQ(model.textTail->txt, "19                 7.00       5.00        ");
}

TEST_F(ModelProcedures, LegendOfTheCodesSwitchedOn) {
    SmallTable table;
    model.setCodeLookup(&table);
    point("1", "1000", 0, 0, 0);
    point("2", "2001", 0, 0, 0);
    point("3", "2009", 1, 1, 0);
    point("4", "3001", 5, 5, 0);
    point("5", "3008", 5, 5, 0);
    table.setEntryVisible(2, false);
    const int pointsBefore = model.pointCount;
    Position3 pick{0, 100, 0};
    EXPECT_EQ(addCodeLegend(model, pick), 2);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Skelpunkt", "Bygning"}));
    EXPECT_EQ(model.textHead->just, 2);
    EXPECT_DOUBLE_EQ(model.textHead->xp, -2.5);
    EXPECT_DOUBLE_EQ(model.textTail->yp, 97.5);
    EXPECT_EQ(model.textHead->pkode, "1000");
    // A point for 100, a closed four-corner area (five vertices) for 300.
    EXPECT_EQ(model.pointCount, pointsBefore + 1 + 5);
    EXPECT_EQ(model.activeCode, "100");
    EXPECT_EQ(textSettings().justification, 2); // the default, restored
    EXPECT_DOUBLE_EQ(pick.y, 95.0);
    int areaVertices = 0;
    for (auto* p = model.pointHead; p; p = p->next)
        if (p->pktnr != std::string_view("4") && p->pktnr != std::string_view("5") &&
            std::string_view(p->pkode).starts_with("300"))
            ++areaVertices;
    EXPECT_EQ(areaVertices, 5);
}

TEST_F(ModelProcedures, RefreshingTheCodeOfThePickedObject) {
    SmallTable table;
    model.setCodeLookup(&table);
    point("1", "1000", 0, 0, 0);              // object 1
    point("2", "2001", 0, 0, 0);              // object 2 ...
    point("3", "2002", 1, 1, 0)->vis = false; // hidden: not counted
    point("4", "2009", 1, 1, 0);              // ... ends object 2
    point("5", "1000", 3, 3, 0);              // object 3
    model.pickedObjectNo = 2;
    refreshObjectCode(model, "300");
    std::vector<std::string> codes;
    for (auto* p = model.pointHead; p; p = p->next)
        codes.emplace_back(std::string_view(p->pkode));
    EXPECT_EQ(codes, (std::vector<std::string>{"1000", "3001", "2002", "3009", "1000"}));
    EXPECT_EQ(model.pointHead->next->pcolor, 6);
    EXPECT_EQ(model.pointHead->next->next->next->gkod, 9);
    EXPECT_TRUE(model.dataChanged);
}
