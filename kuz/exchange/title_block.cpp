#include "kuz/exchange/title_block.h"

#include "kuz/exchange/picture_size.h"
#include "platform/cp1252.h"

#include <cmath>

namespace zov::kuz {

using namespace zov::platform::literals;

namespace {

int roundedHalfEven(double v) {
    return static_cast<int>(std::nearbyint(v));
}

} // namespace

int PrintPageGeometry::cmToPixelsX(double cm) const {
    return roundedHalfEven(cm * pixelsPerCmX);
}
int PrintPageGeometry::cmToPixelsY(double cm) const {
    return roundedHalfEven(cm * pixelsPerCmY);
}

std::optional<PrintPageGeometry> printPageGeometry(const PrintArea& area, double dpiX, double dpiY,
                                                   int pageWidth, int pageHeight,
                                                   std::string* error) {
    if (area.scaleDenominator <= 0) {
        if (error)
            *error =
                std::string("Ugyldigt målestokstal: "_cp) + std::to_string(area.scaleDenominator);
        return std::nullopt;
    }
    PrintPageGeometry page;
    page.pixelsPerCmX = std::nearbyint(dpiX / 2.54);
    page.pixelsPerCmY = std::nearbyint(dpiY / 2.54);
    if (page.pixelsPerCmX < 1 || page.pixelsPerCmY < 1) {
        if (error)
            *error = "Printeren har ingen opløsning"_cp;
        return std::nullopt;
    }
    const double w = std::nearbyint(std::fabs(2 * area.halfWidth) * (page.pixelsPerCmX * 100) /
                                    area.scaleDenominator);
    const double h = std::nearbyint(std::fabs(2 * area.halfHeight) * (page.pixelsPerCmY * 100) /
                                    area.scaleDenominator);
    if (w > 2e9 || h > 2e9 ||
        !pictureSizeAllowed(static_cast<std::int64_t>(w), static_cast<std::int64_t>(h), error))
        return std::nullopt;
    page.areaWidth = static_cast<std::int32_t>(w);
    page.areaHeight = static_cast<std::int32_t>(h);
    page.x0 = (pageWidth - page.areaWidth) / 2;
    page.y0 = (pageHeight - page.areaHeight) / 2;
    return page;
}

TitleBlockLayout titleBlockLayout(const PrintArea& area, const PrintPageGeometry& page,
                                  int lineHeight, const TitleBlockTexts& texts) {
    TitleBlockLayout layout;
    const int x0 = page.x0, y0 = page.y0, W = page.areaWidth, H = page.areaHeight;
    const int L = lineHeight;
    const int C = roundedHalfEven(0.33333 * L);
    const int u = y0 + H + page.cmToPixelsY(0.3);
    layout.blockTop = u;
    layout.lineHeight = L;
    layout.blockWidth = W < page.cmToPixelsX(5) + page.cmToPixelsX(16) ? W : page.cmToPixelsX(16);
    if (!area.printTitle.empty())
        layout.title = PlacedText{x0 + page.cmToPixelsX(0.2), y0 - L - 5, 11, area.printTitle};
    if (!area.standardFrame || W <= page.cmToPixelsX(16))
        return layout;
    layout.blockDrawn = true;
    const int B = layout.blockWidth;
    layout.logoRight = x0 + W;
    layout.logoTop = u;
    layout.logoHeight = 5 * L;
    const int col2 = x0 + page.cmToPixelsX(8), col3 = x0 + page.cmToPixelsX(12);
    layout.lines = {{x0, u, x0 + B, u},
                    {x0, u + 5 * L, x0 + B, u + 5 * L},
                    {x0, u, x0, u + 5 * L},
                    {col2, u, col2, u + 5 * L},
                    {x0 + B, u, x0 + B, u + 5 * L}};
    const auto& items = area.titleBlockItems;
    const int labelInset = page.cmToPixelsX(0.2), valueInset = page.cmToPixelsX(0.5);
    const auto item = [&](int x, int row, const char* label, const std::string& value,
                          int valueSize) {
        layout.texts.push_back({x + labelInset, row, 6, std::string(label)});
        layout.texts.push_back({x + valueInset, row + C, valueSize, value});
    };
    if (items[7])
        for (int i = 0; i < 5; ++i)
            layout.texts.push_back(
                {x0 + labelInset, u + i * L, 11, texts.textLines[static_cast<std::size_t>(i)]});
    int k = u;
    if (items[3])
        item(col2, k, "Opgave", texts.task, 11);
    if (items[5]) {
        k += L;
        item(col2, k, "Initialer", texts.initials, 11);
    }
    if (items[6]) {
        k += L;
        item(col2, k, "Journalnr.", texts.journalNumber, 11);
    }
    if (items[1])
        item(col2, k + 2 * L, "Fil", texts.catalogueFile, 6);
    int m = u;
    if (items[0])
        item(col3, m, std::string("Målestok"_cp).c_str(),
             "1:" + std::to_string(area.scaleDenominator), 11);
    if (items[2]) {
        m += L;
        item(col3, m, "System", texts.coordinateSystemName, 11);
    }
    if (items[4])
        item(col3, m + L, "Dato", texts.date, 11);
    return layout;
}

TitleBlockTexts titleBlockTextsOf(const base::ProjectAdminLines& admin, const std::string& task,
                                  const std::string& catalogueFile,
                                  const std::string& coordinateSystemName,
                                  const std::string& date) {
    TitleBlockTexts texts;
    texts.task = task;
    texts.initials = admin.lines[8];
    texts.journalNumber = admin.lines[7];
    for (std::size_t i = 0; i < 5; ++i)
        texts.textLines[i] = admin.lines[i + 1];
    texts.catalogueFile = catalogueFile;
    texts.coordinateSystemName = coordinateSystemName;
    texts.date = date;
    return texts;
}

HeaderTexts headerTextsOf(const base::ProjectAdminLines& admin, const std::string& task) {
    HeaderTexts texts;
    texts.task = task;
    texts.initials = admin.lines[8];
    texts.journalNumber = admin.lines[7];
    for (std::size_t i = 0; i < 5; ++i)
        texts.textLines[i] = admin.lines[i + 1];
    return texts;
}

void storeHeaderTexts(base::ProjectAdminLines& admin, const HeaderTexts& texts) {
    admin.lines[6] = texts.task;
    admin.lines[7] = texts.journalNumber;
    admin.lines[8] = texts.initials;
    for (std::size_t i = 0; i < 5; ++i)
        admin.lines[i + 1] = texts.textLines[i];
}

} // namespace zov::kuz
