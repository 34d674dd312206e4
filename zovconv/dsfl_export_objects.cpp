// The DSFL export's passes over the catalogue: lines and areas point by point, texts,
// and the list of the codes used.
#include "zovconv/dsfl_exporter.h"

#include "complib/angles.h"
#include "complib/code_keys.h"
#include "complib/code_table.h"
#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/point_filter.h"
#include "complib/record_readers.h"
#include "complib/result_listing.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "complib/tokens.h"
#include "zovconv/converter_frame.h"
#include "zovconv/dsfl_codec.h"
#include "zovconv/dsfl_texts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <vector>

namespace zov::zovconv::dsfl::exporter {

void Exporter::addko() {
    const std::size_t need = m_options.heights ? 3 : 2;
    if (m_buffer.size() + need > kBufferValues)
        skrst();
    const auto reduce = [](double value, double origin) {
        return _miss_real_(value) ? kMissingReal : value - origin;
    };
    m_buffer.push_back(reduce(m_current.first, m_origin1));
    m_buffer.push_back(reduce(m_current.second, m_origin2));
    if (m_options.heights)
        m_buffer.push_back(m_current.height);
}

void Exporter::skrst() {
    std::string& line = m_lineBuffer;
    for (std::size_t at = 0; at < m_buffer.size(); at += 6) {
        line.assign(m_prefix);
        line.append("  ");
        m_prefix.assign(6, ' ');
        for (std::size_t i = at; i < std::min(at + 6, m_buffer.size()); ++i)
            appendF12(line, _miss_real_(m_buffer[i]) ? kMissingReal : m_buffer[i]);
        emit80(line);
    }
    m_buffer.clear();
}

void Exporter::cellLine(const Entry& entry) {
    if (!m_options.cells)
        return;
    if (entry.cell[0] == 'D') {
        emit("%" + entry.cell + " " + fixedText(m_remembered, 12));
        m_pendingCell = true;
        m_savedCell = entry.cell;
    } else if (m_pendingCell) {
        emit("%" + m_savedCell);
        m_pendingCell = false;
    }
}

void Exporter::dankl() {
    const Entry& entry = m_entries[static_cast<std::size_t>(m_entry)];
    if (textEquals(entry.code, m_lastCode))
        return;
    cellLine(entry);
    if (entry.accuracy != m_lastAccuracy)
        emit80("%N " + formatI(entry.accuracy, 3));
    emit(entry.classLine);
    m_lastCode = entry.code;
    m_lastAccuracy = entry.accuracy;
}

void Exporter::danst() {
    static constexpr std::string_view kLines[] = {"%L1KR ", "%L1KS ", "%L1KC ",
                                                  "%L3KR ", "%L3KS ", "%L3KC "};
    if (m_action <= 0 || m_action > 7) {
        _wrerr_(texts::kWrongOrder);
        return;
    }
    if (m_action == 1) {
        m_prefix = "%P1K  ";
        return;
    }
    m_prefix.assign(kLines[m_action - 2]);
    if (m_area && !m_options.closeAreas)
        m_prefix[1] = 'F';
}

// Whether the object that starts at record `from` ends as an area: it is followed,
// within its own points (same key, line digits), by an end point of digit 8.
bool Exporter::areaAhead(std::size_t from) const {
    for (std::size_t i = from; i < m_records.size(); ++i) {
        const CatalogueRecord& record = m_records[i];
        if (record.code == 10 || (record.code >= 90 && record.code <= 92))
            return false;
        if (record.code != 6)
            continue;
        if (record.rejected || record.codeMissing || record.codeError || record.entry < 0)
            continue;
        const std::string_view key = record.key;
        const std::int32_t digit = record.digit;
        if (i != from && !textEquals(key, m_key))
            return false;
        if (digit == 8)
            return true;
        if (i != from && (digit < 1 || digit > 4))
            return false;
    }
    return false;
}

// Reads ahead of a single point for its direction point. Returns false when the
// catalogue ended.
bool Exporter::readAhead(std::size_t& index, bool& endOfCatalogue) {
    for (std::size_t i = index + 1; i < m_records.size(); ++i) {
        const CatalogueRecord& record = m_records[i];
        if (record.code == 10 || (record.code >= 90 && record.code <= 92)) {
            index = i - 1;
            return true;
        }
        if (record.code != 6)
            continue;
        const CatalogueRecord& p = record;
        m_lastRead = p.number.view();
        if (record.rejected) {
            index = i;
            return true;
        }
        const std::int32_t digit = record.digit;
        if (record.codeError) {
            report(std::string(texts::kRecordNumber) + counter8(m_pointCounter) +
                   std::string(texts::kPointNumber) + fixedText(p.number, 12) +
                   std::string(texts::kCodeWord) + fixedText(p.pointCode, 10) +
                   std::string(texts::kWrongLength));
            index = i;
            return true;
        }
        if (digit == 7) {
            std::int32_t status = 0;
            const double bearing =
                _alfa_(m_current.first, m_current.second, p.first, p.second, status);
            int gon = static_cast<int>(std::trunc(bearing * 200.0 / kPi));
            gon = std::clamp(gon, 0, 399);
            skrst();
            emit("%VV " + formatI(gon, 3));
            index = i;
            return true;
        }
        index = i - 1;
        return true;
    }
    index = m_records.size();
    endOfCatalogue = true;
    return false;
}

bool Exporter::takePoint(const CatalogueRecord& record) {
    ++m_pointCounter;
    m_current.number = record.number.view();
    m_current.code = record.pointCode.view();
    m_current.first = record.first;
    m_current.second = record.second;
    m_current.height = record.height;
    m_lastRead = m_current.number;
    if (record.rejected)
        return false;
    if (m_pointCounter == 1)
        m_remembered = m_current.number;
    if (record.codeMissing) {
        report(std::string(texts::kRecordError) + counter8(m_pointCounter) +
               std::string(texts::kCodeMissing));
        return false;
    }
    const std::string_view key = record.key;
    const std::int32_t digit = record.digit;
    if (record.codeError) {
        report(std::string(texts::kRecordNumber) + counter8(m_pointCounter) +
               std::string(texts::kPointNumber) + fixedText(m_current.number, 12) +
               std::string(texts::kCodeWord) + fixedText(m_current.code, 10) +
               std::string(texts::kWrongLength));
        return false;
    }
    if (digit != 0 && m_startFlag) {
        m_start = {m_current.first, m_current.second, m_current.height};
        m_startFlag = false;
    }
    m_entry = record.entry;
    if (m_entry < 0) {
        report(std::string(texts::kRecordNumber) + counter8(m_pointCounter) +
               std::string(texts::kPointNumberShort) + fixedText(m_current.number, 12) +
               std::string(texts::kCodeWord) + fixedText(key, 10) + std::string(texts::kNotFound));
        return false;
    }
    m_entries[static_cast<std::size_t>(m_entry)].used = true;
    m_key = key;
    m_digit = digit;
    if (digit == 6 || digit == 7) {
        // No object rule takes these digits; the point is named and left out.
        report(std::string(texts::kRecordNumber) + counter8(m_pointCounter) +
               std::string(texts::kDigitUnknown) + fixedText(key, 10));
        return false;
    }
    return true;
}

Exporter::PassEnd Exporter::pointRecord(std::size_t& index) {
    const CatalogueRecord& record = m_records[index];
    if (!takePoint(record))
        return PassEnd::No;
    const std::string_view key = record.key;
    const std::int32_t digit = record.digit;
    int state = digit + 1;
    ++m_handled;
    if (!textEquals(key, m_prevKey))
        m_prevState = 1;
    if (digit == 8 || digit == 9) {
        state = 5;
        m_startFlag = true;
    }
    bool endOfCatalogue = false;
    if (state == 1)
        readAhead(index, endOfCatalogue);

    const auto startRun = [&](int action, bool write) {
        if (write)
            skrst();
        m_area = action > 1 && areaAhead(index);
        dankl();
        m_action = action;
        danst();
        addko();
        m_runPoints = 1;
    };
    const auto objectEndError = [&](std::string_view what, bool write) {
        if (write)
            skrst();
        report(std::string(texts::kRecordNumber) + counter8(m_pointCounter) + std::string(what) +
                   fixedText(key, 10),
               1);
    };
    const int prev = m_prevState;
    switch (state) {
    case 1:
        if (prev == 1) {
            skrst();
            if (!textEquals(key, m_prevKey))
                dankl();
            else if (m_options.cells && m_entries[static_cast<std::size_t>(m_entry)].cell[0] == 'D')
                cellLine(m_entries[static_cast<std::size_t>(m_entry)]);
            m_action = 1;
            danst();
            addko();
        } else {
            startRun(1, prev != 6);
        }
        break;
    case 2:
    case 3:
    case 4:
        if (prev == state) {
            addko();
            if (++m_runPoints >= kRunPointLimit) {
                m_action = state;
                skrst();
                dankl();
                danst();
                addko();
                m_runPoints = 1;
            }
        } else if (prev >= 2 && prev <= 4) {
            addko();
            ++m_runPoints;
            skrst();
            m_action = state + 3;
            danst();
        } else {
            startRun(state, prev != 6);
        }
        break;
    case 5:
        if (prev == 1)
            objectEndError(texts::kWrongEnd, true);
        else if (prev == 5)
            objectEndError(texts::kDoubleEnd, false);
        else if (prev == 6)
            objectEndError(texts::kWrongEnd, false);
        else {
            addko();
            if (m_options.closeAreas && digit == 8 &&
                _afstan_(m_current.first, m_current.second, m_start[0], m_start[1]) > 0.001) {
                m_current.first = m_start[0];
                m_current.second = m_start[1];
                m_current.height = m_start[2];
                addko();
            }
            ++m_runPoints;
        }
        break;
    case 6:
        if (prev == 1 || prev == 5)
            skrst();
        else if (prev >= 2 && prev <= 4) {
            skrst();
            dankl();
            m_action = 0;
            danst();
            addko();
        } else {
            addko();
        }
        break;
    default:
        break;
    }
    m_prevState = state;
    m_prevKey = key;
    m_remembered = m_lastRead;
    if (state == 6) {
        m_buffer.clear();
        return PassEnd::Stop;
    }
    return endOfCatalogue ? PassEnd::EndOfCatalogue : PassEnd::No;
}

void Exporter::textRecord(const CatalogueRecord& record) {
    skrst();
    const SideRecord& side = m_sides[record.side];
    const double first = record.first, second = record.second;
    const double rotation = side.rotation, size = side.size;
    const std::int32_t justification = side.justification;
    const std::string& text = side.text;
    if (!record.rejected) {
        const std::string_view key = record.key;
        const int found = record.entry;
        if (found < 0) {
            report(std::string(texts::kRecordNumber) + counter8(m_pointCounter) +
                   std::string(texts::kTextWord) + std::string(texts::kCodeWord) +
                   fixedText(key, 10) + std::string(texts::kNotFound));
        } else {
            Entry& entry = m_entries[static_cast<std::size_t>(found)];
            entry.used = entry.text = true;
            m_lastCode = entry.code;
            const bool dx = entry.k == "DX";
            if (!dx)
                emit("%VV " + formatI(rotationValue(rotation), 3));
            std::string line =
                "%D" + trimmed(entry.u) + " \"" + std::string(trimRight(text)) + "\"";
            if (!isBlank(entry.remark))
                line += " %B " + entry.remark;
            emit(line);
            if (m_options.textSizes) {
                const std::string value = formatF(size * 0.01 * m_options.scale * 0.001, 5, 1);
                emit("%TT5 " + value);
                emit("%TT6 " + value);
            }
            if (!dx) {
                std::string position = "%T" + std::to_string(dsflJustification(justification)) +
                                       "     " + f12(first - m_origin1) + f12(second - m_origin2);
                if (m_options.heights)
                    position += f12(kMissingReal);
                emit(position);
            }
            emit("%D");
        }
    }
    breakObject();
}

void Exporter::carriedLine(const CatalogueRecord& record) {
    skrst();
    if (m_options.carriedLines) {
        const std::string_view line = m_sides[record.side].line;
        const auto first = line.find_first_not_of(' ');
        emit(first == std::string_view::npos ? std::string_view() : line.substr(first));
    }
    breakObject();
}

bool Exporter::objectPass() {
    for (std::size_t index = 0; index < m_records.size(); ++index) {
        const CatalogueRecord& record = m_records[index];
        if (record.code == 6) {
            const PassEnd end = pointRecord(index);
            if (end == PassEnd::Stop)
                return true;
            if (end == PassEnd::EndOfCatalogue)
                break;
        } else if (record.code == 10) {
            textRecord(record);
        } else if (record.code >= 90 && record.code <= 92) {
            carriedLine(record);
        }
    }
    skrst();
    return true;
}

void Exporter::textPasses() {
    const auto pass = [&](std::string_view code, bool heights) {
        emit("%VV 200");
        const int found = findEntry(code);
        if (found < 0)
            return;
        const Entry& entry = m_entries[static_cast<std::size_t>(found)];
        for (std::size_t i = 0; i < m_records.size(); ++i) {
            const CatalogueRecord& record = m_records[i];
            if (record.code != 6)
                continue;
            const CatalogueRecord& p = record;
            // The run's filter holds here too, and a point without a position (or
            // without a height, for a height text) gives no text.
            if (record.rejected || _miss_real_(p.first) || _miss_real_(p.second) ||
                (heights && _miss_real_(p.height)))
                continue;
            const std::string value =
                heights ? trimmed(formatF(p.height, 12, m_h)) : fixedText(p.number, 12);
            emit("%D" + trimmed(entry.u) + " " + value + "   %B   " + entry.remark);
            std::string position =
                "%T7     " + f12(p.first - m_origin1) + f12(p.second - m_origin2);
            if (m_options.heights)
                position += f12(kMissingReal);
            emit(position);
        }
    };
    if (m_options.pointNumberTexts && !m_options.cells)
        pass("PKT", false);
    if (m_options.heightTexts) {
        emit("%D");
        pass("KOT", true);
    }
}

void Exporter::codeList() {
    listing("");
    listing(texts::kCodeList);
    listing(texts::kCodeListUnderline);
    listing("");
    listing(texts::kCodeListColumns);
    listing("");
    for (const Entry& entry : m_entries) {
        if (!entry.used)
            continue;
        if (entry.text)
            listing(fixedText(" %D" + entry.u + "      " + entry.remark, 80));
        else
            listing(fixedText(" %K" + entry.k + "  %U" + entry.u + entry.remark, 80));
    }
    listing("");
}

} // namespace zov::zovconv::dsfl::exporter
