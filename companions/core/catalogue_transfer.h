#pragma once
// zovexcel's transfer of a point catalogue into a spreadsheet (TransferCatalogue without
// its window): one point record a row, the ticked values in their fixed order from the
// start column on; other lines as one text cell, or left out.

#include "companions/core/spreadsheet_sink.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace zov::companions {

// The six values of a point record, in the order they fill the columns.
enum PointColumn { columnNumber, columnCode, columnFirst, columnSecond, columnThird, columnOrigin };

struct TransferOptions {
    std::string catalogue;     // file-system name
    std::string catalogueText; // the name as typed (Windows-1252), for the name cell
    int startRow = 2;          // 2 to 99999
    int startColumn = 1;       // 1 to 99999
    bool newWorkbook = false;  // "Ny mappe"
    bool onlyPoints = true;    // "Kun koordinat-poster"
    bool writeName = true;     // "Skriv navn på punktkatalog"
    std::array<bool, 6> columns{true, true, true, true, true, true};
};

struct TransferResult {
    bool transferred = false; // the workbook was delivered
    int points = 0;           // point records written
    // Point records left out for a decimal comma ("6223990,402" among fields parted by
    // blanks), which would shift every field after it; line numbers from 1.
    std::vector<std::size_t> leftOut;
    bool cancelled = false;
    std::string error;    // Windows-1252; empty when transferred
    std::string workbook; // the file written
};

// Called after each line with the progress in percent; false stops after that line.
using TransferProgress = std::function<bool(int percent)>;

// Chooses the workbook file of an .xlsx sink itself when `sink` is one (the catalogue's
// name with .xlsx; "Ny mappe" never replaces an existing file). Messages:
// "Fil ikke fundet !", "Excel er ikke startet !", "Filen er ikke en ZOV-fil !", or the
// sink's own.
TransferResult transferCatalogue(const TransferOptions& options, SpreadsheetSink& sink,
                                 const TransferProgress& progress = {});

// "Der er overført <n> punkter" (and "1 punkt"), then the lines left out, named and counted.
std::string transferredText(const TransferResult& result);

} // namespace zov::companions
