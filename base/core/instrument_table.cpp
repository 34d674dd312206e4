#include "base/core/instrument_table.h"

#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "platform/paths.h"

namespace zov::base {

namespace {

std::array<std::string zovcomm_type::*, 14> kFields{
    &zovcomm_type::active,  &zovcomm_type::besk,  &zovcomm_type::databit, &zovcomm_type::parity,
    &zovcomm_type::stopbit, &zovcomm_type::comnr, &zovcomm_type::baud,    &zovcomm_type::acknack,
    &zovcomm_type::ack,     &zovcomm_type::nack,  &zovcomm_type::defext,  &zovcomm_type::cts,
    &zovcomm_type::pads,    &zovcomm_type::ilev};

std::string instrumentFile() {
    return fileInAlternativeFolder(settings().projectFolder, settings().instrumentTableFolder,
                                   "kelu2.par")
        .native();
}

bool needsQuotes(const std::string& text) {
    return text.empty() || text.find_first_of(" \t,") != std::string::npos;
}

// A description in quotes is cut to fit its 40 columns; the quotes are chosen for what is
// kept, so a text whose only blank was cut off is written bare, as it reads back.
std::string describe(const std::string& besk) {
    std::string text = besk;
    for (char& c : text)
        if (c == '"')
            c = '\'';
    if (!needsQuotes(text))
        return padRight(text, 40);
    if (text.size() > 38)
        text.resize(38);
    if (!needsQuotes(text))
        return padRight(text, 40);
    return padRight("\"" + text + "\"", 40);
}

} // namespace

InstrumentTable& instrumentTable() {
    static InstrumentTable instance = [] {
        InstrumentTable t;
        defaultInstrumentTable(t);
        return t;
    }();
    return instance;
}

void defaultInstrumentTable(InstrumentTable& table) {
    for (auto& row : table.rows)
        row = zovcomm_type{"1", "Standard", "7", "E",   "1", "1", "1200",
                           "N", "0",        "0", "GEO", "J", "0", "0"};
    table.rows[1].active = "2";
    table.rowsRead = 1;
}

void parseInstrumentLines(const std::vector<std::string>& lines, InstrumentTable& table) {
    int row = 0;
    for (const std::string& line : lines) {
        if (trimBlanks(line).empty())
            continue;
        if (row >= instrumentRowCount)
            break;
        ++row;
        int pos = 1;
        for (std::size_t f = 0; f < kFields.size(); ++f) {
            int status = f == 1 ? tokenKeepCase : 0;
            std::string token = nextToken(line, pos, status);
            if (status == tokenFound)
                table.rows[row].*kFields[f] = std::move(token);
        }
    }
    table.rowsRead = row < 1 ? 1 : row;
}

std::vector<std::string> formatInstrumentLines(const InstrumentTable& table) {
    std::vector<std::string> lines;
    for (int r = 1; r <= instrumentRowCount; ++r) {
        const zovcomm_type& row = table.rows[r];
        std::string line;
        line += " " + tokenText(row.active);
        line += " " + describe(row.besk);
        line += " " + tokenText(row.databit);
        line += " " + tokenText(row.parity);
        line += " " + tokenText(row.stopbit);
        line += " " + tokenText(row.comnr);
        line += " " + padLeft(tokenText(row.baud), 6);
        line += " " + tokenText(row.acknack);
        line += " " + padLeft(tokenText(row.ack), 3);
        line += " " + padLeft(tokenText(row.nack), 3);
        line += " " + padLeft(tokenText(row.defext), 3);
        line += " " + tokenText(row.cts);
        line += " " + tokenText(row.pads);
        line += " " + padLeft(tokenText(row.ilev), 3);
        lines.push_back(line);
    }
    return lines;
}

int readInstrumentTable() {
    InstrumentTable& table = instrumentTable();
    defaultInstrumentTable(table);
    const std::string path = instrumentFile();
    table.fileName = path;
    const auto lines = readTextLines(path);
    if (!lines) {
        showCannotOpen(path);
        return 1;
    }
    parseInstrumentLines(*lines, table);
    return 0;
}

bool writeInstrumentTable() {
    InstrumentTable& table = instrumentTable();
    const std::string path = instrumentFile();
    table.fileName = path;
    if (!writeTextLines(path, formatInstrumentLines(table))) {
        showFileError(path);
        return false;
    }
    return true;
}

} // namespace zov::base
