#include "kuz/commands/edit/edit_commands.h"
#include "kuz/commands/edit/edit_internal.h"

#include "base/core/editor_parameters.h"
#include "base/core/text.h"
#include "kuz/commands/info/info_text_commands.h"
#include "kuz/model/code_visibility.h"
#include "kuz/model/info_blocks.h"
#include "kuz/model/model.h"
#include "kuz/model/placed_texts.h"
#include "kuz/model/point_numbering.h"
#include "kuz/model/point_reach.h"
#include "kuz/model/selected_texts.h"
#include "kuz/model/selection.h"
#include "kuz/model/snapping.h"
#include "kuz/window/editor.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <cmath>
#include <map>
#include <optional>
#include <string>

namespace zov::kuz::window {

using namespace platform::literals;

namespace {

// ---- the commands ----

void enterMode(KuzEditor& e, std::string_view name, ModePair pair, std::string_view prompt,
               bool header) {
    e.functionName = std::string(name);
    e.wr_status(e.functionName);
    if (header)
        e.results.writeResultHeader(e.functionName);
    e.host().setMapCursor(MapCursor::XHair1);
    e.mapMenu = MapMenu::None;
    e.host().setMapMenu(e.mapMenu);
    e.setState(pair);
    e.clickStep = 1;
    e.wr_prompt(prompt);
}

void moveCommand(KuzEditor& e, std::string_view name, ModePair pair, std::string_view prompt) {
    if (e.checkDrawing())
        return;
    enterMode(e, name, pair, prompt, true);
}

// "&Flyt" and "&Kopiér " of the selection: refused, in the mode as it was, without one.
void selectionMoveCommand(KuzEditor& e, std::string_view name, ModePair pair) {
    if (e.checkDrawing())
        return;
    e.functionName = std::string(name);
    e.wr_err(e.functionName);
    if (refuseWithoutSelection(e.model))
        return;
    e.host().setMapCursor(MapCursor::XHair1);
    e.mapMenu = MapMenu::Map;
    e.host().setMapMenu(e.mapMenu);
    e.setState(pair);
    e.clickStep = 1;
    e.wr_prompt("Udpeg punkt");
}

void deleteByClickCommand(KuzEditor& e) {
    if (e.checkDrawing())
        return;
    e.functionName = "Slet punkt";
    e.wr_status(e.functionName);
    e.results.writeResultHeader(e.functionName);
    e.setState(mode::deleteByClick);
    e.clickStep = 1;
    e.wr_prompt("Udpeg punkt");
}

void selectAllCommand(KuzEditor& e, bool select) {
    selectAll(e.model, select, base::editorSettings().showTexts);
    e.marksOnce = true;
    e.selectionOnlyChanged = true;
    e.plotpunkter();
}

void invertCommand(KuzEditor& e) {
    invertSelection(e.model, base::editorSettings().showTexts);
    e.marksOnce = true;
    e.selectionOnlyChanged = true;
    e.plotpunkter();
}

// "Punktkode (inkl. &geom.)": the whole code against a typed mask.
void selectByFullCodeCommand(KuzEditor& e) {
    const std::optional<std::string> mask =
        platform::ui().promptText("ZOV", "Indtast fuld kode (*,? kan benyttes)", "");
    if (!mask)
        return;
    selectByCode(e.model, base::trimBlanks(*mask), true, true);
    e.marksOnce = true;
    e.plotpunkter();
}

void selectStartsCommand(KuzEditor& e) {
    selectObjectStarts(e.model);
    e.marksOnce = true;
    e.plotpunkter();
}

// "&Slet" of the selection: asks first; one undo step for the whole selection.
void deleteSelectionCommand(KuzEditor& e) {
    if (!deleteSelected(e.model, DeleteMode::Asking))
        return;
    e.model.markEdited();
    e.plotpunkter();
}

void moveToTopCommand(KuzEditor& e) {
    if (!moveSelectedToEnd(e.model))
        return;
    if (e.model.pointCount > 5000)
        e.model.blocksStale = true;
    e.plotpunkter();
}

// "R&enummerér": the question, the start number, then the numbers in list order.
void renumberCommand(KuzEditor& e) {
    if (refuseWithoutSelection(e.model))
        return;
    if (!platform::ui().accept("Ret " + std::to_string(e.model.selectedCount) + " valgte ?"))
        return;
    const std::optional<std::string> answer =
        platform::ui().promptText("ZOV", "Indtast start pktnr: ", " ");
    if (!answer)
        return;
    const std::string start = base::trimBlanks(*answer);
    if (start.empty()) {
        platform::ui().showError("Der er ikke angivet et punktnummer !");
        return;
    }
    if (renumberSelected(e.model, start))
        e.plotpunkter();
}

// "Skift &objektkode", "Skift kote (&Z)", "Skift op&rindelse", "Konv. til &punkter".
void changeAttributeCommand(KuzEditor& e, AttributeKind kind, std::string_view prompt) {
    if (refuseWithoutSelection(e.model))
        return;
    platform::UiPort& ui = platform::ui();
    if (!ui.accept("Ret " + std::to_string(e.model.selectedCount) + " valgte ?"))
        return;
    bool relative = false;
    if (kind == AttributeKind::Height)
        relative = ui.choose("Valg", {"Absolut", "Relativ"}, 0).value_or(0) == 1;
    std::string answer;
    if (kind != AttributeKind::ToPoints) {
        const std::optional<std::string> typed = ui.promptText(
            "ZOV", prompt, kind == AttributeKind::Code ? e.model.activeCode : std::string(" "));
        if (!typed)
            return;
        answer = *typed;
    }
    if (changeSelectedAttribute(e.model, kind, answer, relative))
        e.plotpunkter();
}

void textsFromCommand(KuzEditor& e, TextSource kind) {
    if (refuseWithoutSelection(e.model) || e.model.pointCount == 0)
        return;
    platform::UiPort& ui = platform::ui();
    std::string key;
    if (kind == TextSource::Info) {
        const std::optional<std::string> typed = ui.promptText("ZOV", "Info: ", "");
        if (!typed)
            return;
        key = base::trimBlanks(*typed);
    }
    int blanks = 0;
    for (;;) {
        const std::optional<std::string> typed = ui.promptText("ZOV", "Antal blanke før: "_cp, "0");
        if (!typed)
            return;
        const std::string t = base::trimBlanks(*typed);
        int pos = 1, status = 0;
        blanks = base::nextInteger(t, pos, status);
        if (status != 0 || t.empty() || pos <= static_cast<int>(t.size())) {
            ui.showError("Fejl i numerisk input !");
            continue;
        }
        if (blanks >= 0)
            break;
    }
    if (textsFromPointAttribute(e.model, kind, blanks, key) > 0)
        e.plotpunkter();
}

// The snap tolerance asked for by the snap commands (stored back as the snap distance).
std::optional<double> askSnapDistance(KuzEditor& e) {
    const std::optional<double> distance =
        platform::ui().promptReal("ZOV", " Snap afstand: ", std::sqrt(e.snap.snapDistance));
    if (distance)
        e.snap.snapDistance = *distance * *distance;
    return distance;
}

bool refuseWithoutSnap(KuzEditor& e) {
    if (e.snap.pointSnapOn || e.snap.lineSnapOn)
        return false;
    platform::ui().showError("Snap skal være aktiv !"_cp);
    return true;
}

void snapCommand(KuzEditor& e) {
    platform::ui().showInfo(std::string("### Snap funktion ###\r\nSnap skal være aktiv.\r\n"
                                        "Udvalgte punkter snappes.\r\n"
                                        "Der snappes linie-ender og enkelt-punkter.\r\n"
                                        "Slå evt. blokke fra."_cp));
    if (refuseWithoutSnap(e) || refuseWithoutSelection(e.model) || !askSnapDistance(e))
        return;
    const int n = snapSelected(e.model, e.snap);
    platform::ui().showInfo(std::to_string(n) + " linier snappet !");
    e.plotpunkter();
}

void reverseLinesCommand(KuzEditor& e) {
    if (refuseWithoutSnap(e) || !askSnapDistance(e))
        return;
    const int n = reverseTwoPointLines(e.model, e.snap);
    platform::ui().showInfo(std::to_string(n) + " linier vendt");
    e.plotpunkter();
}

void textToPointCommand(KuzEditor& e, int kind) {
    platform::UiPort& ui = platform::ui();
    if (!e.snap.pointSnapOn && !e.snap.lineSnapOn) {
        ui.showError("Snap skal være aktiv !"_cp);
        return;
    }
    bool anyText = false;
    for (const txt_type* t = e.model.textHead; t && !anyText; t = t->next)
        anyText = t->selected && t->slettet == 0;
    if (!anyText) {
        ui.showError("Der er ikke valgt tekster !");
        return;
    }
    const double current = std::sqrt(e.snap.snapDistance);
    const std::optional<double> distance = ui.promptReal("ZOV", " Snap afstand: ", current);
    if (!distance)
        return;
    e.snap.snapDistance = *distance * *distance;
    const int n = textToPointAttribute(e.model, kind, *distance);
    ui.showInfo(std::to_string(n) +
                std::string(kind == 1 ? " punktnr ændret !"_cp : " koter ændret !"_cp));
    e.plotpunkter();
}

void insertInfoCommand(KuzEditor& e) {
    ObjectEditorPort* port = e.ports.find<ObjectEditorPort>();
    if (!port)
        return;
    if (e.model.selectedCount == 0) {
        platform::ui().showError("Der er ikke valgt punkter/tekster !");
        return;
    }
    bool keep = false;
    const std::optional<std::vector<std::string>> lines =
        port->infoLines("Indsæt INFO-linier på valgte"_cp, &keep);
    if (lines && !lines->empty())
        addInfoToSelected(e.model, *lines, keep);
}

void numberInfoCommand(KuzEditor& e) {
    if (refuseWithoutSelection(e.model))
        return;
    const std::optional<std::string> code =
        platform::ui().promptText("ZOV", "Indtast kodetekst :", "%D5103");
    if (code)
        insertNumberInfoLines(e.model, base::trimBlanks(*code));
}

// "Spe&jling" and "Ska&lering": refused first without a selection; the picks of their
// modes call mirrorSelected and scaleSelected.
void pickTransformCommand(KuzEditor& e, std::string_view name, ModePair pair,
                          std::string_view prompt) {
    if (refuseWithoutSelection(e.model))
        return;
    e.functionName = std::string(name);
    e.results.writeResultHeader(e.functionName);
    if (pair == mode::mirrorSelection) {
        e.mapMenu = MapMenu::Drawing;
        e.host().setMapMenu(e.mapMenu);
    }
    e.setState(pair);
    e.clickStep = 1;
    e.wr_prompt(prompt);
}

void rotateSelectionCommand(KuzEditor& e) {
    e.functionName = "Roter valgte";
    e.wr_err(e.functionName);
    if (refuseWithoutSelection(e.model))
        return;
    e.mapMenu = MapMenu::Map;
    e.host().setMapMenu(e.mapMenu);
    e.setState(mode::rotateSelection);
    e.clickStep = 1;
    e.wr_prompt("Udpeg rotationspunkt");
}

void textChangeCommand(KuzEditor& e, TextChange what) {
    if (changeSelectedTexts(e.model, what) > 0)
        e.plotpunkter();
}

} // namespace

// "Redigér" of the map menu: the points under the pointer, one after another, in the point
// dialog; OK stores the edited point and ends, Cancel goes on to the next point there.
void mapMenuEditCommand(KuzEditor& e) {
    ObjectEditorPort* editor = e.ports.find<ObjectEditorPort>();
    if (!editor)
        return;
    const ViewState view = e.model.view;
    const int r = e.snap.pickRadius;
    forEachShownPoint(e.model, [&](punkttype& p, int running, int object) {
        const PixelPoint px = view.worldToScreen(p.xp, p.yp);
        if (std::abs(px.x - e.mousePixel.x) >= r || std::abs(px.y - e.mousePixel.y) >= r)
            return true;
        std::optional<punkttype> edited = editor->editPoint(p, running, object);
        if (!edited)
            return true;
        storeEditedPoint(e.model, p, *edited);
        e.model.markEdited();
        e.setState(mode::redrawThenInfo);
        return false;
    });
}

void registerEditCommands(CommandTable& c) {
    const std::string edit = "&Rediger";
    const std::string selectMenu = std::string("&Udvælg"_cp);
    const std::string chosen = "V&algte";
    const std::string special = selectMenu + std::string("/Vælg &speciel"_cp);
    const auto add = [&](std::string id, const std::string& menu, std::string_view caption,
                         std::function<void(KuzEditor&)> run) {
        c.add({std::move(id), menu, std::string(caption), "", std::move(run), {}});
    };
    add("Info1Click", edit, "&Info", [](KuzEditor& e) {
        if (!e.checkDrawing())
            e.InfoState();
    });
    c.add({"Vlgalle1Click",
           selectMenu,
           std::string("Vælg &alle"_cp),
           "Ctrl+A",
           [](KuzEditor& e) { selectAllCommand(e, true); },
           {}});
    add("Fravlgalle1Click", selectMenu, "&Fravælg alle"_cp,
        [](KuzEditor& e) { selectAllCommand(e, false); });
    add("Invertvalg1Click", selectMenu, "&Invertér valg"_cp, invertCommand);
    add("Punktkodegeom1Click", special, "Punktkode (inkl. &geom.)"_cp, selectByFullCodeCommand);
    add("Startpunkt1Click", special, "&Startpunkt"_cp, selectStartsCommand);

    // Edit by click. "Redigér" of the map menu has no menu item of its own; its caption
    // here differs from the result file's "&Redigér", which scripts run by caption.
    add("Redigr1Click", "", "Redigér punkter under markøren"_cp, mapMenuEditCommand);
    add("SletPunkt1Click", edit, "&Slet Punkt/Tekst", deleteByClickCommand);
    add("FlytPunkt1Click", edit, "&Flyt Punkt/Tekst", [](KuzEditor& e) {
        moveCommand(e, "Flyt punkt/tekst", mode::movePoint, "Udpeg punkt/tekst");
    });
    add("Kopierobjekt1Click", edit, "&Kopier objekt", [](KuzEditor& e) {
        moveCommand(e, "Kopier objekt/tekst", mode::copyObject, "Udpeg objekt/tekst");
    });
    add("Flytobjekt1Click", edit, "&Flyt objekt",
        [](KuzEditor& e) { moveCommand(e, "Flyt objekt", mode::moveObject, "Udpeg objekt"); });
    add("Roterobjekt1Click", edit, "&Rotér objekt"_cp, [](KuzEditor& e) {
        moveCommand(e, "Rotér objekt"_cp, mode::rotateObject, "Udpeg objekt");
    });
    add("Fortrydslet1Click", edit, "&Fortryd slet", undoDeleteCommand);

    // The selection.
    add("Flyt2Click", chosen, "&Flyt",
        [](KuzEditor& e) { selectionMoveCommand(e, "Flyt valgte", mode::moveSelection); });
    add("Kopier2Click", chosen, "&Kopiér "_cp,
        [](KuzEditor& e) { selectionMoveCommand(e, "Kopier valgte", mode::copySelection); });
    add("Roter2Click", chosen, "&Rotér"_cp, rotateSelectionCommand);
    add("Spejling1Click", chosen, "Spe&jling", [](KuzEditor& e) {
        pickTransformCommand(e, "Spejling af valgte", mode::mirrorSelection,
                             "Udpeg 1. punkt på linie"_cp);
    });
    add("Skalering1Click", chosen, "Ska&lering", [](KuzEditor& e) {
        pickTransformCommand(e, "Skalér valgte"_cp, mode::scaleSelection, "Udpeg punkt");
    });
    add("Snap2Click", chosen, "S&nap", snapCommand);
    add("Vendlinier1Click", chosen, "&Vend linier", reverseLinesCommand);
    add("Flytoverst1Click", chosen, "Flyt &øverst"_cp, moveToTopCommand);
    add("Slet2Click", chosen, "&Slet", deleteSelectionCommand);
    add("Renummerer1Click", chosen, "R&enummerér"_cp, renumberCommand);
    add("Skiftobjektkode1Click", chosen, "Skift &objektkode", [](KuzEditor& e) {
        changeAttributeCommand(e, AttributeKind::Code, "Indtast objekt-kode: ");
    });
    add("Skiftkote1Click", chosen, "Skift kote (&Z)",
        [](KuzEditor& e) { changeAttributeCommand(e, AttributeKind::Height, "Indtast kote: "); });
    add("Skiftoprindelse1Click", chosen, "Skift op&rindelse", [](KuzEditor& e) {
        changeAttributeCommand(e, AttributeKind::Origin, "Indtast oprindelse: ");
    });
    add("Konvpunkter1Click", chosen, "Konv. til &punkter",
        [](KuzEditor& e) { changeAttributeCommand(e, AttributeKind::ToPoints, "Tegne-kode=0: "); });
    // Texts from the selection.
    add("TekstPunktnummer1Click", chosen, "Punkt&nummer",
        [](KuzEditor& e) { textsFromCommand(e, TextSource::Number); });
    add("TekstPunktkode1Click", chosen, "&Punktkode",
        [](KuzEditor& e) { textsFromCommand(e, TextSource::Code); });
    add("TekstKote1Click", chosen, "&Kote",
        [](KuzEditor& e) { textsFromCommand(e, TextSource::Height); });
    add("TekstOprindelse1Click", chosen, "&Oprindelse",
        [](KuzEditor& e) { textsFromCommand(e, TextSource::Origin); });
    add("TekstInfo1Click", chosen, "In&fo-tekst",
        [](KuzEditor& e) { textsFromCommand(e, TextSource::Info); });
    add("Teksttilpunktnr1Click", chosen, "&Tekst til punktnr",
        [](KuzEditor& e) { textToPointCommand(e, 1); });
    add("Teksttilkote1Click", chosen, "Tekst til kot&e",
        [](KuzEditor& e) { textToPointCommand(e, 2); });
    add("Nystoerrelse1Click", chosen, "Ny &størrelse"_cp,
        [](KuzEditor& e) { textChangeCommand(e, TextChange::Size); });
    add("Nydrejning1Click", chosen, "Ny &drejning",
        [](KuzEditor& e) { textChangeCommand(e, TextChange::Rotation); });
    add("Nyjustifikation1Click", chosen, "Ny &justifikation",
        [](KuzEditor& e) { textChangeCommand(e, TextChange::Justification); });
    // Info lines of the selection.
    add("InfoIndsaet1Click", chosen + "/&Info", "&Indsæt"_cp, insertInfoCommand);
    add("InfoPunktnr1Click", chosen, "Indsæt &Punktnr."_cp, numberInfoCommand);
    add("InfoSlet1Click", chosen + "/&Info", "&Slet",
        [](KuzEditor& e) { deleteInfoOfSelected(e.model); });

    c.add({"Snapvedflyt1Click", "&Par", "Snap ved &flyt", "",
           [](KuzEditor& e) { snapOnMove(e) = !snapOnMove(e); },
           [](const KuzEditor& e) {
               // The family's state is made on first use, which reading it may be.
               return snapOnMove(const_cast<KuzEditor&>(e));
           }});
    c.add({"Vis2Click", chosen, "&Vis", "",
           [](KuzEditor& e) {
               e.showSelected = !e.showSelected;
               e.plotpunkter();
           },
           [](const KuzEditor& e) { return e.showSelected; }});
}

} // namespace zov::kuz::window
