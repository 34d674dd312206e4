#include "kuz/exchange/mif_files.h"

#include "base/core/number_format.h"
#include "base/core/program_services.h"
#include "base/core/project_parameters.h"
#include "base/core/record_lines.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "kuz/model/catalogue_loader.h"
#include "kuz/model/catalogue_writer.h"
#include "kuz/model/model.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/number_text.h"
#include "platform/paths.h"
#include "platform/ui_port.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

namespace zov::kuz {

using namespace platform::literals;

namespace {

// Coordinate and height decimals at 3 for one run, put back afterwards.
class ScopedMifDecimals {
public:
    ScopedMifDecimals()
        : m_e49(base::projectParameters().value(49)), m_e124(base::projectParameters().value(124)),
          m_decimals(base::formatDecimals()) {
        base::projectParameters().setValue(49, "3");
        base::projectParameters().setValue(124, "3");
        base::FormatDecimals d = m_decimals;
        d.coordinate = 3;
        d.height = 3;
        base::setFormatDecimals(d);
    }
    ~ScopedMifDecimals() {
        base::projectParameters().setValue(49, m_e49);
        base::projectParameters().setValue(124, m_e124);
        base::setFormatDecimals(m_decimals);
    }
    ScopedMifDecimals(const ScopedMifDecimals&) = delete;
    ScopedMifDecimals& operator=(const ScopedMifDecimals&) = delete;

private:
    std::string m_e49, m_e124;
    base::FormatDecimals m_decimals;
};

std::string columns(std::string_view line, int from, int to) {
    if (from < 1 || from > static_cast<int>(line.size()) || to < from)
        return {};
    return base::trimBlanks(line.substr(from - 1, to - from + 1));
}

int intOr(std::string_view text, int fallback) {
    const auto v = platform::parseIntegerText(base::trimBlanks(text));
    return v ? *v : fallback;
}

std::string fixed(double value, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

std::string pair(double a, double b) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "%16.3f %16.3f", a, b);
    return buf;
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
    std::string base;
    char digit = '0';
};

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

bool createFile(const std::string& path, const std::string& bytes) {
    std::string error;
    if (!platform::writeFileAtomically(platform::pathFromText(path), bytes, &error)) {
        platform::ui().showError(error.empty() ? base::cannotSaveText(path) : error);
        return false;
    }
    return true;
}

std::string joined(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    const char last = folder.back();
    return last == '/' || last == '\\' ? folder + name : folder + "/" + name;
}

} // namespace

std::vector<KodeType> readMifCodeTableLines(const std::vector<std::string>& lines) {
    std::vector<KodeType> table;
    if (lines.empty())
        return table;
    if (lines[0].rfind("999", 0) == 0) {
        for (const std::string& l : lines) {
            if (l.rfind("999", 0) == 0 || base::trimBlanks(l).empty())
                continue;
            KodeType k;
            k.Kode = columns(l, 1, 3);
            k.dsfl = "%K" + columns(l, 5, 6) + "%U" + columns(l, 8, 14);
            k.lvl = intOr(columns(l, 21, 22), 1);
            k.co = intOr(columns(l, 24, 26), 1);
            k.lc = intOr(columns(l, 28, 28), 2);
            k.wt = intOr(columns(l, 30, 31), 0);
            k.ac = columns(l, 37, 42);
            k.scala = columns(l, 44, 50);
            k.Layer = columns(l, 60, 78);
            table.push_back(std::move(k));
        }
        return table;
    }
    std::map<std::string, std::pair<int, int>> fields;
    for (const std::string& l : lines) {
        if (l.size() >= 5 && l[0] == '!' && l[4] == ':')
            fields[l.substr(0, 5)] = {intOr(columns(l, 6, 8), 0), intOr(columns(l, 10, 12), 0)};
    }
    const auto field = [&](const std::string& line, const char* key) {
        const auto it = fields.find(key);
        return it == fields.end() ? std::string()
                                  : columns(line, it->second.first, it->second.second);
    };
    for (const std::string& l : lines) {
        if (l.empty() || l[0] != '*')
            continue;
        KodeType k;
        k.Kode = field(l, "!TYP:");
        if (k.Kode.empty())
            k.Kode = "100";
        if (auto v = field(l, "!DSF:"); !v.empty())
            k.dsfl = v;
        k.lvl = intOr(field(l, "!LVL:"), 1);
        if (auto v = field(l, "!CEL:"); !v.empty())
            k.ac = v;
        if (auto v = field(l, "!SCA:"); !v.empty())
            k.scala = v;
        k.co = intOr(field(l, "!COL:"), 1);
        k.lc = intOr(field(l, "!STY:"), 2);
        k.wt = intOr(field(l, "!WGT:"), 0);
        k.Layer = field(l, "!BEM:");
        if (k.Layer.empty())
            k.Layer = k.Kode;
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
    ScopedMifDecimals decimals;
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
    const auto lines = base::readTextLines(catalogueFile);
    if (!lines) {
        base::showCannotOpen(catalogueFile);
        return std::nullopt;
    }
    std::vector<PunktType> points;
    std::vector<std::string> codeList;
    std::set<std::string> seen;
    for (const std::string& l : *lines) {
        if (base::catalogueRecordType(l) != base::recordPoint)
            continue;
        base::PointRecord r;
        if (!base::parsePointRecord(l, r))
            continue;
        PunktType p;
        p.pnr = r.number;
        p.pko = r.code;
        p.opr = r.origin;
        p.k1 = r.first;
        p.k2 = r.second;
        p.k3 = r.height;
        splitPointCode(p.pko, o.codeLength, o.codeSystem, p.base, p.digit);
        if (seen.insert(p.base).second)
            codeList.push_back(p.base);
        points.push_back(std::move(p));
    }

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

    std::set<std::string> tablesOfRun;
    for (const std::string& code : codeList) {
        KodeType entry;
        entry.Layer.clear();
        entry.co = 0;
        entry.lc = 0;
        entry.dsfl.clear();
        for (const KodeType& k : table)
            if (k.Kode == code) {
                entry = k;
                break;
            }
        const std::string baseName = mifTableName(entry.Layer, code);
        std::string tableName = baseName;
        for (int n = 2; !tablesOfRun.insert(base::danishUpperCase(tableName)).second; ++n)
            tableName = baseName + "_" + std::to_string(n);
        ui.setStatus(0, std::string("Nu oversættes "_cp) + tableName);
        const std::string mifPath = joined(o.outputFolder, tableName + ".mif");
        const std::string midPath = joined(o.outputFolder, tableName + ".mid");
        if (platform::fileExists(platform::pathFromText(mifPath)))
            ui.showError(
                "Fejl: \"" + mifPath +
                std::string(
                    "\" findes i forvejen. Slet gamle MIF/MID filer,\n"
                    "efterse kodetabellen for identiske beskrivelsesfelter og prøv igen"_cp));
        addLine(list, mifPath);

        std::string mif, mid;
        addLine(mif, "VERSION 2");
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
        const int colour = mifColour(entry.co);
        const auto midRow = [&](const PunktType& p) {
            addLine(mid, midQuoted(p.pko) + "," + midQuoted(entry.dsfl) + "," +
                             midQuoted(entry.Layer) + "," + base::trimBlanks(fixed(p.k3, 5)) + "," +
                             midQuoted(p.opr));
        };
        int objects = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const PunktType& p = points[i];
            if (p.base != code)
                continue;
            if (p.digit == '0') {
                addLine(mif, "Point " + pair(p.k2, p.k1));
                addLine(mif, "  Symbol(34," + std::to_string(colour) + ",7)");
                midRow(p);
                ++objects;
            } else if (p.digit == '1' || p.digit == '2') {
                std::size_t k = i;
                while ((points[k].digit == '1' || points[k].digit == '2') && k + 1 < points.size())
                    ++k;
                const std::size_t count = k - i + 1;
                if (points[k].digit == '8') {
                    addLine(mif, "Region 1");
                    addLine(mif, "  " + std::to_string(count + 1));
                    for (std::size_t v = i; v <= k; ++v)
                        addLine(mif, pair(points[v].k2, points[v].k1));
                    addLine(mif, pair(points[i].k2, points[i].k1));
                    addLine(mif, " Pen(1,2," + std::to_string(colour) + ")");
                    addLine(mif, " Brush(" + std::to_string(mifPattern(entry.lc)) + "," +
                                     std::to_string(colour) + "," + std::to_string(colour) + ")");
                } else {
                    addLine(mif, "Pline " + std::to_string(count));
                    for (std::size_t v = i; v <= k; ++v)
                        addLine(mif, pair(points[v].k2, points[v].k1));
                    addLine(mif, " Pen(1,2," + std::to_string(colour) + ")");
                }
                midRow(points[k]);
                ++objects;
                i = k;
            }
        }
        if (!createFile(mifPath, mif) || !createFile(midPath, mid))
            return std::nullopt;
        std::string row(81, ' ');
        row.insert(1, code);
        row.insert(11, tableName);
        row.insert(39, std::to_string(objects));
        addLine(result, row);
    }
    ui.setStatus(0, "Skriver importfil: " + listName);
    addLine(result, "");
    addLine(result, " Oversættelsen er afsluttet uden fejl."_cp);
    if (!createFile(listFile, list) || !createFile(o.resultFile, result))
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
    if (!createFile(*file, formatCatalogue(model, true)))
        return std::nullopt;
    auto n = writeMifMid(*file, options);
    std::error_code ec;
    std::filesystem::remove(platform::pathFromText(*file), ec);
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

namespace {

// MIF tokens: blank, TAB and comma separate, double quotes group.
std::vector<std::string> splitMifTokens(std::string_view line) {
    std::vector<std::string> tokens;
    std::string t;
    bool inQuotes = false, have = false;
    for (char c : line) {
        if (inQuotes) {
            if (c == '"')
                inQuotes = false;
            else
                t += c;
        } else if (c == '"') {
            inQuotes = true;
            have = true;
        } else if (c == ' ' || c == '\t' || c == ',') {
            if (have || !t.empty())
                tokens.push_back(std::move(t));
            t.clear();
            have = false;
        } else {
            t += c;
        }
    }
    if (have || !t.empty())
        tokens.push_back(std::move(t));
    return tokens;
}

std::optional<double> real(const std::vector<std::string>& t, std::size_t i) {
    if (i >= t.size())
        return std::nullopt;
    return platform::parseRealText(t[i]);
}

bool isObjectWord(const std::string& w) {
    static const std::set<std::string> words{"ARC",     "TEXT",       "RECT",       "ROUNDRECT",
                                             "ELLIPSE", "MULTIPOINT", "COLLECTION", "NONE"};
    return words.count(w) > 0;
}

} // namespace

std::optional<MifConversion> convertMifMid(const std::string& mifFile, const MifReadOptions& o) {
    ScopedMifDecimals decimals;
    platform::UiPort& ui = platform::ui();
    const auto mifLines = base::readTextLines(mifFile);
    if (!mifLines) {
        ui.showError(std::string("Kan ikke åbne: "_cp) + mifFile);
        return std::nullopt;
    }
    std::filesystem::path midPath(platform::pathFromText(mifFile));
    midPath.replace_extension(".mid");
    const std::string midFile = platform::pathToText(platform::existingSpelling(midPath.string()));
    const auto midLines = base::readTextLines(midFile);
    if (!midLines) {
        ui.showError(std::string("Kan ikke åbne: "_cp) + midFile);
        return std::nullopt;
    }
    const std::vector<std::string>& lines = *mifLines;
    const auto broken = [&](std::size_t lineIndex, std::string_view why) {
        ui.showError("Fejl i MIF-filen " + mifFile + " linie " + std::to_string(lineIndex + 1) +
                     ": " + std::string(why));
    };

    char delimiter = '\t';
    int heightCol = -1, codeCol = -1, originCol = -1;
    std::size_t i = 0;
    bool haveColumns = false;
    for (; i < lines.size(); ++i) {
        const std::string upper = base::danishUpperCase(base::trimBlanks(lines[i]));
        if (upper.rfind("DELIMITER", 0) == 0) {
            const auto t = splitMifTokens(base::trimBlanks(lines[i]));
            if (t.size() > 1 && t[1].size() == 1)
                delimiter = t[1][0];
        } else if (upper.rfind("COLUMNS", 0) == 0) {
            const auto t = splitMifTokens(upper);
            const auto n = t.size() > 1 ? platform::parseIntegerText(t[1]) : std::nullopt;
            if (!n || *n < 0 || *n > 250 || i + *n >= lines.size()) {
                broken(i, lines[i]);
                return std::nullopt;
            }
            const auto role = [](const std::string& decl, const std::string& name) {
                return decl.rfind(base::danishUpperCase(name) + " ", 0) == 0;
            };
            for (int c = 0; c < *n; ++c) {
                const std::string decl = base::danishUpperCase(base::trimBlanks(lines[i + 1 + c]));
                if (role(decl, o.heightColumn))
                    heightCol = c;
                if (role(decl, o.codeColumn))
                    codeCol = c;
                if (role(decl, o.originColumn))
                    originCol = c;
            }
            i += *n;
            haveColumns = true;
        } else if (upper.rfind("DATA", 0) == 0) {
            break;
        }
    }
    if (!haveColumns || i >= lines.size()) {
        ui.showError("Filen " + mifFile +
                     std::string(" er ikke en MIF-fil (COLUMNS eller DATA mangler)."_cp));
        return std::nullopt;
    }
    ++i;

    MifConversion out;
    std::size_t midRow = 0;
    struct Row {
        double height = base::undefinedReal;
        std::string code = "100", origin;
    };
    const auto nextRow = [&]() {
        Row r;
        if (midRow >= midLines->size())
            return r;
        const auto f = splitMidRow((*midLines)[midRow++], delimiter);
        const auto at = [&](int c) -> const std::string* {
            return c >= 0 && c < static_cast<int>(f.size()) ? &f[c] : nullptr;
        };
        if (const std::string* h = at(heightCol)) {
            const auto v = platform::parseRealText(base::trimBlanks(*h));
            if (v)
                r.height = *v;
        }
        if (const std::string* c = at(codeCol))
            r.code = base::trimBlanks(*c);
        if (const std::string* c = at(originCol))
            r.origin = base::trimBlanks(*c);
        return r;
    };
    const auto record = [&](double x, double y, const Row& row, char digit) {
        double first = x, second = y;
        if (o.axisMode == 1) {
            first = y;
            second = -x + 0.0; // no "-0.000"

        } else if (o.axisMode == 2) {
            first = y;
            second = x;
        }
        base::PointRecord p;
        p.number = std::to_string(++out.records);
        p.code = row.code + "." + digit;
        p.origin = row.origin;
        p.first = first;
        p.second = second;
        p.height = row.height;
        (void)base::appendPointRecord(out.catalogue, p);
        out.catalogue += "\r\n";
    };
    // Reads `count` vertex lines after line i.
    const auto vertices = [&](std::size_t count, std::vector<std::pair<double, double>>& v) {
        for (std::size_t k = 0; k < count; ++k) {
            if (++i >= lines.size())
                return false;
            const auto t = splitMifTokens(base::trimBlanks(lines[i]));
            const auto x = real(t, 0), y = real(t, 1);
            if (!x || !y)
                return false;
            v.emplace_back(*x, *y);
        }
        return true;
    };
    const auto count = [&](const std::vector<std::string>& t, std::size_t index,
                           std::optional<long>& n) {
        const auto v = index < t.size() ? platform::parseIntegerText(t[index]) : std::nullopt;
        n = v && *v >= 0 && static_cast<std::size_t>(*v) < lines.size() ? std::optional<long>(*v)
                                                                        : std::nullopt;
        return n.has_value();
    };
    bool warnedRegion = false;
    for (; i < lines.size(); ++i) {
        const auto t = splitMifTokens(base::trimBlanks(lines[i]));
        if (t.empty())
            continue;
        const std::string word = base::danishUpperCase(t[0]);
        const std::size_t at = i;
        if (word == "POINT") {
            const auto x = real(t, 1), y = real(t, 2);
            const Row row = nextRow();
            if (!x || !y) {
                broken(at, lines[at]);
                out.complete = false;
                break;
            }
            record(*x, *y, row, '0');
        } else if (word == "LINE") {
            const auto x1 = real(t, 1), y1 = real(t, 2), x2 = real(t, 3), y2 = real(t, 4);
            const Row row = nextRow();
            if (!x1 || !y1 || !x2 || !y2) {
                broken(at, lines[at]);
                out.complete = false;
                break;
            }
            record(*x1, *y1, row, '1');
            record(*x2, *y2, row, '9');
        } else if (word == "PLINE") {
            // "Pline n", "Pline" with n on the next line, or "Pline Multiple m" with a count
            // before each section; every section becomes a line of its own.
            std::optional<long> sections = 1, n;
            bool multiple = t.size() > 1 && base::danishUpperCase(t[1]) == "MULTIPLE";
            if (multiple && !count(t, 2, sections)) {
                broken(at, lines[at]);
                out.complete = false;
                break;
            }
            const Row row = nextRow();
            bool ok = true;
            for (long s = 0; s < *sections && ok; ++s) {
                if (!multiple && s == 0 && t.size() > 1) {
                    ok = count(t, 1, n);
                } else {
                    ok = ++i < lines.size() &&
                         count(splitMifTokens(base::trimBlanks(lines[i])), 0, n);
                }
                std::vector<std::pair<double, double>> v;
                ok = ok && vertices(static_cast<std::size_t>(*n), v);
                for (std::size_t k = 0; ok && k < v.size(); ++k)
                    record(v[k].first, v[k].second, row, k + 1 == v.size() ? '9' : '1');
            }
            if (!ok) {
                broken(at, lines[at]);
                out.complete = false;
                break;
            }
        } else if (word == "REGION") {
            std::optional<long> rings, n;
            if (!count(t, 1, rings)) {
                broken(at, lines[at]);
                out.complete = false;
                break;
            }
            if (*rings > 1 && !warnedRegion) {
                ui.showError("FEJL: Mere end een polygon per record");
                warnedRegion = true;
            }
            const Row row = nextRow();
            bool ok = true;
            for (long r = 0; r < *rings && ok; ++r) {
                ok = ++i < lines.size() && count(splitMifTokens(base::trimBlanks(lines[i])), 0, n);
                std::vector<std::pair<double, double>> v;
                ok = ok && vertices(static_cast<std::size_t>(*n), v);
                if (!ok || r > 0)
                    continue; // the first polygon only
                // The closing vertex repeats the first; an open ring keeps its last vertex.
                if (v.size() > 1 && v.front() == v.back())
                    v.pop_back();
                for (std::size_t k = 0; k < v.size(); ++k)
                    record(v[k].first, v[k].second, row, k + 1 == v.size() ? '8' : '1');
            }
            if (!ok) {
                broken(at, lines[at]);
                out.complete = false;
                break;
            }
        } else if (isObjectWord(word)) {
            // Not converted, but its attribute row is its own: the next object keeps its row.
            nextRow();
            ++out.skipped;
        }
    }
    if (out.skipped > 0)
        ui.showError(std::to_string(out.skipped) +
                     " objekter af anden art (tekst, bue, rektangel ...) i " + mifFile +
                     std::string(" er ikke oversat."_cp));
    return out;
}

int readMifMid(const std::string& mifFile, const std::string& catalogueFile,
               const MifReadOptions& options) {
    const auto c = convertMifMid(mifFile, options);
    if (!c || !createFile(catalogueFile, c->catalogue))
        return -1;
    platform::ui().showInfo(std::string("Oversættelse slut, ialt: "_cp) +
                            std::to_string(c->records) + " punkter");
    return c->records;
}

int importMifMid(Model& model, const std::string& mifFile, const MifReadOptions& options) {
    const auto c = convertMifMid(mifFile, options);
    if (!c)
        return -1;
    LoadOptions load;
    load.append = true;
    load.takeViews = false;
    if (!c->catalogue.empty() && !loadCatalogueText(model, c->catalogue, model.catalogueFile, load))
        return -1;
    platform::ui().showInfo(std::string("Oversættelse slut, ialt: "_cp) +
                            std::to_string(c->records) + " punkter");
    return c->records;
}

} // namespace zov::kuz
