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
    {"&Filer"_cp, "Tekst &Editor"_cp},
    {"&Rediger"_cp, "&Nyt punkt"_cp},
    {"&Rediger"_cp, "Find &punkt"_cp},
    {"&Rediger"_cp, "Find &næste"_cp},
    {"&Rediger"_cp, "&Slet objekt"_cp},
    {"&Rediger"_cp, "Split linie/fl&ade"_cp},
    {"&Rediger"_cp, "&Vend liniefølge"_cp},
    {"&Rediger"_cp, "Spli&t liniefølge"_cp},
    {"&Rediger"_cp, "Op&del flade"_cp},
    {"&Rediger"_cp, "&Kopiér parallel"_cp},
    {"&Rediger"_cp, "&Konstr. flade"_cp},
    {"&Rediger"_cp, "Konstr. linieføl&ge"_cp},
    {"&Rediger"_cp, "Konstr. flade-gruppe"_cp},
    {"&Rediger"_cp, "Opløs flade-gruppe"_cp},
    {"&Rediger"_cp, "S&troke objekt"_cp},
    {"&Rediger"_cp, "&Ny objektkode"_cp},
    {"&Rediger"_cp, "S&plit"_cp},
    {"&Tekst"_cp, "&Ny tekst"_cp},
    {"&Tekst"_cp, "&Ret tekst"_cp},
    {"&Tekst"_cp, "Ret &attrib."_cp},
    {"&Tekst"_cp, "Sæt attri&b."_cp},
    {"&Tekst"_cp, "&Indlæs tekst-fil"_cp},
    {"&Tekst"_cp, "&Tekster"_cp},
    {"&Tekst"_cp, "Signa&turer"_cp},
    {"&Tekst"_cp, "&Kurve-tekst"_cp},
    {"&Udvælg"_cp, "Vælg i &polygon"_cp},
    {"&Udvælg"_cp, "Vælg i polygon (give&n)"_cp},
    {"&Udvælg"_cp, "&Objekt"_cp},
    {"&Udvælg"_cp, "Vælg &speciel"_cp},
    {"V&algte"_cp, "Proj. &valgte på linie"_cp},
    {"V&algte"_cp, "&Vis 3D-model"_cp},
    {"&Mål"_cp, "&Afstand"_cp},
    {"&Mål"_cp, "Areal (&punkter)"_cp},
    {"&Mål"_cp, "Areal (&flade)"_cp},
    {"&Mål"_cp, "&Længde (linie)"_cp},
    {"&Mål"_cp, "&Vinkel 2 linier"_cp},
    {"&Mål"_cp, "Koordinat&liste"_cp},
    {"&Mål"_cp, "Vis &Koordinater"_cp},
    {"&Konstruktion"_cp, "&Ortogonal"_cp},
    {"&Konstruktion"_cp, "&Polær"_cp},
    {"&Konstruktion"_cp, "Cirk./Cirk. &1"_cp},
    {"&Konstruktion"_cp, "&Linje/Linje"_cp},
    {"&Konstruktion"_cp, "Linje, &forlæng 1"_cp},
    {"&Konstruktion"_cp, "Linje, f&orlæng 2"_cp},
    {"&Konstruktion"_cp, "&Cirkelbue"_cp},
    {"&Konstruktion"_cp, "&Linje"_cp},
    {"&Konstruktion"_cp, "&Centrum"_cp},
    {"&Konstruktion"_cp, "&Radius"_cp},
    {"&Konstruktion"_cp, "&2 pkt+radius"_cp},
    {"&Konstruktion"_cp, "&Cirkel/Linje"_cp},
    {"&Konstruktion"_cp, "Cirk./Cirk. &2"_cp},
    {"&Konstruktion"_cp, "&Tangent - 2 Cirkler"_cp},
    {"&Konstruktion"_cp, "&Midtpunkt"_cp},
    {"&Konstruktion"_cp, "Centro&ide"_cp},
    {"&Konstruktion"_cp, "&Centerlinie"_cp},
    {"&Konstruktion"_cp, "&Stationér objekt"_cp},
    {"&Konstruktion"_cp, "Dan &net"_cp},
    {"&Konstruktion"_cp, "&Kvadratnet"_cp},
    {"&Konstruktion"_cp, "&Profil (punkter)"_cp},
    {"&Konstruktion"_cp, "Profil (interpolering)"_cp},
    {"&Konstruktion"_cp, "Hent og &placér"_cp},
    {"&Konstruktion"_cp, "&Tilfældige punkter"_cp},
    {"&Konstruktion"_cp, "Valg ved &Udpeg"_cp},
    {"&3D"_cp, "Vis &3D Terræn"_cp},
    {"&3D"_cp, "&Kasse (b,l,h)"_cp},
    {"&3D"_cp, "&Pyramide (b,l,h)"_cp},
    {"&3D"_cp, "K&asse (3 pkt)"_cp},
    {"&3D"_cp, "P&yramide (3 pkt)"_cp},
    {"&3D"_cp, "Ku&gle (4 pkt)"_cp},
    {"&3D"_cp, "K&ugle (r)"_cp},
    {"&3D"_cp, "&Cylinder"_cp},
    {"&3D"_cp, "&Spiral"_cp},
    {"&3D"_cp, "3&D"_cp},
    {"&3D"_cp, "Rotér &3D"_cp},
    {"&3D"_cp, "Omdrejnings-objekt"_cp},
    {"&3D"_cp, "Tr&iangulér"_cp},
    {"&3D"_cp, "Linje/&flade (3D)"_cp},
    {"&3D"_cp, "&Linje/linje (3D)"_cp},
    {"&3D"_cp, "&Proj. punkt/flade (3D)"_cp},
    {"&3D"_cp, "Linje/flade - &Gruppe (3D)"_cp},
    {"&3D"_cp, "Flade/&trekanter (3D)"_cp},
    {"&3D"_cp, "Dan 3D Terr&æn"_cp},
    {"&3D"_cp, "Dan Asc &grid-fil"_cp},
    {"&3D"_cp, "&Trekanter"_cp},
    {"&3D"_cp, "&Vis kote"_cp},
    {"&Par"_cp, "Snap &DTM"_cp},
    {"V&algte"_cp, "&Omfangs-objekt"_cp},
    {"V&algte"_cp, "In&dsæt Info"_cp},
    {"V&algte"_cp, "&Projicér koter"_cp},
    {"V&algte"_cp, "&Udtynd"_cp},
    {"&Konstruktion"_cp, "&Cirkel/bue"_cp},
    {"&Konstruktion"_cp, "&Hjørneskæring"_cp},
    {"&Konstruktion"_cp, "&Koordinatkryds"_cp},
    {"&Konstruktion"_cp, "&Linie tilpasning"_cp},
    {"&Konstruktion"_cp, "&Polygon operationer"_cp},
    {"&Konstruktion"_cp, "&Buffer"_cp},
    {"&Konstruktion"_cp, "Valg ved &Koder"_cp},
    {"&Konstruktion"_cp, "&Transformér (2D/3D)"_cp},
    {"&Konstruktion"_cp, "Dan fl&ader"_cp},
    {"&Konstruktion"_cp, "Dan fla&der/Centroider (fra linier)"_cp},
    {"&Konstruktion"_cp, "Dan &liniefølger (fra flader)"_cp},
    {"&Konstruktion"_cp, "F&remskæring"_cp},
    {"&Konstruktion"_cp, "Omfangs&polygon"_cp},
    {"&Konstruktion"_cp, "Profil (&Objekt)"_cp},
    {"&Konstruktion"_cp, "Skra&vér flade"_cp},
    {"&Konstruktion"_cp, "Spl&it"_cp},
    {"&Konstruktion"_cp, "Ud&fyld"_cp},
    {"&Konstruktion"_cp, "D&TM - Trekanter"_cp},
    {"&Konstruktion"_cp, "DTM - &Grid"_cp},
    {"&Konstruktion"_cp, "&3D skæringer"_cp},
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
