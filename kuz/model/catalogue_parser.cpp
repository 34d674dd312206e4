#include "kuz/model/catalogue_parser.h"

#include "base/core/record_lines.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "kuz/model/catalogue_geometry.h"
#include "kuz/model/catalogue_lines.h"
#include "kuz/model/model.h"

#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace zov::kuz {

using namespace zov::platform::literals;

namespace {

bool contains(std::string_view line, std::string_view what) {
    return line.find(what) != std::string_view::npos;
}

} // namespace

CatalogueParser::CatalogueParser(Model& model, bool append, const char* textEnd,
                                 PointReadAhead* ahead)
    : m_model(model), m_append(append), m_textEnd(textEnd), m_axis(axisOf(model)), m_ahead(ahead) {}

void CatalogueParser::keep(int record, std::string_view line) {
    m_model.addInfoLineVerbatim(record, line);
}

// An info block belongs to the record read right after it. Later records of the same
// kind share it (the writer writes a block once, before the first of a run of records
// that carry it); records of the other kind keep the block their own kind had last,
// so no block is written before a point and a text alike (it would grow by one copy
// at every save).
infotype* CatalogueParser::pendingInfo(infotype*& lastOfKind) {
    if (m_model.infoCount > 0 && m_model.infoBlockStart != m_claimedInfo)
        lastOfKind = m_claimedInfo = m_model.infoBlockStart;
    return lastOfKind;
}

std::size_t CatalogueParser::parseLines(std::string_view text, std::int32_t pointLimit,
                                        platform::UiPort& ui) {
    LineReader lines(text);
    std::string_view line;
    const bool endsInsideLine = !text.empty() && text.back() != '\n' && text.back() != '\r';
    while (lines.next(line)) {
        parse(line, lines.lineIndex(), endsInsideLine && lines.offset() >= text.size(),
              lines.lineHasNul());
        if (lines.lineIndex() % 10000 == 0) {
            ui.setStatus(0, std::to_string(lines.lineIndex()) + std::string(" læst ..."_cp));
            ui.processEvents();
        }
        if (m_model.pointCount >= pointLimit && lines.offset() < text.size())
            return lines.offset();
    }
    return text.size();
}

void CatalogueParser::parse(std::string_view line, std::size_t number, bool last, bool hasNul) {
    if (hasNul) {
        binaryLines.push_back(number);
        return;
    }
    // A file that ends inside a point line (a copy broken off) would give a point at a
    // cut coordinate, far from the rest; it is kept as it stands instead.
    // Fields beyond the nine of a point line (record, number, code, two plane values,
    // height, origin, rotation, group) are not read and not written back: a last line is
    // cut when it lacks one the line before it had, not when that line held some more.
    constexpr std::size_t pointLineFields = 9;
    if (last && m_pointFields > 0 && split(line) &&
        m_fields.count() < std::min(m_pointFields, pointLineFields)) {
        int record = 0;
        if (base::LineFields::integer(m_fields[0], record) && record == base::recordPoint) {
            // Kept as the file's unread end, so a save writes it last and without a line
            // end, and the next load does not read it as a point either.
            std::string& tail = m_model.unreadTail;
            if (!tail.empty() && tail.back() != '\n' && tail.back() != '\r')
                tail.append("\r\n");
            tail.append(line);
            cutLine = number;
            return;
        }
    }
    if (m_ahead) {
        if (const PointReadAhead::Read* read = m_ahead->pointAt(line.data())) {
            m_pointFields = read->fields;
            punkttype p = read->point;
            storePoint(p, base::recordPoint);
            return;
        }
    }
    parseRecord(line, number);
}

void CatalogueParser::parseRecord(std::string_view line, std::size_t number) {
    // Point lines, most of a catalogue, are read from their fields split once.
    if (split(line) && m_fields.count() > 0) {
        int record = 0;
        if (!base::LineFields::integer(m_fields[0], record)) {
            notRecordLines.push_back(number);
            return;
        }
        if (record == base::recordPoint || record == base::recordOrthogonalPoint) {
            // Only a line read as a point says how many fields point lines have: an unread
            // one is saved as it stands and may follow other points in the saved file.
            const std::size_t fields = m_fields.count();
            if (!parsePointFields(record))
                keepUnread(record, line, number);
            else if (record == base::recordPoint)
                m_pointFields = fields;
            return;
        }
    }
    int pos = 1;
    int status = 0;
    const int record = base::nextInteger(line, pos, status);
    if (status != base::tokenFound) {
        if (!isBlankLine(line))
            notRecordLines.push_back(number);
        return;
    }
    switch (record) {
    case base::recordPoint:
    case base::recordOrthogonalPoint:
        if (!parsePoint(line, record, pos))
            keepUnread(record, line, number);
        break;
    case base::recordText:
    case base::recordTextWithHeight:
        if (!parseText(line))
            keepUnread(record, line, number);
        break;
    case 51:
    case 52: {
        status = 0;
        std::string nr = base::nextToken(line, pos, status);
        if (nr.size() > str13::capacity())
            nr.resize(str13::capacity());
        (record == 51 ? m_base1 : m_base2) = std::move(nr);
        m_model.closeInfoBlock();
        break;
    }
    case base::recordComment:
        parseComment(line);
        break;
    default:
        keep(record, line);
        break;
    }
}

// A point (6) or an orthogonal point (5). A line whose coordinates cannot be read is no
// point; it is kept as it stands, so that saving writes it back.
// An orthogonal point carries its station and offset as they stand, on the current base.
void CatalogueParser::orthoPoint(punkttype& p, double station, double offset) {
    p.yp = station;
    p.xp = offset;
    p.zp = undefinedReal;
    p.oprind = " ";
    p.orto = true;
    m_model.addOrthoBase(p.pktnr, m_base1, m_base2);
}

void CatalogueParser::storePoint(punkttype& p, int record) {
    p.selected = m_append;
    p.info = pendingInfo(m_pointInfo);
    m_model.closeInfoBlock();
    if (record == base::recordPoint && !m_append)
        m_model.dataExtents.extend(p.xp, p.yp, p.zp);
    m_model.appendLoadedPoint(p);
}

bool CatalogueParser::parsePoint(std::string_view line, int record, int pos) {
    int status = 0;
    punkttype p;
    // A field longer than the model holds is not cut: the line is kept as it stands.
    status = 0;
    base::nextTokenInto(line, pos, status, m_token);
    if (m_token.size() > str13::capacity())
        return false;
    p.pktnr = m_token;
    status = 0;
    base::nextTokenInto(line, pos, status, m_token);
    if (m_token.size() > str10::capacity())
        return false;
    p.pkode = m_token;
    const double c1 = base::nextReal(line, pos, status);
    const int s1 = status;
    const double c2 = base::nextReal(line, pos, status);
    const int s2 = status;
    // Both plane values are needed: a point with one of them missing cannot be placed,
    // and written back it would no longer read as a point.
    if (s1 != base::tokenFound || s2 != base::tokenFound)
        return false;
    if (record == base::recordPoint) {
        catalogueToModel(m_model.settings.axisOrder, c1, c2, p.xp, p.yp);
        p.zp = base::nextReal(line, pos, status);
        if (status != base::tokenFound)
            p.zp = undefinedReal;
        status = base::tokenKeepCase;
        base::nextTokenInto(line, pos, status, m_token);
        if (!m_token.empty() && m_token.find_first_not_of('-') == std::string::npos)
            m_token.clear(); // the dashes of a blank origin
        if (m_token.size() > str10::capacity())
            return false;
        p.oprind = m_token;
        const int rotation = base::nextInteger(line, pos, status);
        p.iRot = status == base::tokenFound ? rotation : 0;
        const int group = base::nextInteger(line, pos, status);
        p.grp = status == base::tokenFound ? group : 0;
        p.orto = false;
    } else {
        orthoPoint(p, c1, c2);
    }
    storePoint(p, record);
    return true;
}

// parsePoint over the fields of a line without quotes: the same rules, field by field.
bool CatalogueParser::parsePointFields(int record) {
    punkttype p;
    if (record == base::recordPoint) {
        if (!readPointFields(m_fields, m_axis, p))
            return false;
    } else {
        double c1 = 0, c2 = 0;
        if (!readPointPlace(m_fields, p, c1, c2))
            return false;
        orthoPoint(p, c1, c2);
    }
    storePoint(p, record);
    return true;
}

bool CatalogueParser::parseText(std::string_view line) {
    base::TextRecord r;
    if (!base::parseTextRecord(line, r) || r.code.size() > str10::capacity())
        return false;
    // The model holds a text's size in 32 bits: a larger one is kept as the line stands (a
    // size of 1e46 became 0, which a save wrote and the next reading took for 100).
    if (!(std::fabs(r.size) <= double(std::numeric_limits<std::int32_t>::max())))
        return false;
    txt_type t;
    t.pkode = r.code;
    catalogueToModel(m_model.settings.axisOrder, r.first, r.second, t.xp, t.yp);
    t.zp = r.height;
    t.rot = r.rotation;
    t.size = static_cast<std::int32_t>(std::lround(r.size));
    t.just = r.justification;
    t.txt = std::move(r.text);
    t.selected = m_append;
    t.info = pendingInfo(m_textInfo);
    m_model.closeInfoBlock();
    if (!m_append)
        m_model.dataExtents.extend(t.xp, t.yp, undefinedReal);
    m_model.appendLoadedText(t);
    return true;
}

void CatalogueParser::parseComment(std::string_view line) {
    static constexpr std::string_view tags[] = {"V1==>", "V2==>", "V3==>", "V4==>"};
    for (std::size_t i = 0; i < 4; ++i) {
        if (!contains(line, tags[i]))
            continue;
        int pos = 9;
        int status = 0;
        double v[4];
        for (double& value : v) {
            value = base::nextReal(line, pos, status);
            if (status != base::tokenFound) {
                // A view line without its four numbers is kept as a comment.
                keep(base::recordComment, line);
                return;
            }
        }
        view_type& view = m_model.view.views[i + 1];
        const std::string_view axis = m_model.settings.axisOrder;
        catalogueToModel(axis, v[0], v[1], view.xmin, view.ymin);
        catalogueToModel(axis, v[2], v[3], view.xmax, view.ymax);
        m_model.viewsAsRead[i + 1] = view;
        m_model.viewRead[i + 1] = true;
        viewsLoaded = true;
        return;
    }
    if (contains(line, "==>"))
        return; // the header lines a save writes anew
    keep(base::recordComment, line);
}

void CatalogueParser::reportLines(platform::UiPort& ui, const std::string& name) const {
    const std::string file = "Filen " + name + ": ";
    // One line is "den", several are "de".
    const auto they = [](const std::vector<std::size_t>& lines) {
        return std::string(lines.size() == 1 ? "den" : "de");
    };
    if (!keptLines.empty())
        ui.showError(file + base::lineNumbersText(keptLines) +
                     std::string(keptLines.size() == 1
                                     ? " kan ikke læses som punkt eller tekst; "_cp
                                     : " kan ikke læses som punkter eller tekster; "_cp) +
                     they(keptLines) + std::string(" gemmes uændret."_cp));
    if (cutLine != 0)
        ui.showError(file + std::string("filen slutter midt i sidste linie (linie "_cp) +
                     std::to_string(cutLine) +
                     std::string("); den læses ikke som punkt og gemmes uændret."_cp));
    if (!notRecordLines.empty())
        ui.showError(file + base::lineNumbersText(notRecordLines) +
                     (notRecordLines.size() == 1 ? " er ikke en katalogpost; "
                                                 : " er ikke katalogposter; ") +
                     they(notRecordLines) +
                     std::string(" er ikke indlæst og kommer ikke med, når der gemmes."_cp));
    if (!binaryLines.empty())
        ui.showError(file + base::lineNumbersText(binaryLines) +
                     std::string(" indeholder binære tegn (NUL); "_cp) + they(binaryLines) +
                     std::string(" er ikke indlæst og kommer ikke med, når der gemmes."_cp));
}

} // namespace zov::kuz
