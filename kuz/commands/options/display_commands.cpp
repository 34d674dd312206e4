#include "kuz/commands/options/display_commands.h"

#include "base/core/editor_parameters.h"
#include "kuz/window/editor.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <cmath>

namespace zov::kuz::window {

using namespace platform::literals;

namespace {

base::EditorSettings& settings() {
    return base::editorSettings();
}

std::string text(std::string_view cp1252) {
    return std::string(cp1252);
}

// A "J"/"N" switch of kuz.par.
void addYesNo(CommandTable& c, const char* id, const std::string& menu, std::string caption,
              std::string base::EditorSettings::*field) {
    c.add({id, menu, std::move(caption), "",
           [field](KuzEditor& e) {
               std::string& v = settings().*field;
               v = v == "J" ? "N" : "J";
               e.plotpunkter();
           },
           [field](const KuzEditor&) { return settings().*field == "J"; }});
}

void addSwitch(CommandTable& c, const char* id, const std::string& menu, std::string caption,
               bool base::EditorSettings::*field) {
    c.add({id, menu, std::move(caption), "",
           [field](KuzEditor& e) {
               settings().*field = !(settings().*field);
               e.plotpunkter();
           },
           [field](const KuzEditor&) { return settings().*field; }});
}

void addOption(CommandTable& c, const char* id, const std::string& menu, std::string caption,
               bool DisplayOptions::*field) {
    c.add({id, menu, std::move(caption), "",
           [field](KuzEditor& e) {
               e.display.*field = !(e.display.*field);
               e.plotpunkter();
           },
           [field](const KuzEditor& e) { return e.display.*field; }});
}

} // namespace

void registerDisplayCommands(CommandTable& c) {
    const std::string view = "&Vis";
    addYesNo(c, "Linier1Click", view, "&Linier", &base::EditorSettings::showLines);
    c.add({"Fladeudfyldning1Click", view, "&Fladeudfyldning", "",
           [](KuzEditor& e) {
               std::string& v = settings().showAreas;
               if (v != "J" && settings().showLines == "N")
                   platform::ui().showInfo("Slå også linier til for at vise flader"_cp);
               v = v == "J" ? "N" : "J";
               e.plotpunkter();
           },
           [](const KuzEditor&) { return settings().showAreas == "J"; }});
    addYesNo(c, "Farver1Click", view, "Far&ver", &base::EditorSettings::drawInColours);
    addYesNo(c, "Spline1Click", view, "Spli&ne", &base::EditorSettings::splines);
    addSwitch(c, "Symboler1Click", view, "S&ymboler", &base::EditorSettings::showSymbols);
    addSwitch(c, "Tekster1Click", view, "&Tekster", &base::EditorSettings::showTexts);
    addSwitch(c, "Linietyper1Click", view, "L&inietyper", &base::EditorSettings::showLineTypes);
    addSwitch(c, "Liniebredder1Click", view, "Liniebre&dder",
              &base::EditorSettings::showLineWidths);
    addSwitch(c, "Visafhafskala1Click", view, "Vis afh. af s&kala",
              &base::EditorSettings::showByScale);
    addOption(c, "Fremhaevvalgte1Click", view, text("F&remhæv valgte"_cp),
              &DisplayOptions::dimUnselected);
    addOption(c, "Fremhaev1Click", view, text("Fr&emhæv"_cp), &DisplayOptions::textOutlines);
    c.add({"Punktmarkering1Click", view, "Punktmarkerin&g", "",
           [](KuzEditor& e) {
               e.display.hideVertexMarkers = !e.display.hideVertexMarkers;
               e.plotpunkter();
           },
           [](const KuzEditor& e) { return !e.display.hideVertexMarkers; }});

    const std::string net = "&Vis/&Net";
    c.add({"Visnet1Click", net, "&Vis net", "",
           [](KuzEditor& e) {
               settings().showGrid = !settings().showGrid;
               e.model.view.gridShown = settings().showGrid;
               e.plotpunkter();
           },
           [](const KuzEditor&) { return settings().showGrid; }});
    addSwitch(c, "Netlinjer1Click", net, "&Net-linjer", &base::EditorSettings::gridAsLines);
    addOption(c, "Tal1Click", net, "&Tal", &DisplayOptions::gridNumbers);
    static constexpr double spacings[] = {0.01, 0.1, 1, 10, 100, 500, 1000, 5000, 10000, 50000};
    static constexpr const char* spacingCaptions[] = {"0.01", "0.1",  "1",    "10",    "100",
                                                      "500",  "1000", "5000", "10000", "50000"};
    for (int i = 0; i < 10; ++i) {
        const double spacing = spacings[i];
        c.add({"Netafstand" + std::to_string(i) + "Click", net + "/Net-&afstand",
               spacingCaptions[i], "",
               [spacing](KuzEditor& e) {
                   settings().gridSpacing = spacing;
                   e.model.view.gridSpacing = spacing;
                   e.plotpunkter();
               },
               [spacing](const KuzEditor& e) {
                   return std::abs(e.model.view.gridSpacing - spacing) < 1e-9;
               }});
    }
    for (int size = 1; size <= 6; ++size) {
        c.add({"Punktstoerrelse" + std::to_string(size) + "Click", text("&Vis/&Punktstørrelse"_cp),
               "&" + std::to_string(size), "",
               [size](KuzEditor& e) {
                   settings().pointSize = size;
                   e.plotpunkter();
               },
               [size](const KuzEditor&) { return settings().pointSize == size; }});
        c.add({"LinieBredde" + std::to_string(size) + "Click", "&Vis/&LinieBredde",
               "&" + std::to_string(size), "",
               [size](KuzEditor& e) {
                   settings().lineWidthFactor = size;
                   e.plotpunkter();
               },
               [size](const KuzEditor&) { return settings().lineWidthFactor == size; }});
    }
    struct Fill {
        std::string_view caption;
        int kind;
        int transparency;
    };
    static constexpr Fill fills[] = {
        {"&Solid", 1, 0},
        {"&Diagonalkryds", 2, 0},
        {"&Kryds", 3, 0},
        {"Dia&gonal", 4, 0},
        {"&100 % Gennemsigtig", 5, 20},
        {"&75% Gennemsigtig", 6, 60},
        {"&50% Gennemsigtig", 7, 75},
        {"&25% Gennemsigtig", 8, 90},
        {"&Ingen udfyldning", 9, 0},
    };
    for (const Fill& f : fills) {
        c.add({"Fyldart" + std::to_string(f.kind) + "Click", "&Vis/Fladeudfyldnin&g",
               std::string(f.caption), "",
               [f](KuzEditor& e) {
                   settings().areaFillStyle = f.kind;
                   e.display.fillTransparency = f.transparency;
                   e.plotpunkter();
               },
               [f](const KuzEditor&) { return settings().areaFillStyle == f.kind; }});
    }
}

} // namespace zov::kuz::window
