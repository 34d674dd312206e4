/*
 * Writes clipboard text to a temporary file, then appends it to the model as points or leaves it
 * for a later click to place. pasteClipboardText writes the file before asking, because the
 * placement branch hands on just the path; placePastedText reads the lines from there, so the file
 * must last until the click.
 */
#include "kuz/exchange/clipboard_paste.h"

#include "base/core/program_services.h"
#include "base/core/text_file.h"
#include "kuz/model/catalogue_loader.h"
#include "kuz/model/model.h"
#include "kuz/model/model_tools.h"
#include "kuz/model/placed_texts.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/ui_port.h"

namespace zov::kuz {

using namespace platform::literals;

PasteOutcome pasteClipboardText(Model& model, const std::optional<std::string>& text) {
    platform::UiPort& ui = platform::ui();
    PasteOutcome out;
    if (!text || text->empty()) {
        ui.showError("Ingen data i udklipsholder");
        return out;
    }
    const std::string folder = base::tempFolder();
    if (folder.empty()) {
        out.kind = PasteOutcome::Kind::Failed;
        ui.showError("Fejl i data fra udklipsholder");
        return out;
    }
    // Joined without a separator, so this relies on the folder path ending in one.
    out.textFile = folder + "kuzClp.txt";
    std::string lines;
    // The last line gets its CR LF too: lines A and B give A CR LF B CR LF.
    for (const std::string& l : base::splitTextLines(*text)) {
        lines += l;
        lines += "\r\n";
    }
    std::string error;
    // The private folder is a name on disk, and so is the file in it.
    if (!platform::writeFileAtomically(out.textFile, lines, &error)) {
        out.kind = PasteOutcome::Kind::Failed;
        ui.showError(error);
        return out;
    }
    const auto choice = ui.choose(
        "Valg", {std::string("Hent som punkt(er)"), std::string("Hent som tekst og placér"_cp)}, 0);
    if (!choice)
        return out; // cancelled: nothing is pasted
    // The index follows the list above: 1 waits for a click, 0 falls through to the points.
    if (*choice == 1) {
        out.kind = PasteOutcome::Kind::AwaitPlacement;
        ui.setStatus(0, "Udpeg placering");
        return out;
    }
    // Records are counted as growth: 120 points before and 125 after give 5.
    const int before = model.pointCount;
    LoadOptions load;
    load.append = true;
    load.takeViews = false;
    if (!loadCatalogueText(model, lines, model.catalogueFile, load)) {
        out.kind = PasteOutcome::Kind::Failed;
        return out;
    }
    out.kind = PasteOutcome::Kind::Points;
    out.records = model.pointCount - before;
    return out;
}

int placePastedText(Model& model, const std::string& textFile, Position3& pick) {
    return importTextLines(model, textFile, pick);
}

} // namespace zov::kuz
