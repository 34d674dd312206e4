#include "kuz/commands/maps/picture_window_commands.h"

#include "kuz/commands/construction/construction_commands.h"
#include "kuz/commands/drawing/drawing_commands.h"
#include "kuz/commands/maps/maps_commands.h"
#include "kuz/commands/picks/pick_modes.h"
#include "kuz/model/model_tools.h"
#include "kuz/model/point_numbering.h"
#include "kuz/model/view_extents.h"
#include "kuz/window/command_table.h"
#include "kuz/window/editor.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <cmath>
#include <string>

namespace zov::kuz::window {

using namespace platform::literals;

namespace {

std::string noPictureMessage() {
    return std::string("Udpeg billede i liste først"_cp);
}

// The file name without its extension (the image map's map name).
std::string withoutExtension(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

PixelSize bitmapSizeOf(KuzEditor& e, const Picture_type& p) {
    PicturePort* port = e.ports.find<PicturePort>();
    return port ? port->bitmapSize(p) : PixelSize{};
}

// The mode of the area picks over the picture, with its prompt; a right click offers
// "&Afbryd", which saves the lines.
void enterAreaPicks(KuzEditor& e, ModePair pair) {
    e.wr_status(e.functionName);
    e.setState(pair);
    e.clickStep = 1;
    e.mapMenu = MapMenu::Drawing;
    e.host().setMapMenu(e.mapMenu);
    e.wr_prompt("Udpeg flade");
    e.setCursor();
}

// "Trans&formér": the transformation window in its picture mode.
void transformCommand(KuzEditor& e) {
    if (!selectedPicture(e)) {
        platform::ui().showError(noPictureMessage());
        return;
    }
    e.functionName = "Helmert transformation";
    e.results.writeResultHeader(e.functionName);
    if (ConstructPort* port = e.ports.find<ConstructPort>())
        port->showPictureTransformation();
}

// "V&is placeringer": every used place as an area along its box with its name at the
// centre, then the view fitted to all data.
void placementsCommand(KuzEditor& e) {
    Model& m = e.model;
    bool made = false;
    for (int slot : pictureListPlaces(m)) {
        const Picture_type& p = m.pictures[static_cast<std::size_t>(slot)];
        const view_type& r = p.Rect;
        addQuadArea(m, {{{r.xmin, r.ymin, undefinedReal},
                         {r.xmax, r.ymin, undefinedReal},
                         {r.xmax, r.ymax, undefinedReal},
                         {r.xmin, r.ymax, undefinedReal}}});
        m.textTemplate = txt_type{};
        m.textTemplate.xp = (r.xmin + r.xmax) / 2;
        m.textTemplate.yp = (r.ymin + r.ymax) / 2;
        m.textTemplate.zp = undefinedReal;
        m.textTemplate.rot = 180;
        m.textTemplate.size = static_cast<std::int32_t>(std::lround(std::abs(r.ymax - r.ymin) * 5));
        m.textTemplate.just = 7;
        m.textTemplate.txt = p.PictName;
        m.textTemplate.pkode = makePointCode(m.codes(), m.activeCode, '0', '0');
        m.addText();
        made = true;
    }
    if (made) {
        // New objects: the catalogue asks to be saved before it is closed.
        m.dataChanged = true;
        m.pointsEdited();
    }
    zoomToExtents(m, false);
    e.plotpunkter();
}

// "&Billedboks": the picture's box as an area of five new points.
void boxCommand(KuzEditor& e) {
    const Picture_type* p = selectedPicture(e);
    if (!p)
        return;
    const view_type r = p->Rect;
    addQuadArea(e.model, {{{r.xmin, r.ymin, undefinedReal},
                           {r.xmax, r.ymin, undefinedReal},
                           {r.xmax, r.ymax, undefinedReal},
                           {r.xmin, r.ymax, undefinedReal}}});
    e.model.dataChanged = true;
    e.model.pointsEdited();
    e.plotpunkter();
}

// "&Zoom" of the picture window on the map's present size.
void zoomOnPicture(KuzEditor& e, const Picture_type& p) {
    const view_type box = zoomOnPlacement(p.Rect, e.host().mapWidth(), e.host().mapHeight());
    view_type& v = e.model.view.current();
    v.xmin = box.xmin, v.ymin = box.ymin, v.xmax = box.xmax, v.ymax = box.ymax;
    e.plotpunkter();
}

// "&Tilpas vindue": the map becomes the bitmap's size (the window follows, kept on the
// screen), then the view is zoomed on the picture.
void fitWindowCommand(KuzEditor& e) {
    const Picture_type* p = selectedPicture(e);
    if (!p)
        return;
    const PixelSize size = bitmapSizeOf(e, *p);
    if (size.width > 0 && size.height > 0)
        e.host().resizeMap(size.width, size.height);
    zoomOnPicture(e, *p);
}

// "&Ramme": the outline of the selected picture on the map, on or off.
void frameCommand(KuzEditor& e) {
    PictureWindowState& s = pictureWindowState(e);
    s.showPictureFrame = !s.showPictureFrame;
    e.plotpunkter();
}

// "&Image Map": the HTML page's head and the picture's map; the picked areas follow.
void imageMapCommand(KuzEditor& e) {
    e.functionName = "Gem imagemap";
    const Picture_type* p = selectedPicture(e);
    if (!p) {
        platform::ui().showError(noPictureMessage());
        return;
    }
    const std::string q = "\"";
    const std::string name = p->PictName, map = withoutExtension(p->PictName);
    std::vector<std::string>& lines = e.ports.state<DrawingSession>().imageMapLines;
    lines = {"<HTML>",
             "<HEAD>",
             "<TITLE>  ZOV2000 - KUZ Image Map",
             "</TITLE>",
             "<META NAME=" + q + "GENERATOR" + q + " CONTENT=" + q + "Image Map" + q + ">",
             "</HEAD>",
             "<BODY>",
             "<P>",
             "<!-- CSIM starter -->",
             "<IMG SRC=" + q + name + q + " USEMAP=" + q + "#" + map + q + " BORDER=0>",
             "<MAP NAME=" + q + map + q + ">"};
    enterAreaPicks(e, mode::imageMapArea);
}

// "&Tekstur": the texture lines of the picked areas over the picture.
void textureCommand(KuzEditor& e) {
    e.functionName = "Gem Tekstur kodetabel";
    const Picture_type* p = selectedPicture(e);
    if (!p) {
        platform::ui().showError(noPictureMessage());
        return;
    }
    e.ports.state<DrawingSession>().textureLines.clear();
    pictureWindowState(e).textureFile = p->FileName;
    enterAreaPicks(e, mode::textureArea);
}

// A real prompt that keeps its default when it is cancelled.
double askReal(std::string_view label, double standard) {
    return platform::ui().promptReal("Indtast", label, standard).value_or(standard);
}

// "3D-Grid": points whose heights are the picture's grey values between "Min Z" and
// "Max Z".
void gridCommand(KuzEditor& e) {
    const Picture_type* p = selectedPicture(e);
    PictureWindowPort* port = e.ports.find<PictureWindowPort>();
    if (!p || !port)
        return;
    const GreyPicture grey = port->greyValues(*p);
    const double spacing = askReal("Afstand mellem punkter i net", 1);
    const double minZ = askReal("Min Z", 1);
    const double maxZ = askReal("Max Z", 1);
    platform::UiPort& ui = platform::ui();
    // A spacing of zero would never leave the first point.
    if (!(spacing > 0)) {
        ui.showError("Ugyldig net afstand !");
        return;
    }
    const long estimate = gridPointEstimate(p->Rect, spacing);
    const std::string count = std::to_string(estimate);
    if (ui.confirm("Der dannes max. " + count + " punkter." + std::string(" Acceptér J/N ?"_cp)) ==
        platform::ConfirmAnswer::Yes) {
        long made = 0;
        const view_type rect = p->Rect;
        gridHeightPoints(rect, grey, spacing, minZ, maxZ, [&](const GridHeightPoint& g) {
            addCodedPoint(e.model, '0', "-", g.z, g.y, g.x);
            if (++made % 1000 == 0) {
                ui.processEvents();
                ui.setStatus(0, std::to_string(made) + " punkter dannet...");
            }
        });
        if (made > 0) {
            e.model.dataChanged = true;
            e.model.pointsEdited();
        }
    }
    e.plotpunkter();
    ui.showInfo("Antal punkter: " + count);
}

// "Til Vektor": the tolerance and the sagitta, then the clicks of mode 931.
void toVectorCommand(KuzEditor& e) {
    if (e.checkDrawing())
        return;
    platform::UiPort& ui = platform::ui();
    const std::optional<int> tolerance =
        ui.promptInteger("Indtast", "Indtast tolerance (0-100)", 0);
    if (!tolerance)
        return;
    if (*tolerance < 0 || *tolerance > 100) {
        ui.showError("Tolerancen skal ligge fra 0 til 100");
        return;
    }
    const view_type& v = e.model.view.current();
    const std::optional<double> sagitta =
        ui.promptReal("Indtast", std::string(" Maks. Pilehøjde"_cp), 0.005 * (v.xmax - v.xmin));
    if (!sagitta)
        return;
    PickParameters& params = e.ports.state<PickParameters>();
    params.colourTolerance = *tolerance;
    params.maxSagitta = *sagitta;
    e.functionName = "Til vektor";
    e.wr_status(e.functionName);
    e.setState(mode::rasterToVector);
    e.clickStep = 1;
    e.mapMenu = MapMenu::Drawing;
    e.host().setMapMenu(e.mapMenu);
    e.wr_prompt("Udpeg punkt i billede");
    e.setCursor();
}

// A row of the picture window: run by id, shown in no menu of the main window.
void windowCommand(CommandTable& c, const char* id, std::string_view caption, CommandHandler run) {
    c.add({id, "", std::string(caption), "", std::move(run), {}});
}

} // namespace

PictureWindowState& pictureWindowState(KuzEditor& editor) {
    return editor.ports.state<PictureWindowState>();
}

Picture_type* selectedPicture(KuzEditor& e) {
    const int slot = e.model.currentPicture;
    if (slot < 1 || slot > std::min<int>(e.model.pictureCount, pictureSlots))
        return nullptr;
    Picture_type& p = e.model.pictures[static_cast<std::size_t>(slot)];
    return p.Used ? &p : nullptr;
}

bool placePictureByTransformation(KuzEditor& e, const construct::TransformationResult& r) {
    Picture_type* p = selectedPicture(e);
    if (!p) {
        platform::ui().showError(noPictureMessage());
        return false;
    }
    using construct::TransformationKind;
    if (r.kind == TransformationKind::Affine || r.kind == TransformationKind::Spatial) {
        platform::ui().showError(
            "Et billede placeres med Helmert transformation: fjern Affin og 3D, og beregn igen");
        return false;
    }
    if (r.kind == TransformationKind::Shift) {
        // One common point: the box moves, its size and angle stay.
        p->Rect.xmin += r.tx, p->Rect.xmax += r.tx;
        p->Rect.ymin += r.ty, p->Rect.ymax += r.ty;
    } else {
        const SimilarityPlacement placed = placeBySimilarity(p->Rect, r.a, r.b, r.tx, r.ty);
        p->Rect = placed.box;
        PictureWindowPort* port = e.ports.find<PictureWindowPort>();
        if (port && std::abs(placed.degrees) > 1e-9)
            port->turnTransparent(e.model, e.model.currentPicture, placed.degrees);
    }
    p->TransP = true;
    p->located = true;
    e.setState(mode::redrawThenInfo);
    return true;
}

void registerPictureWindowCommands(CommandTable& c) {
    windowCommand(c, "TPictF.Transformr1Click", "Trans&formér"_cp, transformCommand);
    windowCommand(c, "TPictF.Visplaceringer1Click", "V&is placeringer", placementsCommand);
    windowCommand(c, "TPictF.Billedboks1Click", "&Billedboks", boxCommand);
    windowCommand(c, "TPictF.Tilpasvindue1Click", "&Tilpas vindue", fitWindowCommand);
    windowCommand(c, "TPictF.Ramme1Click", "&Ramme", frameCommand);
    windowCommand(c, "TPictF.ImageMap1Click", "&Image Map", imageMapCommand);
    windowCommand(c, "TPictF.Tekstur1Click", "&Tekstur", textureCommand);
    windowCommand(c, "TPictF.DGrid1Click", "3D-Grid", gridCommand);
    c.add({"TilVektor2Click",
           std::string("&Vis/Billed&værktøj"_cp),
           "Til Vektor",
           "",
           toVectorCommand,
           {}});
}

} // namespace zov::kuz::window
