#include "kuz/exchange/hpgl_plot.h"

#include "base/core/number_format.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "kuz/model/model.h"
#include "kuz/model/model_tools.h"
#include "kuz/model/point_exports.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/ui_port.h"

#include <charconv>
#include <cmath>
#include <filesystem>

namespace zov::kuz {

using namespace zov::platform::literals;

namespace {

constexpr const char* plotCatalogueName = "zovplot.par";
constexpr const char* plotParameterName = "zovplot2.par";
constexpr const char* plotProgramName = "zov13";

std::optional<std::int32_t> positiveScale(std::string_view text) {
    const std::string trimmed = base::trimBlanks(text);
    std::int32_t value = 0;
    const char* end = trimmed.data() + trimmed.size();
    const auto [ptr, ec] = std::from_chars(trimmed.data(), end, value);
    if (trimmed.empty() || ec != std::errc() || ptr != end || value <= 0)
        return std::nullopt;
    return value;
}

std::string pathInFolder(const platform::SystemPath& folder, const std::string& name) {
    return (folder / platform::SystemPath(name)).native();
}

std::array<std::pair<double, double>, 10> paperFormatTable() {
    const PaperFormats formats = initPaperFormats();
    std::array<std::pair<double, double>, 10> table{};
    for (std::size_t i = 0; i < 5; ++i) {
        table[i] = formats.portrait[i];
        table[i + 5] = formats.landscape[i];
    }
    return table;
}

} // namespace

std::vector<std::string> paperFormatItems() {
    std::vector<std::string> items;
    for (const auto& [w, h] : paperFormatTable())
        items.push_back(base::formatReal(w, 8, 1) + " : " + base::formatReal(h, 8, 1));
    return items;
}

bool applyPlotScale(PrintArea& area, const PlotWindowState& plot, std::string_view scaleText,
                    std::string* error) {
    if (plot.rotatePlot) {
        if (error)
            *error = std::string("Der kan ikke ændres målestok efter drejning af plot"_cp);
        return false;
    }
    const std::optional<std::int32_t> scale = positiveScale(scaleText);
    if (!scale) {
        if (error)
            *error = std::string("Ugyldigt målestokstal: "_cp) + base::trimBlanks(scaleText);
        return false;
    }
    area.scaleDenominator = *scale;
    area.paperWidthMm = std::fabs(plot.x1 - plot.x0) * 1000 / *scale;
    area.paperHeightMm = std::fabs(plot.y1 - plot.y0) * 1000 / *scale;
    return true;
}

bool applyPaperFormat(PrintArea& area, PlotWindowState& plot, int format, std::string* error) {
    if (plot.rotatePlot) {
        if (error)
            *error = std::string("Der kan ikke ændres plotstørrelse efter drejning af plot"_cp);
        return false;
    }
    const auto table = paperFormatTable();
    if (format < 0 || format >= static_cast<int>(table.size()))
        return false;
    const auto [w, h] = table[static_cast<std::size_t>(format)];
    area.paperWidthMm = w;
    area.paperHeightMm = h;
    plot.x1 = plot.x0 + area.scaleDenominator * w / 1000;
    plot.y1 = plot.y0 + area.scaleDenominator * h / 1000;
    area.corner1 = {plot.x1, plot.y1};
    area.corner4 = {plot.x1, plot.y0};
    area.corner2 = {plot.x0, plot.y1};
    area.corner3 = {plot.x0, plot.y0};
    area.centre = {(area.corner3.x + area.corner1.x) / 2, (area.corner3.y + area.corner1.y) / 2};
    area.halfWidth = std::fabs(plot.x0 - plot.x1) / 2;
    // Negative, as the plot program expects of this window's areas.
    area.halfHeight = -std::fabs(plot.y0 - plot.y1) / 2;
    return true;
}

void rotatePlotArea(PrintArea& area, PlotWindowState& plot, double degrees) {
    plot.rotatePlot = true;
    const float alpha = static_cast<float>(degrees) * 3.14159265358979f / 180.0f;
    const double c = std::cos(alpha), s = std::sin(alpha);
    const double w = area.halfWidth, h = area.halfHeight;
    const auto turned = [&](double u, double v) {
        return WorldPoint{area.centre.x + u * c + v * s, area.centre.y - u * s + v * c};
    };
    area.corner1 = turned(-w, h);
    area.corner2 = turned(w, h);
    area.corner3 = turned(w, -h);
    area.corner4 = turned(-w, -h);
}

std::string zovplot2ParText(const PrintArea& area, const PlotWindowState& plot,
                            const PlotParameterInput& input) {
    const bool eastFirst = input.axisOrder == "EN" || input.axisOrder == "NE";
    const auto r = [](double x) { return base::formatReal(x, 12, 3); };
    const std::string sx = base::formatReal(area.paperWidthMm, 12, 0);
    const std::string sy = base::formatReal(area.paperHeightMm, 12, 0);
    std::string line11, line12;
    if (!plot.rotate90 && eastFirst) {
        line11 = r(area.corner1.y) + r(-area.corner1.x) + r(area.corner2.y) + r(-area.corner2.x);
        line12 = sx + sy;
    } else if (!plot.rotate90) {
        line11 = r(area.corner3.y) + r(area.corner3.x) + r(area.corner4.y) + r(area.corner4.x);
        line12 = "0.0 " + sy;
    } else if (eastFirst) {
        line11 = r(area.corner4.y) + r(-area.corner4.x) + r(area.corner1.y) + r(-area.corner1.x);
        line12 = "0.0 " + sy;
    } else {
        line11 = r(area.corner4.y) + r(area.corner4.x) + r(area.corner1.y) + r(area.corner1.x);
        line12 = "0.0 0.0";
    }
    const std::string line13 =
        plot.northArrow
            ? r(area.northArrowPos.y) + r(eastFirst ? -area.northArrowPos.x : area.northArrowPos.x)
            : "0.0  0.0";
    // The plot program reads the catalogue's name as Windows-1252 text.
    const std::string catalogue = base::nameForFile(
        input.projectFolder / platform::SystemPath(std::string(plotCatalogueName)));
    const std::string lines[] = {"2",          catalogue,
                                 " ",          input.codeTable,
                                 plot.plotfil, " ",
                                 "9",          plot.rotate90 ? "J" : "N",
                                 "10",         std::to_string(area.scaleDenominator),
                                 line11,       line12,
                                 line13,       " ",
                                 " ",          "13",
                                 " "};
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

platform::ProcessRequest plotProgramRequest(const platform::SystemPath& programFolder,
                                            const std::string& parameterFile) {
    platform::ProcessRequest request;
    request.program = pathInFolder(programFolder, plotProgramName);
    request.arguments = {parameterFile};
    request.wait = true;
    return request;
}

bool runPlot(Model& model, PrintArea& area, PlotWindowState& plot, std::string_view scaleText,
             const PlotParameterInput& input, const platform::SystemPath& programFolder,
             platform::ProcessRunner& runner) {
    const std::optional<std::int32_t> scale = positiveScale(scaleText);
    if (!scale) {
        platform::ui().showError(std::string("Ugyldigt målestokstal: "_cp) +
                                 base::trimBlanks(scaleText));
        return false;
    }
    area.scaleDenominator = *scale;
    const std::string catalogue = pathInFolder(input.projectFolder, plotCatalogueName);
    if (!writePlotCatalogue(model, plot.selectedOnly ? 2 : 1, catalogue))
        return false;
    for (punkttype* p = model.pointHead; p; p = p->next)
        model.setSelected(p, false);
    for (txt_type* t = model.textHead; t; t = t->next)
        if (t->vis)
            model.setSelected(t, false);
    const std::string parameterFile = pathInFolder(input.projectFolder, plotParameterName);
    if (!platform::writeFileAtomically(parameterFile, zovplot2ParText(area, plot, input))) {
        base::showFileError(parameterFile);
        return false;
    }
    const platform::ProcessRequest request = plotProgramRequest(programFolder, parameterFile);
    std::string error;
    if (!runner.run(request, &error)) {
        platform::ui().showError(
            "Kan ikke starte program: " + platform::pathToText(request.program) + " " +
            platform::pathToText(parameterFile));
        return false;
    }
    platform::ui().showInfo("Plotfil " + base::trimBlanks(plot.plotfil) + " dannet!");
    return true;
}

} // namespace zov::kuz
