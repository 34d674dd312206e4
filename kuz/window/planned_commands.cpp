#include "kuz/window/planned_commands.h"

#include "kuz/window/command_table.h"
#include "platform/cp1252.h"

#include <string_view>

namespace zov::kuz::window {

using namespace platform::literals;

namespace {

struct Planned {
    std::string_view menu;
    std::string_view caption;
};

// Menu and caption as the user sees them (Windows-1252).
constexpr Planned planned[] = {
    {"&Filer"_cp, "Ge&m valgte"_cp},
    {"&Filer"_cp, "&Projekt genvej"_cp},
    {"&Filer"_cp, "Tekst &Editor"_cp},
    {"&Rediger"_cp, "&Slet Punkt/Tekst"_cp},
    {"&Rediger"_cp, "&Flyt Punkt/Tekst"_cp},
    {"&Rediger"_cp, "&Nyt punkt"_cp},
    {"&Rediger"_cp, "Find &punkt"_cp},
    {"&Rediger"_cp, "Find &næste"_cp},
    {"&Rediger"_cp, "&Kopier objekt"_cp},
    {"&Rediger"_cp, "&Flyt objekt"_cp},
    {"&Rediger"_cp, "&Rotér objekt"_cp},
    {"&Rediger"_cp, "&Slet objekt"_cp},
    {"&Rediger"_cp, "&Ny objektkode"_cp},
    {"&Rediger"_cp, "Ny &gruppe"_cp},
    {"&Rediger"_cp, "S&plit"_cp},
    {"Te&gn"_cp, "&Punkt"_cp},
    {"Te&gn"_cp, "&Linie"_cp},
    {"Te&gn"_cp, "Linieføl&ge"_cp},
    {"Te&gn"_cp, "Liniefølge (op&delt)"_cp},
    {"Te&gn"_cp, "&Spline"_cp},
    {"Te&gn"_cp, "&Flade"_cp},
    {"Te&gn"_cp, "&Cirkel"_cp},
    {"Te&gn"_cp, "&Bue"_cp},
    {"Te&gn"_cp, "P&il"_cp},
    {"Te&gn"_cp, "B&oks"_cp},
    {"Te&gn"_cp, "&Afbryd"_cp},
    {"Te&gn"_cp, "&Indtast"_cp},
    {"Te&gn"_cp, "Indtast &dx,dy,dz"_cp},
    {"Te&gn"_cp, "&Slet sidste"_cp},
    {"&Tekst"_cp, "&Ny tekst"_cp},
    {"&Tekst"_cp, "&Ret tekst"_cp},
    {"&Tekst"_cp, "Ret &attrib."_cp},
    {"&Tekst"_cp, "Sæt attri&b."_cp},
    {"&Tekst"_cp, "&Indlæs tekst-fil"_cp},
    {"&Tekst"_cp, "&Tekster"_cp},
    {"&Tekst"_cp, "Signa&turer"_cp},
    {"&Tekst"_cp, "&Kurve-tekst"_cp},
    {"&Udvælg"_cp, "Vælg i vin&due"_cp},
    {"&Udvælg"_cp, "Vælg i &polygon"_cp},
    {"&Udvælg"_cp, "Vælg i polygon (give&n)"_cp},
    {"&Udvælg"_cp, "&Objekt"_cp},
    {"&Udvælg"_cp, "&Punktkode"_cp},
    {"&Udvælg"_cp, "Vælg &speciel"_cp},
    {"&Udvælg"_cp, "Vælg i vindue (s&kærm)"_cp},
    {"&Udvælg"_cp, "Op&rindelse"_cp},
    {"&Udvælg"_cp, "Quadblok"_cp},
    {"&Udvælg"_cp, "Luk &huller"_cp},
    {"V&algte"_cp, "&Kopiér "_cp},
    {"V&algte"_cp, "&Rotér"_cp},
    {"V&algte"_cp, "Spe&jling"_cp},
    {"V&algte"_cp, "Ska&lering"_cp},
    {"V&algte"_cp, "Proj. &valgte på linie"_cp},
    {"&Mål"_cp, "Vis &Koordinater"_cp},
    {"&Konstruktion"_cp, "Hent og &placér"_cp},
    {"&Konstruktion"_cp, "Valg ved &Udpeg"_cp},
    {"&Zoom"_cp, "Vindue &Center"_cp},
    {"&Par"_cp, "&Indstillinger - KUZ"_cp},
    {"&Par"_cp, "Indstillin&ger - ZOV"_cp},
    {"&Par"_cp, "Snap &DTM"_cp},
    {"&WMS"_cp, "&Info"_cp},
    {"&WMS"_cp, "O&pdatér om&råde"_cp},
    {"&WMS"_cp, "&Udvid WMS"_cp},
    {"Resultat&fil"_cp, "&Redigér"_cp},
    {"&Hjælp"_cp, "&Brugervejledning (PDF)"_cp},
    {"&Hjælp"_cp, "ZOV &Hjemmeside"_cp},
    {"&Hjælp"_cp, "&Mail til ZOV support"_cp},
    {"&Hjælp"_cp, "&Om KUZ..."_cp},
    {"V&algte"_cp, "&Cirkel om valgte"_cp},
    {"V&algte"_cp, "&Firkant om valgte"_cp},
    {"V&algte"_cp, "&Kryds i valgte"_cp},
    {"V&algte"_cp, "&Punkt i valgte"_cp},
    {"V&algte"_cp, "&Matrix"_cp},
    {"V&algte"_cp, "S&nap"_cp},
    {"V&algte"_cp, "Skift &objektkode"_cp},
    {"V&algte"_cp, "Skift kote (&Z)"_cp},
    {"V&algte"_cp, "Skift op&rindelse"_cp},
    {"V&algte"_cp, "Tilføj til gr&uppe"_cp},
    {"V&algte"_cp, "&Fjern fra gruppe"_cp},
    {"V&algte"_cp, "Konv. til &punkter"_cp},
    {"V&algte"_cp, "Indsæt &Punktnr."_cp},
    {"V&algte"_cp, "&Tekst til punktnr"_cp},
    {"V&algte"_cp, "Tekst til kot&e"_cp},
    {"V&algte"_cp, "Ny &drejning"_cp},
    {"V&algte"_cp, "Ny &justifikation"_cp},
    {"V&algte"_cp, "Ny &størrelse"_cp},
    {"V&algte"_cp, "In&fo-tekst"_cp},
    {"V&algte"_cp, "In&dsæt Info"_cp},
    {"V&algte"_cp, "Punkt&nummer"_cp},
    {"V&algte"_cp, "Valgte til &liniefølge"_cp},
    {"V&algte"_cp, "Vend &flader"_cp},
    {"V&algte"_cp, "&Vend linier"_cp},
    {"&Udvælg"_cp, "&Dobbeltpkt."_cp},
    {"&Udvælg"_cp, "&Kote-interval"_cp},
    {"&Udvælg"_cp, "&Gruppe"_cp},
    {"&Rediger"_cp, "Find Inf&o"_cp},
    {"&Rediger"_cp, "Find næst&e Info"_cp},
    {"&Par"_cp, "Aktiv &gruppe"_cp},
    {"&Par"_cp, "Aktiv &kote"_cp},
    {"&Par"_cp, "Aktiv rotatio&n"_cp},
    {"&Par/Op&rindelse"_cp, "&Opgave"_cp},
    {"&Par/Op&rindelse"_cp, "&Initialer"_cp},
    {"&Par/Op&rindelse"_cp, "&Dato"_cp},
    {"&Par/Op&rindelse"_cp, "&Speciel"_cp},
    {"&Konstruktion"_cp, "&Polygon operationer"_cp},
    {"&Konstruktion"_cp, "&Buffer"_cp},
    {"&Konstruktion"_cp, "Valg ved &Koder"_cp},
    {"&Konstruktion"_cp, "Dan &retningspunkt"_cp},
    {"&Konstruktion"_cp, "Spl&it"_cp},
};

} // namespace

void registerPlannedCommands(CommandTable& commands) {
    for (const Planned& p : planned) {
        Command c;
        c.menu = std::string(p.menu);
        c.caption = std::string(p.caption);
        // A planned command is named by its place until its family registers it.
        c.id = c.menu + "|" + c.caption;
        commands.add(std::move(c));
    }
}

} // namespace zov::kuz::window
