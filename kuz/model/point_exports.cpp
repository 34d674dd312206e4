#include "kuz/model/point_exports.h"

#include "base/core/number_format.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "kuz/model/catalogue_geometry.h"
#include "kuz/model/catalogue_loader.h"
#include "kuz/model/catalogue_writer.h"
#include "kuz/model/model.h"
#include "kuz/model/pending_backup.h"
#include "kuz/model/text_pieces.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <cmath>
#include <filesystem>

namespace zov::kuz {

using namespace zov::platform::literals;

namespace {

using text_pieces::crlf;
using text_pieces::withoutBlanks;

// The plane values of a point for output: orthogonal points placed on their base
// line; false when that is impossible.
bool planeValues(const Model& model, const punkttype& p, double& c1, double& c2) {
    double x = p.xp, y = p.yp;
    if (p.orto && !computeOrthoPoint(model, p, x, y))
        return false;
    modelToCatalogue(model.settings.axisOrder, x, y, c1, c2);
    return true;
}

// Keeps an existing target as "<name>.bak" and writes the new bytes atomically; a failure
// leaves both as they were.
bool writeWithBackup(const std::string& path, const std::string& bytes) {
    std::string error;
    PendingBackup kept;
    if (!kept.prepare(path, backupFileName(path), error)) {
        platform::ui().showError(error);
        return false;
    }
    if (!platform::writeFileAtomically(path, bytes, &error)) {
        // A file that cannot be written is reported, never passed off as a success.
        platform::ui().showError(error);
        return false;
    }
    if (!kept.commit(error))
        platform::ui().showError(error);
    return true;
}

std::optional<std::string> chooseFile(const std::string& caption, const std::string& proposal,
                                      const std::string& extension) {
    platform::FileRequest request;
    request.caption = caption;
    const std::filesystem::path p(proposal);
    request.folder = p.parent_path().string();
    request.fileName = p.filename().string();
    request.defaultExtension = extension;
    request.save = true;
    return platform::ui().selectFile(request);
}

} // namespace

std::string kmsCoordinateListText(Model& model, const std::string& requesterId,
                                  const std::string& journalNumber) {
    const int decimals = base::formatDecimals().coordinate;
    std::string out = requesterId;
    out += crlf;
    out += journalNumber;
    out += crlf;
    out += model.settings.coordinateSystemName;
    out += crlf;
    CodeLookup& codes = model.codes();
    for (const punkttype* p = model.pointHead; p; p = p->next) {
        if (!p->selected || p->slettet != 0)
            continue;
        double c1 = 0, c2 = 0;
        if (!planeValues(model, *p, c1, c2))
            continue;
        std::string description;
        if (codes.codeCount() > 0) {
            const int index = codes.findCode(codes.codeTableKey(p->pkode));
            if (index > 0)
                description = base::trimBlanks(codes.entry(index).beskriv);
        }
        for (char& c : description)
            if (c == '_')
                c = '\t';
        out += base::trimBlanks(p->pktnr);
        out += '\t';
        out += base::trimBlanks(base::formatReal(c1, 0, decimals));
        out += '\t';
        out += base::trimBlanks(base::formatReal(c2, 0, decimals));
        out += '\t';
        out += description;
        out += crlf;
    }
    return out;
}

bool exportKmsCoordinateList(Model& model) {
    platform::UiPort& ui = platform::ui();
    const auto requester =
        ui.promptText("KMS", "Indtast RekvirentId", withoutBlanks(model.settings.requesterId));
    if (!requester)
        return false;
    const auto journal = ui.promptText("KMS", "Indtast Journalnr.", model.settings.journalNumber);
    if (!journal)
        return false;
    std::filesystem::path proposal(model.catalogueFile.native());
    proposal.replace_extension(".kms");
    const auto target =
        chooseFile("Gem valgte i KMS Digital koordinatliste", proposal.string(), "kms");
    if (!target)
        return false;
    ui.beginWait("Gemmer...");
    const bool ok = writeWithBackup(*target, kmsCoordinateListText(model, *requester, *journal));
    ui.endWait();
    return ok;
}

std::string affixListText(const Model& model, const std::string& prefix,
                          const std::string& postfix) {
    std::string out;
    for (const txt_type* t = model.textHead; t; t = t->next) {
        if (!t->selected || t->slettet != 0)
            continue;
        out += prefix;
        out += base::trimTrailingBlanks(t->txt);
        out += postfix;
        out += crlf;
    }
    return out;
}

bool saveListWithAffixes(Model& model) {
    platform::UiPort& ui = platform::ui();
    const auto target = chooseFile("Gem data i liste", model.catalogueFile.native(), "");
    if (!target)
        return false;
    const auto prefix = ui.promptText("Liste", "Prefix-tekst: ", " ");
    if (!prefix)
        return false;
    const auto postfix = ui.promptText("Liste", "Postfix-tekst: ", " ");
    if (!postfix)
        return false;
    ui.beginWait("Gemmer...");
    const bool ok = writeWithBackup(*target, affixListText(model, *prefix, *postfix));
    ui.endWait();
    return ok;
}

std::string plotCatalogueText(const Model& model, int saveMode) {
    const base::FormatDecimals& d = base::formatDecimals();
    const bool selectedOnly = saveMode == 2;
    std::string out;
    for (const txt_type* t = model.textHead; t; t = t->next) {
        if (!t->vis || t->slettet != 0 || (selectedOnly && !t->selected))
            continue;
        double c1 = 0, c2 = 0;
        modelToCatalogue(model.settings.axisOrder, t->xp, t->yp, c1, c2);
        out += "10 ";
        out += base::padLeft(t->pkode, 10);
        out += ' ';
        base::appendReal(out, c1, 12, d.coordinate);
        out += ' ';
        base::appendReal(out, c2, 12, d.coordinate);
        out += ' ';
        base::appendReal(out, t->rot, 3, 0);
        out += ' ';
        out += base::padLeft(std::to_string(t->size), 5);
        out += ' ';
        out += base::padLeft(std::to_string(t->just), 2);
        out += ' ';
        out += base::trimTrailingBlanks(t->txt);
        out += crlf;
    }
    for (const punkttype* p = model.pointHead; p; p = p->next) {
        if (!p->vis || p->slettet != 0 || (selectedOnly && !p->selected))
            continue;
        double c1 = 0, c2 = 0;
        if (!planeValues(model, *p, c1, c2))
            continue;
        out += " 6 ";
        out += base::padRight(p->orto ? std::string_view("-") : p->pktnr.view(), 12);
        out += ' ';
        out += base::padRight(p->pkode, 10);
        out += ' ';
        base::appendReal(out, c1, 12, d.coordinate);
        out += "  ";
        base::appendReal(out, c2, 12, d.coordinate);
        if (p->zp <= -999 || isUndefinedReal(p->zp)) {
            out += "  ------------";
        } else {
            out += "  ";
            base::appendReal(out, p->zp, 12, d.height);
        }
        out += ' ';
        out += base::padRight(p->oprind, 10);
        out += crlf;
    }
    return out;
}

bool writePlotCatalogue(const Model& model, int saveMode, const std::string& plotCatalogueFile) {
    if (!platform::writeFileAtomically(plotCatalogueFile, plotCatalogueText(model, saveMode))) {
        base::showFileError(plotCatalogueFile);
        return false;
    }
    return true;
}

} // namespace zov::kuz
