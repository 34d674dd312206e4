#include "kuz/exchange/mif_files.h"

#include "base/core/code_table.h"
#include "base/core/number_format.h"
#include "base/core/program_services.h"
#include "base/core/project_parameters.h"
#include "base/core/project_settings.h"
#include "base/core/record_lines.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "kuz/exchange/area_rings.h"
#include "kuz/exchange/mif_decimals.h"
#include "kuz/model/catalogue_geometry.h"
#include "kuz/model/catalogue_writer.h"
#include "kuz/model/model.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/number_text.h"
#include "platform/paths.h"
#include "platform/ui_port.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

namespace zov::kuz {

using namespace platform::literals;

namespace {

std::string fixed(double value, int decimals) {
    return platform::fixedText(value, 0, decimals);
}

std::string pair(double a, double b) {
    // As many decimals as the run's catalogue has (ScopedMifDecimals).
    const int decimals = base::formatDecimals().coordinate;
    // The catalogue reader's rounding bias leaves a zero slightly off: no "-0.000".
    const double half = 0.5 * std::pow(10.0, -decimals);
    if (std::abs(a) < half)
        a = 0;
    if (std::abs(b) < half)
        b = 0;
    // Never the locale's decimal comma.
    return platform::fixedText(a, 16, decimals) + " " + platform::fixedText(b, 16, decimals);
}

// A MID text value between double quotes, a quote in it doubled, so a comma inside it
// cannot shift the columns.
std::string midQuoted(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

void addLine(std::string& out, std::string_view line) {
    out += line;
    out += "\r\n";
}

struct PunktType {
    std::string pnr, pko, opr;
    double k1 = 0, k2 = 0, k3 = base::undefinedReal;
    double east = 0, north = 0; // on the map: rightward and upward
    std::string base;
    char digit = '0';
};

// "x y" of a vertex as MIF readers take it: the map's rightward and upward axes.
std::string pairOf(const PunktType& p) {
    return pair(p.east, p.north);
}

// A MID row: full code, DSFL code, description, height and origin.
void midRowOf(const PunktType& p, const KodeType& entry, std::string& mid) {
    addLine(mid, midQuoted(p.pko) + "," + midQuoted(entry.dsfl) + "," + midQuoted(entry.Layer) +
                     "," + base::trimBlanks(fixed(p.k3, 5)) + "," + midQuoted(p.opr));
}

// One area's rings: the vertices of points[from..to], a new ring after each digit 6, each
// written once closed, outer rings before their holes.
void mifRegion(const std::vector<PunktType>& points, std::size_t from, std::size_t to,
               const std::string& style, std::string& mif) {
    std::vector<Ring> rings(1);
    std::vector<std::vector<std::size_t>> members(1);
    for (std::size_t v = from; v <= to; ++v) {
        rings.back().push_back({points[v].east, points[v].north});
        members.back().push_back(v);
        if (points[v].digit == '6' && v < to) {
            rings.emplace_back();
            members.emplace_back();
        }
    }
    std::vector<std::size_t> order;
    for (const AreaPolygon& polygon : nestRings(rings)) {
        order.push_back(polygon.outer);
        order.insert(order.end(), polygon.holes.begin(), polygon.holes.end());
    }
    addLine(mif, "Region " + std::to_string(order.size()));
    for (std::size_t r : order) {
        std::vector<std::size_t> ring = members[r];
        while (ring.size() > 1 && rings[r].front() == rings[r][ring.size() - 1])
            ring.pop_back();
        addLine(mif, "  " + std::to_string(ring.size() + 1));
        for (std::size_t v : ring)
            addLine(mif, pairOf(points[v]));
        addLine(mif, pairOf(points[ring.front()]));
    }
    mif += style;
}

// The objects of one code: points, polylines (a section per part) and regions.
int mifObjects(const std::vector<PunktType>& points, const std::string& code, const KodeType& entry,
               std::string& mif, std::string& mid) {
    const std::string colour = std::to_string(mifColour(entry.co));
    int objects = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const PunktType& p = points[i];
        if (p.base != code)
            continue;
        if (p.digit == '0') {
            addLine(mif, "Point " + pairOf(p));
            addLine(mif, "  Symbol(34," + colour + ",7)");
            midRowOf(p, entry, mid);
            ++objects;
            continue;
        }
        if (p.digit != '1' && p.digit != '2')
            continue;
        // On through the object's vertices and the ends of its parts (6) to its end.
        const auto goesOn = [](char d) { return d == '1' || d == '2' || d == '6'; };
        std::size_t k = i;
        while (goesOn(points[k].digit) && k + 1 < points.size())
            ++k;
        if (points[k].digit == '8') {
            mifRegion(points, i, k,
                      " Pen(1,2," + colour + ")\r\n Brush(" + std::to_string(mifPattern(entry.lc)) +
                          "," + colour + "," + colour + ")\r\n",
                      mif);
        } else {
            std::vector<std::vector<std::size_t>> sections(1);
            for (std::size_t v = i; v <= k; ++v) {
                sections.back().push_back(v);
                if (points[v].digit == '6' && v < k)
                    sections.emplace_back();
            }
            if (sections.size() == 1) {
                addLine(mif, "Pline " + std::to_string(sections[0].size()));
            } else {
                addLine(mif, "Pline Multiple " + std::to_string(sections.size()));
            }
            for (const auto& section : sections) {
                if (sections.size() > 1)
                    addLine(mif, "  " + std::to_string(section.size()));
                for (std::size_t v : section)
                    addLine(mif, pairOf(points[v]));
            }
            addLine(mif, " Pen(1,2," + colour + ")");
        }
        midRowOf(points[k], entry, mid);
        ++objects;
        i = k;
    }
    return objects;
}

void splitPointCode(const std::string& code, int codeLength, char system, std::string& base,
                    char& digit) {
    if (system == '3') {
        const std::size_t dot = code.find('.');
        if (dot == std::string::npos) {
            base = code;
            digit = '0';
        } else {
            base = code.substr(0, dot);
            digit = dot + 1 < code.size() ? code[dot + 1] : '0';
        }
        return;
    }
    // Types 1, 4 and (by the same key rule) 2: the key, then the geometry digit; a code
    // without a digit is a point.
    const std::size_t n = static_cast<std::size_t>(std::max(codeLength, 0));
    base = code.substr(0, std::min(n, code.size()));
    digit = code.size() > n ? code[n] : '0';
}

std::string joined(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    const char last = folder.back();
    return last == '/' || last == '\\' ? folder + name : folder + "/" + name;
}

// The points of a catalogue's type 6 records, and their codes in the order first met.
std::vector<PunktType> mifPoints(const std::vector<std::string>& lines, const MifWriteOptions& o,
                                 std::vector<std::string>& codeList) {
    const std::string axisOrder = o.axisOrder.empty() ? base::settings().axisOrder : o.axisOrder;
    std::vector<PunktType> points;
    std::set<std::string> seen;
    for (const std::string& l : lines) {
        if (base::catalogueRecordType(l) != base::recordPoint)
            continue;
        base::PointRecord r;
        if (!base::parsePointRecordKeepingOrigin(l, r))
            continue;
        PunktType p;
        p.pnr = r.number;
        p.pko = r.code;
        p.opr = r.origin;
        p.k1 = r.first;
        p.k2 = r.second;
        p.k3 = r.height;
        double xp = 0, yp = 0;
        catalogueToModel(axisOrder, r.first, r.second, xp, yp);
        p.east = -xp;
        p.north = yp;
        if (o.swapAxes)
            std::swap(p.east, p.north);
        splitPointCode(p.pko, o.codeLength, o.codeSystem, p.base, p.digit);
        if (seen.insert(p.base).second)
            codeList.push_back(p.base);
        points.push_back(std::move(p));
    }
    return points;
}

// One MapInfo table of the run: a code's MIF and MID files.
struct MifTable {
    std::string code, name, mifPath, midPath;
    KodeType entry;
};

// The tables of the codes; a second code whose name is taken in this run gets "_2", "_3".
std::vector<MifTable> mifTables(const std::vector<std::string>& codeList,
                                const std::vector<KodeType>& table, const std::string& folder) {
    std::vector<MifTable> tables;
    std::set<std::string> names;
    for (const std::string& code : codeList) {
        MifTable t;
        t.code = code;
        t.entry.co = 0; // a code the table lacks: no colour, no style, no DSFL code
        t.entry.lc = 0;
        t.entry.dsfl.clear();
        for (const KodeType& k : table)
            if (k.Kode == code) {
                t.entry = k;
                break;
            }
        const std::string baseName = mifTableName(t.entry.Layer, code);
        t.name = baseName;
        for (int n = 2; !names.insert(base::danishUpperCase(t.name)).second; ++n)
            t.name = baseName + "_" + std::to_string(n);
        t.mifPath = joined(folder, t.name + ".mif");
        t.midPath = joined(folder, t.name + ".mid");
        tables.push_back(std::move(t));
    }
    return tables;
}

// One question for every table already in the folder (an export run again); false when
// the user keeps the old files, and nothing is written.
bool replaceExistingTables(const std::vector<MifTable>& tables, const std::string& folder) {
    std::vector<std::string> there;
    for (const MifTable& t : tables)
        if (platform::fileExists(platform::pathFromText(t.mifPath)) ||
            platform::fileExists(platform::pathFromText(t.midPath)))
            there.push_back(t.name + ".mif");
    if (there.empty())
        return true;
    std::string names;
    const std::size_t shown = std::min<std::size_t>(there.size(), 10);
    for (std::size_t i = 0; i < shown; ++i)
        names += (i == 0 ? "" : ", ") + there[i];
    if (there.size() > shown)
        names += " og " + std::to_string(there.size() - shown) + " flere";
    return platform::ui().confirm(
               std::to_string(there.size()) + " MapInfo-tabel(ler) findes i forvejen i " + folder +
               " (" + names + "). Vil du erstatte dem?") == platform::ConfirmAnswer::Yes;
}

} // namespace

bool createMifFile(const std::string& path, const std::string& bytes) {
    std::string error;
    if (!platform::writeFileAtomically(platform::pathFromText(path), bytes, &error)) {
        platform::ui().showError(error.empty() ? base::cannotSaveText(path) : error);
        return false;
    }
    return true;
}

std::vector<KodeType> readMifCodeTableLines(const std::vector<std::string>& lines) {
    // The project's own code table, read as the editor reads it (both of its layouts).
    base::CodeTable codes;
    base::readCodeTableLines(lines, codes);
    std::vector<KodeType> table;
    for (int i = 1; i <= codes.codeCount; ++i) {
        const base::table_type& e = codes.at(i);
        KodeType k;
        k.Kode = base::trimBlanks(e.kode);
        k.lvl = e.level;
        k.Layer = base::trimBlanks(e.beskriv);
        k.ac = base::trimBlanks(e.cell);
        k.wt = e.lineWidth;
        k.co = e.color_org;
        k.lc = e.lineStyle;
        const auto part = [](const std::string& d) {
            const std::string t = base::trimBlanks(d);
            return t == "-" ? std::string() : t;
        };
        k.dsfl = "%K" + part(e.dsfl_k) + "%U" + part(e.dsfl_u);
        table.push_back(std::move(k));
    }
    return table;
}

std::vector<KodeType> readMifCodeTable(const std::string& file) {
    const auto lines = base::readTextLines(file);
    return lines ? readMifCodeTableLines(*lines) : std::vector<KodeType>{};
}

std::string mifTableName(std::string_view description, std::string_view code) {
    std::string name;
    for (char c : description) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        name += ok ? c : '_';
    }
    if (name.empty() || name == "_")
        return std::string(code);
    return name;
}

int mifColour(int co) {
    switch (co) {
    case 1:
        return 255;
    case 2:
        return 65025;
    case 3:
        return 16711680;
    case 4:
        return 16776960;
    case 5:
        return 16711935;
    default:
        return 0;
    }
}

int mifPattern(int lc) {
    switch (lc) {
    case 0:
    case 4:
        return 6;
    case 3:
        return 7;
    default:
        return 2;
    }
}

std::optional<int> writeMifMid(const std::string& catalogueFile, const MifWriteOptions& o) {
    ScopedMifDecimals decimals(base::settings().coordinateSystemName);
    platform::UiPort& ui = platform::ui();
    ui.beginWait("ZOV --> MapInfo");
    struct WaitEnd {
        platform::UiPort& ui;
        ~WaitEnd() { ui.endWait(); }
    } waitEnd{ui};

    const std::string dashes = " " + std::string(79, '-');
    std::string result;
    addLine(result, dashes);
    addLine(result, " ZOV --> MIF                   Vers: 2002-1                           " +
                        base::currentDateText());
    addLine(result, dashes);
    addLine(result, "");
    addLine(result, "");
    addLine(result, " Punktkatalog             : " + catalogueFile);
    addLine(result, " Kodetabel                : " + o.codeTableFile);
    addLine(result, " Bibliotek til output     : " + o.outputFolder);
    addLine(result, " Resultatfil              : " + o.resultFile);
    addLine(result, "");
    addLine(result, "");

    ui.setStatus(0, "Læser kodetabel"_cp);
    const std::vector<KodeType> table = readMifCodeTable(o.codeTableFile);

    ui.setStatus(0, "Læser punktkatalog"_cp);
    const auto lines = base::readTextLines(platform::pathFromText(catalogueFile));
    if (!lines) {
        base::showCannotOpen(platform::pathFromText(catalogueFile));
        return std::nullopt;
    }
    std::vector<std::string> codeList;
    const std::vector<PunktType> points = mifPoints(*lines, o, codeList);
    const std::vector<MifTable> tables = mifTables(codeList, table, o.outputFolder);
    if (!replaceExistingTables(tables, o.outputFolder))
        return std::nullopt;

    std::filesystem::path catalogue(platform::pathFromText(catalogueFile));
    const std::string listName =
        platform::pathToText(catalogue.filename().replace_extension(".imp").string());
    const std::string listFile = joined(o.outputFolder, listName);
    std::string list;
    addLine(list, "ZOV_IMPORT_V_1.0");

    addLine(result, std::string(" Filstørrelse             : "_cp) + std::to_string(points.size()) +
                        " punkter");
    addLine(result, " Antal koder i fil        : " + std::to_string(codeList.size()));
    addLine(result, "");
    addLine(result, " ZOV kode  Mapinfo tabel               Antal objekter");
    addLine(result, "");

    for (const MifTable& t : tables) {
        ui.setStatus(0, std::string("Nu oversættes "_cp) + t.name);
        addLine(list, t.mifPath);

        std::string mif, mid;
        addLine(mif, "VERSION 300");
        // The MID texts are the catalogue's: Windows-1252.
        addLine(mif, "Charset \"WindowsLatin1\"");
        addLine(mif, "DELIMITER \",\"");
        addLine(mif, o.coordSysLine);
        if (!o.transformLine.empty())
            addLine(mif, o.transformLine);
        addLine(mif, "COLUMNS 5");
        addLine(mif, "  ZOVKODE CHAR(20)");
        addLine(mif, "  DSFLKODE CHAR(20)");
        addLine(mif, "  BESKR CHAR(35)");
        addLine(mif, "  KOTE DECIMAL(12,3)");
        addLine(mif, "  OPR CHAR(35)");
        addLine(mif, "");
        addLine(mif, "DATA");
        addLine(mif, "");
        const int objects = mifObjects(points, t.code, t.entry, mif, mid);
        if (!createMifFile(t.mifPath, mif) || !createMifFile(t.midPath, mid))
            return std::nullopt;
        std::string row(81, ' ');
        row.insert(1, t.code);
        row.insert(11, t.name);
        row.insert(39, std::to_string(objects));
        addLine(result, row);
    }
    ui.setStatus(0, "Skriver importfil: " + listName);
    addLine(result, "");
    addLine(result, " Oversættelsen er afsluttet uden fejl."_cp);
    if (!createMifFile(listFile, list) || !createMifFile(o.resultFile, result))
        return std::nullopt;
    ui.showInfo("Slut! Der er oversat: " + std::to_string(points.size()) + " punkter.");
    return static_cast<int>(points.size());
}

std::optional<int> exportMifMid(const Model& model, const MifWriteOptions& options) {
    if (model.selectedCount <= 0) {
        platform::ui().showError("Der er ikke valgt punkter !");
        return std::nullopt;
    }
    const auto file = defaultSelectionFile();
    if (!file)
        return std::nullopt;
    // The writer names its files in Windows-1252, the selection file as well.
    const std::string fileText = platform::pathToText(*file);
    if (!createMifFile(fileText, formatCatalogue(model, true)))
        return std::nullopt;
    MifWriteOptions o = options;
    if (o.axisOrder.empty())
        o.axisOrder = model.settings.axisOrder; // the order the catalogue was written in
    auto n = writeMifMid(fileText, o);
    std::error_code ec;
    std::filesystem::remove(*file, ec);
    return n;
}

std::vector<std::string> splitMidRow(std::string_view row, char delimiter) {
    std::vector<std::string> fields;
    std::string field;
    bool inQuotes = false;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const char c = row[i];
        if (inQuotes) {
            if (c == '"') {
                if (i + 1 < row.size() && row[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                field += c;
            }
        } else if (c == '"') {
            inQuotes = true;
        } else if (c == delimiter) {
            fields.push_back(std::move(field));
            field.clear();
        } else {
            field += c;
        }
    }
    fields.push_back(std::move(field));
    return fields;
}

} // namespace zov::kuz
