#include "kuz/model/catalogue_loader.h"

#include "kuz/model/catalogue_parser.h"
#include "kuz/model/code_visibility.h"
#include "kuz/model/model.h"
#include "kuz/model/point_read_ahead.h"

#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

namespace zov::kuz {

using namespace zov::platform::literals;

namespace {

void askCodeSystem(Model& model) {
    if (!model.pointHead)
        return;
    CodeLookup& codes = model.codes();
    const bool dotted = model.pointHead->pkode.view().find('.') != std::string_view::npos;
    const int type = codes.codeSystemType();
    if ((type == 1 && dotted) || (type == 3 && !dotted)) {
        if (platform::ui().confirm(" Kodesystemtype er evt. forkert. Ændres J/N ?"_cp) ==
            platform::ConfirmAnswer::Yes)
            codes.setCodeSystemType(type == 1 ? 3 : 1);
    }
}

std::string withExtension(const std::string& path, std::string_view extension) {
    std::filesystem::path p(path);
    p.replace_extension(extension);
    return p.string();
}

} // namespace

bool loadCatalogueText(Model& model, std::string_view bytes, const platform::SystemPath& name,
                       const LoadOptions& options) {
    platform::UiPort& ui = platform::ui();
    model.activeGroup = 0;
    if (!options.append) {
        setAllCodesVisible(model, true);
        model.clear();
        model.dataExtents.reset();
        model.viewRead = {};
        model.unreadTail.clear();
        model.linesLeftOut = 0;
    }
    if (!model.pointHead && !model.textHead)
        model.dataExtents.reset();
    for (txt_type* t = model.textHead; t; t = t->next)
        model.setSelected(t, false);
    for (punkttype* p = model.pointHead; p; p = p->next)
        model.setSelected(p, false);
    // Appended objects take only the info lines of their own file.
    model.closeInfoBlock();
    model.infoBlockStart = nullptr;

    if (options.showWait)
        ui.beginWait("Indlæser data..."_cp);

    std::optional<PointReadAhead> ahead;
    if (const unsigned helpers = PointReadAhead::helpersFor(bytes.size(), options.readAheadHelpers))
        ahead.emplace(bytes, axisOf(model), helpers);
    CatalogueParser parser(model, options.append, bytes.data() + bytes.size(),
                           ahead ? &*ahead : nullptr);
    const std::size_t unread = parser.parseLines(bytes, options.pointLimit, ui);
    const bool capped = unread < bytes.size();
    if (capped)
        model.unreadTail.append(bytes.substr(unread));
    ahead.reset();
    model.dataChanged = true;
    model.releaseSpareRecords();

    if (!model.pointHead && !model.textHead)
        setDefaultExtents(model.dataExtents, model.settings.axisOrder);
    if (options.takeViews && !parser.viewsLoaded) {
        for (std::size_t i = 1; i <= 7; ++i)
            model.view.views[i] = {model.dataExtents.xmin, model.dataExtents.ymin,
                                   model.dataExtents.xmax, model.dataExtents.ymax,
                                   model.view.views[i].rot};
    }
    model.dataBox = DataBox::fromExtents(model.dataExtents);
    if (options.takeViews)
        model.view.squareCurrentView();
    if (!options.append) {
        if (!parser.viewsLoaded)
            model.view.viewFromExtents(model.dataExtents);
        model.view.squareCurrentView();
        model.catalogueFile = name;
        model.dataChanged = false;
        askCodeSystem(model);
    }
    for (std::size_t i = 1; i <= 4; ++i)
        model.viewsAfterLoad[i] = model.view.views[i];
    if (model.pointCount > 5000)
        model.blocksStale = true;
    applyCodeTable(model);
    if (!options.append) {
        std::error_code ec;
        const std::string dbf = withExtension(name.native(), ".dbf");
        model.dbfLinked = std::filesystem::exists(dbf, ec);
        model.linkedDbfFile = model.dbfLinked ? dbf : std::string();
    }
    if (options.showWait)
        ui.endWait();

    parser.reportLines(ui, name.text());
    if (!options.append)
        model.linesLeftOut = parser.notRecordLines.size() + parser.binaryLines.size();
    if (capped)
        ui.showError(
            std::string("Kataloget har mere end "_cp) + std::to_string(options.pointLimit) +
            std::string(" punkter. Kun de første "_cp) + std::to_string(options.pointLimit) +
            std::string(" er indlæst; resten af filen gemmes uændret."_cp));
    if (model.pointHead && model.settings.axisOrder != "NE" && model.pointHead->yp > 6000000)
        ui.showError(
            "Koordinatsystem er tilsyneladende forkert - Ret evt. til UTM i Indstillinger");
    return true;
}

// Bytes of a point line as the editor writes it: sizes the point storage from the file.
constexpr std::uintmax_t pointLineBytes = 85;

void preparePointStorageForFile(Model& model, std::uintmax_t fileBytes,
                                const LoadOptions& options) {
    if (fileBytes / pointLineBytes > 0 && options.pointLimit > 0)
        model.preparePointStorage(static_cast<std::size_t>(std::min<std::uintmax_t>(
                                      fileBytes / pointLineBytes, options.pointLimit)),
                                  !options.append);
}

bool loadCatalogue(Model& model, const std::string& asked, const LoadOptions& options) {
    // DEMO.PKT is found when demo.pkt is asked for, and becomes the catalogue file, so
    // that a save writes over the file that was read.
    const std::string openFileName = platform::existingSpelling(asked);
    // The point storage is made ready while the file is read; a catalogue mostly of
    // other lines only gets it back a little later.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(openFileName, ec);
    if (!ec)
        preparePointStorageForFile(model, size, options);
    const auto text = readCatalogueFile(asked);
    if (!text) {
        model.releaseSpareRecords();
        return false;
    }
    return loadCatalogueText(model, text->view(), platform::SystemPath(openFileName), options);
}

} // namespace zov::kuz
