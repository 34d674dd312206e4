#include "kuz/window/palettes.h"

#include "platform/cp1252.h"

#include <charconv>

namespace zov::kuz::window {

using namespace platform::literals;

namespace {

constexpr PaletteButton measure[] = {
    {"Afstand", "&Afstand"},
    {"Areal, Punkter", "Areal (&punkter)"},
    {"Areal, Flade", "Areal (&flade)"},
    {"Vinkel", "&Vinkel 2 linier"},
};
constexpr PaletteButton draw[] = {
    {"Punkt", "&Punkt"},
    {"Linie", "&Linie"},
    {"Liniefølge"_cp, "Linieføl&ge"_cp},
    {"Spline", "&Spline", "TegnSpline1Click"},
    {"Flade", "&Flade"},
    {"Cirkel", "&Cirkel"},
    {"Bue", "&Bue"},
    {"Boks", "B&oks"},
    {"Tekst", "&Ny tekst"},
};
constexpr PaletteButton editPoint[] = {
    {"Nyt Punkt", "&Nyt punkt"},
    {"Flyt Punkt", "&Flyt Punkt/Tekst"},
    {"Slet Punkt", "&Slet Punkt/Tekst"},
    {"Find Punkt", "Find &punkt"},
    {"Find næste Punkt"_cp, "Find &næste"_cp},
};
constexpr PaletteButton editObject[] = {
    {"Kopiér objekt"_cp, "&Kopier objekt"},  {"Flyt objekt", "&Flyt objekt"},
    {"Rotér objekt"_cp, "&Rotér objekt"_cp}, {"Slet objekt", "&Slet objekt"},
    {"Skift objektkode", "&Ny objektkode"},
};
// Captions that more than one menu has name their command by id.
constexpr PaletteButton select[] = {
    {"Vis", "&Vis", "Vis2Click"},
    {"Vælg punkt"_cp, "Vælg punkt"_cp, "VlgPunktClick"},
    {"Fravælg punkt"_cp, "Fravælg punkt"_cp, "FravlgPunktClick"},
    {"Vælg Alle"_cp, "Vælg &alle"_cp},
    {"Fravælg Alle"_cp, "&Fravælg alle"_cp},
    {"Vælg i vindue"_cp, "Vælg i vin&due"_cp},
    {"Vælg Objekt"_cp, "&Objekt"},
    {"Vælg kode"_cp, "&Punktkode", "Punktkode1Click"},
    {"Kopiér"_cp, "&Kopiér "_cp},
    {"Flyt", "&Flyt"},
    {"Slet", "&Slet", "Slet2Click"},
};
constexpr PaletteButton panSelected[] = {
    {"Første valgte"_cp, "&Første"_cp},
    {"Forrige", "F&orrige"},
    {"Næste"_cp, "&Næste"_cp},
};
constexpr PaletteButton threeD[] = {
    {"Vis 3D", "&Vis 3D-model"},
    {"3D DHM", "Vis &3D Terræn"_cp, "Vis3Dmodel1Click"},
};
constexpr PaletteButton construct[] = {
    {"Ortogonal", "&Ortogonal"},
    {"Polær"_cp, "&Polær"_cp},
    {"Skæring: Cirk./Cirk. 1"_cp, "Cirk./Cirk. &1"},
    {"Skæring: Cirk./Cirk. 2"_cp, "Cirk./Cirk. &2"},
    {"Skæring: linie/linie"_cp, "&Linje/Linje"},
    {"Skæring: linie/cirkel"_cp, "&Cirkel/Linje"},
    {"Forlæng til skæring 1"_cp, "Linje, &forlæng 1"_cp},
    {"Forlæng til skæring 2"_cp, "Linje, f&orlæng 2"_cp},
    {"Hjørne Afskæring: Cirkelbue"_cp, "&Cirkelbue"},
    {"Hjørne Afskæring: Linie"_cp, "&Linje"},
    {"Cirkel centrum", "&Centrum"},
    {"Cirkel center/radius", "&Radius"},
};
constexpr PaletteButton navigate[] = {
    {"Zoom ind", "Zoom &ind", "Zoomind1Click"},
    {"Zoom ud", "Zoom &ud", "Zoomud1Click"},
    {"Panorér"_cp, "Panorér"_cp},
    {"Tilpas", "&Tilpas"},
    {"Opdatér"_cp, "&Opdatér"_cp, "Opdater1Click"},
    {"Forrige vindue", "Forrige vindue"},
    {"Næste vindue"_cp, "Næste Vindue"_cp},
};

// The sketch palette's size spin and colour swatch sit between these two (drawing family).
constexpr PaletteButton sketch[] = {
    // "Aktiv" is also the active result file's command.
    {"Tegn i billede", "Aktiv", "SkitserClick"},
    {"Gem som billede", "Gem som billede", "GemSkitsesomBilledeClick"},
};

constexpr Palette table[] = {
    {"Målefunktioner"_cp, "&Målefunktioner"_cp, "\\Software\\zov\\winstate\\kuz\\menum1", 1,
     measure},
    {"Tegn", "&Tegn", "\\Software\\zov\\winstate\\kuz\\menut1", 3, draw},
    {"Redigér Punkt"_cp, "&Redigér"_cp, "\\Software\\zov\\winstate\\kuz\\menur1", 4, editPoint},
    {"Redigér"_cp, "Redigér &objekt"_cp, "\\Software\\zov\\winstate\\kuz\\menuro1", 5, editObject},
    {"Udvælg"_cp, "&Udvælg"_cp, "\\Software\\zov\\winstate\\kuz\\menuu1", 6, select},
    {"Panorér Valgte"_cp, "&Panorér valgte"_cp, "\\Software\\zov\\winstate\\kuz\\menuz1", 7,
     panSelected},
    {"3D", "&3D", "\\Software\\zov\\winstate\\kuz\\menudt1", 8, threeD},
    {"Konstruktion", "&Konstruktion", "\\Software\\zov\\winstate\\kuz\\menuk1", 11, construct},
    {"Skitsering", "&Skitsering", "\\Software\\zov\\winstate\\kuz\\menusp1", 10, sketch},
    {"Navigér"_cp, "&Navigér"_cp, "\\Software\\zov\\winstate\\kuz\\menunav1", 13, navigate},
};

} // namespace

std::span<const Palette> palettes() {
    return table;
}

bool paletteFlagOn(std::string_view stored) {
    const auto first = stored.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return false;
    stored.remove_prefix(first);
    int value = 0;
    const auto [end, ec] = std::from_chars(stored.data(), stored.data() + stored.size(), value);
    return ec == std::errc() && end == stored.data() + stored.size() && value == 1;
}

} // namespace zov::kuz::window
