#include "base/core/project_settings_values.h"

#include "base/core/program_services.h"

#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "platform/cp1252.h"
#include "platform/paths.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace zov::base {

using namespace zov::platform::literals;
namespace fs = std::filesystem;

namespace {

using K = SettingKind;
constexpr const char* decimals = "Antal decimaler";

} // namespace

const std::vector<const char*>& projectSettingsPages() {
    static const std::vector<const char*> pages{"Generelle", "Udskrifter",      "Tekster",
                                                "Kataloger", "Katalog områder", "Kode system",
                                                "DOS",       "Parameterfiler",  "Teknik"};
    return pages;
}

const std::vector<SettingControl>& projectSettingsControls() {
    static const std::vector<SettingControl> controls{
        {"Generelle",
         "ComboBox1",
         "Gradsystem",
         1,
         K::Choice,
         {"400 GON", "360 GRAD", "360 GMS", "RAD"}},
        {"Generelle",
         "ComboBox2",
         "Koordinatsystem",
         2,
         K::Choice,
         {"DKTM1", "DKTM2", "DKTM3", "DKTM4",   "UTM",     "S34J",    "S34S",
          "S45B",  "LOK",   "LOKXY", "KP2000J", "KP2000S", "KP2000B", "F54",
          "F89",   "GEO",   "SBF",   "SBBKP",   "SITE",    "NTM",     "SWEREF99"}},
        {"Generelle", "ComboBox9", "Højdesystem", 114, K::Choice, {"DVR90", "DNNGI", "DNNGM"}},
        {"Generelle", "MaskEdit1", "Jordradius", 19, K::Real},
        {"Generelle", "Edit28", "Målestok", 71, K::Real},
        {"Generelle", "BMSpinEdit1", "UTM-Zone", 240, K::Zone},
        {"Generelle", "ComboBox11", "Nord/Syd", 241, K::Choice, {"n", "s"}},
        {"Generelle", "Edit1", "Placering af geoider", 140, K::Text},
        {"Generelle", "CheckBox2", "Advarsel ved overskrivning af filer", 75, K::Check},
        {"Generelle", "Edit15", "Ekstern Editor", 65, K::Text},
        {"Generelle", "CheckBox8", "Benyt ZOV Editor", 233, K::Check},
        {"Udskrifter",
         "ComboBox4",
         "Printer port (DOS)",
         61,
         K::Choice,
         {"Lpt1", "Lpt2", "Lpt3", "Lpt4"}},
        {"Udskrifter", "ComboBox8", "Sidebredde (tegn)", 9, K::Choice, {"72", "80", "132"}},
        {"Udskrifter", "SpinEdit17", "Sidelængde (linier)", 10, K::Integer},
        {"Udskrifter", "CheckBox3", "Højrejusteret punktnr og kode", 42, K::Check},
        {"Udskrifter", "SpinEdit1", "Instrument- og prismehøjde", 4, K::Integer, {}, decimals},
        {"Udskrifter", "SpinEdit2", "Vinkler", 5, K::Integer, {}, decimals},
        {"Udskrifter", "SpinEdit3", "Afstande", 6, K::Integer, {}, decimals},
        {"Udskrifter", "SpinEdit4", "Koordinater", 7, K::Integer, {}, decimals},
        {"Udskrifter", "SpinEdit5", "Højder", 123, K::Integer, {}, decimals},
        {"Udskrifter", "CheckBox6", "Start med sideskift", 220, K::Check},
        {"Udskrifter", "CheckBox7", "Afslut med sideskift", 221, K::Check},
        {"Tekster", "Edit2", "Punktnummer", 37, K::Text},
        {"Tekster", "Edit3", "Punktkode", 38, K::Text},
        {"Tekster", "Edit4", "1. Koordinat", 39, K::Text},
        {"Tekster", "Edit5", "2. Koordinat", 40, K::Text},
        {"Tekster", "Edit6", "3. Koordinat", 41, K::Text},
        {"Tekster", "Edit9", "Hz. vinkel", 222, K::Text},
        {"Tekster", "Edit10", "Zen vinkel", 223, K::Text},
        {"Tekster", "Edit11", "Instrument hd.", 224, K::Text},
        {"Tekster", "Edit12", "Prisme hd.", 225, K::Text},
        {"Tekster", "Edit13", "Afstand", 226, K::Text},
        {"Kataloger", "SpinEdit6", "Instrument- og prismehøjder", 46, K::Integer, {}, decimals},
        {"Kataloger", "SpinEdit7", "Vinkler", 47, K::Integer, {}, decimals},
        {"Kataloger", "SpinEdit8", "Afstande", 48, K::Integer, {}, decimals},
        {"Kataloger", "SpinEdit9", "Koordinater", 49, K::Integer, {}, decimals},
        {"Kataloger", "SpinEdit10", "Koter", 124, K::Integer, {}, decimals},
        {"Kataloger", "SpinEdit11", "Geografiske koordinater", 169, K::Integer, {}, decimals},
        {"Kataloger",
         "ComboBox6",
         "Punktkatalog format",
         121,
         K::Choice,
         {"2D", "3D", "OPR", "FULDT"}},
        {"Kataloger",
         "ComboBox7",
         "Observationskatalog format",
         122,
         K::Choice,
         {"AFS", "FT", "FULDT"}},
        {"Kode system", "SpinEdit12", "Kodesystem type", 70, K::Integer},
        {"Kode system", "SpinEdit13", "Længde af koder", 11, K::Integer},
        {"Kode system", "stdKodeFil1", "Standard kodetabel ", 87, K::Text},
        {"Kode system", "dsflKodeFil1", "DSFL kodetabel", 160, K::Text},
        {"Kode system", "KuzKodeFil1", "KUZ kodetabel", 161, K::Text},
        {"Kode system",
         "SpinEdit14",
         "Max. specialkode i konv.",
         171,
         K::Integer,
         {},
         "Leica/Wild",
         "Større værdier er kode."},
        {"Kode system", "SpinEdit15", "INFO kodesystem", 208, K::Integer, {}, "Leica/Wild"},
        {"DOS", "ComboBox5", "Grafikopløsning KUZ", 149, K::Choice, {"VGA", "SVGA", "SVGAH"}},
        {"DOS", "SpinEdit16", "Skærm farver", 83, K::Integer},
        {"DOS", "CheckBox1", "Filter ved indlæsning", 79, K::Check, {}, "Filter"},
        {"DOS", "ComboBox3", "Filter type", 145, K::Choice, {"OG", "ELLER"}, "Filter"},
        {"Parameterfiler", "Edit7", "Komm.par. (kelu2.par)", 228, K::Text},
        {"Parameterfiler", "Edit8", "Eksterne prog. (kelu3.par)", 229, K::Text},
        {"Parameterfiler", "Edit14", "ZOV Grafisk Editor (kuz.par)", 230, K::Text},
        {"Parameterfiler", "Edit16", "KUZ WMS-par. (kuzwms.par)", 235, K::Text},
    };
    return controls;
}

namespace {

constexpr std::array<const char*, 20> folderRowNames{"",
                                                     "Standard område",
                                                     "Tabeller mv.",
                                                     "Temporære filer",
                                                     "Resultat filer",
                                                     "Plot filer",
                                                     "Rådata filer",
                                                     "Observationskataloger",
                                                     "Punktkataloger",
                                                     "Fikspunktskataloger",
                                                     "IGS filer",
                                                     "Makro filer",
                                                     "Log filer",
                                                     "DSFL filer",
                                                     "Billedfiler",
                                                     "dBase filer",
                                                     "Rammefiler",
                                                     "Billeder",
                                                     "3D-symboler",
                                                     "DHM filer (Arcgrid/Geotiff)"};

// The UTF-8 literals of the table as the Windows-1252 texts of the model.
std::string text(const char* utf8) {
    return platform::utf8ToCp1252(utf8);
}

bool parsesAsNumber(const std::string& typed, bool integer) {
    const std::string t = trimBlanks(typed);
    if (t.empty())
        return true; // an empty field keeps the entry empty, as before
    const char* b = t.data();
    const char* e = t.data() + t.size();
    if (*b == '+')
        ++b;
    if (integer) {
        long v = 0;
        auto r = std::from_chars(b, e, v);
        return r.ec == std::errc() && r.ptr == e;
    }
    double v = 0;
    auto r = std::from_chars(b, e, v, std::chars_format::fixed);
    return r.ec == std::errc() && r.ptr == e && std::isfinite(v);
}

std::string zoneText(const std::string& typed) {
    double v = 0;
    const std::string t = trimBlanks(typed);
    std::from_chars(t.data(), t.data() + t.size(), v);
    return padLeft(std::to_string(static_cast<long>(std::lround(v))), 3);
}

} // namespace

int folderEntryOfKind(int kind) {
    if (kind >= 1 && kind <= 10)
        return 50 + kind;
    switch (kind) {
    case 11:
        return 76;
    case 12:
        return 77;
    case 13:
        return 163;
    case 14:
        return 227;
    case 16:
        return 236;
    case 17:
        return 238;
    case 18:
        return 239;
    case 19:
        return 248;
    default:
        return 0;
    }
}

ProjectSettingsValues loadProjectSettings(const ProjectParameters& p) {
    ProjectSettingsValues v;
    for (const SettingControl& c : projectSettingsControls()) {
        const std::string& entry = p.value(c.entry);
        switch (c.kind) {
        case K::Check:
            v.controls.push_back(c.entry == 233 ? (isNo(entry) ? "0" : "1")
                                                : (isYes(entry) ? "1" : "0"));
            break;
        case K::Zone:
        case K::Integer:
        case K::Real:
            v.controls.push_back(trimBlanks(entry));
            break;
        default:
            v.controls.push_back(entry);
        }
    }
    const std::string header = trimBlanks(p.value(35));
    v.header.firstPageOnly = header == "S1";
    v.header.printHeader = !v.header.firstPageOnly && isYes(header);
    const ProjectSettings& s = settings();
    for (int kind = 1; kind <= 19; ++kind) {
        FolderRow& row = v.folders[kind];
        row.data = text(folderRowNames[kind]);
        std::error_code ec;
        const std::string& folder = s.kindFolders[kind];
        if (!folder.empty() && fs::is_directory(platform::pathFromText(folder), ec))
            row.folder = folder;
        row.extension = s.kindExtensions[kind];
    }
    return v;
}

std::optional<std::string> checkProjectSettings(const ProjectSettingsValues& v) {
    const auto& controls = projectSettingsControls();
    for (std::size_t i = 0; i < controls.size() && i < v.controls.size(); ++i) {
        const SettingControl& c = controls[i];
        const bool number = c.kind == K::Integer || c.kind == K::Real || c.kind == K::Zone;
        if (number && !parsesAsNumber(v.controls[i], c.kind == K::Integer))
            return "Fejl i numerisk input ! (" + text(c.caption) + ")";
    }
    return std::nullopt;
}

void storeProjectSettings(const ProjectSettingsValues& v, ProjectParameters& p) {
    const auto& controls = projectSettingsControls();
    for (std::size_t i = 0; i < controls.size() && i < v.controls.size(); ++i) {
        const SettingControl& c = controls[i];
        const std::string& value = v.controls[i];
        switch (c.kind) {
        case K::Check:
            p.setValue(c.entry, value == "1" ? "JA" : "NEJ");
            break;
        case K::Zone:
            p.setValue(c.entry, zoneText(value));
            break;
        case K::Choice:
            // The hemisphere is only ever "n" or "s"; another text is left as it was.
            if (c.entry == 241 && value != "n" && value != "s")
                break;
            p.setValue(c.entry, value);
            break;
        case K::Text:
            p.setValue(c.entry, c.entry >= 228 && c.entry <= 235 ? trimBlanks(value) : value);
            break;
        default:
            p.setValue(c.entry, trimBlanks(value));
        }
    }
    p.setValue(35, v.header.firstPageOnly ? "S1" : (v.header.printHeader ? "JA" : "NEJ"));
    ProjectSettings& s = settings();
    for (int kind = 1; kind <= 19; ++kind) {
        s.kindFolders[kind] = v.folders[kind].folder;
        s.kindExtensions[kind] = v.folders[kind].extension;
        if (const int entry = folderEntryOfKind(kind))
            p.setValue(entry, v.folders[kind].folder);
        if (kind <= 10)
            p.setValue(149 + kind, v.folders[kind].extension);
    }
}

std::optional<std::string> checkChosenFolder(const std::string& path) {
    const std::string shown = platform::pathToText(path);
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st))
        return "Mappen " + shown + std::string(" findes ikke !"_cp);
    if (!fs::is_directory(st))
        return shown + std::string(" er ikke en mappe !"_cp);
    if (::access(path.c_str(), R_OK | X_OK) != 0)
        return "Ingen adgang til mappen " + shown + " !";
    return std::nullopt;
}

std::string folderWithSeparator(const std::string& path) {
    if (path.empty() || path.back() == '/' || path.back() == '\\')
        return path;
    return path + "/";
}

TableFileField tableFileField(std::string_view name) {
    TableFileField field;
    if (trimBlanks(name).empty())
        return field;
    field.qualified = qualifyFileName(trimBlanks(name), 2);
    std::error_code ec;
    field.exists = std::filesystem::is_regular_file(
        platform::resolveExisting(platform::pathFromText(field.qualified))
            .value_or(platform::pathFromText(field.qualified)),
        ec);
    return field;
}

} // namespace zov::base
