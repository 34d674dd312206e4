#pragma once
// The source forms "WMS Parametre", "WCS Parametre" and "WFS Parametre" with their
// capabilities requests (themes in "Vælg Temaer", reference systems with their boxes,
// image formats), and the three list windows of the sources ("WEB Map Server (WMS)",
// "Web Feature Service (WFS)", "WEB Coverage Server (DHM)"). A capabilities document is
// fetched on a worker thread while the form stays usable; the list is written back to
// its file when the window closes, the passwords into the credential store.

#include "base/core/web_service_lists.h"
#include "kuz/maps/capabilities.h"
#include "kuz/maps/web_source_files.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QListWidget;

namespace zov::kuz::maps {

// A capabilities body fetched for a form: the address (Windows-1252), its transport
// settings; nothing when the request failed.
struct CapabilitiesFetch {
    std::string address;
    bool basicAuthentication = false;
    std::string login, password;
    long connectTimeoutMs = 100000, readTimeoutMs = 300000;
};
using CapabilitiesFetcher = std::function<std::optional<std::string>(const CapabilitiesFetch&)>;
// The fetcher of the program: httpGetToMemory on a worker thread, the caller's event loop
// turning meanwhile.
CapabilitiesFetcher backgroundFetcher();

// The boxes the last reference-system request listed, for the list window's copy of the
// box of the record's RefSys.
struct FormResult {
    bool accepted = false;
    std::vector<SourceBox> boxes;
};

// The modal forms on a working record; on "&OK" the record holds the form's values.
FormResult editWmsSource(QWidget* parent, base::WMS_Type& record, const CapabilitiesFetcher& fetch);
FormResult editWcsSource(QWidget* parent, base::WCS_Type& record, const CapabilitiesFetcher& fetch);
FormResult editWfsSource(QWidget* parent, base::WFS_Type& record, const CapabilitiesFetcher& fetch,
                         const std::vector<std::string>& codeItems);

// The defaults of a new entry ("&Ny"); the addresses are public services of the kind.
base::WMS_Type defaultWmsSource();
base::WCS_Type defaultWcsSource();
base::WFS_Type defaultWfsSource();

// What the list windows run in the editor.
struct SourceListActions {
    std::function<void()> updateView;                       // "Opdater WMS-kort"
    std::function<void()> updateArea;                       // "Opdater WMS-kort (område)"
    std::function<void()> featureInfo;                      // "WMS Feature Info"
    std::function<void(const std::string& file)> sourceOff; // a WMS source switched off
    std::function<void()> changed;                          // the map may need drawing
    std::function<std::string()> listFile; // the file the window writes when it closes
    std::vector<std::string> codeItems;    // the WFS form's code box
    std::function<void()> extendWms;       // "&Udvid WMS"
    bool* showRequest = nullptr;           // "Vis Request"
    bool* autoUpdate = nullptr;            // "Auto opdatering" (WMS)
    bool* deleteBeforeUpdate = nullptr;    // "Slet før opdat." (WFS)
    std::function<void(int index)> fit;    // "&Tilpas": the view on the source's box, updated
};

// The list window of one kind (0 WMS, 1 WFS, 2 WCS) over the program's tables.
QWidget* newSourceListWindow(int kind, QWidget* parent, PasswordStore& passwords,
                             SourceListActions actions, CapabilitiesFetcher fetch);

} // namespace zov::kuz::maps
