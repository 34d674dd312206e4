#include "kuz/model/catalogue_writer.h"

#include "base/core/text_file.h"

#include "base/core/number_format.h"
#include "base/core/project_settings.h"
#include "base/core/record_lines.h"
#include "base/core/text.h"
#include "kuz/model/catalogue_geometry.h"
#include "kuz/model/model.h"
#include "kuz/model/pending_backup.h"
#include "kuz/model/text_pieces.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/number_text.h"
#include "platform/paths.h"
#include "platform/temp_folder.h"
#include "platform/ui_port.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace zov::kuz {

using namespace zov::platform::literals;

namespace {

using text_pieces::crlf;

void appendBlock(std::string& out, const infotype* first) {
    for (const infotype* i = first; i; i = i->next) {
        if (i != first && i->seqStart)
            break;
        out.append(i->info);
        out.append(crlf);
    }
}

// Left-justified in `width`; a longer text (a 13-character point number) is written
// whole and widens the line, never cut.
void appendPadded(std::string& out, std::string_view text, std::size_t width) {
    out.append(text);
    if (text.size() < width)
        out.append(width - text.size(), ' ');
}

// Builds one point line in a stack buffer and appends it at once: a save of a million
// points formats three million numbers, so each field avoids temporary strings.
class LineBuffer {
public:
    void text(std::string_view t, std::size_t width) {
        put(t.data(), t.size());
        if (t.size() < width)
            fill(width - t.size());
    }
    void chars(std::string_view t) { put(t.data(), t.size()); }
    void blank() { fill(1); }
    // "%<width>.<decimals>f"; undefined gives width dashes.
    void real(double x, int width, int decimals) {
        if (isUndefinedReal(x) || !std::isfinite(x)) {
            dashes(static_cast<std::size_t>(width));
            return;
        }
        char digits[400];
        const auto r =
            std::to_chars(digits, digits + sizeof digits, x, std::chars_format::fixed, decimals);
        const auto n = static_cast<std::size_t>(r.ptr - digits);
        if (n < static_cast<std::size_t>(width))
            fill(static_cast<std::size_t>(width) - n);
        put(digits, n);
    }
    void integer(int value) {
        char digits[16];
        const auto r = std::to_chars(digits, digits + sizeof digits, value);
        put(digits, static_cast<std::size_t>(r.ptr - digits));
    }
    void dashes(std::size_t n) {
        reserve(n);
        std::memset(m_data + m_size, '-', n);
        m_size += n;
    }
    void appendTo(std::string& out) const { out.append(m_data, m_size); }

private:
    void reserve(std::size_t n) {
        if (m_size + n > sizeof m_data)
            throw std::length_error("catalogue line");
    }
    void put(const char* p, std::size_t n) {
        reserve(n);
        std::memcpy(m_data + m_size, p, n);
        m_size += n;
    }
    void fill(std::size_t n) {
        reserve(n);
        std::memset(m_data + m_size, ' ', n);
        m_size += n;
    }
    char m_data[2048];
    std::size_t m_size = 0;
};

// Rotation and group: the integer left-justified in 10, "-" for 0.
void optionalInteger(LineBuffer& line, int value) {
    if (value == 0 || value == undefinedInteger) {
        line.chars("-");
        return;
    }
    char digits[16];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    line.text(std::string_view(digits, static_cast<std::size_t>(r.ptr - digits)), 10);
}

// A number, code or origin as a field the reader takes back whole: one that is empty or
// holds a blank or comma (both read from quotes) goes in quotes, else it would be no field
// or several and move the fields after it.
bool needsQuotes(std::string_view value) {
    return value.empty() || value.find_first_of(" \t,") != std::string_view::npos;
}

void appendField(LineBuffer& line, std::string_view value, std::size_t width) {
    if (needsQuotes(value))
        line.text(base::tokenText(value), width);
    else
        line.text(value, width);
}

void appendField(std::string& out, std::string_view value, std::size_t width) {
    appendPadded(out, needsQuotes(value) ? base::tokenText(value) : std::string(value), width);
}

void appendPointLine(std::string& out, const punkttype& p, std::string_view axisOrder) {
    const base::FormatDecimals& d = base::formatDecimals();
    double c1 = 0, c2 = 0;
    modelToCatalogue(axisOrder, p.xp, p.yp, c1, c2);
    LineBuffer line;
    line.chars(" 6 ");
    appendField(line, p.pktnr, 12);
    line.blank();
    appendField(line, p.pkode, 10);
    line.blank();
    line.real(c1, 12, d.coordinate);
    line.chars("  ");
    line.real(c2, 12, d.coordinate);
    line.chars("  ");
    line.real(p.zp, 12, d.height); // twelve dashes without a height
    line.blank();
    // A blank origin is written as dashes, so that the rotation is not read as origin.
    const std::string_view origin = p.oprind;
    if (origin.find_first_not_of(' ') == std::string_view::npos)
        line.chars("----------");
    else
        appendField(line, origin, 10);
    line.blank();
    optionalInteger(line, p.iRot);
    line.blank();
    optionalInteger(line, p.grp);
    line.chars(crlf);
    line.appendTo(out);
}

void appendOrthoLines(std::string& out, const punkttype& p, const orthoBaseNode& base) {
    out.append("51 ");
    appendField(out, base.base1Nr, 12);
    out.append(crlf);
    out.append("52 ");
    appendField(out, base.base2Nr, 12);
    out.append(crlf);
    out.append(" 5 ");
    appendField(out, p.pktnr, 12);
    out.push_back(' ');
    appendField(out, p.pkode, 10);
    out.push_back(' ');
    out.append(base::formatCoordinate(p.yp));
    out.append("  ");
    out.append(base::formatCoordinate(p.xp));
    out.append(crlf);
}

void appendViewLine(std::string& out, int i, const view_type& v, std::string_view axisOrder) {
    double a, b, c, d;
    if (axisOrder == "EN") {
        a = -v.xmin;
        b = v.ymin;
        c = -v.xmax;
        d = v.ymax;
    } else if (axisOrder == "NE") {
        a = v.ymin;
        b = -v.xmin;
        c = v.ymax;
        d = -v.xmax;
    } else {
        a = v.ymin;
        b = v.xmin;
        c = v.ymax;
        d = v.xmax;
    }
    // A view corner is always a number (never the dashes of an undefined value), so
    // that the line reads back as a view.
    const int decimals = base::formatDecimals().coordinate;
    out.append(" 8 V");
    out.append(std::to_string(i));
    out.append("==> ");
    platform::appendFixedText(out, a, 12, decimals);
    for (const double value : {b, c, d}) {
        out.push_back(' ');
        platform::appendFixedText(out, value, 12, decimals);
    }
    out.append(crlf);
}

// Finds the base line and base points of orthogonal points: the first ortho node of
// each number and the first undeleted point of each number, indexed once per save.
class OrthoPlacer {
public:
    explicit OrthoPlacer(const Model& model) : m_model(model) {}

    bool place(const punkttype& p, double& x, double& y, const orthoBaseNode*& base) {
        if (!m_indexed) {
            for (const orthoBaseNode* n = m_model.orthoBaseHead; n; n = n->next)
                m_nodes.try_emplace(n->orthoNr.view(), n);
            for (const punkttype* q = m_model.pointHead; q; q = q->next)
                if (q->slettet == 0)
                    m_first.try_emplace(q->pktnr.view(), q);
            m_indexed = true;
        }
        const auto node = m_nodes.find(p.pktnr.view());
        if (node == m_nodes.end())
            return false;
        base = node->second;
        const auto a = m_first.find(base->base1Nr.view());
        const auto b = m_first.find(base->base2Nr.view());
        if (a == m_first.end() || b == m_first.end())
            return false;
        placeOnBaseLine(*a->second, *b->second, p, x, y);
        return true;
    }

private:
    const Model& m_model;
    bool m_indexed = false;
    std::unordered_map<std::string_view, const orthoBaseNode*> m_nodes;
    std::unordered_map<std::string_view, const punkttype*> m_first;
};

} // namespace

bool writeCatalogue(const Model& model, bool selectedOnly, const CatalogueSink& sink) {
    const std::string_view axis = model.settings.axisOrder;
    // The lines go out in pieces of about a megabyte: a large catalogue is never held
    // twice in memory, and the buffer's pages are reused.
    constexpr std::size_t pieceSize = std::size_t{1} << 20;
    std::string out;
    out.reserve(pieceSize + 4096);
    bool ok = true;
    const auto flushIfFull = [&] {
        if (ok && out.size() >= pieceSize) {
            ok = sink(out);
            out.clear();
        }
        return ok;
    };

    out.append(" 8 1==> ZOV Grafisk Editor            , Katalog oprettet: ");
    out.append(base::currentDateText());
    out.push_back(',');
    out.append(base::currentTimeText());
    out.append(crlf);
    out.append(" 8 2==> Opgave: ");
    out.append(model.settings.task);
    out.append(", Jnr.: ");
    out.append(base::trimBlanks(model.settings.journalNumber));
    out.append(", Init.: ");
    out.append(base::trimBlanks(model.settings.initials));
    out.append(crlf);

    if (model.settings.saveViewExtents) {
        for (std::size_t i = 1; i <= 4; ++i) {
            const view_type& v = model.view.views[i];
            const bool untouched = model.viewRead[i] && v == model.viewsAfterLoad[i];
            appendViewLine(out, static_cast<int>(i), untouched ? model.viewsAsRead[i] : v, axis);
        }
    }

    const infotype* lastText = nullptr;
    for (const txt_type* t = model.textHead; t; t = t->next) {
        if (t->slettet != 0 || (selectedOnly && !t->selected))
            continue;
        if (t->info && t->info != lastText)
            appendBlock(out, t->info);
        lastText = t->info;
        base::TextRecord r;
        // An empty code is written as dashes by the record writer; one with a separator
        // goes in quotes like a point's.
        r.code = t->pkode.str();
        if (!r.code.empty() && needsQuotes(r.code))
            r.code = base::tokenText(r.code);
        modelToCatalogue(axis, t->xp, t->yp, r.first, r.second);
        r.height = t->zp;
        r.rotation = t->rot;
        r.size = t->size;
        r.justification = t->just;
        r.text = base::trimTrailingBlanks(t->txt);
        (void)base::appendTextRecord(out, r);
        out.append(crlf);
        if (!flushIfFull())
            return false;
    }

    // An info block is written before the first point that carries it after the point
    // last written (not the list predecessor, which a selection may leave out); the
    // orthogonal points keep theirs too.
    OrthoPlacer placer(model);
    const infotype* lastPoint = nullptr;
    for (const punkttype* p = model.pointHead; p; p = p->next) {
        if (p->slettet != 0 || (selectedOnly && !p->selected))
            continue;
        if (p->orto) {
            double x = 0, y = 0;
            const orthoBaseNode* base = nullptr;
            if (!placer.place(*p, x, y, base))
                continue;
            if (p->info && p->info != lastPoint)
                appendBlock(out, p->info);
            lastPoint = p->info;
            appendOrthoLines(out, *p, *base);
            if (!flushIfFull())
                return false;
            continue;
        }
        if (p->info && p->info != lastPoint)
            appendBlock(out, p->info);
        lastPoint = p->info;
        appendPointLine(out, *p, axis);
        if (!flushIfFull())
            return false;
    }

    if (!selectedOnly) {
        // Blocks no object carries (lines after the last object, lines added with no
        // object after them) are kept at the end.
        std::unordered_set<const infotype*> owned;
        const infotype* last = nullptr;
        for (const txt_type* t = model.textHead; t; t = t->next)
            if (t->info && t->info != last)
                owned.insert(last = t->info);
        last = nullptr;
        for (const punkttype* p = model.pointHead; p; p = p->next)
            if (p->info && p->info != last)
                owned.insert(last = p->info);
        for (const infotype* i = model.infoHead; i; i = i->next)
            if (i->seqStart && !owned.count(i)) {
                appendBlock(out, i);
                if (!flushIfFull())
                    return false;
            }
        if (!model.unreadTail.empty()) {
            if (!out.empty() && !(ok = sink(out)))
                return false;
            out.clear();
            if (!sink(model.unreadTail))
                return false;
        }
    }
    return ok && (out.empty() || sink(out));
}

std::string formatCatalogue(const Model& model, bool selectedOnly) {
    std::string text;
    writeCatalogue(model, selectedOnly, [&](std::string_view piece) {
        text.append(piece);
        return true;
    });
    return text;
}

std::optional<std::string> defaultSelectionFile() {
    return platform::tempFilePath("ZOV1.PAR");
}

std::string backupFileName(const std::string& path) {
    std::filesystem::path p(path);
    p.replace_extension(".bak");
    return p.string();
}

namespace {

std::optional<std::string> chooseTarget(const std::string& proposal) {
    platform::FileRequest request;
    request.caption = "Gem data";
    const std::filesystem::path p(proposal);
    request.folder = p.parent_path().string();
    // A catalogue without a file of its own is saved into this project's folder.
    if (request.folder.empty())
        request.folder = base::settings().projectFolder.native();
    request.fileName = p.filename().string();
    request.filter = "Punktkatalog (*.pkt)|*.pkt|Alle filer (*.*)|*.*";
    request.defaultExtension = "pkt";
    request.save = true;
    return platform::ui().selectFile(request);
}

} // namespace

namespace {
std::string besideCatalogue(const std::string& catalogue, std::string_view extension) {
    std::filesystem::path p(catalogue);
    p.replace_extension(extension);
    return p.string();
}

bool isSameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return a == b || std::filesystem::equivalent(a, b, ec);
}

bool isLoadedPicture(const Model& model, const std::string& file) {
    std::error_code ec;
    const auto absolute = std::filesystem::weakly_canonical(file, ec);
    for (std::size_t i = 1; i < model.pictures.size(); ++i) {
        const Picture_type& p = model.pictures[i];
        if (!p.Used || p.FileName.empty())
            continue;
        std::error_code ec2;
        if (std::filesystem::weakly_canonical(p.FileName, ec2) == absolute)
            return true;
    }
    return false;
}
} // namespace

bool Save_win(Model& model, SaveSession& session, bool backup) {
    SaveMode mode = session.saveMode;
    if (mode == SaveMode::AllIfChanged && !model.dataChanged)
        return false;
    std::string proposal = model.catalogueFile.native();
    if ((mode == SaveMode::Catalogue || mode == SaveMode::SaveAs) &&
        std::filesystem::path(proposal).filename() == untitledCatalogue) {
        mode = SaveMode::SaveAs;
        proposal.clear();
    }

    std::string target;
    bool selectedOnly = false;
    switch (mode) {
    case SaveMode::Catalogue:
        target = model.catalogueFile.native();
        break;
    case SaveMode::AllIfChanged:
    case SaveMode::Selected:
    case SaveMode::SaveAs: {
        const auto chosen = chooseTarget(proposal);
        if (!chosen)
            return false;
        target = *chosen;
        selectedOnly = mode == SaveMode::Selected;
        break;
    }
    case SaveMode::SelectionFile:
        target = session.selectionFile;
        selectedOnly = true;
        backup = false;
        break;
    case SaveMode::Clipboard:
        selectedOnly = true;
        backup = false;
        break;
    }

    platform::UiPort& ui = platform::ui();
    const bool overSource = mode != SaveMode::Clipboard && mode != SaveMode::SelectionFile &&
                            isSameFile(target, model.catalogueFile.native());
    if (overSource && model.linesLeftOut > 0 &&
        ui.confirm("Filen " + platform::pathToText(target) + ": " +
                   std::to_string(model.linesLeftOut) +
                   (model.linesLeftOut == 1 ? " linie blev" : " linier blev") +
                   std::string(" ikke indlæst og skrives ikke tilbage. Overskrive "
                               "filen alligevel J/N ?"_cp)) != platform::ConfirmAnswer::Yes)
        return false;
    ui.beginWait("Gemmer data..."_cp);
    if (mode == SaveMode::Clipboard) {
        // The clipboard gets the lines; no file (no picture list, no bitmap) is written.
        session.clipboardText = formatCatalogue(model, selectedOnly);
        ui.endWait();
        return true;
    }
    PendingBackup kept;
    std::string error;
    if (backup && !kept.prepare(target, backupFileName(target), error)) {
        ui.endWait();
        ui.showError(error);
        return false;
    }
    platform::AtomicFileWriter writer(target);
    const bool written =
        writer.open() &&
        writeCatalogue(model, selectedOnly,
                       [&](std::string_view piece) { return writer.append(piece); }) &&
        writer.commit();
    if (!written) {
        // The target and its .bak stay as they were.
        writer.discard();
        kept.discard();
        ui.endWait();
        ui.showError(writer.error().empty() ? base::cannotSaveText(target) : writer.error());
        return false;
    }
    // The catalogue is saved; a .bak that cannot take its name is said, the save stands.
    if (!kept.commit(error))
        ui.showError(error);
    session.saveTarget = target;
    // The file now holds what the model holds: nothing more is left out of it.
    if (overSource || mode == SaveMode::SaveAs)
        model.linesLeftOut = 0;
    if (mode == SaveMode::Catalogue || mode == SaveMode::AllIfChanged)
        model.dataChanged = false;
    if (mode == SaveMode::SaveAs) {
        model.catalogueFile = platform::SystemPath(target);
        model.dataChanged = false;
    }
    bool anyPicture = false;
    for (std::size_t i = 1; i < model.pictures.size() && !anyPicture; ++i)
        anyPicture = model.pictures[i].Used;
    if (anyPicture)
        savePictlist(model, besideCatalogue(target, ".lis"));
    if (session.writeMiniView) {
        // The mini view never takes the place of a loaded picture of the same name.
        const std::string bitmap = besideCatalogue(target, ".bmp");
        if (!isLoadedPicture(model, bitmap))
            session.writeMiniView(bitmap);
    }
    if (mode == SaveMode::Catalogue || mode == SaveMode::SaveAs) {
        std::error_code ec;
        session.catalogueFileAge = std::filesystem::last_write_time(target, ec);
    }
    ui.endWait();
    return true;
}

} // namespace zov::kuz
