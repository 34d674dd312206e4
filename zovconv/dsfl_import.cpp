#include "zovconv/dsfl_import.h"

#include "zovconv/dsfl_importer.h"

namespace zov::zovconv::dsfl {

namespace importing {

// Whether a coordinate line (a %P, %L or %F record, or a line of values only) holds a
// number of values that is no whole number of coordinate groups.
bool endsInsideGroup(std::string_view line, int groupSize) {
    std::string_view values = trimBlanks(line);
    if (values.starts_with("%P") || values.starts_with("%L") || values.starts_with("%F")) {
        const auto blank = values.find(' ');
        values = blank == std::string_view::npos ? std::string_view() : values.substr(blank);
    }
    if (values.find('%') != std::string_view::npos || groupSize <= 0)
        return false;
    int count = 0, cursor = 1, status = 0;
    for (;;) {
        double value = 0;
        _rdrtas_(values, value, cursor, status);
        if (status == -1)
            break;
        if (status != 0)
            return false; // a mark (R, H1) or text: no line of values only
        ++count;
    }
    return count % groupSize != 0;
}

Importer::Read Importer::nextLine() {
    std::string& physical = m_physical;
    const int status = readLine(kDsflChannel, physical);
    if (status == kLineEnd || !isChannelOpen(kDsflChannel))
        return Read::End;
    if (status != kLineRead) {
        _wrerr_(texts::kDsflFileError);
        return Read::Error;
    }
    ++m_lineNumber;
    // A last coordinate line the end of the file cut would give a shorter group.
    if (lastLineUnended(kDsflChannel) && endsInsideGroup(physical, m_frame.order.groupSize()))
        failCutOff(kDsflChannel, m_lineNumber);
    if (physical.size() > static_cast<std::size_t>(kLineWidth) &&
        !isBlank(std::string_view(physical).substr(kLineWidth)))
        _wrerr_(std::string(texts::kArcLinePrefix) + std::to_string(m_lineNumber) +
                std::string(texts::kLineTooLong));
    // Cut after column 80 and blank-padded to 80, in the line's own buffer.
    m_line.assign(physical, 0, std::min<std::size_t>(physical.size(), kLineWidth));
    m_line.resize(kLineWidth, ' ');
    return Read::Line;
}

// ---------------------------------------------------------------- codes

void Importer::readTable() {
    // Its layout was found as it was opened.
    std::string line;
    for (;;) {
        const int status = readLine(kCodeChannel, line);
        if (status == kLineEnd)
            return;
        if (status != kLineRead) {
            // A table that cannot be read converts nothing.
            _wrerr_(texts::kDataError);
            failRun(" Kodetabel: " + std::string(trimRight(m_options.codeTable)));
            m_ended = true;
            return;
        }
        CodeRow row;
        std::int32_t rowStatus = 0;
        _rcode_(fixedText(line, kCodeRowWidth), row, rowStatus);
        if (rowStatus != 0)
            continue;
        if (m_rows.size() == kTableRows) {
            _wrerr_(std::string(texts::kTableFull) + std::string(trimRight(row.code)));
            continue;
        }
        const auto text = [](std::string_view field, std::size_t width) {
            return trimRight(field) == "-" || trimRight(field) == " -"
                       ? std::string(width, ' ')
                       : fixedText(leftJustified(std::string(field)), width);
        };
        m_rows.push_back({fixedText(row.code, 10), text(row.dsflFirst, 2), text(row.dsflSecond, 7),
                          row.textHeight});
    }
}

void Importer::writeTableHead() {
    const auto put = [&](std::string_view line) {
        if (!writeLine(kCodeChannel, line))
            _skrerr_();
    };
    put(std::string(texts::kTableHead1) + fixedText(runState().date, 8) + ")");
    put("999");
    put(texts::kTableHead3);
    put("999");
    put(texts::kTableHead5);
    put("999");
}

void Importer::flushRow() {
    if (m_pendingRow && m_tableOpen)
        _wcode_(kCodeChannel, *m_pendingRow);
    m_pendingRow.reset();
}

int Importer::addRow(std::string_view k, std::string_view u, std::int32_t accuracy, bool text) {
    const std::size_t n = m_rows.size() + 1;
    std::int64_t base = 1;
    for (int i = 1; i < m_codeLength; ++i)
        base *= 10;
    const std::string code = std::to_string(base + static_cast<std::int64_t>(n));
    // The table's code column holds three characters: a longer code would be cut and
    // collide with another, so the class is refused instead.
    if (code.size() > kCodeColumnWidth || m_rows.size() >= kTableRows) {
        _wrerr_(
            std::string(m_rows.size() >= kTableRows ? texts::kTableFull : texts::kNewCodeTooLong) +
            code);
        return -1;
    }
    flushRow();
    Row row{fixedText(code, 10), fixedText(k, 2), fixedText(u, 7), text ? 100 : 0};
    m_rows.push_back(row);
    CodeRow out;
    out.code = row.code;
    out.dsflFirst = row.k;
    out.dsflSecond = row.u;
    out.accu = accuracy;
    out.level = 1;
    out.font = text ? 1 : 0;
    out.textHeight = out.textWidth = text ? 100 : 0;
    m_pendingRow = out;
    return static_cast<int>(m_rows.size() - 1);
}

void Importer::addMissing(const std::string& entry, std::string_view compareWith) {
    m_missingFlag = true;
    for (const std::string& known : m_missing)
        if (textEquals(known, compareWith))
            return;
    m_missing.push_back(fixedText(entry, 12));
}

std::string Importer::formCode(std::string_view rowCode, int digit) {
    if (m_system.type == '2')
        return fixedText(withoutBlanks(rowCode), 10);
    return classCode(rowCode, digit);
}

const std::string& Importer::classCode(std::string_view rowCode, int digit) {
    constexpr std::size_t kKeptClasses = 64;
    if (m_lastClass >= m_classCodes.size() || m_classCodes[m_lastClass].base != rowCode) {
        const auto found = std::find_if(m_classCodes.begin(), m_classCodes.end(),
                                        [&](const ClassCodes& c) { return c.base == rowCode; });
        if (found != m_classCodes.end()) {
            m_lastClass = static_cast<std::size_t>(found - m_classCodes.begin());
        } else {
            if (m_classCodes.size() == kKeptClasses)
                m_classCodes.pop_back();
            m_classCodes.push_back({std::string(rowCode), {}, {}});
            m_lastClass = m_classCodes.size() - 1;
        }
    }
    ClassCodes& kept = m_classCodes[m_lastClass];
    const auto compose = [&](std::string& out) {
        std::string result(10, ' ');
        std::int32_t status = 0;
        _dankod_(result, rowCode, digit, status, m_system);
        out = fixedText(leftJustified(result), 10);
    };
    // Every digit outside 0-9 composes the same code (an asterisk for the digit).
    const auto d = digit >= 0 && digit <= 9 ? static_cast<std::size_t>(digit) : 10;
    if (!kept.known[d]) {
        compose(kept.codes[d]);
        kept.known[d] = true;
    }
    return kept.codes[d];
}

Resume Importer::codeRecord(const Token& token) {
    m_kCode = fixedText(token.text.substr(1, std::min<std::size_t>(2, token.text.size() - 1)), 6);
    m_subcodeSkip = false;
    if (isBlank(m_kCode) || textEquals(m_kCode, "G")) {
        m_objectSkip = true;
        return Resume::at(token.column);
    }
    if (m_options.newTable)
        return Resume::at(token.column);
    for (const Row& row : m_rows)
        if (textEquals(row.k, m_kCode.substr(0, 2)))
            return Resume::at(token.column);
    const std::string entry = "%K" + m_kCode.substr(0, 2);
    addMissing(entry, entry);
    m_objectSkip = true;
    return Resume::at(token.column);
}

Resume Importer::subcodeRecord(const Token& token) {
    const std::string subcode = token.text.substr(1);
    if (subcode.size() <= 7)
        for (const Row& row : m_rows)
            if (textEquals(row.u, subcode) && textEquals(row.k, m_kCode)) {
                m_objectCode = row.code;
                return Resume::at(token.column);
            }
    if (isBlank(m_kCode) || isBlank(subcode)) {
        m_subcodeSkip = true;
        return Resume::at(token.column);
    }
    if (m_options.newTable) {
        const int added = addRow(m_kCode.substr(0, 2), fixedText(subcode, 7), m_accuracy, false);
        if (added >= 0) {
            m_objectCode = m_rows[static_cast<std::size_t>(added)].code;
            m_lastObjectAccuracy = m_accuracy;
            m_newRow = true;
            return Resume::at(token.column);
        }
    }
    const std::string entry = "%K" + m_kCode + "%U" + fixedText(subcode, 2);
    addMissing(entry, "%K" + m_kCode + "%U" + subcode);
    m_subcodeSkip = true;
    return Resume::at(token.column);
}

std::string_view Importer::fieldText(int& column) const {
    if (column < 1)
        return {};
    const auto percent = m_line.find('%', static_cast<std::size_t>(column - 1));
    const std::size_t end = percent == std::string::npos ? m_line.size() : percent;
    const std::string_view text = std::string_view(m_line).substr(
        static_cast<std::size_t>(column - 1), end - static_cast<std::size_t>(column - 1));
    column = percent == std::string::npos ? -1 : static_cast<int>(percent) + 1;
    const auto first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

Resume Importer::dataRecord(const Token& token) {
    const std::string name = fixedText(token.text.substr(1), 10);
    m_fieldName = name;
    bool found = false;
    if (token.text.size() - 1 <= 7)
        for (const Row& row : m_rows)
            if (textEquals(row.k, "D") && textEquals(row.u, name)) {
                m_textCode = formCode(row.code, 0);
                m_textSize = row.textHeight;
                found = true;
                break;
            }
    if (!found) {
        int added = -1;
        if (m_options.newTable &&
            (added = addRow("D", name.substr(0, 7), m_lastObjectAccuracy, true)) >= 0) {
            m_textCode = formCode(m_rows[static_cast<std::size_t>(added)].code, 0);
            m_newRow = true;
        } else if (isBlank(name) && !m_options.newTable) {
            m_textCode = std::string(10, ' ');
            m_link.clearKeys();
        } else {
            addMissing("%D" + name, "%D" + name);
            m_textCode = std::string(10, ' ');
        }
    }
    int column = token.column;
    const std::string text(fieldText(column));
    if (m_options.carryFields && m_catalogueOpen)
        _wdfelt_(kCatalogueChannel,
                 "%D" + name + " " + text.substr(0, std::min<std::size_t>(67, text.size())));
    std::string pending = text;
    if (const auto q = pending.find('"'); q != std::string::npos) {
        if (q == 0)
            pending.erase(0, 1);
        else
            pending[q] = ' ';
        if (const auto next = pending.find('"'); next != std::string::npos)
            pending[next] = ' ';
    }
    m_pendingText = fixedText(pending, 80);
    m_link.keyValues(name, m_pendingText);
    return Resume::at(column);
}

Resume Importer::fieldRecord(const Token& token, char letter) {
    const std::string name = fixedText(token.text.substr(1), 10);
    int column = token.column;
    const std::string_view text = fieldText(column);
    if (m_options.carryFields) {
        if (m_catalogueOpen)
            _wnfelt_(kCatalogueChannel,
                     std::string(1, '%') + letter + name + " " +
                         std::string(text.substr(0, std::min<std::size_t>(67, text.size()))));
        if (letter == 'N' && isBlank(name)) {
            std::int32_t value = kMissingInteger;
            int cursor = 1, status = 0;
            _rditas_(text, value, cursor, status);
            m_accuracy = status == 0 ? value : -999;
        }
    }
    return Resume::at(column);
}

Resume Importer::descriptionRecord(const Token& token, bool newRowBefore) {
    if (newRowBefore && m_pendingRow) {
        const std::string rest = token.column < 1
                                     ? std::string()
                                     : m_line.substr(static_cast<std::size_t>(token.column - 1));
        m_pendingRow->remark = fixedText(leftJustified(fixedText(rest, 20)), 40);
        flushRow();
    }
    return Resume::at(token.column);
}

// ---------------------------------------------------------------- header, direction

Resume Importer::header(const Token& token) {
    const std::string name = token.text.substr(1);
    int column = token.column;
    if (name == "1" || name == "2")
        return Resume{Resume::NextLine, -1}; // free text to the end of the line
    if (name == "3") {
        std::string order;
        int cursor = std::max(column, 1);
        int status = 0;
        if (column > 0)
            _rdatas_(m_line.substr(0, m_line.find('%', static_cast<std::size_t>(column - 1))),
                     order, cursor, status, 3);
        if (!m_frame.order.set(column > 0 && status == 0 ? order : std::string()))
            _wrerr_(texts::kOrderError);
    } else if (name == "6" || name == "7" || name == "8" || name == "9") {
        const int count = name == "6" ? m_frame.order.groupSize() : 1;
        for (int k = 1; k <= count && column > 0; ++k) {
            const Field field = nextField(m_line, column);
            if (field.kind != FieldKind::Number)
                break;
            column = field.next;
            if (name == "6")
                m_frame.setOrigin(k, field.value);
            else
                m_frame.marker[static_cast<std::size_t>(name[0] - '7')] = field.value;
        }
    }
    return Resume::at(token.column);
}

Resume Importer::directionRecord(const Token& token) {
    const Field field = token.column > 0 ? nextField(m_line, token.column) : Field{};
    if (field.kind == FieldKind::Number)
        m_direction = directionFromGon(field.value);
    else
        m_direction.reset();
    return Resume::at(field.kind == FieldKind::Number ? field.next : token.column);
}

// ---------------------------------------------------------------- record loop

// The letters of the records `dispatch` knows.
constexpr std::string_view kRecordLetters = "HRKUDTPLFVBNS";

Resume Importer::dispatch(const Token& token, bool newRowBefore) {
    const char letter = token.text[0];
    switch (letter) {
    case 'H':
        return header(token);
    case 'R':
        return fieldRecord(token, 'R');
    case 'K':
        return codeRecord(token);
    case 'U':
        return subcodeRecord(token);
    case 'D':
        return dataRecord(token);
    case 'T':
        return textRecord(token);
    case 'P':
        return pointRecord(token);
    case 'L':
        return lineRecord(token, 'L', 9);
    case 'F':
        return lineRecord(token, 'F', 8);
    case 'V':
        return directionRecord(token);
    case 'B':
        return descriptionRecord(token, newRowBefore);
    case 'N':
        return fieldRecord(token, 'N');
    case 'S':
        return Resume{Resume::End, -1};
    default:
        _wrerr_(std::string(texts::kUnknownLetterPrefix) + letter +
                std::string(texts::kUnknownLetterSuffix));
        return Resume{Resume::End, -1};
    }
}

void Importer::recordLoop() {
    while (!m_ended) {
        if (nextLine() != Read::Line)
            return;
        int column = 1;
        while (!m_ended) {
            const Token token = nextToken(m_line, column);
            if (!token.found)
                break;
            if (token.text.empty()) {
                if (token.column < 0)
                    break;
                column = token.column;
                continue;
            }
            const char letter = token.text[0];
            // Only a record letter of the format makes the file one: "%C…" heads a line of
            // a vector file too.
            m_recognized = m_recognized || (letter != '\0' &&
                                            kRecordLetters.find(letter) != std::string_view::npos);
            const bool newRowBefore = m_newRow;
            m_newRow = false;
            if (letter != 'B')
                flushRow();
            bool skip = false;
            if (letter == 'K')
                m_objectSkip = false;
            else if (m_objectSkip) {
                if (letter == 'D' || letter == 'V')
                    m_objectSkip = false;
                else
                    skip = true;
            }
            if (!skip) {
                if (letter == 'U')
                    m_subcodeSkip = false;
                else if (m_subcodeSkip) {
                    if (letter == 'D' || letter == 'K' || letter == 'V')
                        m_subcodeSkip = false;
                    else
                        skip = true;
                }
            }
            // A skipped record's data hold no "%", so the scan goes on behind its token.
            const Resume resume = skip ? Resume::at(token.column) : dispatch(token, newRowBefore);
            if (resume.kind == Resume::End) {
                m_ended = true;
                break;
            }
            if (resume.kind == Resume::NextLine)
                break;
            column = resume.column;
        }
    }
}

void Importer::run() {
    const RunState& state = runState();
    m_system = currentCodeSystem();
    m_codeLength = state.parameters.digit(11) > 0 ? state.parameters.digit(11) : 3;
    if (m_options.attributeCount)
        *m_options.attributeCount = 0;
    {
        std::string prefix = fixedText(m_options.prefix, 12);
        _stgbln_(prefix);
        prefix = std::string(trimRight(prefix));
        if (prefix == "-" || prefix.empty())
            prefix = " ";
        m_prefix = prefix;
    }

    // The DSFL file is opened first: when it is missing nothing else is touched.
    int status = kKindDsfl;
    _opfile_(kDsflChannel, m_options.dsflFile, kModeExisting, status);
    if (!inputOpened(status, m_options.dsflFile) ||
        !requireContent(kDsflChannel, m_options.dsflFile))
        return;
    // A code table the run reads must be there: an empty one made in its place would
    // turn every coded record into text.
    if (!m_options.newTable) {
        status = kKindCodeTable;
        _opfile_(kCodeChannel, m_options.codeTable, kModeExisting, status);
        if (!inputOpened(status, m_options.codeTable) ||
            !initCheckedCodeTable(kCodeChannel, m_options.codeTable))
            return;
    }
    // The catalogue is what the run makes, and a new code table is written as well: when
    // either cannot be opened the run ends with a message instead of counting points
    // that go nowhere. A listing that cannot be opened is named, and the run goes on.
    status = kKindPoints;
    _opfile_(kCatalogueChannel, m_options.catalogue, kModeOpenOrCreate, status);
    m_catalogueOpen = status == kOpened && isChannelOpen(kCatalogueChannel);
    if (!outputOpened(status, m_options.catalogue))
        return;
    if (m_options.newTable) {
        status = kKindCodeTable;
        _opfile_(kCodeChannel, m_options.codeTable, kModeOpenOrCreate, status);
        m_tableOpen = status == kOpened && isChannelOpen(kCodeChannel);
        if (!outputOpened(status, m_options.codeTable))
            return;
    } else {
        m_tableOpen = isChannelOpen(kCodeChannel);
    }
    ListingState& ls = listingState();
    ls.channel = kListingChannel;
    ls.pageCount = 0;
    ls.lineCount = 1;
    status = kKindListing;
    _opfile_(kListingChannel, m_options.listing, m_options.listingMode, status);
    runState().listingOpen = status == kOpened && isChannelOpen(kListingChannel);
    if (!isBlank(m_options.listing))
        outputOpened(status, m_options.listing);
    const int page = ls.pageLength;
    _wrres_(std::string_view(" "), 0, 1);
    _wrres_(std::string(texts::kListDsfl) + std::string(m_options.dsflFile), 0, page);
    _wrres_(std::string(texts::kListCatalogue) + std::string(m_options.catalogue), 0, page);
    _wrres_(std::string(texts::kListCodeTable) + std::string(m_options.codeTable), 0, page);
    _wrres_(std::string(texts::kListListing) + std::string(m_options.listing), 0, page);
    _wrres_(std::string_view(" "), 0, page);

    if (m_options.attributeDatabase)
        m_link.setUp(m_options.databaseName, m_options.databaseNameLength);
    if (m_catalogueOpen)
        _wfilhead_(kCatalogueChannel);
    if (m_options.newTable) {
        if (m_tableOpen)
            writeTableHead();
    } else {
        readTable();
    }
    recordLoop();
    if (!m_recognized)
        refuseForeign(m_options.dsflFile, "DSFL");
    flushRow();

    _wrmsg_(std::to_string(m_points) + std::string(texts::kPointsConverted));
    closeChannel(kDsflChannel);
    m_link.close();
    if (m_options.attributeCount)
        *m_options.attributeCount = m_linkCount;
    if (m_catalogueOpen)
        closeChannel(kCatalogueChannel);
    _wrres_(std::string_view(" "), 0, page);
    _wrres_(" " + std::to_string(m_points) + std::string(texts::kPointsConverted), 0, page);
    _wrres_(" " + std::to_string(m_texts) + std::string(texts::kTextsConverted), 0, page);
    if (m_missingFlag) {
        _wrerr_(texts::kCodesMissing);
        _wrres_(std::string_view(" "), 0, page);
        _wrres_(texts::kMissingHeading, 0, page);
        _wrres_(std::string_view(" "), 0, page);
        for (const std::string& entry : m_missing)
            _wrres_(" " + entry, 0, page);
    }
}

} // namespace importing

void importDsfl(const ImportOptions& options) {
    importing::Importer importer(options);
    importer.run();
}

} // namespace zov::zovconv::dsfl
