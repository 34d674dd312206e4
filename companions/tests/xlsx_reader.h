#pragma once
// An .xlsx read back by an independent reader (python3-openpyxl): the cells by row and
// column with their type, number format and value as openpyxl gives them.

#include "tests/support/peers.h"
#include "tests/support/program_run.h"

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <utility>

namespace zov::companions::testing {

struct ReadCell {
    std::string sheet;
    std::string type;   // "s" text, "n" number
    std::string format; // the number format
    std::string value;  // a text as it is (UTF-8), a number as Python's repr
};

using ReadCells = std::map<std::pair<int, int>, ReadCell>;

inline bool haveOpenpyxl() {
    return test_support::havePythonModule("openpyxl");
}

// Empty when the file does not read (`ok` false).
inline ReadCells readXlsx(const std::string& path, bool& ok) {
    ReadCells cells;
    const auto run = test_support::runProgram(
        {"/usr/bin/python3",
         (zov::test_support::sourceDir() / "companions/tests/read_xlsx.py").string(), path});
    ok = run.started && run.exitCode == 0;
    std::istringstream in(run.out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        ReadCell cell;
        std::string row, column;
        std::getline(fields, cell.sheet, '\t');
        std::getline(fields, row, '\t');
        std::getline(fields, column, '\t');
        std::getline(fields, cell.type, '\t');
        std::getline(fields, cell.format, '\t');
        std::getline(fields, cell.value);
        try {
            cells[{std::stoi(row), std::stoi(column)}] = cell;
        } catch (const std::exception&) {
            ok = false; // not a cell line: the reader said something else
            std::fprintf(stderr, "read_xlsx.py: %s\n", line.c_str());
        }
    }
    return cells;
}

} // namespace zov::companions::testing
