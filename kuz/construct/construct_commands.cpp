/*
 * Builds the menu command table once and looks rows up in it by handler name. Three small
 * builders, one for each CommandKind, fill the fields that kind uses and leave the rest at their
 * defaults; buildTable calls them row by row. constructCommands keeps the finished table, and
 * findConstructCommand searches that same table, so its pointer and the span's element are one
 * object. The table is plain data: whoever reads it has to branch on `kind`. Only the `run`
 * closures reach into the geometry routines.
 */
#include "kuz/construct/construct_commands.h"

#include "kuz/construct/derived_points.h"
#include "kuz/construct/hatching.h"
#include "kuz/construct/line_network_areas.h"
#include "kuz/construct/line_strings.h"

#include <vector>

namespace zov::kuz::construct {

namespace {

using K = CommandKind;

// Fills a row for a command that works through map clicks. `state` identifies a mode only together
// with `sub`: 12/4 and 12/8 are two different circle commands. `picks` defaults to true, so a mode
// that must not start the pick step has to pass false. As the arguments are positional, a row that
// needs a selection must spell out `picks` too, as "&Profil (punkter)" does with true, true.
ConstructCommand mode(std::string_view menu, std::string_view caption, std::string_view handler,
                      std::string_view name, int state, int sub, std::string_view prompt,
                      std::string_view routine, bool picks = true, bool selection = false) {
    ConstructCommand c;
    c.menu = menu;
    c.caption = caption;
    c.handler = handler;
    c.kind = K::Mode;
    c.functionName = name;
    c.state = state;
    c.subState = sub;
    c.prompt = prompt;
    c.routine = routine;
    c.startsPicks = picks;
    c.needsSelection = selection;
    return c;
}

// Fills a row for a command that opens a dialog. `type` tells apart dialogs that share a routine:
// 701, 702 and 703 name constructNewPoint, and 801, 802 and 803 name shiftedLineIntersection. The
// buffer, the polygon operation by code and the transformation pass 0, so a reader must not take 0
// for a construction type. The mode pair and prompt keep their defaults.
ConstructCommand dialog(std::string_view menu, std::string_view caption, std::string_view handler,
                        std::string_view name, int type, std::string_view routine,
                        bool selection = false) {
    ConstructCommand c;
    c.menu = menu;
    c.caption = caption;
    c.handler = handler;
    c.kind = K::Dialog;
    c.functionName = name;
    c.constructionType = type;
    c.routine = routine;
    c.needsSelection = selection;
    return c;
}

// Fills a row for a command that acts at once. `selection` has no default here, so each row states
// whether it refuses to start without one. `run` may be left out, as for objectProfile and
// thinLines. The std::function is then empty and calling it would throw std::bad_function_call, so
// test it first and dispatch such a row by its handler or routine name.
ConstructCommand now(std::string_view menu, std::string_view caption, std::string_view handler,
                     std::string_view name, std::string_view routine, bool selection,
                     std::function<void(GeometryWork&)> run = {}) {
    ConstructCommand c;
    c.menu = menu;
    c.caption = caption;
    c.handler = handler;
    c.kind = K::Immediate;
    c.functionName = name;
    c.routine = routine;
    c.needsSelection = selection;
    // Moved because the by-value parameter is not used again, which saves a second copy of the
    // closure.
    c.run = std::move(run);
    return c;
}

// Lists the rows in the order constructCommands hands them out. Handler names have to stay unique,
// since the lookup stops at the first match; captions need not be, and "Spl&it" stands twice under
// one menu with the handlers Split3Click and Split1Click. Spell a handler exactly as the window
// does, odd capitals included, as in polygonoperationer2Click.
std::vector<ConstructCommand> buildTable() {
    // These view string literals, which live as long as the program, so the views stored in the
    // rows stay valid after this function returns. Text built at run time must not go into a row,
    // because a string_view would not keep it alive.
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
    // The elements of an initializer list are const, so each row is copied into the vector,
    // closure included; this is paid once. The closures capture nothing and get the GeometryWork
    // when they run. areasFromLines appears twice, with its second argument fixed at 1 for "Areal
    // (auto)" and at 0 for the areas and centroids from lines.
    return {
        dialog(cut, "Cirk./Cirk. &1", "CirkCirk11Click", "Cirkelskæring", 701, "constructNewPoint"),
        mode(cut, "Cirk./Cirk. &2", "CirkCirk21Click", "Skæring: cirkel/cirkel 2", 905, 0,
             "Udpeg 1. cirkel", "circleCircleIntersection"),
        dialog(cut, "&Linje/Linje", "LinieLinie1Click", "Skæring: linie/linie", 801,
               "shiftedLineIntersection"),
        mode(cut, "&Cirkel/Linje", "CirkelLinie1Click", "Skæring: linie/cirkel", 12, 18,
             "Udpeg 1. punkt på linie", "circleLineIntersection"),
        dialog(cut, "Linje, &forlæng 1", "Linieforlng11Click", "", 802, "shiftedLineIntersection"),
        dialog(cut, "Linje, f&orlæng 2", "Linieforlng21Click", "", 803, "shiftedLineIntersection"),
        dialog(cut, "F&remskæring", "Fremskring1Click", "", 812, "forwardIntersection"),
        dialog(corner, "&Cirkelbue", "Cirkelbue2Click", "", 810, "cornerArc"),
        dialog(corner, "&Linje", "Linie2Click", "", 811, "cornerChord"),
        mode(cut3d, "&Linje/linje (3D)", "LinjeLinje3D1Click", "Skæring linje/linje (3D)", 508, 0,
             "Udpeg linjefølge", "lineLineIntersection3D"),
        mode(cut3d, "Linje/&flade (3D)", "Linjeflade1Click", "Skæring linje/flade (3D)", 507, 0,
             "Udpeg linjefølge", "lineFaceIntersection3D"),
        mode(cut3d, "Linje/flade - &Gruppe (3D)", "LinjefladeGruppe3D1Click",
             "Skæring linje/flade - Gruppe (3D)", 510, 0, "Udpeg linjefølge",
             "lineFaceGroupIntersection3D"),
        mode(cut3d, "&Proj. punkt/flade (3D)", "Projlinjeflade3D1Click", "Proj. punkt/flade (3D)",
             509, 0, "Udpeg punkt", "projectPointOnFace3D"),

        mode(measure, "&Afstand", "Afstand1Click", "Afstandsberegning", 201, 3, "Udpeg 1. punkt",
             "distance window", false),
        mode(measure, "&Længde (linie)", "Afstandlinie1Click", "Længdeberegning (linie)", 902, 2,
             "Udpeg punkt på linie", "measureObject", false),
        mode(measure, "Areal (&punkter)", "Arealpunkter1Click", "Arealberegning", 201, 2, "",
             "areaOfPickedPoints", false),
        mode(measure, "Areal (&flade)", "Arealflade1Click", "Arealberegning (flade)", 902, 1,
             "Udpeg punkt i flade", "measureObject", false),
        now(measure, "Areal (auto)", "Arealauto1Click", "Arealberegning", "areasFromLines(1)",
            false, [](GeometryWork& w) { areasFromLines(w, 1); }),
        dialog(measure, "&Vinkel 2 linier", "Vinkel2linier1Click", "", 804, "anglesBetweenLines"),

        mode(circle, "&Centrum", "Centrum1Click", "Cirkel centrum", 12, 4,
             "Udpeg 1. punkt på cirkel", "circleCentreFrom3Points"),
        mode(circle, "&Radius", "Radius1Click", "Cirkel center/radius", 12, 8, "Udpeg center",
             "circleFromCentreAndPoint"),
        mode(circle, "&2 pkt+radius", "N2pktradius1Click", "Cirkel 2 pkt,rad", 12, 10,
             "Udpeg 1. punkt på cirkel", "arcFromTwoPointsAndRadius"),
        mode(circle, "&Tangent - 2 Cirkler", "Tangent2Cirkler1Click", "Tangent: 2 cirkler", 915, 0,
             "Udpeg 1. cirkel", "circleTangents"),

        dialog(misc, "&Ortogonal", "Ortogonal2Click", "Ortogonal konstruktion", 702,
               "constructNewPoint"),
        dialog(misc, "&Polær", "Polr1Click", "Polær konstruktion", 703, "constructNewPoint"),
        mode(misc, "&Konstr. flade", "Konstrflade1Click", "Konstruér flade", 928, 1,
             "Udpeg 1. liniefølge", "drawing from line strings"),
        mode(misc, "Konstr. linieføl&ge", "Konstrlinieflge1Click", "Konstruér liniefølge", 928, 2,
             "Udpeg 1. liniefølge", "drawing from line strings"),
        mode(misc, "Konstr. flade-gruppe", "Konstrhuller1Click",
             "Konstruér huller/gruppe af flader", 928, 3, "Udpeg 1. hul/flade",
             "drawing from line strings"),
        mode(misc, "Opløs flade-gruppe", "Oplsgruppe1Click", "Opløs huller/grupper", 929, 0,
             "Udpeg flade i gruppe", "dissolve group", false),
        mode(misc, "&Centerlinie", "Konstrcenterlinie1Click", "Center linie", 903, 0,
             "Udpeg 1. liniefølge", "centreLine"),
        mode(misc, "&Midtpunkt", "Midtpunkt1Click", "Midtpunkt", 911, 0, "Udpeg 1. punkt",
             "midPoint"),
        mode(misc, "&Stationér objekt", "Stationrlinie1Click", "Stationér linie", 904, 0,
             "Udpeg objekt", "stationLine", false),
        now(misc, "&Linie tilpasning", "Linieregression1Click", "Linietilpasning",
            "fitLineToSelected", false, [](GeometryWork& w) { fitLineToSelected(w); }),
        mode(misc, "Op&del flade", "Opdelflade1Click", "Opdel areal", 913, 0,
             "Udpeg udganglinie i areal", "splitAreaByKnownValue", false),
        mode(misc, "Centro&ide", "Centroide1Click", "Placér centroide i flade", 914, 0,
             "Udpeg flade", "polygonCentroid", false),

        mode(profile, "&Profil (punkter)", "Profil1Click", "Profil", 12, 9,
             "Udpeg 1. punkt på linie", "lengthProfile", true, true),
        now(profile, "Profil (&Objekt)", "Objektprofil1Click", "Objekt-profil", "objectProfile",
            true),
        mode(profile, "Profil (interpolering)", "Tvrprofil1Click", "Tvær-profil", 12, 13,
             "Udpeg 1. punkt på linie", "crossSection"),
        mode(cross, "Dan &net", "Dannet1Click", "Koordinat net", 12, 2, "Udpeg 1. punkt",
             "coordinate grid"),
        mode(cross, "&Tekster", "Tekster2Click", "Koordinat tekst", 504, 0, "Udpeg koordinatkryds",
             "coordinate texts", false),
        now(dtm, "&Auto beregn", "Autoberegn1Click", "", "autoComputeOrthoPoints", false),
        mode(dtm, "&Vis kote", "Viskote1Click", "Vis kote", 1005, 0, "Udpeg punkt",
             "terrainHeightAt", false),
        now(dtm, "&Projicér koter", "Projicrkoter1Click", "", "terrainHeightAt (triangles)", false),
        now(grid, "&Projicér koter", "Projicrkoter2Click", "Proj. koter (3D)",
            "projectHeightsFromTerrain", false),
        dialog(poly, "Valg ved &Koder", "polygonoperationer2Click", "Polygon operationer", 0,
               "polygonOperationByCode"),
        mode(poly, "Valg ved &Udpeg", "ValgvedUdpeg1Click", "Polygon operationer", 932, 0,
             "Udpeg 1. Polygon", "boolFaces"),
        dialog("&Konstruktion", "&Buffer", "Buffer1Click", "Buffer", 0, "bufferPolygons"),

        mode(edit, "&Kopiér parallel", "Kopirparallel1Click", "Kopiér parallel", 926, 0,
             "Udpeg punkt på liniefølge", "copy parallel", false),
        mode(edit, "&Vend liniefølge", "Vendlinieflge1Click", "Vend liniefølge", 900, 0, "",
             "reverseLineString", false),
        mode(edit, "Spli&t liniefølge", "Split2Click", "Split liniefølge", 910, 0, "Udpeg punkt",
             "splitLineStringAtVertex", false),
        mode(edit, "Split linie/fl&ade", "Splitflade1Click", "Split linie/flade", 936, 0,
             "Udpeg objekt", "splitObjectByLine"),
        now(special, "Omfangs&polygon", "Vlgomfangspolygon1Click", "Dan omfangspolygon",
            "enclosingPolygon", false, [](GeometryWork& w) { enclosingPolygon(w); }),

        dialog(chosen, "&Transformér (2D/3D)", "Transformr1Click", "", 0, "computeTransformation",
               true),
        now(chosen, "Tekst på linier", "Lngdeplinier1Click", "Tekst på linier", "textsOnLines",
            true),
        mode(chosen, "Koordinat&liste", "Koordinatliste1Click", "Koordinatliste (valgte)", 500, 0,
             "", "coordinate list", false),
        now(chosen, "Spl&it", "Split3Click", "", "explodeTextsAndSymbols", false),
        now(chosen, "Valgte til &liniefølge", "Valgtetillinieflge1Click", "",
            "lineStringFromSelected", false),
        now(chosen, "Skra&vér flade", "Skravr1Click", "", "hatchArea", false,
            [](GeometryWork& w) { hatchArea(w); }),
        now(chosen, "Dan fl&ader", "Danflader1Click", "", "areasFromLineStrings", false,
            [](GeometryWork& w) { areasFromLineStrings(w); }),
        now(chosen, "Dan fla&der/Centroider (fra linier)", "Danfladerfralinier1Click",
            "Arealberegning", "areasFromLines(0)", false,
            [](GeometryWork& w) { areasFromLines(w, 0); }),
        now(chosen, "Dan &liniefølger (fra flader)", "Danlinieflger1Click", "",
            "lineStringsFromAreas", false, [](GeometryWork& w) { lineStringsFromAreas(w); }),
        now(chosen, "Spl&it", "Split1Click", "", "splitToSingleLines", false),
        now(chosen, "Ud&fyld", "Udfyld1Click", "Udfyld valgte flader", "fillSelectedAreas", true),
        now(chosen, "&Vend linier", "Vendlinie1Click", "", "reverseSelectedLines", true),
        now(chosen, "Luk &huller", "Lukhuller1Click", "", "closeLineGaps", false),
        now(chosen, "&Udtynd", "Udtynd1Click", "", "thinLines", false),
        now(chosen, "Dan &retningspunkt", "Danretningspunkt1Click", "", "makeDirectionPoints",
            false),
        now(chosen, "Vend &flader", "VendFlader1Click", "", "reverseSelectedAreas", false),
    };
}

} // namespace

std::span<const ConstructCommand> constructCommands() {
    // A function-local static is built on the first call, once even when several threads arrive
    // together, and does not depend on the order in which globals of other files are initialised.
    // The vector is const and never resized, so spans and row pointers stay valid until static
    // objects are destroyed at exit.
    static const std::vector<ConstructCommand> table = buildTable();
    return table;
}

// Compares names exactly, including case, from the top of the table: "Split1Click" passes over the
// earlier Split3Click row with the same caption. The pointer refers to the shared table, so the
// caller must not delete it.
const ConstructCommand* findConstructCommand(std::string_view handler) {
    // Taken by reference: with a copy as loop variable the returned pointer would dangle.
    for (const ConstructCommand& c : constructCommands())
        if (c.handler == handler)
            return &c;
    return nullptr;
}

} // namespace zov::kuz::construct
