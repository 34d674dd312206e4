#include "kuz/exchange/ui/print_job.h"

#include "base/core/colour_tables.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "kuz/model/model.h"
#include "kuz/model/render/bitmap_files.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace zov::kuz::ui {

using namespace zov::platform::literals;
using platform::toQString;

namespace {

// The colour a frame pass leaves where it draws nothing (made transparent afterwards).
const QColor frameKey(1, 254, 3);

QImage renderArea(Model& model, const render::RedrawSettings& base, const PrintPageGeometry& page,
                  int lineWidthScale, bool framePass, QColor background) {
    QImage image(page.areaWidth, page.areaHeight, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    render::RedrawSettings s = base;
    s.background = background;
    s.plotFrameSet = false;
    s.hideFurniture = true;
    if (framePass)
        s.areaFill = true;
    render::RedrawOutput out;
    out.updateType = 1;
    out.lineWidthScale = lineWidthScale;
    out.plotFramePass = framePass;
    out.pixelsPerCmX = page.pixelsPerCmX;
    out.pixelsPerCmY = page.pixelsPerCmY;
    // In black and white the redraw fills the canvas white: white is then the key.
    const QRgb key = base::colourTables().monochrome ? QColor(Qt::white).rgb() : frameKey.rgb();
    render::plotpunkter(model, image, s, out);
    if (framePass) {
        QImage withAlpha = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < withAlpha.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(withAlpha.scanLine(y));
            for (int x = 0; x < withAlpha.width(); ++x)
                if ((row[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                    row[x] = 0;
        }
        return withAlpha;
    }
    return image;
}

void drawText(QPainter& painter, const QString& family, const PlacedText& t) {
    QFont font(family);
    font.setPointSize(t.pointSize);
    painter.setFont(font);
    const QFontMetrics metrics(font, painter.device());
    painter.drawText(t.x, t.y + metrics.ascent(), toQString(t.text));
}

} // namespace

bool printGo(QPrinter& printer, PrintJob& job, std::string* error) {
    Model& model = *job.model;
    PrintArea& area = *job.area;
    const std::optional<PrintPageGeometry> page =
        printPageGeometry(area, printer.logicalDpiX(), printer.logicalDpiY(), printer.width(),
                          printer.height(), error);
    if (!page)
        return false;
    printer.setDocName(QStringLiteral("KUZ - ") + toQString(model.catalogueFile));

    ViewState& view = model.view;
    const int remembered = view.curView;
    const double rotation = view.current().rot;
    view_type box;
    box.xmin = std::min(area.centre.x - area.halfWidth, area.centre.x + area.halfWidth);
    box.xmax = std::max(area.centre.x - area.halfWidth, area.centre.x + area.halfWidth);
    box.ymin = std::min(area.centre.y - area.halfHeight, area.centre.y + area.halfHeight);
    box.ymax = std::max(area.centre.y - area.halfHeight, area.centre.y + area.halfHeight);
    box.rot = rotation;
    view.views[5] = box;
    view.curView = 5;

    // A printer of two colours or fewer gets the map in black; the redraw clears the
    // switch after each printer pass, so it is set for each.
    const bool monochrome = printer.colorMode() == QPrinter::GrayScale;
    const QColor paper = area.printBackground ? job.settings.background : QColor(Qt::white);
    base::colourTables().monochrome = monochrome;
    const QImage map = renderArea(model, job.settings, *page, area.lineWidthScale, false, paper);
    QImage frame;
    if (!area.standardFrame) {
        base::colourTables().monochrome = monochrome;
        frame = renderArea(model, job.settings, *page, area.lineWidthScale, true, frameKey);
    }
    view.curView = remembered;
    view.initTrans();
    if (map.isNull() || (!area.standardFrame && frame.isNull())) {
        if (error)
            *error = "Der er ikke hukommelse nok til udskriften";
        return false;
    }

    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = std::string("Printeren kan ikke åbnes"_cp);
        return false;
    }
    const int x0 = page->x0, y0 = page->y0, W = page->areaWidth, H = page->areaHeight;
    QRect clip(x0, y0, W, H);
    if (area.plrFound) {
        const auto& a = area.plrFractions;
        const int left = x0 + static_cast<int>(std::nearbyint(W * a[0]));
        const int right = x0 + static_cast<int>(std::nearbyint(W * a[2]));
        const int bottom = y0 + H - static_cast<int>(std::nearbyint(H * a[1]));
        const int top = y0 + H - static_cast<int>(std::nearbyint(H * a[3]));
        clip = QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                     QPoint(std::max(left, right), std::max(top, bottom)));
    }
    painter.setClipRect(clip);
    painter.drawImage(x0, y0, map);
    painter.setClipping(false);
    if (!frame.isNull())
        painter.drawImage(x0, y0, frame);

    QPen pen(Qt::black);
    pen.setWidth(std::max(1, page->cmToPixelsX(0.02)));
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (area.printBorder)
        painter.drawRect(x0, y0, W, H);

    const QString family = toQString(area.frameFontName);
    QFont font(family);
    font.setPointSize(11);
    const int lineHeight =
        static_cast<int>(std::nearbyint(1.5 * std::abs(QFontMetrics(font, &printer).height())));
    const TitleBlockLayout layout = titleBlockLayout(area, *page, lineHeight, job.texts);
    if (layout.title)
        drawText(painter, family, *layout.title);
    if (layout.blockDrawn) {
        std::error_code ec;
        if (!base::trimBlanks(area.logoFile).empty() &&
            std::filesystem::is_regular_file(area.logoFile, ec)) {
            if (const auto logo = render::loadBitmapFile(area.logoFile);
                logo && logo->height() > 0) {
                const int width = static_cast<int>(std::nearbyint(
                    static_cast<double>(logo->width()) / logo->height() * layout.logoHeight));
                painter.drawImage(
                    QRect(layout.logoRight - width, layout.logoTop, width, layout.logoHeight),
                    *logo);
            }
        }
        for (const PixelLine& line : layout.lines)
            painter.drawLine(line.x1, line.y1, line.x2, line.y2);
        for (const PlacedText& text : layout.texts)
            drawText(painter, family, text);
    }
    return painter.end();
}

bool printToPdf(const std::string& file, PrintJob& job, std::string* error) {
    // The printer writes by name: into a private file first, then put in place whole, so a
    // failed job leaves no partial file and nothing beside the target is written through.
    std::string reason, saving;
    bool printed = false;
    const bool saved = platform::replaceFromPrivateFile(
        file,
        [&](const std::string& scratch) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setResolution(300);
            printer.setOutputFileName(QString::fromStdString(scratch));
            printed = printGo(printer, job, &reason);
            return printed;
        },
        &saving);
    if (saved)
        return true;
    if (error) {
        // A PDF that cannot be opened for writing is a file that cannot be saved.
        const bool fileFault =
            printed || reason.empty() || reason == std::string("Printeren kan ikke åbnes"_cp);
        *error = !saving.empty() ? saving : fileFault ? base::cannotSaveText(file) : reason;
    }
    return false;
}

} // namespace zov::kuz::ui
