#pragma once
// The printed sheet's geometry: the area at its scale centred on the page, and the title
// above it and the standard title block under it with the project's administration
// texts. Device pixels of the printer; the print job draws what these give.

#include "base/core/admin_lines.h"
#include "kuz/exchange/print_area.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zov::kuz {

struct PrintPageGeometry {
    double pixelsPerCmX = 0, pixelsPerCmY = 0; // rounded to whole pixels
    // The area's size on the page. Each axis uses its own resolution, and the sizes are
    // 32-bit: a large sheet at a high resolution does not wrap.
    std::int32_t areaWidth = 0, areaHeight = 0;
    std::int32_t x0 = 0, y0 = 0; // the area centred on the page
    int cmToPixelsX(double cm) const;
    int cmToPixelsY(double cm) const;
};

// Nothing (and `error`) for a scale of 0 or less, a printer resolution of 0, or an area
// whose render would pass the picture cap.
std::optional<PrintPageGeometry> printPageGeometry(const PrintArea& area, double dpiX, double dpiY,
                                                   int pageWidth, int pageHeight,
                                                   std::string* error);

// The texts the title block shows.
struct TitleBlockTexts {
    std::string task;
    std::string initials;                 // kelu.adm line 8
    std::string journalNumber;            // kelu.adm line 7
    std::array<std::string, 5> textLines; // kelu.adm lines 1 to 5
    std::string catalogueFile;
    std::string coordinateSystemName;
    std::string date; // YYYY.MM.DD
};

struct PlacedText {
    int x = 0, y = 0; // top left
    int pointSize = 11;
    std::string text;
};
struct PixelLine {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TitleBlockLayout {
    std::optional<PlacedText> title; // above the area
    bool blockDrawn = false;         // standard frame and an area wider than 16 cm
    int blockTop = 0, blockWidth = 0, lineHeight = 0;
    std::vector<PixelLine> lines;
    std::vector<PlacedText> texts;
    // The logo's rectangle: its right edge, top and height (the width follows the
    // picture's aspect ratio).
    int logoRight = 0, logoTop = 0, logoHeight = 0;
};

// `lineHeight` is L, 1.5 times the frame font's height at size 11 in device pixels.
TitleBlockLayout titleBlockLayout(const PrintArea& area, const PrintPageGeometry& page,
                                  int lineHeight, const TitleBlockTexts& texts);

// The title block's texts from the project (kelu.adm and the task).
TitleBlockTexts titleBlockTextsOf(const base::ProjectAdminLines& admin, const std::string& task,
                                  const std::string& catalogueFile,
                                  const std::string& coordinateSystemName, const std::string& date);

// "Hovedoplysninger": what the dialog shows and what "&OK" stores (task into line 6,
// journal number into 7, initials into 8, the five text lines into 1 to 5).
struct HeaderTexts {
    std::string task, initials, journalNumber;
    std::array<std::string, 5> textLines;
};
HeaderTexts headerTextsOf(const base::ProjectAdminLines& admin, const std::string& task);
void storeHeaderTexts(base::ProjectAdminLines& admin, const HeaderTexts& texts);

} // namespace zov::kuz
