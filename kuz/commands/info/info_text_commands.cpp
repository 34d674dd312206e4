#include "kuz/commands/info/info_text_commands.h"

#include "base/core/colour_tables.h"
#include "base/core/editor_parameters.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "kuz/commands/options/option_commands.h"
#include "kuz/commands/selection/selection_and_settings_commands.h"
#include "kuz/exchange/exchange_dialogs.h"
#include "kuz/model/catalogue_writer.h"
#include "kuz/model/code_visibility.h"
#include "kuz/model/info_blocks.h"
#include "kuz/model/model.h"
#include "kuz/model/point_numbering.h"
#include "kuz/model/snapping.h"
#include "kuz/window/command_table.h"
#include "kuz/window/editor.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/ui_port.h"

#include <filesystem>
#include <map>

namespace zov::kuz::window {

using namespace platform::literals;

namespace {

InfoTextPort* infoTextPort(KuzEditor& e) {
    return e.ports.find<InfoTextPort>();
}

bool inInfoList(const Model& model, const infotype* block) {
    for (const infotype* i = model.infoHead; i; i = i->next)
        if (i == block)
            return true;
    return false;
}

// The block "In&dsæt Info" made, while no object has taken it and it is still the
// catalogue's.
const infotype* pendingBlock(KuzEditor& e) {
    const InfoTextState& s = e.ports.state<InfoTextState>();
    if (!s.pendingInfo || s.pendingSerial != e.model.catalogueSerial ||
        !inInfoList(e.model, s.pendingInfo) || infoBlockCarried(e.model, s.pendingInfo))
        return nullptr;
    return s.pendingInfo;
}

// A whole number with nothing after it.
std::optional<int> wholeNumber(std::string_view text) {
    const std::string t = base::trimBlanks(text);
    int pos = 1, status = 0;
    const int n = base::nextInteger(t, pos, status);
    if (t.empty() || status != 0 || pos <= static_cast<int>(t.size()))
        return std::nullopt;
    return n;
}

// ---- the commands ----

void NyTekst1Click(KuzEditor& e) {
    if (!base::editorSettings().showTexts) {
        platform::ui().showInfo("Tekster vises ikke - Vælg Vis - Tekster"_cp);
        return;
    }
    e.functionName = "Ny tekst";
    e.wr_status(e.functionName);
    const base::EditorSettings& settings = base::editorSettings();
    txt_type& t = e.model.textTemplate;
    t.txt = " ";
    t.pkode = makePointCode(e.model.codes(), e.model.activeCode, '0', '0');
    t.xp = t.yp = t.zp = undefinedReal;
    t.size = settings.textSize;
    t.rot = settings.textRotation;
    t.just = settings.textJustification;
    if (InfoTextPort* p = infoTextPort(e))
        p->showNewText(fillTextForm(e.model, t));
}

void IndstInfo1Click(KuzEditor& e) {
    InfoTextPort* p = infoTextPort(e);
    if (!p)
        return;
    const std::optional<std::vector<std::string>> lines =
        p->typeInfoLines("Indtast INFO-linier", pendingInfoLines(e));
    if (lines)
        setPendingInfoLines(e, *lines);
}

void IndstInfo2Click(KuzEditor& e) {
    InfoTextPort* p = infoTextPort(e);
    if (!p || !p->askCodeInfoTable())
        return;
    insertCodeInfo(e.model, base::colourTables().codeInfoTable);
    e.plotpunkter();
}

void TekstEditor1Click(KuzEditor& e) {
    // No housekeeping tick (and no "changed by another program") until the next redraw.
    e.housekeepingTimerOn = false;
    e.host().timersChanged(e.hoverTimerOn, false);
    platform::UiPort& ui = platform::ui();
    std::string file;
    if (ui.accept("Bemærk: Hvis data rettes, skal filen\ngenindlæses i KUZ\n"
                  "Skal aktuelle data redigeres ?"_cp)) {
        e.session.saveMode = SaveMode::Catalogue;
        if (!Save_win(e.model, e.session, true))
            return;
        e.catalogueFileTaken();
        e.host().setCaption(e.caption());
        file = e.model.catalogueFile.native();
        e.host().catalogueNamed(file);
    } else {
        const std::string extension = base::trimBlanks(base::settings().kindExtensions[8]);
        const std::string pattern = "*." + (extension.empty() ? std::string("pkt") : extension);
        platform::FileRequest request;
        request.caption = std::string("Redigér data"_cp);
        const std::filesystem::path path(e.model.catalogueFile.native());
        request.folder = path.has_parent_path() ? path.parent_path().string()
                                                : base::settings().projectFolder.native();
        request.fileName = path.filename().string();
        request.filter = "Punktkataloger (" + pattern + ")|" + pattern + "|Alle filer (*.*)|*.*";
        const std::optional<std::string> chosen = ui.selectFile(request);
        if (!chosen)
            return;
        file = *chosen;
    }
    openTextFileForEditing(file);
}

} // namespace

// ---- "Punkt Info" ----

PointInfoSession::PointInfoSession(KuzEditor& editor, punkttype* record, int runningNumber,
                                   int objectNumber)
    : m_editor(editor), m_record(record), m_buffer(*record), m_running(runningNumber),
      m_object(objectNumber), m_serial(editor.model.catalogueSerial) {}

bool PointInfoSession::canStep(int direction) const {
    return m_serial == m_editor.model.catalogueSerial &&
           (direction < 0 ? m_record->prev : m_record->next) != nullptr;
}

void PointInfoSession::store() {
    Model& model = m_editor.model;
    if (m_serial != model.catalogueSerial)
        return;
    const infotype* before = m_record->info;
    punkttype edited = m_buffer;
    const bool select = edited.selected;
    // The links stay the model's; the selection keeps the count in step.
    edited.prev = m_record->prev;
    edited.next = m_record->next;
    edited.selected = m_record->selected;
    *m_record = edited;
    model.setSelected(m_record, select);
    if (m_record->info != before)
        releaseInfoBlocks(model, {before});
    model.markEdited();
    m_buffer = *m_record;
    ++m_stores;
}

void PointInfoSession::discard() {
    if (m_serial == m_editor.model.catalogueSerial && m_buffer.info != m_record->info)
        releaseInfoBlocks(m_editor.model, {m_buffer.info});
    m_buffer = *m_record;
}

bool PointInfoSession::step(int direction, bool changed) {
    Model& model = m_editor.model;
    if (m_serial != model.catalogueSerial)
        return false;
    if (changed && platform::ui().accept(" Gem ændringer J/N ?"_cp)) {
        store();
        changed = false;
    }
    punkttype* to = direction < 0 ? m_record->prev : m_record->next;
    if (!to)
        return false;
    if (changed)
        discard();
    // The object number follows the numbering rule: a point after one with digit 0, 8
    // or 9 starts the next object.
    if (direction < 0) {
        if (Model::endsObject(to->gkod))
            --m_object;
        --m_running;
    } else {
        if (Model::endsObject(m_record->gkod))
            ++m_object;
        ++m_running;
    }
    m_record = to;
    centreViewOn(model.view, to->xp, to->yp);
    m_editor.plotpunkter();
    // After the redraw, which sets what is shown of the record.
    m_buffer = *to;
    if (InfoTextPort* p = infoTextPort(m_editor))
        p->markPoint(to->xp, to->yp, base::trimBlanks(to->pktnr.view()));
    return true;
}

std::optional<DbaseRecordState> pointRecordLink(KuzEditor& editor, const punkttype& point) {
    const DbaseState& link = editor.ports.state<DbaseState>();
    const CodeLookup& codes = editor.model.codes();
    const std::string key = codes.codeTableKey(point.pkode.view());
    const std::optional<int> origin = wholeNumber(point.oprind.view());
    if (key.empty() || !origin || *origin < 0)
        return std::nullopt;
    for (const ShapeGridRow& row : link.importedShapeFiles) {
        if (codes.codeTableKey(base::trimBlanks(row.code)) != key)
            continue;
        DbaseRecordState state;
        state.file = platform::existingSpelling(
            std::filesystem::path(row.file).replace_extension(".dbf").string());
        state.openAtRecord = *origin + 1;
        state.databaseOpen = true;
        return state;
    }
    return std::nullopt;
}

bool PointInfoSession::showRecord() {
    const DbaseState& link = m_editor.ports.state<DbaseState>();
    platform::UiPort& ui = platform::ui();
    if (!link.databaseLinked || link.importedShapeFiles.empty()) {
        ui.showError("Database er ikke åben"_cp);
        return false;
    }
    const std::optional<DbaseRecordState> record = pointRecordLink(m_editor, m_buffer);
    if (!record) {
        ui.showError("Ugyldigt Databaselink");
        return false;
    }
    DbaseRecordState& state = m_editor.ports.state<DbaseRecordState>();
    state = *record;
    if (InfoTextPort* p = infoTextPort(m_editor))
        p->showPointRecord(state);
    return true;
}

// ---- "Ny tekst" ----

bool placeNewText(KuzEditor& e, const TextForm& form) {
    for (const std::string* field : {&form.coordinate1, &form.coordinate2, &form.height})
        if (const std::optional<std::string> message = checkCoordinateField(*field)) {
            platform::ui().showError(*message);
            return false;
        }
    Model& model = e.model;
    txt_type& t = model.textTemplate;
    applyTextForm(model, form, t);
    t.selected = false;
    model.dataChanged = true;
    if (!isUndefinedReal(t.xp) && !isUndefinedReal(t.yp)) {
        model.addText();
        e.plotpunkter();
        return true;
    }
    e.setState(mode::placeNewText);
    e.clickStep = 1;
    e.setCursor();
    e.wr_prompt("Udpeg placering");
    return true;
}

// ---- "In&dsæt Info" ----

std::vector<std::string> pendingInfoLines(KuzEditor& e) {
    std::vector<std::string> lines;
    if (const infotype* block = pendingBlock(e))
        lines = infoMemo(block);
    return lines;
}

void setPendingInfoLines(KuzEditor& e, const std::vector<std::string>& lines) {
    Model& model = e.model;
    InfoTextState& s = e.ports.state<InfoTextState>();
    const infotype* before = pendingBlock(e);
    // The lines typed before and not taken go: the dialog showed them and the answer
    // replaces them.
    model.closeInfoBlock();
    if (before)
        releaseInfoBlocks(model, {before});
    s.pendingInfo = nullptr;
    if (before)
        model.dataChanged = true;
    if (lines.empty())
        return;
    const infotype* first = nullptr;
    for (const std::string& line : lines) {
        const infotype* added = model.addInfoLine(90, line);
        if (!first)
            first = added;
    }
    // The block stays open: the next point or text made takes it.
    s.pendingInfo = first;
    s.pendingSerial = model.catalogueSerial;
    model.dataChanged = true;
}

int insertCodeInfo(Model& model, const std::vector<std::pair<std::string, std::string>>& table) {
    const CodeLookup& codes = model.codes();
    std::vector<std::pair<std::string, std::string>> keyed;
    for (const auto& [code, text] : table)
        keyed.emplace_back(codes.codeTableKey(base::trimBlanks(code)), text);
    std::map<std::pair<const infotype*, std::vector<std::string>>, infotype*> made;
    std::vector<const infotype*> replaced;
    int changed = 0;
    for (punkttype* p = model.pointHead; p; p = p->next) {
        if (p->slettet != 0)
            continue;
        const std::string key = codes.codeTableKey(p->pkode.view());
        std::vector<std::string> texts;
        for (const auto& [code, text] : keyed)
            if (!code.empty() && code == key)
                texts.push_back(text);
        if (texts.empty())
            continue;
        ++changed;
        auto [at, fresh] = made.try_emplace({p->info, texts}, nullptr);
        if (fresh) {
            model.closeInfoBlock();
            infotype* first = nullptr;
            // The copies are appended behind the list's tail, so the walk of the old
            // block ends at the first copy at the latest.
            for (const infotype* i = p->info; i; i = i->next) {
                if (i != p->info && i->seqStart)
                    break;
                infotype* copy = model.addInfoLineVerbatim(i->infoType, i->info);
                if (!first)
                    first = copy;
            }
            for (const std::string& text : texts) {
                infotype* line = model.addInfoLine(90, text);
                if (!first)
                    first = line;
            }
            model.closeInfoBlock();
            at->second = first;
        }
        replaced.push_back(p->info);
        p->info = at->second;
    }
    releaseInfoBlocks(model, replaced);
    if (changed > 0)
        model.dataChanged = true;
    return changed;
}

void registerInfoTextCommands(CommandTable& c) {
    c.add({"NyTekst1Click", "&Tekst", "&Ny tekst", "", NyTekst1Click, {}});
    c.add({"IndstInfo1Click", "&Rediger", std::string("In&dsæt Info"_cp), "", IndstInfo1Click, {}});
    c.add({"TekstEditor1Click", "&Filer", "Tekst &Editor", "", TekstEditor1Click, {}});
    c.add({"IndstInfo2Click",
           std::string("&Vis/&Sluk / tænd"_cp),
           std::string("&Indsæt Info"_cp),
           "",
           IndstInfo2Click,
           {}});
}

} // namespace zov::kuz::window
