// Releasing info blocks that edits took away from their records: a block goes only when
// no point or text carries it any more (a deleted one counts, since undo brings it
// back) and it is not the block open for the next object; the list stays whole (count,
// tail, blocks after it), and a save no longer writes the lines at the end of the file.

#include "kuz/model/catalogue_loader.h"
#include "kuz/model/catalogue_writer.h"
#include "kuz/model/info_blocks.h"
#include "kuz/model/model.h"
#include "kuz/model/tests/scripted_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zov::kuz {
namespace info_blocks_test {

// A before P1; B shared by P2 and P3; C before P4; D after the last point, open for the
// next object.
constexpr std::string_view catalogue = " 8 A kopf\r\n"
                                       " 6 P1 100.0 1.0 1.0 1.0\r\n"
                                       "80 B skel\r\n"
                                       " 6 P2 100.0 2.0 2.0 2.0\r\n"
                                       " 6 P3 100.0 3.0 3.0 3.0\r\n"
                                       "90 C navn\r\n"
                                       " 6 P4 100.0 4.0 4.0 4.0\r\n"
                                       "90 D sidst\r\n";

punkttype* point(Model& m, std::string_view nr) {
    for (punkttype* p = m.pointHead; p; p = p->next)
        if (p->pktnr.view() == nr)
            return p;
    return nullptr;
}

// The first lines of the blocks in list order, checked against the count and the tail.
std::vector<std::string> blocks(const Model& m) {
    std::vector<std::string> out;
    int lines = 0;
    const infotype* last = nullptr;
    for (const infotype* i = m.infoHead; i; i = i->next) {
        if (i->seqStart)
            out.push_back(i->info.substr(3, 1));
        ++lines;
        last = i;
    }
    EXPECT_EQ(lines, m.infoCount);
    EXPECT_EQ(last, m.infoTail);
    return out;
}

TEST(InfoBlocks, OnlyBlocksNoRecordCarriesAreReleased) {
    struct Case {
        const char* name;
        std::function<std::vector<const infotype*>(Model&)> edit; // the blocks given up
        int released;
        std::vector<std::string> left;
        std::function<void(Model&)> then = {}; // before the save
    };
    const Case cases[] = {
        {"the first block, its only point cleared",
         [](Model& m) {
             const infotype* a = point(m, "P1")->info;
             point(m, "P1")->info = nullptr;
             return std::vector<const infotype*>{a};
         },
         1,
         {"B", "C", "D"}},
        {"a block another point still carries",
         [](Model& m) {
             const infotype* b = point(m, "P2")->info;
             point(m, "P2")->info = nullptr;
             return std::vector<const infotype*>{b};
         },
         0,
         {"A", "B", "C", "D"}},
        {"the block of a deleted point",
         [](Model& m) {
             m.deletePoint(point(m, "P4"), true);
             return std::vector<const infotype*>{point(m, "P4")->info};
         },
         0,
         {"A", "B", "C", "D"},
         // Undo brings P4 back with its lines.
         [](Model& m) { m.undoLastDelete(); }},
        {"the block open for the next object",
         [](Model& m) { return std::vector<const infotype*>{m.infoBlockStart}; },
         0,
         {"A", "B", "C", "D"}},
        {"the last two, the open one closed first",
         [](Model& m) {
             const infotype* c = point(m, "P4")->info;
             point(m, "P4")->info = nullptr;
             m.closeInfoBlock();
             return std::vector<const infotype*>{c, m.infoBlockStart, nullptr};
         },
         2,
         {"A", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ScriptedUi ui;
        ui.port.answerConfirm(platform::ConfirmAnswer::No); // the code-system question
        Model m;
        LoadOptions options;
        options.showWait = false;
        ASSERT_TRUE(loadCatalogueText(m, catalogue, "blokke.pkt", options));
        ASSERT_EQ(blocks(m), (std::vector<std::string>{"A", "B", "C", "D"}));
        const std::vector<const infotype*> given = c.edit(m);
        EXPECT_EQ(releaseInfoBlocks(m, given), c.released);
        EXPECT_EQ(blocks(m), c.left);
        // A line added now follows the tail; a save writes no released line.
        m.closeInfoBlock();
        m.addInfoLine(90, "E ny");
        std::vector<std::string> after = c.left;
        after.push_back("E");
        EXPECT_EQ(blocks(m), after);
        if (c.then)
            c.then(m);
        const std::string saved = formatCatalogue(m, false);
        const std::pair<const char*, const char*> lines[] = {
            {"A", "kopf"}, {"B", "skel"}, {"C", "navn"}, {"D", "sidst"}};
        for (const auto& [block, text] : lines) {
            const bool left = std::find(c.left.begin(), c.left.end(), block) != c.left.end();
            EXPECT_EQ(saved.find(text) != std::string::npos, left) << text;
        }
    }
}

} // namespace info_blocks_test
} // namespace zov::kuz
