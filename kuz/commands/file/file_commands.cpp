#include "kuz/commands/file/file_commands.h"

#include "base/core/project_settings.h"
#include "kuz/model/catalogue_commands.h"
#include "kuz/model/catalogue_loader.h"
#include "kuz/model/catalogue_writer.h"
#include "kuz/model/picture_list.h"
#include "kuz/window/editor.h"
#include "kuz/window/startup.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace zov::kuz::window {

using namespace platform::literals;

namespace {

// A save (and a load, which may ask to save first) runs to its end before anything else:
// the hover and housekeeping timers stop, and the window holds the user's input and the
// commands asked for meanwhile. The timers come back as they were.
class InputHold {
public:
    explicit InputHold(KuzEditor& e)
        : m_e(e), m_hover(e.hoverTimerOn), m_housekeeping(e.housekeepingTimerOn),
          m_held(e.inputHeld) {
        e.inputHeld = true;
        e.hoverTimerOn = false;
        e.housekeepingTimerOn = false;
        e.host().timersChanged(false, false);
    }
    ~InputHold() {
        m_e.inputHeld = m_held;
        // A redraw inside the hold has already set the timers as they are to be.
        m_e.hoverTimerOn = m_e.hoverTimerOn || m_hover;
        m_e.housekeepingTimerOn = m_e.housekeepingTimerOn || m_housekeeping;
        m_e.host().timersChanged(m_e.hoverTimerOn, m_e.housekeepingTimerOn);
    }
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

private:
    KuzEditor& m_e;
    bool m_hover, m_housekeeping, m_held;
};

void afterLoad(KuzEditor& e) {
    e.catalogueFileTaken();
    e.host().setCaption(e.caption());
    e.host().catalogueNamed(e.model.catalogueFile.native());
    if (e.model.pointCount > 5000)
        e.model.blocksStale = true;
    e.plotpunkter();
}

void New1Click(KuzEditor& e) {
    const InputHold hold(e);
    e.hoverAllowed = false;
    e.model.clearDrawVertices();
    newCatalogue(e.model, e.session);
    e.host().setCaption(e.caption());
    e.plotpunkter();
    e.InfoState();
    e.hoverAllowed = true;
}

void Open1Click(KuzEditor& e) {
    const InputHold hold(e);
    e.hoverAllowed = false;
    e.model.clearDrawVertices();
    e.catalogueLoading = true;
    const bool opened = openCatalogue(e.model, e.session);
    e.catalogueLoading = false;
    if (opened)
        afterLoad(e);
    e.hoverAllowed = true;
}

void Save1Click(KuzEditor& e) {
    const InputHold hold(e);
    e.hoverAllowed = false;
    e.session.saveMode = SaveMode::Catalogue;
    if (Save_win(e.model, e.session, true)) {
        e.wr_prompt(e.model.catalogueFile.text() + " gemt ...");
        e.catalogueFileTaken();
    }
    e.host().setCaption(e.caption());
    e.host().catalogueNamed(e.model.catalogueFile.native());
    e.hoverAllowed = true;
}

void SaveAs1Click(KuzEditor& e) {
    const InputHold hold(e);
    e.hoverAllowed = false;
    e.model.dataChanged = true;
    e.session.saveMode = SaveMode::SaveAs;
    if (Save_win(e.model, e.session, true))
        e.catalogueFileTaken();
    e.host().setCaption(e.caption());
    e.host().catalogueNamed(e.model.catalogueFile.native());
    e.hoverAllowed = true;
}

// "&Hent...": a catalogue appended to the model, then one redraw.
void Hent1Click(KuzEditor& e) {
    platform::FileRequest request;
    request.caption = std::string("Indlæs data"_cp);
    request.folder = base::settings().projectFolder.native();
    request.filter = "Punktkatalog (*.pkt)|*.pkt|Alle filer (*.*)|*.*";
    const auto chosen = platform::ui().selectFile(request);
    if (!chosen)
        return;
    LoadOptions options;
    options.append = true;
    e.hoverAllowed = false;
    e.catalogueLoading = true;
    const bool loaded = loadCatalogue(e.model, *chosen, options);
    e.catalogueLoading = false;
    e.hoverAllowed = true;
    if (loaded) {
        e.model.dataChanged = true;
        if (e.model.pointCount > 5000)
            e.model.blocksStale = true;
        e.plotpunkter();
    }
}

std::string upperExtension(const std::string& name) {
    std::string ext = std::filesystem::path(name).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return ext;
}

} // namespace

DroppedKind droppedKind(const std::string& name) {
    if (!platform::fileExists(name))
        return DroppedKind::Ignored;
    const std::string ext = upperExtension(name);
    std::string kindExt = base::settings().kindExtensions[8];
    kindExt = kindExt.substr(0, kindExt.find(' '));
    std::transform(kindExt.begin(), kindExt.end(), kindExt.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (ext == ".PKT" || (!kindExt.empty() && ext == "." + kindExt))
        return DroppedKind::Catalogue;
    if (ext == ".JPG" || ext == ".PNG" || ext == ".TIF" || ext == ".BMP")
        return DroppedKind::Picture;
    return DroppedKind::Ignored;
}

bool openCatalogueFile(KuzEditor& e, const std::string& name, bool dropped) {
    const std::string path = platform::existingSpelling(name);
    if (!platform::fileExists(path)) {
        platform::ui().showError("Filen: " + platform::pathToText(name) + " eksisterer ikke !");
        return false;
    }
    const InputHold hold(e);
    e.hoverAllowed = false;
    e.model.clearDrawVertices();
    bool opened = false;
    if (askSaveChanges(e.model, e.session) == SaveAnswer::Continue) {
        LoadOptions options;
        e.catalogueLoading = true;
        opened = loadCatalogue(e.model, path, options);
        e.catalogueLoading = false;
        if (opened) {
            std::filesystem::path list(path);
            list.replace_extension(".lis");
            if (const auto lis = platform::resolveExisting(list.string()))
                getPictlist(e.model, *lis, e.session.pictureHooks);
            afterLoad(e);
        } else if (dropped) {
            platform::ui().showError("Der er fejl i punktfil");
        }
    }
    e.hoverAllowed = true;
    return opened;
}

void registerFileCommands(CommandTable& c) {
    const std::string file = "&Filer";
    c.add({"New1Click", file, "&Ny", "Ctrl+N", New1Click, {}});
    c.add({"Open1Click", file, std::string("Å&bn..."_cp), "Ctrl+O", Open1Click, {}});
    c.add({"Save1Click", file, "&Gem", "Ctrl+S", Save1Click, {}});
    c.add({"SaveAs1Click", file, "Ge&m som...", "", SaveAs1Click, {}});
    c.add({"Hent1Click", file, "&Hent...", "", Hent1Click, {}});
    c.add({"openProjekt1Click", file, std::string("Åbn Projek&t"_cp), "", {}, {}});
    c.add({"Initialisr2Click",
           file,
           std::string("Initiali&sér mappe"_cp),
           "",
           [](KuzEditor&) { initialiseProjectFolder(); },
           {}});
    c.add(
        {"Exit1Click", file, "&Afslut", "", [](KuzEditor& e) { e.host().closeMainWindow(); }, {}});
}

} // namespace zov::kuz::window
