// The files whose lines are read token by token write every text field so that it reads
// back as one field with the same text: an empty text or one holding a blank, a tab or a
// comma (given in quotes) would otherwise shift every field after it, and the saved line
// would lose its entry or read as other values.
#include "base/core/code_table.h"
#include "base/core/instrument_table.h"
#include "base/core/material_line.h"
#include "base/core/text.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zov::base;

namespace {

// Each writes `value` into one text field of its format, then reads the written line.
std::string codeTableField(const std::string& value) {
    CodeTable table;
    readCodeTableLines({"600 K 1234"}, table);
    table.entries[1].feature = value;
    CodeTable back;
    std::vector<std::size_t> bad;
    readCodeTableLines(formatCodeTableLines(table, true, "2026.01.02"), back, &bad);
    return bad.empty() && back.codeCount == 1 && back.entries[1].dsfl_u == "1234"
               ? back.entries[1].feature
               : "(tabt)";
}

std::string instrumentField(const std::string& value) {
    InstrumentTable table;
    defaultInstrumentTable(table);
    table.rows[1].defext = value;
    InstrumentTable back;
    defaultInstrumentTable(back);
    back.rows[1].cts = "?";
    parseInstrumentLines(formatInstrumentLines(table), back);
    return back.rows[1].cts == "J" ? back.rows[1].defext : "(forskudt)";
}

std::string materialField(const std::string& value) {
    table_data_3d entry;
    entry.mat_code = value;
    table_data_3d back;
    back.mat_scale = 7;
    const auto read = parseMaterialLine(formatMaterialLine(entry), back);
    return read.badField == 0 && back.mat_scale == 1 ? back.mat_code : "(forskudt)";
}

} // namespace

TEST(TokenFields, TextFieldsReadBackAsWritten) {
    struct Format {
        const char* name;
        std::function<std::string(const std::string&)> roundTrip;
        const char* empty; // what an empty text reads back as: the code table's placeholder
    };
    const Format formats[] = {{"code table", codeTableField, "----------"},
                              {"instrument table", instrumentField, ""},
                              {"3D code table", materialField, ""}};
    // Upper-case letters: the code and instrument readers upper-case their fields.
    for (const std::string value : {"GEO", "", "A B", "A,B", "A\tB"})
        for (const Format& f : formats) {
            SCOPED_TRACE(std::string(f.name) + ": [" + value + "]");
            EXPECT_EQ(f.roundTrip(value), value.empty() ? std::string(f.empty) : value);
        }
}

TEST(TokenFields, TokenText) {
    const std::pair<const char*, const char*> cases[] = {{"ABC", "ABC"},     {"", "\"\""},
                                                         {"A B", "\"A B\""}, {"A,B", "\"A,B\""},
                                                         {"A\"B", "A'B"},    {"Å-ø", "Å-ø"}};
    for (const auto& [value, written] : cases) {
        EXPECT_EQ(tokenText(value), written) << value;
        int pos = 1;
        int status = tokenKeepCase;
        EXPECT_EQ(nextToken(written, pos, status),
                  std::string(written).find('"') == 0 ? std::string(value) : std::string(written));
    }
}

// The description has 40 columns: one in quotes is cut to 38 characters, and a save of
// what was read writes the same line again, also when the cut took the text's only blank.
TEST(TokenFields, InstrumentDescriptionSavedTwiceIsTheSameLine) {
    const std::string x38(38, 'x');
    const std::pair<std::string, std::string> cases[] = {
        {"Leica TCR 307", "Leica TCR 307"},
        {"Standard", "Standard"},
        {x38 + " ende", x38},
        {x38 + "x ende", x38},
        {"ab " + x38, "ab " + std::string(35, 'x')},
        {std::string(45, 'y'), std::string(40, 'y')},
        {"Sokkia \"SET\" 5", "Sokkia 'SET' 5"},
        {"", ""}};
    for (const auto& [value, kept] : cases) {
        SCOPED_TRACE("[" + value + "]");
        InstrumentTable table;
        defaultInstrumentTable(table);
        table.rows[1].besk = value;
        const auto written = formatInstrumentLines(table);
        InstrumentTable back;
        defaultInstrumentTable(back);
        parseInstrumentLines(written, back);
        EXPECT_EQ(back.rows[1].besk, kept);
        EXPECT_EQ(back.rows[1].cts, "J");
        EXPECT_EQ(formatInstrumentLines(back), written);
    }
}
