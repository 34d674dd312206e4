#include "kuz/commands/terrain/terrain_modes.h"

#include "kuz/model/model.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

// A row names only the members it uses (designated initialisers); the others keep their
// defaults, which g++ 12 would report as missing.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace zov::kuz::window {

using namespace platform::literals;

const std::vector<MenuMode>& terrainMenuModes() {
    static const std::vector<MenuMode> rows = {
        {.handler = "Dan3Dgridfil1Click",
         .functionName = "Dan 3D gridfil",
         .mode = mode::gridFileArea,
         .prompt = " Udpeg 1. hjørne"_cp,
         .writeHeader = true},
        {.handler = "Dan3DBillede1Click",
         .functionName = "Dan 3D Terræn"_cp,
         .mode = mode::terrain3DArea,
         .prompt = " Udpeg 1. hjørne"_cp,
         .writeHeader = true},
        {.handler = "Gem3kanter1Click",
         .functionName = "Udtræk trekanter fra DHM"_cp,
         .mode = mode::terrainTriangles,
         .prompt = " Udpeg 1. punkt i DHM..."},
        {.handler = "Skrtrekanter1Click",
         .functionName = "Skær flade/trekanter"_cp,
         .mode = mode::cutTrianglesByPlane,
         .prompt = "Udpeg punkt i skærings-plan"_cp},
        {.handler = "Kvadratnet1Click",
         .functionName = "Kvadratnet",
         .mode = mode::squareNet,
         .prompt = "Udpeg 1. punkt"},
        {.handler = "Kasse1Click",
         .functionName = "Placér kasse"_cp,
         .mode = mode::box,
         .prompt = "Udpeg placering (min)",
         .stepOne = false},
        {.handler = "Pyramide1Click",
         .functionName = "Placér pyramide"_cp,
         .mode = mode::pyramid,
         .prompt = "Udpeg placering (min)",
         .stepOne = false},
        {.handler = "Kugle1Click",
         .functionName = "Placér kugle"_cp,
         .mode = mode::sphere,
         .prompt = "Udpeg placering (center)",
         .stepOne = false},
        {.handler = "Orto3D1Click",
         .functionName = "Cylinder 3D",
         .mode = mode::cylinder,
         .prompt = " Udpeg 1. punkt"},
        {.handler = "Spiral1Click",
         .functionName = "Placér spiral"_cp,
         .mode = mode::spiral,
         .prompt = "Udpeg placering (center-bund)",
         .stepOne = false},
        {.handler = "Kasse3pkt1Click",
         .functionName = "Kasse (3 pkt)",
         .mode = mode::box3Points,
         .prompt = "Udpeg 1 punkt på base"_cp,
         .writeHeader = true},
        {.handler = "Pyramide3pkt1Click",
         .functionName = "Pyramide (3 pkt)",
         .mode = mode::pyramid3Points,
         .prompt = "Udpeg 1. punkt på base"_cp,
         .writeHeader = true},
        {.handler = "Kugle4pkt1Click",
         .functionName = "Kugle (4 pkt)",
         .mode = mode::sphere4Points,
         .prompt = "Udpeg 1. punkt på kugle"_cp,
         .writeHeader = true},
        {.handler = "Omdrejningsobjekt1Click",
         .functionName = "Omdrejnings-objekt 3D",
         .mode = mode::revolutionObject,
         .prompt = "Udpeg 1. punkt på rotation-linie"_cp,
         .needsSelection = true},
        {.handler = "Tilfldigepunkter1Click",
         .functionName = "Tilfældige punkter i kasse (3 pkt)"_cp,
         .mode = mode::randomPoints,
         .prompt = "Udpeg 1 punkt på base"_cp,
         .writeHeader = true},
        {.handler = "Parametriskobjekt1Click",
         .functionName = "Parametrisk objekt",
         .mode = mode::placeCalculatorObject,
         .prompt = "Udpeg placering",
         .stepOne = false},
        {.handler = "Stroke1Click",
         .functionName = "Stroke objekt",
         .mode = mode::strokeObject,
         .prompt = "Udpeg punkt i objekt",
         .stepOne = false},
        {.handler = "Triangulr1Click",
         .functionName = "Trianguler objekt",
         .mode = mode::triangulateObject,
         .prompt = "Udpeg punkt i flade",
         .stepOne = false},
        {.handler = "N3D2Click",
         .functionName = "3D objekt",
         .mode = mode::extrude3D,
         .stepOne = false},
        {.handler = "Vis3Click",
         .functionName = "Vis objekt",
         .mode = mode::showObject,
         .stepOne = false},
        {.handler = "Rotr3D1Click",
         .functionName = "Rotér 3D"_cp,
         .mode = mode::rotate3D,
         .prompt = "Udpeg 1. punkt på rotation-linie"_cp,
         .needsSelection = true},
    };
    return rows;
}

const MenuMode* terrainMenuMode(std::string_view handler) {
    for (const MenuMode& row : terrainMenuModes())
        if (row.handler == handler)
            return &row;
    return nullptr;
}

std::optional<MenuMode> menuModeFor(const Model& model, std::string_view handler) {
    const MenuMode* row = terrainMenuMode(handler);
    if (!row)
        return std::nullopt;
    if (row->needsSelection && model.selectedCount == 0) {
        platform::ui().showError("Der er ikke valgt punkter !");
        return std::nullopt;
    }
    return *row;
}

std::optional<MenuMode> Gem3kanter1Click(const Model& model) {
    if (!model.terrainGrid || !model.terrainGridActive) {
        platform::ui().showError("Der er ikke indlæst DHM-data"_cp);
        return std::nullopt;
    }
    return *terrainMenuMode("Gem3kanter1Click");
}

} // namespace zov::kuz::window

#pragma GCC diagnostic pop
