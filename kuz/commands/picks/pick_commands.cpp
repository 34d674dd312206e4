#include "kuz/commands/picks/pick_commands.h"

#include "kuz/commands/construction/construction_commands.h"
#include "kuz/commands/picks/pick_modes.h"
#include "kuz/construct/geometry_work.h"
#include "kuz/model/code_visibility.h"
#include "kuz/model/model.h"
#include "kuz/model/snapping.h"
#include "kuz/window/command_table.h"
#include "kuz/window/editor.h"
#include "platform/cp1252.h"

#include <cstdint>
#include <string>
#include <utility>

namespace zov::kuz::window {

using namespace platform::literals;

namespace {

// The common start of a pick command: name in the status, mode pair, first click, prompt.
void enter(KuzEditor& e, std::string_view name, ModePair pair, std::string_view prompt) {
    e.functionName = std::string(name);
    e.wr_status(e.functionName);
    e.setState(pair);
    e.clickStep = 1;
    if (!prompt.empty())
        e.wr_prompt(prompt);
}

void deleteObject(KuzEditor& e) {
    if (e.checkDrawing())
        return;
    enter(e, "Slet objekt", mode::deleteObject, "Udpeg punkt på objekt"_cp);
}

void newObjectCode(KuzEditor& e) {
    if (e.checkDrawing())
        return;
    e.mapMenu = MapMenu::None;
    enter(e, "Ny objektkode", mode::newObjectCode, {});
    EntryPort* port = e.ports.find<EntryPort>();
    std::vector<std::string> items;
    int active = -1;
    for (const CodeEntry& c : listUsedCodes(e.model)) {
        if (c.kode == e.model.activeCode)
            active = static_cast<int>(items.size());
        items.push_back(c.kode);
    }
    const std::optional<int> chosen =
        port ? port->chooseObjectCode(items, active, "Indtast objekt-kode: ") : std::nullopt;
    if (!chosen || *chosen < 0 || *chosen >= static_cast<int>(items.size())) {
        e.InfoState();
        return;
    }
    // Codes hold at most 10 characters.
    e.ports.state<PickParameters>().newObjectCode = items[*chosen].substr(0, 10);
    e.wr_prompt("Udpeg objekt");
}

void selectObject(KuzEditor& e) {
    // No status and no prompt: the previous ones stay.
    e.functionName = "Vælg objekt"_cp;
    e.setState(mode::selectObject);
    e.clickStep = 1;
}

void fetchAndPlace(KuzEditor& e) {
    // The click asks for the catalogue and its scale factors (mode 505), so the file is
    // chosen once, for the place the user has just picked.
    e.functionName = "Hent og placér"_cp;
    e.wr_status(e.functionName);
    construct::writeResultHeader(constructionWork(e), e.functionName);
    e.setState(mode::fetchAndPlace);
    e.clickStep = 1;
    e.mapMenu = MapMenu::Drawing;
    e.wr_prompt(" Udpeg placering");
}

Command row(std::string id, std::string_view menu, std::string_view caption, CommandHandler run) {
    Command c;
    c.id = std::move(id);
    c.menu = std::string(menu);
    c.caption = std::string(caption);
    c.run = std::move(run);
    return c;
}

// The search of "Find &punkt" and "Find &næste": its text and where the next search
// starts, valid for the catalogue it was made in.
struct PointSearch {
    std::string text;
    const punkttype* cursor = nullptr;
    std::uint32_t serial = 0;
};

void findNext(KuzEditor& e, PointSearch& s) {
    if (s.serial != e.model.catalogueSerial)
        s.cursor = e.model.pointHead; // another catalogue: from its first point
    s.serial = e.model.catalogueSerial;
    if (findNextPointNumber(e.model, s.text, s.cursor))
        e.setState(mode::redrawThenInfo); // the tick redraws and returns to Info
}

void findPoint(KuzEditor& e) {
    e.functionName = "Find Punkt";
    PointSearch& s = e.ports.state<PointSearch>();
    EntryPort* port = e.ports.find<EntryPort>();
    const std::optional<std::string> text = port ? port->findPointNumber(e.model) : std::nullopt;
    if (!text)
        return;
    s.text = *text;
    s.cursor = e.model.pointHead;
    s.serial = e.model.catalogueSerial;
    findNext(e, s);
}

void findNextPoint(KuzEditor& e) {
    e.functionName = "Find Punkt";
    findNext(e, e.ports.state<PointSearch>());
}

} // namespace

void registerPickEntryCommands(CommandTable& commands) {
    commands.add(row("Findpunkt1Click", "&Rediger", "Find &punkt", findPoint));
    commands.add(row("Findnste1Click", "&Rediger", "Find &næste"_cp, findNextPoint));
    commands.add(row("Sletobjekt1Click", "&Rediger", "&Slet objekt", deleteObject));
    commands.add(row("Nyobjektkode1Click", "&Rediger", "&Ny objektkode", newObjectCode));
    commands.add(row("VlgObjekt1Click", "&Udvælg"_cp, "&Objekt", selectObject));
    commands.add(row("Hentogplacr1Click", "&Konstruktion", "Hent og &placér"_cp, fetchAndPlace));
    // In Info a click on a text opens it for editing.
    commands.add(row("Rettekst1Click", "&Tekst", "&Ret tekst", [](KuzEditor& e) {
        if (!e.checkDrawing())
            e.InfoState();
    }));
    commands.add(row("Retattrib1Click", "&Tekst", "Ret &attrib.", [](KuzEditor& e) {
        enter(e, "Ret atributter for tekst", mode::editTextAttributes, "Udpeg tekst");
    }));
    commands.add(row("Sttattrib1Click", "&Tekst", "Sæt attri&b."_cp, [](KuzEditor& e) {
        enter(e, "Sæt atributter ud fra tekst"_cp, mode::takeTextAttributes, "Udpeg tekst");
    }));
    commands.add(row("Indlstekstfil1Click", "&Tekst", "&Indlæs tekst-fil"_cp, [](KuzEditor& e) {
        enter(e, "Indlæs tekst-fil"_cp, mode::textFileImport, "Udpeg placering");
    }));
    commands.add(row("Kurvetekst1Click", "&Tekst", "&Kurve-tekst", [](KuzEditor& e) {
        enter(e, "Tekst på kurve"_cp, mode::textOnCurve, "Udpeg punkt i cirkelbue/spline");
    }));
    commands.add(row("Signaturer1Click", "&Tekst", "Signa&turer",
                     [](KuzEditor& e) { enter(e, "Signaturer", mode::legend, {}); }));
}

} // namespace zov::kuz::window
