#pragma once
// Fixtures of the DSFL tests: code-table rows in the layout the table writer uses, and
// the argument lists of ZOV2DSFL and DSFL2ZOV through the host.

#include "host_run.h"

#include <string>
#include <vector>

namespace zov::zovconv::testing {

// One code-table row: code 1-3, K 5-6, U 8-14, accuracy 17-19, level, colour, style,
// weight, font, cell 37-42, text height and width, remark 60-78, theme 80-82.
inline std::string codeRow(const std::string& code, const std::string& k, const std::string& u,
                           int accuracy = 0, const std::string& remark = "",
                           const std::string& cell = "") {
    std::string line(85, ' ');
    const auto put = [&](std::size_t column, const std::string& text) {
        line.replace(column - 1, text.size(), text);
    };
    const auto right = [](int value, std::size_t width) {
        std::string s = std::to_string(value);
        return std::string(width > s.size() ? width - s.size() : 0, ' ') + s;
    };
    put(1, code);
    put(5, k.empty() ? "-" : k);
    put(8, u.empty() ? "-" : u);
    put(17, right(accuracy, 3));
    put(21, " 1");
    put(24, "  0");
    put(28, "0");
    put(30, " 0");
    put(33, "  0");
    put(37, cell.empty() ? "-" : cell);
    put(44, "   1.00");
    put(52, "   1.00");
    put(60, remark.empty() ? "-" : remark);
    put(80, "-");
    return line.substr(0, line.find_last_not_of(' ') + 1) + "\r\n";
}

// The standard table of the tests: a road line, a building area, two text kinds, the
// point-number and height texts, a cell code and a single point kind.
inline std::string standardTable() {
    return codeRow("VEJ", "VE", "12", 0, "Vejkant") + codeRow("BYG", "BY", "1", 2) +
           codeRow("TXT", "D", "NAVN") + codeRow("DXT", "DX", "HUSNR") +
           codeRow("PKT", "D", "PKTNR", 0, "Punktnummer") + codeRow("KOT", "D", "KOTE", 0, "Kote") +
           codeRow("SKL", "SK", "3", 0, "", "DBRND") + codeRow("TRE", "TR", "5");
}

// A catalogue point record (record 6) in the writer's columns.
inline std::string pointRecord(const std::string& number, const std::string& code,
                               const std::string& first, const std::string& second,
                               const std::string& height = "") {
    std::string line(67, ' ');
    const auto put = [&](std::size_t column, const std::string& text) {
        line.replace(column - 1, text.size(), text);
    };
    put(2, "6");
    put(4, number);
    put(17, code);
    put(40 - first.size(), first);
    put(54 - second.size(), second);
    if (!height.empty())
        put(66 - height.size(), height);
    return line.substr(0, line.find_last_not_of(' ') + 1) + "\r\n";
}

// ZOV2DSFL options by name.
struct ExportArguments {
    std::string filter = "0", heights = "0", carried = "0", closing = "0", pointNumbers = "0",
                cells = "0", heightTexts = "0", textSizes = "0", scale = "1000";
    std::string origin2 = "0", origin1 = "0", h1 = "Test", h3 = "YX", h2 = "Koter DVR90";
    std::string dsfl = "out.dsf", catalogue = "in.pkt", codeTable = "tab.kod", answer = "-",
                listing = "out.res", filterCatalogue = "-";

    std::vector<std::string> list(const std::string& folder) const {
        return {"ZOV2DSFL",   "0",       filter,      heights,   carried,        closing,
                pointNumbers, cells,     heightTexts, textSizes, scale,          origin2,
                origin1,      h1,        h3,          h2,        folder,         dsfl,
                catalogue,    codeTable, answer,      listing,   filterCatalogue};
    }
};

// DSFL2ZOV options by name.
struct ImportArguments {
    std::string listingMode = "-1", directionPoints = "0", carry = "0", database = "0",
                offset = "0", count = "0", newTable = "0", textSize = "0", scale = "1000";
    std::string dsfl = "in.dsf", codeTable = "tab.kod", catalogue = "out.pkt", listing = "out.res",
                databaseName = std::string(60, ' '), prefix = "-";

    std::vector<std::string> list(const std::string& folder) const {
        return {"DSFL2ZOV", listingMode, directionPoints, carry,        database, offset,
                count,      newTable,    textSize,        scale,        folder,   dsfl,
                codeTable,  catalogue,   listing,         databaseName, prefix};
    }
};

// Lines of a file without their CRLF and without the two catalogue header comments.
inline std::vector<std::string> bodyRecords(const std::vector<std::string>& records) {
    std::vector<std::string> out;
    for (const std::string& r : records)
        if (r.rfind(" 8  1==>", 0) != 0 && r.rfind(" 8  2==>", 0) != 0)
            out.push_back(r);
    return out;
}

} // namespace zov::zovconv::testing
