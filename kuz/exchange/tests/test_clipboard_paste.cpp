// Clipboard text pasted as catalogue records or as placed texts; cancel pastes nothing; a
// clipboard without text is said.

#include "base/core/record_lines.h"
#include "kuz/exchange/clipboard_paste.h"
#include "kuz/exchange/tests/exchange_fixture.h"
#include "kuz/model/model_tools.h"

#include <cstdlib>
#include <filesystem>

namespace zov::kuz {
namespace clipboard_paste_test {

using namespace testing;

class Paste : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        m_old = old ? std::optional<std::string>(old) : std::nullopt;
        // A runtime folder under a project folder with Danish letters: the private folder
        // and the pasted text's file in it are names on disk.
        const std::filesystem::path runtime = dir.path() / "Sag 2026 Åbyhøj";
        std::filesystem::create_directories(runtime);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    void TearDown() override {
        if (m_old)
            ::setenv("XDG_RUNTIME_DIR", m_old->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
    }
    std::vector<std::string> errors() const {
        return ui.port.texts(platform::UiCallKind::ShowError);
    }
    ScriptedUi ui;
    TempFolder dir;
    Model m;
    std::optional<std::string> m_old;
};

TEST_F(Paste, TextAsPointsOrPlacedTexts) {
    addPoint(m, "1", "1000", -1, 1);
    base::PointRecord p;
    p.number = "17";
    p.code = "2000";
    p.first = 5;
    p.second = 6;
    const std::string lines = base::formatPointRecord(p).line + "\n" +
                              base::formatPointRecord(p).line + "\nikke et punkt\n";
    ui.port.answerChoice(0);
    const PasteOutcome points = pasteClipboardText(m, lines);
    EXPECT_EQ(points.kind, PasteOutcome::Kind::Points);
    EXPECT_EQ(points.records, 2);
    EXPECT_EQ(m.pointCount, 3);
    EXPECT_EQ(base::trimBlanks(m.pointTail->pktnr), "17");
    EXPECT_EQ(readBytes(points.textFile).substr(0, 3), " 6 ");

    // Cancel pastes nothing.
    ui.port.answerCancel();
    EXPECT_EQ(pasteClipboardText(m, lines).kind, PasteOutcome::Kind::Nothing);
    EXPECT_EQ(m.pointCount, 3);

    // Three lines placed as texts at the click.
    ui.port.answerChoice(1);
    const PasteOutcome texts = pasteClipboardText(m, "en\r\nto\r\ntre");
    ASSERT_EQ(texts.kind, PasteOutcome::Kind::AwaitPlacement);
    Position3 pick{-10, 20, 0};
    EXPECT_EQ(placePastedText(m, texts.textFile, pick), 3);
    EXPECT_EQ(m.textCount, 3);
    EXPECT_EQ(m.textTail->txt, "tre");

    EXPECT_EQ(pasteClipboardText(m, std::nullopt).kind, PasteOutcome::Kind::Nothing);
    // The loader's own note on the line that is no record, then the empty clipboard.
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_NE(errors()[0].find("linie 3 er ikke en katalogpost; den er ikke"), std::string::npos);
    EXPECT_EQ(errors()[1], "Ingen data i udklipsholder");
}

} // namespace clipboard_paste_test
} // namespace zov::kuz
