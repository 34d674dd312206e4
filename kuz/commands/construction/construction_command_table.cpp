#include "kuz/commands/construction/construction_command_table.h"

#include "base/core/editor_parameters.h"
#include "kuz/commands/construction/construction_internal.h"
#include "kuz/commands/construction/polygon_commands.h"
#include "kuz/construct/area_division.h"
#include "kuz/construct/circles.h"
#include "kuz/construct/derived_points.h"
#include "kuz/construct/hatching.h"
#include "kuz/construct/line_network_areas.h"
#include "kuz/construct/line_strings.h"
#include "kuz/construct/measuring.h"
#include "kuz/construct/menu_computations.h"
#include "kuz/construct/profiles.h"
#include "kuz/model/model_tools.h"
#include "kuz/window/editor.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cmath>
#include <vector>

// A row names only the members it uses (designated initialisers); the others keep their
// defaults, which g++ 12 would report as missing.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace zov::kuz::window {

using namespace platform::literals;
using namespace construction;
namespace cs = construct;

namespace {

using K = ConstructionKind;

PickOutcome madeIf(bool made) {
    return made ? PickOutcome::Made : PickOutcome::NothingMade;
}

// A routine on the work state, then the map redrawn with the catalogue changed.
std::function<void(KuzEditor&)> onWork(std::function<void(cs::GeometryWork&)> work) {
    return [work = std::move(work)](KuzEditor& e) {
        work(constructionWork(e));
        finishRedraw(e, true);
    };
}

// ---- what the commands do before or after their mode is set ----

// The choice of height of the mid point and the centre line; false when closed.
bool chooseHeightMode(KuzEditor& e) {
    const std::vector<std::string> items = {"Aktuel kote",       "Kote fra 1. punkt",
                                            "Kote fra 2. punkt", "Middelkote",
                                            "Mindste",           std::string("Største"_cp)};
    const std::optional<int> choice = platform::ui().choose("Valg", items, 0);
    if (!choice) {
        e.InfoState();
        return false;
    }
    stateOf(e).heightMode = *choice;
    return true;
}

// "&Afstand": the sums start at 0 and the distance window shows with empty fields.
bool openDistanceWindow(KuzEditor& e) {
    stateOf(e).sums = {};
    if (ConstructPort* port = portOf(e))
        port->showDistance();
    return true;
}

// "&Radius" after the centre: the radius window, the drawing's pop-up menu.
void openRadiusWindow(KuzEditor& e) {
    if (ConstructPort* port = portOf(e))
        port->showRadius();
    e.rubberBand = false;
    e.mapMenu = MapMenu::Drawing;
    e.host().setMapMenu(e.mapMenu);
}

// The terrain height needs selected triangles or a loaded grid.
bool refuseWithoutTerrain(KuzEditor& e) {
    if (e.model.selectedCount != 0 || e.model.terrainGrid)
        return false;
    platform::ui().showError("Der er ikke indlæst datagrundlag for kote-beregning !"_cp);
    return true;
}

// ---- the routines of the two-pick modes ----

PickOutcome pointNet(KuzEditor& e, const MapPick& a, const MapPick& b) {
    return madeIf(createPointNet(e.model, std::min(a.x, b.x), std::min(a.y, b.y),
                                 std::max(a.x, b.x), std::max(a.y, b.y),
                                 std::sqrt(e.snap.snapDistance)) > 0);
}

PickOutcome lengthProfile(KuzEditor& e, const MapPick&, const MapPick&) {
    const std::optional<double> k = cs::askHeightScale();
    return madeIf(k && cs::lengthProfile(constructionWork(e), *k) > 0);
}

// A cancelled scale leaves the mode as it is.
PickOutcome crossProfile(KuzEditor& e, const MapPick& first, const MapPick& second) {
    const std::optional<double> k = cs::askHeightScale();
    if (!k)
        return PickOutcome::Stay;
    return madeIf(cs::crossSection(constructionWork(e), true, *k, plane3(second), plane3(first)) >
                  0);
}

// ---- the commands that work at once ----

// "Tekst på linier": length or direction texts on the selected segments.
void textsOnLinesCommand(KuzEditor& e) {
    const std::optional<int> kind =
        platform::ui().choose("Valg", {std::string("Længder"_cp), "Vinkel"}, 0);
    if (!kind)
        return;
    cs::textsOnLines(constructionWork(e),
                     *kind == 0 ? cs::LineTextKind::Length : cs::LineTextKind::Direction);
    finishRedraw(e, true);
}

// "Ud&fyld": a square grid of points inside the selected areas.
void fillCommand(KuzEditor& e) {
    platform::UiPort& ui = platform::ui();
    const std::optional<double> stroke = ui.promptReal("ZOV", "Stroke pkt. afstand", 10);
    if (!stroke)
        return;
    const std::optional<double> spacing = ui.promptReal("ZOV", "Afstand mellem pkt", 10);
    if (!spacing)
        return;
    const int made = cs::fillSelectedAreas(constructionWork(e), *stroke, *spacing);
    finishRedraw(e, made > 0);
    e.InfoState();
}

// "&Projicér koter" (grid): every selected point takes the terrain's height.
void projectOnGridCommand(KuzEditor& e) {
    if (e.model.selectedCount == 0) {
        platform::ui().showInfo("Der er ikke valgt data!");
        return;
    }
    const cs::HeightProjection r = cs::projectHeightsFromTerrain(e.model);
    finishRedraw(e, r.changed > 0);
    e.model.dataChanged = true;
    e.wr_status(e.functionName + " slut...");
}

// "&Projicér koter" (triangles, or the IDW manner without a selection).
void projectOnTrianglesCommand(KuzEditor& e) {
    cs::projectHeightsOnPoints(constructionWork(e));
    finishRedraw(e, true);
}

// "&Udtynd": the points a sagitta allows to drop are selected for "Slet valgte".
void thinCommand(KuzEditor& e) {
    platform::UiPort& ui = platform::ui();
    ui.showInfo(" Der skal angives maks. pilhøjde\r\n Alle punkter, der kan fjernes, "
                "udvælges\r\n Brug <Slet valgte> efterfølgende."_cp);
    if (!ui.accept("Alle punkter fravælges, OK ?"_cp))
        return;
    const std::optional<double> sagitta = ui.promptReal("ZOV", " Maks. Pilehøjde"_cp, 0.5);
    if (!sagitta)
        return;
    for (punkttype* p = e.model.pointHead; p; p = p->next)
        if (p->selected)
            e.model.setSelected(p, false);
    cs::thinLines(constructionWork(e), *sagitta);
    e.marksOnce = true;
    e.plotpunkter();
}

void objectProfileCommand(KuzEditor& e) {
    if (const std::optional<double> k = cs::askHeightScale())
        cs::objectProfile(constructionWork(e), *k);
    e.InfoState();
    finishRedraw(e, true);
}

void hatchCommand(KuzEditor& e) {
    cs::hatchArea(constructionWork(e));
    e.InfoState();
    finishRedraw(e, true);
}

void autoComputeCommand(KuzEditor& e) {
    autoComputeOrthoPoints(e.model);
    finishRedraw(e, true);
}

void showPolygonOperations(KuzEditor& e) {
    if (ConstructPort* port = portOf(e))
        port->showPolygonOperations();
}

void showBuffer(KuzEditor& e) {
    if (ConstructPort* port = portOf(e))
        port->showBuffer();
}

void showTransformation(KuzEditor& e) {
    if (ConstructPort* port = portOf(e))
        port->showTransformation();
}

std::vector<ConstructionCommand> buildTable() {
    constexpr std::string_view cut = "&Konstruktion > &Skæringer";
    constexpr std::string_view cut3d = "&Konstruktion > &Skæringer > &3D skæringer";
    constexpr std::string_view corner = "&Konstruktion > &Skæringer > &Hjørneskæring";
    constexpr std::string_view measure = "&Konstruktion > &Målefunktioner";
    constexpr std::string_view circle = "&Konstruktion > &Cirkel/bue";
    constexpr std::string_view misc = "&Konstruktion > &Diverse";
    constexpr std::string_view profile = "&Konstruktion > P&rofiler";
    constexpr std::string_view cross = "&Konstruktion > &Koordinatkryds";
    constexpr std::string_view dtm = "&Konstruktion > D&TM - Trekanter";
    constexpr std::string_view grid = "&Konstruktion > DTM - &Grid";
    constexpr std::string_view poly = "&Konstruktion > &Polygon operationer";
    constexpr std::string_view edit = "&Rediger";
    constexpr std::string_view special = "&Udvælg > Vælg &speciel";
    constexpr std::string_view chosen = "V&algte";
    // The picks family clicks the modes of the rows without `clicks`.
    return {
        {.menu = cut,
         .caption = "Cirk./Cirk. &1",
         .id = "CirkCirk11Click",
         .kind = K::Dialog,
         .functionName = "Cirkelskæring",
         .asksBeforeDroppingDrawing = true,
         .constructionType = 701},
        {.menu = cut,
         .caption = "Cirk./Cirk. &2",
         .id = "CirkCirk21Click",
         .functionName = "Skæring: cirkel/cirkel 2",
         .mode = mode::circleCircle2,
         .prompt = "Udpeg 1. cirkel"},
        {.menu = cut,
         .caption = "&Linje/Linje",
         .id = "LinieLinie1Click",
         .kind = K::Dialog,
         .functionName = "Skæring: linie/linie",
         .constructionType = 801},
        {.menu = cut,
         .caption = "&Cirkel/Linje",
         .id = "CirkelLinie1Click",
         .functionName = "Skæring: linie/cirkel",
         .writesResultHeader = true,
         .mode = mode::circleLineIntersection,
         .prompt = "Udpeg 1. punkt på linie",
         .clicks = circleLineDown},
        {.menu = cut,
         .caption = "Linje, &forlæng 1",
         .id = "Linieforlng11Click",
         .kind = K::Dialog,
         .constructionType = 802},
        {.menu = cut,
         .caption = "Linje, f&orlæng 2",
         .id = "Linieforlng21Click",
         .kind = K::Dialog,
         .constructionType = 803},
        {.menu = cut,
         .caption = "F&remskæring",
         .id = "Fremskring1Click",
         .kind = K::Dialog,
         .constructionType = 812},
        {.menu = corner,
         .caption = "&Cirkelbue",
         .id = "Cirkelbue2Click",
         .kind = K::Dialog,
         .constructionType = 810},
        {.menu = corner,
         .caption = "&Linje",
         .id = "Linie2Click",
         .kind = K::Dialog,
         .constructionType = 811},
        {.menu = cut3d,
         .caption = "&Linje/linje (3D)",
         .id = "LinjeLinje3D1Click",
         .functionName = "Skæring linje/linje (3D)",
         .mode = mode::lineLine3D,
         .prompt = "Udpeg linjefølge"},
        {.menu = cut3d,
         .caption = "Linje/&flade (3D)",
         .id = "Linjeflade1Click",
         .functionName = "Skæring linje/flade (3D)",
         .mode = mode::lineArea3D,
         .prompt = "Udpeg linjefølge"},
        {.menu = cut3d,
         .caption = "Linje/flade - &Gruppe (3D)",
         .id = "LinjefladeGruppe3D1Click",
         .functionName = "Skæring linje/flade - Gruppe (3D)",
         .mode = mode::lineAreaGroup3D,
         .prompt = "Udpeg linjefølge"},
        {.menu = cut3d,
         .caption = "&Proj. punkt/flade (3D)",
         .id = "Projlinjeflade3D1Click",
         .functionName = "Proj. punkt/flade (3D)",
         .mode = mode::pointOnArea3D,
         .prompt = "Udpeg punkt"},

        {.menu = measure,
         .caption = "&Afstand",
         .id = "Afstand1Click",
         .functionName = "Afstandsberegning",
         .writesResultHeader = true,
         .mode = mode::distance,
         .prompt = "Udpeg 1. punkt",
         .cursor = MapCursor::Measure,
         .mapMenu = MapMenu::Drawing,
         .clearsDrawing = true,
         .prepare = openDistanceWindow,
         .clicks = distanceDown,
         .follows = distanceMove},
        {.menu = measure,
         .caption = "&Længde (linie)",
         .id = "Afstandlinie1Click",
         .functionName = "Længdeberegning (linie)",
         .mode = mode::lengthOfLine,
         .prompt = "Udpeg punkt på linie"},
        {.menu = measure,
         .caption = "Areal (&punkter)",
         .id = "Arealpunkter1Click",
         .functionName = "Arealberegning",
         .mode = mode::areaOfPoints,
         .cursor = MapCursor::Measure,
         .mapMenu = MapMenu::Drawing,
         .clearsDrawing = true},
        {.menu = measure,
         .caption = "Areal (&flade)",
         .id = "Arealflade1Click",
         .functionName = "Arealberegning (flade)",
         .mode = mode::areaOfObject,
         .prompt = "Udpeg punkt i flade"},
        {.menu = measure,
         .caption = "Areal (auto)",
         .id = "Arealauto1Click",
         .kind = K::Immediate,
         .functionName = "Arealberegning",
         .keepsStatus = true,
         .run = onWork([](cs::GeometryWork& w) { cs::areasFromLines(w, 1); })},
        {.menu = measure,
         .caption = "&Vinkel 2 linier",
         .id = "Vinkel2linier1Click",
         .kind = K::Dialog,
         .constructionType = 804},

        {.menu = circle,
         .caption = "&Centrum",
         .id = "Centrum1Click",
         .functionName = "Cirkel centrum",
         .writesResultHeader = true,
         .mode = mode::circleCentre,
         .prompt = "Udpeg 1. punkt på cirkel",
         .mapMenu = MapMenu::Drawing,
         .clicks = circleCentreDown,
         .follows = circleCentreMove},
        {.menu = circle,
         .caption = "&Radius",
         .id = "Radius1Click",
         .functionName = "Cirkel center/radius",
         .writesResultHeader = true,
         .mode = mode::circleByCentreAndRadius,
         .prompt = "Udpeg center",
         .entered =
             [](KuzEditor& e) {
                 e.drawingActive = false;
                 return true;
             },
         .clicks = twoPickDown,
         .follows = radiusMove,
         .secondPrompt = "Udpeg punkt på cirkel",
         .firstPicked = openRadiusWindow,
         .finish =
             [](KuzEditor& e, const MapPick&, const MapPick&) {
                 return madeIf(cs::circleFromCentreAndPoint(constructionWork(e)));
             }},
        {.menu = circle,
         .caption = "&2 pkt+radius",
         .id = "N2pktradius1Click",
         .functionName = "Cirkel 2 pkt,rad",
         .writesResultHeader = true,
         .mode = mode::arcByTwoPointsAndRadius,
         .prompt = "Udpeg 1. punkt på cirkel",
         .clicks = twoPickDown,
         .secondPrompt = "Udpeg 2. punkt på cirkel",
         .finish =
             [](KuzEditor& e, const MapPick&, const MapPick&) {
                 return madeIf(cs::arcFromTwoPointsAndRadius(constructionWork(e)));
             }},
        {.menu = circle,
         .caption = "&Tangent - 2 Cirkler",
         .id = "Tangent2Cirkler1Click",
         .functionName = "Tangent: 2 cirkler",
         .writesResultHeader = true,
         .mode = mode::circleTangents,
         .prompt = "Udpeg 1. cirkel"},

        {.menu = misc,
         .caption = "&Ortogonal",
         .id = "Ortogonal2Click",
         .kind = K::Dialog,
         .functionName = "Ortogonal konstruktion",
         .asksBeforeDroppingDrawing = true,
         .constructionType = 702},
        {.menu = misc,
         .caption = "&Polær",
         .id = "Polr1Click",
         .kind = K::Dialog,
         .functionName = "Polær konstruktion",
         .asksBeforeDroppingDrawing = true,
         .constructionType = 703},
        {.menu = misc,
         .caption = "&Konstr. flade",
         .id = "Konstrflade1Click",
         .functionName = "Konstruér flade",
         .mode = mode::buildArea,
         .prompt = "Udpeg 1. liniefølge"},
        {.menu = misc,
         .caption = "Konstr. linieføl&ge",
         .id = "Konstrlinieflge1Click",
         .functionName = "Konstruér liniefølge",
         .mode = mode::buildLineString,
         .prompt = "Udpeg 1. liniefølge"},
        {.menu = misc,
         .caption = "Konstr. flade-gruppe",
         .id = "Konstrhuller1Click",
         .functionName = "Konstruér huller/gruppe af flader",
         .mode = mode::buildAreaGroup,
         .prompt = "Udpeg 1. hul/flade"},
        {.menu = misc,
         .caption = "Opløs flade-gruppe",
         .id = "Oplsgruppe1Click",
         .functionName = "Opløs huller/grupper",
         .mode = mode::dissolveAreaGroup,
         .prompt = "Udpeg flade i gruppe"},
        {.menu = misc,
         .caption = "&Centerlinie",
         .id = "Konstrcenterlinie1Click",
         .functionName = "Center linie",
         .mode = mode::centreLine,
         .prompt = "Udpeg 1. liniefølge",
         .prepare = chooseHeightMode},
        {.menu = misc,
         .caption = "&Midtpunkt",
         .id = "Midtpunkt1Click",
         .functionName = "Midtpunkt",
         .mode = mode::midPoint,
         .prompt = "Udpeg 1. punkt",
         .prepare = chooseHeightMode,
         .clicks = twoObjectsDown},
        {.menu = misc,
         .caption = "&Stationér objekt",
         .id = "Stationrlinie1Click",
         .functionName = "Stationér linie",
         .mode = mode::stationObject,
         .prompt = "Udpeg objekt"},
        {.menu = misc,
         .caption = "&Linie tilpasning",
         .id = "Linieregression1Click",
         .kind = K::Immediate,
         .functionName = "Linietilpasning",
         .writesResultHeader = true,
         .run = onWork([](cs::GeometryWork& w) { cs::fitLineToSelected(w); })},
        {.menu = misc,
         .caption = "Op&del flade",
         .id = "Opdelflade1Click",
         .functionName = "Opdel areal",
         .mode = mode::divideArea,
         .prompt = "Udpeg udganglinie i areal"},
        {.menu = misc,
         .caption = "Centro&ide",
         .id = "Centroide1Click",
         .functionName = "Placér centroide i flade",
         .mode = mode::centroid,
         .prompt = "Udpeg flade"},

        {.menu = profile,
         .caption = "&Profil (punkter)",
         .id = "Profil1Click",
         .functionName = "Profil",
         .needsSelection = true,
         .writesResultHeader = true,
         .mode = mode::lengthProfile,
         .prompt = "Udpeg 1. punkt på linie",
         .clicks = twoPickDown,
         .secondPrompt = "Udpeg 2. punkt",
         .finish = lengthProfile},
        {.menu = profile,
         .caption = "Profil (&Objekt)",
         .id = "Objektprofil1Click",
         .kind = K::Immediate,
         .functionName = "Objekt-profil",
         .needsSelection = true,
         .writesResultHeader = true,
         .run = objectProfileCommand},
        {.menu = profile,
         .caption = "Profil (interpolering)",
         .id = "Tvrprofil1Click",
         .functionName = "Tvær-profil",
         .writesResultHeader = true,
         .mode = mode::crossProfile,
         .prompt = "Udpeg 1. punkt på linie",
         .clicks = twoPickDown,
         .secondPrompt = "Udpeg 2. punkt",
         .finish = crossProfile},
        {.menu = cross,
         .caption = "Dan &net",
         .id = "Dannet1Click",
         .functionName = "Koordinat net",
         .keepsStatus = true,
         .mode = mode::pointNet,
         .prompt = "Udpeg 1. punkt",
         .clicks = twoPickDown,
         .secondPrompt = "Udpeg 2. punkt",
         .finish = pointNet},
        {.menu = cross,
         .caption = "&Tekster",
         .id = "Tekster2Click",
         .functionName = "Koordinat tekst",
         .mode = mode::coordinateTexts,
         .prompt = "Udpeg koordinatkryds"},
        {.menu = dtm,
         .caption = "&Auto beregn",
         .id = "Autoberegn1Click",
         .kind = K::Immediate,
         .run = autoComputeCommand},
        {.menu = dtm,
         .caption = "&Vis kote",
         .id = "Viskote1Click",
         .functionName = "Vis kote",
         .writesResultHeader = true,
         .refuses = refuseWithoutTerrain,
         .mode = mode::terrainHeight,
         .prompt = "Udpeg punkt",
         .clicks = terrainHeightDown},
        {.menu = dtm,
         .caption = "&Projicér koter",
         .id = "Projicrkoter1Click",
         .kind = K::Immediate,
         .run = projectOnTrianglesCommand},
        {.menu = grid,
         .caption = "&Projicér koter",
         .id = "Projicrkoter2Click",
         .kind = K::Immediate,
         .functionName = "Proj. koter (3D)",
         .run = projectOnGridCommand},
        {.menu = poly,
         .caption = "Valg ved &Koder",
         .id = "polygonoperationer2Click",
         .kind = K::Dialog,
         .functionName = "Polygon operationer",
         .run = showPolygonOperations},
        {.menu = poly,
         .caption = "Valg ved &Udpeg",
         .id = "ValgvedUdpeg1Click",
         .functionName = "Polygon operationer",
         .mode = mode::polygonOperationByPick,
         .prompt = "Udpeg 1. Polygon",
         .entered = askPolygonOperation},
        {.menu = "&Konstruktion",
         .caption = "&Buffer",
         .id = "Buffer1Click",
         .kind = K::Dialog,
         .functionName = "Buffer",
         .asksBeforeDroppingDrawing = true,
         .run = showBuffer},

        {.menu = edit,
         .caption = "&Kopiér parallel",
         .id = "Kopirparallel1Click",
         .functionName = "Kopiér parallel",
         .mode = mode::parallelCopy,
         .prompt = "Udpeg punkt på liniefølge"},
        {.menu = edit,
         .caption = "&Vend liniefølge",
         .id = "Vendlinieflge1Click",
         .functionName = "Vend liniefølge",
         .mode = mode::reverseLineString},
        {.menu = edit,
         .caption = "Spli&t liniefølge",
         .id = "Split2Click",
         .functionName = "Split liniefølge",
         .mode = mode::splitLineString,
         .prompt = "Udpeg punkt"},
        {.menu = edit,
         .caption = "Split linie/fl&ade",
         .id = "Splitflade1Click",
         .functionName = "Split linie/flade",
         .mode = mode::splitLineOrArea,
         .prompt = "Udpeg objekt",
         .cursor = MapCursor::XHair1,
         .mapMenu = MapMenu::None},
        {.menu = special,
         .caption = "Omfangs&polygon",
         .id = "Vlgomfangspolygon1Click",
         .kind = K::Immediate,
         .functionName = "Dan omfangspolygon",
         .writesResultHeader = true,
         .run = onWork([](cs::GeometryWork& w) { cs::enclosingPolygon(w); })},

        {.menu = chosen,
         .caption = "&Transformér (2D/3D)",
         .id = "Transformr1Click",
         .kind = K::Dialog,
         .needsSelection = true,
         .run = showTransformation},
        {.menu = chosen,
         .caption = "Tekst på linier",
         .id = "Lngdeplinier1Click",
         .kind = K::Immediate,
         .functionName = "Tekst på linier",
         .needsSelection = true,
         .run = textsOnLinesCommand},
        {.menu = chosen,
         .caption = "Koordinat&liste",
         .id = "Koordinatliste1Click",
         .functionName = "Koordinatliste (valgte)",
         .mode = mode::coordinateList},
        {.menu = chosen,
         .caption = "Skra&vér flade",
         .id = "Skravr1Click",
         .kind = K::Immediate,
         .run = hatchCommand},
        {.menu = chosen,
         .caption = "Dan fl&ader",
         .id = "Danflader1Click",
         .kind = K::Immediate,
         .run = onWork([](cs::GeometryWork& w) { cs::areasFromLineStrings(w); })},
        {.menu = chosen,
         .caption = "Dan fla&der/Centroider (fra linier)",
         .id = "Danfladerfralinier1Click",
         .kind = K::Immediate,
         .functionName = "Arealberegning",
         .run = onWork([](cs::GeometryWork& w) { cs::areasFromLines(w, 0); })},
        {.menu = chosen,
         .caption = "Dan &liniefølger (fra flader)",
         .id = "Danlinieflger1Click",
         .kind = K::Immediate,
         .run = onWork([](cs::GeometryWork& w) { cs::lineStringsFromAreas(w); })},
        {.menu = chosen,
         .caption = "Ud&fyld",
         .id = "Udfyld1Click",
         .kind = K::Immediate,
         .functionName = "Udfyld valgte flader",
         .needsSelection = true,
         .run = fillCommand},
        {.menu = chosen,
         .caption = "&Udtynd",
         .id = "Udtynd1Click",
         .kind = K::Immediate,
         .run = thinCommand},
    };
}

} // namespace

std::span<const ConstructionCommand> constructionCommands() {
    static const std::vector<ConstructionCommand> table = buildTable();
    return table;
}

const ConstructionCommand* findConstructionCommand(std::string_view id) {
    for (const ConstructionCommand& c : constructionCommands())
        if (c.id == id)
            return &c;
    return nullptr;
}

const ConstructionCommand* constructionCommandOfMode(ModePair pair) {
    for (const ConstructionCommand& c : constructionCommands())
        if (c.kind == ConstructionKind::Mode && c.clicks && c.mode == pair)
            return &c;
    return nullptr;
}

} // namespace zov::kuz::window

#pragma GCC diagnostic pop
