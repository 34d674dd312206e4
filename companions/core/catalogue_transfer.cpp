#include "companions/core/catalogue_transfer.h"

#include "base/core/text.h"
#include "base/core/text_file.h"
#include "base/core/undefined_values.h"
#include "companions/core/xlsx_sink.h"
#include "platform/cp1252.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <sys/stat.h>

namespace zov::companions {

using namespace platform::literals;

namespace {

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The next line of the catalogue without its line end (CRLF, LF or CR); false at the end.
bool nextLine(std::string_view text, std::size_t& at, std::string_view& line) {
    if (at >= text.size())
        return false;
    const std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) {
        line = text.substr(at);
        at = text.size();
        return true;
    }
    line = text.substr(at, end - at);
    at = end + 1;
    if (text[end] == '\r' && at < text.size() && text[at] == '\n')
        ++at;
    return true;
}

// One token of a point record, in its letters as written.
std::string token(std::string_view line, int& pos) {
    int status = base::tokenKeepCase;
    return base::nextToken(line, pos, status);
}

// A coordinate: a number cell, the text as written when it is no number, nothing when
// the line has ended.
CellValue coordinate(std::string_view line, int& pos) {
    const int before = pos;
    int status = 0;
    const double value = base::nextReal(line, pos, status);
    if (status == base::tokenEndOfLine)
        return std::monostate{};
    if (status != base::tokenFound) {
        int again = before;
        std::string text = token(line, again);
        // Dashes are how a catalogue writes an undefined value: the cell stays empty.
        if (!text.empty() && text.find_first_not_of('-') == std::string::npos)
            return std::monostate{};
        return text;
    }
    if (base::isUndefinedReal(value))
        return std::monostate{};
    // The reader's 1e-13 on every magnitude goes with the rounding to the decimals.
    return value;
}

bool looksLikeCatalogue(std::string_view bytes) {
    if (bytes.find('\0') != std::string_view::npos)
        return false;
    std::size_t at = 0;
    std::string_view line;
    while (nextLine(bytes, at, line)) {
        int pos = 1;
        int status = 0;
        base::nextInteger(line, pos, status);
        if (status == base::tokenFound)
            return true;
    }
    return bytes.empty();
}

// Whether line[from, to), the fields of a point record, holds a decimal comma: fields
// parted by blanks elsewhere, and two parted by a comma alone ("6223990,402"), which the
// reader takes as two values, shifting every field after them. A record parted by commas
// only (" 6,101,K,...") reads as written; a comma inside double quotes is text.
bool holdsDecimalComma(std::string_view line, std::size_t from, std::size_t to) {
    to = std::min(to, line.size());
    bool quoted = false;
    bool blankGap = false;
    bool commaGap = false;
    for (std::size_t i = from; i < to;) {
        const char c = line[i];
        if (quoted || (c != ' ' && c != '\t' && c != ',')) {
            if (c == '"')
                quoted = !quoted;
            ++i;
            continue;
        }
        bool blank = false;
        for (; i < to && (line[i] == ' ' || line[i] == '\t' || line[i] == ','); ++i)
            blank = blank || line[i] != ',';
        if (i < to) // a gap before another field
            (blank ? blankGap : commaGap) = true;
    }
    return blankGap && commaGap;
}

void put(SpreadsheetSink& sink, int row, int column, const CellValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        if (!text->empty())
            sink.putText(row, column, *text);
    } else if (const auto* number = std::get_if<double>(&value)) {
        sink.putNumber(row, column, *number);
    }
}

} // namespace

std::string transferredText(const TransferResult& result) {
    std::string text =
        std::string("Der er overført "_cp) +
        base::countedText(static_cast<std::size_t>(result.points), "punkt", "punkter");
    if (!result.leftOut.empty()) {
        std::string lines = base::lineNumbersText(result.leftOut);
        lines[0] = 'L';
        text += "\r\n" + lines + std::string(" er ikke overført: komma i et felt"_cp) +
                base::linesInAllText(result.leftOut);
    }
    return text;
}

TransferResult transferCatalogue(const TransferOptions& options, SpreadsheetSink& sink,
                                 const TransferProgress& progress) {
    TransferResult result;
    if (!isRegularFile(options.catalogue)) {
        result.error = "Fil ikke fundet !";
        return result;
    }
    if (!sink.connected()) {
        result.error = "Excel er ikke startet !";
        return result;
    }
    std::string bytes;
    {
        std::ifstream in(options.catalogue, std::ios::binary);
        if (in)
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        if (!in || in.bad()) {
            result.error = "Filen er ikke en ZOV-fil !";
            return result;
        }
    }
    // A catalogue is text: a file with NUL bytes or without a single record line is none,
    // and the workbook of its name is left as it is.
    if (!looksLikeCatalogue(bytes)) {
        result.error = "Filen er ikke en ZOV-fil !";
        return result;
    }
    const double estimatedLines = std::max(1.0, static_cast<double>(bytes.size()) / 80.0);

    try {
        if (auto* xlsx = dynamic_cast<XlsxSink*>(&sink)) {
            xlsx->setWorkbookFile(workbookFileFor(options.catalogue, options.newWorkbook));
            result.workbook = xlsx->workbookFile();
        }
        sink.startNewWorkbook();
        if (options.writeName)
            sink.putText(options.startRow - 1, options.startColumn, options.catalogueText);

        int row = options.startRow;
        std::size_t at = 0;
        std::size_t lineNumber = 0;
        std::string_view line;
        while (nextLine(bytes, at, line)) {
            ++lineNumber;
            int pos = 1;
            int status = 0;
            const int record = base::nextInteger(line, pos, status);
            if (status == base::tokenFound && record == 6) {
                const int fieldsFrom = pos;
                std::array<CellValue, 6> values;
                values[columnNumber] = token(line, pos);
                values[columnCode] = token(line, pos);
                values[columnFirst] = coordinate(line, pos);
                values[columnSecond] = coordinate(line, pos);
                values[columnThird] = coordinate(line, pos);
                values[columnOrigin] = token(line, pos);
                if (holdsDecimalComma(line, static_cast<std::size_t>(fieldsFrom - 1),
                                      static_cast<std::size_t>(pos - 1))) {
                    result.leftOut.push_back(lineNumber);
                } else {
                    ++result.points;
                    int column = options.startColumn - 1;
                    for (int i = 0; i < 6; ++i)
                        if (options.columns[static_cast<std::size_t>(i)])
                            put(sink, row, ++column, values[static_cast<std::size_t>(i)]);
                    ++row;
                }
            } else if (!options.onlyPoints) {
                // The rest after the record number, its leading blank included.
                const std::size_t rest = static_cast<std::size_t>(std::max(pos, 1) - 1);
                sink.putText(row, options.startColumn, rest < line.size() ? line.substr(rest) : "");
                ++row;
            }
            const int percent = static_cast<int>(std::lround(row / estimatedLines * 100.0));
            if (progress && !progress(std::min(percent, 100))) {
                result.cancelled = true;
                break;
            }
        }
        sink.finishNewWorkbook();
        sink.close();
    } catch (const SpreadsheetError& e) {
        sink.discard();
        result.error = e.what();
        result.points = 0;
        return result;
    } catch (const std::bad_alloc&) {
        sink.discard();
        result.error = std::string("Der er ikke hukommelse nok til regnearket"_cp);
        result.points = 0;
        return result;
    }
    result.transferred = true;
    return result;
}

} // namespace zov::companions
