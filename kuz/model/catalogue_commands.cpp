#include "kuz/model/catalogue_commands.h"

#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "kuz/model/catalogue_loader.h"
#include "kuz/model/code_visibility.h"
#include "kuz/model/model.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/ui_port.h"

#include <filesystem>

namespace zov::kuz {

using namespace zov::platform::literals;

SaveAnswer askSaveChanges(Model& model, SaveSession& session) {
    platform::UiPort& ui = platform::ui();
    if (model.codeTableChanged &&
        ui.confirm("Kodetabel ændret - Skal den gemmes"_cp) == platform::ConfirmAnswer::Yes) {
        platform::FileRequest request;
        request.caption = "Kodetabel";
        const std::filesystem::path p(session.codeTableFile.native());
        request.folder = p.parent_path().string();
        request.fileName = p.filename().string();
        request.filter = "Kodetabel (*.kod)|*.kod|Alle filer (*.*)|*.*";
        request.defaultExtension = "kod";
        request.save = true;
        const auto chosen = ui.selectFile(request);
        // The flag says the table differs from its file: it clears only when written.
        if (chosen && session.writeCodeTable && session.writeCodeTable(*chosen))
            model.codeTableChanged = false;
    }
    if (!model.dataChanged)
        return SaveAnswer::Continue;
    const std::string name =
        std::filesystem::path(model.catalogueFile.native()).filename().string();
    const std::string question = name == untitledCatalogue ? std::string("Gem ændringer?"_cp)
                                                           : std::string("Gem ændringer i "_cp) +
                                                                 platform::pathToText(name) + "?";
    switch (ui.confirm(question)) {
    case platform::ConfirmAnswer::Cancel:
        return SaveAnswer::Cancel;
    case platform::ConfirmAnswer::No:
        return SaveAnswer::Continue;
    case platform::ConfirmAnswer::Yes:
        break;
    }
    // A "Yes" whose save dialog is cancelled (or whose write fails) must not go on to
    // discard the changes.
    return Save_win(model, session, true) ? SaveAnswer::Continue : SaveAnswer::Cancel;
}

namespace {
void closeCatalogueExtras(Model& model) {
    closePictures(model);
}

std::string listFileOf(const std::string& catalogue) {
    std::filesystem::path p(catalogue);
    p.replace_extension(".lis");
    return p.string();
}
} // namespace

bool openCatalogue(Model& model, SaveSession& session) {
    session.saveMode = SaveMode::Catalogue;
    if (askSaveChanges(model, session) == SaveAnswer::Cancel)
        return false;
    platform::FileRequest request;
    request.caption = "Indlæs"_cp;
    // This project's folder, not the folder the dialog was last left in.
    request.folder = base::settings().projectFolder.native();
    request.filter = "Punktkatalog (*.pkt)|*.pkt|Alle filer (*.*)|*.*";
    const auto chosen = platform::ui().selectFile(request);
    if (!chosen)
        return false;
    // The file is read before anything is closed: a file that cannot be read leaves
    // the loaded catalogue, its pictures and its info lines as they were.
    const auto text = readCatalogueFile(*chosen);
    if (!text)
        return false;
    std::error_code ec;
    const auto age = std::filesystem::last_write_time(*chosen, ec);
    LoadOptions options;
    options.append = false;
    options.takeViews = true;
    options.showWait = true;
    // The same storage as a catalogue opened by name gets, made ready while the old
    // catalogue is closed.
    preparePointStorageForFile(model, text->view().size(), options);
    closeCatalogueExtras(model);
    loadCatalogueText(model, text->view(), platform::SystemPath(*chosen), options);
    session.catalogueFileAge = age;
    if (std::filesystem::exists(listFileOf(*chosen), ec))
        getPictlist(model, listFileOf(*chosen), session.pictureHooks);
    return true;
}

bool newCatalogue(Model& model, SaveSession& session) {
    session.saveMode = SaveMode::AllIfChanged;
    if (askSaveChanges(model, session) == SaveAnswer::Cancel)
        return false;
    closeCatalogueExtras(model);
    setAllCodesVisible(model, true);
    model.clear();
    model.releaseSpareRecords();
    model.unreadTail.clear();
    model.linesLeftOut = 0;
    model.viewRead = {};
    setDefaultExtents(model.dataExtents, model.settings.axisOrder);
    model.view.viewFromExtents(model.dataExtents);
    model.view.squareCurrentView();
    model.catalogueFile = platform::SystemPath(std::string(untitledCatalogue));
    model.dataChanged = false;
    model.activeGroup = 0;
    return true;
}

} // namespace zov::kuz
