// Fuzz target of the editor's catalogue loader: any bytes as a project's catalogue file,
// opened as the editor opens it. A text of a megabyte or more is read with its point
// lines read ahead on helper threads, which must give the catalogue the main thread alone
// gives. What loads must save, load and save again to the same text (the save's date
// aside), in the axis order of the input's length, so that all three are tried.
#include "kuz/model/catalogue_loader.h"
#include "kuz/model/catalogue_writer.h"
#include "kuz/model/model.h"
#include "kuz/model/tests/catalogue_fixture.h"
#include "platform/cp1252.h"
#include "platform/fake_ui_port.h"
#include "tests/support/fuzz_run.h"

using namespace zov::test_support::fuzz;
namespace kuz = zov::kuz;

namespace {

bool hasHighByte(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

std::string loaded(const std::string& file, const char* axis, int helpers, bool& ok) {
    kuz::Model model;
    model.settings.axisOrder = axis;
    kuz::LoadOptions options;
    options.showWait = false;
    options.readAheadHelpers = helpers;
    ok = kuz::loadCatalogue(model, file, options);
    return ok ? kuz::testing::maskHeaderDate(kuz::formatCatalogue(model, false)) : std::string();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char* const axes[] = {"NW", "EN", "NE"};
    const char* axis = axes[size % 3];
    zov::platform::FakeUiPort port;
    zov::platform::ScopedUiPort scope(port);
    const std::string file = runFile("ind.pkt").string();
    writeBytes(file, bytesOf(data, size));
    bool ok = false;
    const std::string saved = loaded(file, axis, 0, ok);
    if (!ok)
        return 0;
    if (size >= std::size_t{1} << 20) {
        bool aheadOk = false;
        if (loaded(file, axis, 2, aheadOk) != saved || !aheadOk)
            fail("catalogue loader", "the read-ahead gives another catalogue than the main thread");
    }
    const std::string again = runFile("igen.pkt").string();
    writeBytes(again, saved);
    bool againOk = false;
    std::string expected = saved;
    std::string back = loaded(again, axis, 0, againOk);
    // A Windows-1252 text whose letters all happen to form UTF-8 ("ï»¿", "Ã¦") cannot say
    // which it is; the reader takes such a file as UTF-8, as it takes any file from
    // elsewhere. The text is then the one read that way, and must keep from there.
    if (againOk && back != saved && hasHighByte(saved) && zov::platform::isValidUtf8(saved)) {
        expected = back;
        writeBytes(again, back);
        back = loaded(again, axis, 0, againOk);
    }
    if (back != expected || !againOk) {
        if (std::getenv("ZOV_FUZZ_VERBOSE"))
            for (const auto& [title, text] :
                 {std::pair{"saved:\n", &expected}, std::pair{"\nloaded again:\n", &back}}) {
                std::fputs(title, stderr); // the texts whole, a NUL in them too
                std::fwrite(text->data(), 1, text->size(), stderr);
            }
        fail("catalogue loader", "a saved catalogue does not load and save to the same text");
    }
    return 0;
}
