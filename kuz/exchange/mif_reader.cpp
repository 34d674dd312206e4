#include "kuz/exchange/mif_files.h"

#include "base/core/code_table.h"
#include "base/core/number_format.h"
#include "base/core/program_services.h"
#include "base/core/project_parameters.h"
#include "base/core/project_settings.h"
#include "base/core/record_lines.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "kuz/exchange/declared_system.h"
#include "kuz/exchange/imported_points.h"
#include "kuz/exchange/mif_decimals.h"
#include "kuz/model/catalogue_geometry.h"
#include "kuz/model/catalogue_loader.h"
#include "kuz/model/model.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/number_text.h"
#include "platform/paths.h"
#include "platform/ui_port.h"

#include <filesystem>
#include <set>

// Reading MIF/MID into point records.
namespace zov::kuz {

using namespace platform::literals;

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
    static const std::set<std::string> words{"ARC", "TEXT", "RECT", "ROUNDRECT", "ELLIPSE", "NONE"};
    return words.count(w) > 0;
}

} // namespace

namespace {

// One MID row's values for the objects of its MIF object.
struct MifRow {
    double height = base::undefinedReal;
    std::string code = "100", origin;
};

// The reading of one MIF file and its MID rows into point records.
class MifParser {
public:
    MifParser(const std::string& mifFile, const std::vector<std::string>& lines,
              std::vector<std::string> midLines, const MifReadOptions& o)
        : m_mifFile(mifFile), lines(lines), m_midLines(std::move(midLines)), o(o),
          axisOrder(o.axisOrder.empty() ? base::settings().axisOrder : o.axisOrder) {}

    // The head up to DATA; false after its message.
    bool head();
    // The system the CoordSys line declares, against the project's; false (after the
    // message) when the file is refused.
    bool declaredSystem();
    int columnCount() const { return m_columnCount; }
    void setMidLines(std::vector<std::string> midLines) { m_midLines = std::move(midLines); }
    MifConversion objects();

private:
    void broken(std::size_t lineIndex, std::string_view why) const {
        platform::ui().showError("Fejl i MIF-filen " + m_mifFile + " linie " +
                                 std::to_string(lineIndex + 1) + ": " + std::string(why));
    }
    MifRow nextRow();
    void record(double x, double y, const MifRow& row, char digit);
    // Reads `count` vertex lines after line i.
    bool vertices(std::size_t count, std::vector<std::pair<double, double>>& v);
    // The TRANSFORM clause and the declared system on an object's positions; false (the
    // object counted) when one cannot be transformed.
    bool place(std::vector<std::pair<double, double>>& v);
    bool count(const std::vector<std::string>& t, std::size_t index, std::optional<long>& n) const;
    bool pline(const std::vector<std::string>& t, const MifRow& row);
    bool region(const std::vector<std::string>& t, const MifRow& row);
    bool multipoint(const std::vector<std::string>& t, const MifRow& row);
    // A collection's region, polyline and multipoint share its one MID row.
    bool collection(const std::vector<std::string>& t);

    const std::string& m_mifFile;
    const std::vector<std::string>& lines;
    std::vector<std::string> m_midLines;
    const MifReadOptions& o;
    const std::string axisOrder;
    char delimiter = '\t';
    int heightCol = -1, codeCol = -1, originCol = -1, m_columnCount = 0;
    bool fullCode = false; // the code column holds whole codes (ZOVKODE of our own export)
    // TRANSFORM x multiplier, y multiplier, x displacement, y displacement (0 multiplies
    // by 1), applied to every coordinate read, as other MIF readers do.
    double mx = 1, my = 1, dx = 0, dy = 0;
    std::string m_coordSys;
    std::unique_ptr<DeclaredSystem> m_system;
    std::size_t i = 0;
    std::size_t midRow = 0;
    MifConversion out;
};

bool MifParser::head() {
    bool haveColumns = false;
    for (; i < lines.size(); ++i) {
        const std::string upper = base::danishUpperCase(base::trimBlanks(lines[i]));
        if (upper.rfind("TRANSFORM", 0) == 0) {
            const auto t = splitMifTokens(upper);
            double v[4] = {1, 1, 0, 0};
            for (std::size_t k = 0; k < 4; ++k) {
                const auto r = real(t, k + 1);
                if (!r) {
                    broken(i, lines[i]);
                    return false;
                }
                v[k] = *r;
            }
            mx = v[0] == 0 ? 1 : v[0];
            my = v[1] == 0 ? 1 : v[1];
            dx = v[2];
            dy = v[3];
        } else if (upper.rfind("COORDSYS", 0) == 0) {
            m_coordSys = base::trimBlanks(lines[i]);
        } else if (upper.rfind("DELIMITER", 0) == 0) {
            const auto t = splitMifTokens(base::trimBlanks(lines[i]));
            if (t.size() > 1 && t[1].size() == 1)
                delimiter = t[1][0];
        } else if (upper.rfind("COLUMNS", 0) == 0) {
            const auto t = splitMifTokens(upper);
            const auto n = t.size() > 1 ? platform::parseIntegerText(t[1]) : std::nullopt;
            if (!n || *n < 0 || *n > 250 || i + *n >= lines.size()) {
                broken(i, lines[i]);
                return false;
            }
            const auto role = [](const std::string& decl, const std::string& name) {
                return decl.rfind(base::danishUpperCase(name) + " ", 0) == 0;
            };
            // The dialog's names, or those of our own export (ZOVKODE, KOTE, OPR).
            for (int c = 0; c < *n; ++c) {
                const std::string decl = base::danishUpperCase(base::trimBlanks(lines[i + 1 + c]));
                if (role(decl, o.heightColumn) || (heightCol < 0 && role(decl, "KOTE")))
                    heightCol = c;
                if (role(decl, o.codeColumn)) {
                    codeCol = c;
                    fullCode = false;
                } else if (codeCol < 0 && role(decl, "ZOVKODE")) {
                    codeCol = c;
                    fullCode = true;
                }
                if (role(decl, o.originColumn) || (originCol < 0 && role(decl, "OPR")))
                    originCol = c;
            }
            m_columnCount = static_cast<int>(*n);
            i += *n;
            haveColumns = true;
        } else if (upper.rfind("DATA", 0) == 0) {
            break;
        }
    }
    if (!haveColumns || i >= lines.size()) {
        platform::ui().showError(
            "Filen " + m_mifFile +
            std::string(" er ikke en MIF-fil (COLUMNS eller DATA mangler)."_cp));
        return false;
    }
    ++i;
    return true;
}

MifRow MifParser::nextRow() {
    MifRow r;
    if (midRow >= m_midLines.size())
        return r;
    const auto f = splitMidRow(m_midLines[midRow++], delimiter);
    const auto at = [&](int c) -> const std::string* {
        return c >= 0 && c < static_cast<int>(f.size()) ? &f[c] : nullptr;
    };
    if (const std::string* h = at(heightCol)) {
        const auto v = platform::parseRealText(base::trimBlanks(*h));
        if (v)
            r.height = *v;
    }
    if (const std::string* c = at(codeCol)) {
        r.code = base::trimBlanks(*c);
        // A whole code carries its geometry digit: the object's own digits follow.
        if (fullCode)
            r.code = base::codeTableKey(r.code);
        r.code = catalogueToken(r.code, codeLimit);
        if (r.code.empty())
            r.code = "100";
    }
    if (const std::string* c = at(originCol))
        r.origin = catalogueToken(base::trimBlanks(*c), originLimit);
    return r;
}

bool MifParser::declaredSystem() {
    if (!o.project)
        return true;
    m_system = std::make_unique<DeclaredSystem>(*o.project, m_coordSys,
                                                DeclaredSystem::Form::MapInfoCoordSys);
    if (!m_system->refused())
        return true;
    platform::ui().showError(m_system->refusalText(m_mifFile));
    return false;
}

bool MifParser::place(std::vector<std::pair<double, double>>& v) {
    for (auto& [x, y] : v) {
        x = x * mx + dx;
        y = y * my + dy;
        if (m_system && !m_system->place(x, y)) {
            ++out.untransformed;
            return false;
        }
    }
    return true;
}

void MifParser::record(double x, double y, const MifRow& row, char digit) {
    double first = x, second = y;
    if (o.axisMode == 0) {
        modelToCatalogue(axisOrder, -x, y, first, second);
    } else if (o.axisMode == 1) {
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
}

bool MifParser::vertices(std::size_t count, std::vector<std::pair<double, double>>& v) {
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
}

bool MifParser::count(const std::vector<std::string>& t, std::size_t index,
                      std::optional<long>& n) const {
    const auto v = index < t.size() ? platform::parseIntegerText(t[index]) : std::nullopt;
    n = v && *v >= 0 && static_cast<std::size_t>(*v) < lines.size() ? std::optional<long>(*v)
                                                                    : std::nullopt;
    return n.has_value();
}

bool MifParser::pline(const std::vector<std::string>& t, const MifRow& row) {
    // "Pline n", "Pline" with n on the next line, or "Pline Multiple m" with a count
    // before each section; every section becomes a line of its own.
    std::optional<long> sections = 1, n;
    bool multiple = t.size() > 1 && base::danishUpperCase(t[1]) == "MULTIPLE";
    if (multiple && !count(t, 2, sections)) {
        return false;
    }
    bool ok = true;
    for (long s = 0; s < *sections && ok; ++s) {
        if (!multiple && s == 0 && t.size() > 1) {
            ok = count(t, 1, n);
        } else {
            ok = ++i < lines.size() && count(splitMifTokens(base::trimBlanks(lines[i])), 0, n);
        }
        std::vector<std::pair<double, double>> v;
        ok = ok && vertices(static_cast<std::size_t>(*n), v);
        if (!ok || !place(v))
            continue;
        for (std::size_t k = 0; k < v.size(); ++k)
            record(v[k].first, v[k].second, row, k + 1 == v.size() ? '9' : '1');
    }
    return ok;
}

bool MifParser::region(const std::vector<std::string>& t, const MifRow& row) {
    std::optional<long> rings, n;
    if (!count(t, 1, rings)) {
        return false;
    }
    bool ok = true;
    // Every ring: holes and islands are rings of the same area (digit 6 between
    // them), told apart by their geometry wherever the area is written again.
    std::vector<std::vector<std::pair<double, double>>> ringsRead;
    for (long r = 0; r < *rings && ok; ++r) {
        ok = ++i < lines.size() && count(splitMifTokens(base::trimBlanks(lines[i])), 0, n);
        std::vector<std::pair<double, double>> v;
        ok = ok && vertices(static_cast<std::size_t>(*n), v);
        // The closing vertex repeats the first; an open ring keeps its last vertex.
        if (v.size() > 1 && v.front() == v.back())
            v.pop_back();
        if (ok && !v.empty())
            ringsRead.push_back(std::move(v));
    }
    for (auto& ring : ringsRead)
        if (ok && !place(ring))
            return true; // the area is left out whole, and counted
    for (std::size_t r = 0; ok && r < ringsRead.size(); ++r) {
        const auto& v = ringsRead[r];
        const char end = r + 1 == ringsRead.size() ? '8' : '6';
        for (std::size_t k = 0; k < v.size(); ++k)
            record(v[k].first, v[k].second, row, k + 1 == v.size() ? end : '1');
    }
    return ok;
}

bool MifParser::multipoint(const std::vector<std::string>& t, const MifRow& row) {
    std::optional<long> n;
    if (!count(t, 1, n))
        return false;
    std::vector<std::pair<double, double>> v;
    if (!vertices(static_cast<std::size_t>(*n), v))
        return false;
    if (place(v))
        for (const auto& [x, y] : v)
            record(x, y, row, '0');
    return true;
}

bool MifParser::collection(const std::vector<std::string>& t) {
    std::optional<long> parts;
    if (!count(t, 1, parts))
        return false;
    const MifRow row = nextRow();
    for (long k = 0; k < *parts; ++k) {
        std::vector<std::string> part;
        while (part.empty() && ++i < lines.size())
            part = splitMifTokens(base::trimBlanks(lines[i]));
        const std::string word = part.empty() ? std::string() : base::danishUpperCase(part[0]);
        const bool ok = word == "REGION"       ? region(part, row)
                        : word == "PLINE"      ? pline(part, row)
                        : word == "MULTIPOINT" ? multipoint(part, row)
                                               : false;
        if (!ok)
            return false;
    }
    return true;
}

MifConversion MifParser::objects() {
    for (; i < lines.size(); ++i) {
        const auto t = splitMifTokens(base::trimBlanks(lines[i]));
        if (t.empty())
            continue;
        const std::string word = base::danishUpperCase(t[0]);
        const std::size_t at = i;
        bool ok = true;
        if (word == "POINT") {
            const auto x = real(t, 1), y = real(t, 2);
            const MifRow row = nextRow();
            ok = x && y;
            std::vector<std::pair<double, double>> v{{x.value_or(0), y.value_or(0)}};
            if (ok && place(v))
                record(v[0].first, v[0].second, row, '0');
        } else if (word == "LINE") {
            const auto x1 = real(t, 1), y1 = real(t, 2), x2 = real(t, 3), y2 = real(t, 4);
            const MifRow row = nextRow();
            ok = x1 && y1 && x2 && y2;
            std::vector<std::pair<double, double>> v{{x1.value_or(0), y1.value_or(0)},
                                                     {x2.value_or(0), y2.value_or(0)}};
            if (ok && place(v)) {
                record(v[0].first, v[0].second, row, '1');
                record(v[1].first, v[1].second, row, '9');
            }
        } else if (word == "PLINE") {
            ok = pline(t, nextRow());
        } else if (word == "REGION") {
            ok = region(t, nextRow());
        } else if (word == "MULTIPOINT") {
            ok = multipoint(t, nextRow());
        } else if (word == "COLLECTION") {
            ok = collection(t);
        } else if (isObjectWord(word)) {
            // Not converted, but its attribute row is its own: the next object keeps its row.
            nextRow();
            ++out.skipped;
        }
        if (!ok) {
            broken(at, lines[at]);
            out.complete = false;
            break;
        }
    }
    return out;
}

} // namespace

std::optional<MifConversion> convertMifMid(const std::string& mifFile, const MifReadOptions& o) {
    ScopedMifDecimals decimals(o.project ? o.project->coordinateSystemName
                                         : base::settings().coordinateSystemName);
    platform::UiPort& ui = platform::ui();
    const auto mifLines = base::readTextLines(mifFile);
    if (!mifLines) {
        ui.showError(std::string("Kan ikke åbne: "_cp) + mifFile);
        return std::nullopt;
    }
    std::filesystem::path midPath(platform::pathFromText(mifFile));
    midPath.replace_extension(".mid");
    const std::string midFile = platform::pathToText(platform::existingSpelling(midPath.string()));
    std::optional<std::vector<std::string>> midLines;
    if (platform::fileExists(platform::pathFromText(midFile)))
        midLines = base::readTextLines(midFile);
    MifParser parser(mifFile, *mifLines, {}, o);
    if (!parser.head() || !parser.declaredSystem())
        return std::nullopt;
    // A MIF file without columns needs no MID file; one with columns whose MID file is
    // missing still has its geometry, which is read without the attributes.
    if (!midLines && parser.columnCount() > 0)
        ui.showError("MID-filen " + midFile +
                     std::string(" findes ikke eller kan ikke læses: geometrien indlæses uden "
                                 "egenskaber (kode, kote og oprindelse)."_cp));
    if (midLines)
        parser.setMidLines(std::move(*midLines));
    MifConversion out = parser.objects();
    if (out.skipped > 0)
        ui.showError(std::to_string(out.skipped) +
                     " objekter af anden art (tekst, bue, rektangel ...) i " + mifFile +
                     std::string(" er ikke oversat."_cp));
    if (out.untransformed > 0)
        ui.showError(untransformedText(mifFile, out.untransformed));
    return out;
}

int readMifMid(const std::string& mifFile, const std::string& catalogueFile,
               const MifReadOptions& options) {
    const auto c = convertMifMid(mifFile, options);
    if (!c || !createMifFile(catalogueFile, c->catalogue))
        return -1;
    platform::ui().showInfo(std::string("Oversættelse slut, ialt: "_cp) +
                            std::to_string(c->records) + " punkter");
    return c->records;
}

int mifAxisModeFor(std::string_view axisOrder) {
    if (axisOrder == "NE")
        return 2;
    if (axisOrder == "EN")
        return 3;
    if (axisOrder == "NW")
        return 1;
    return 0;
}

int importMifMid(Model& model, const std::string& mifFile, const MifReadOptions& given) {
    MifReadOptions options = given;
    if (options.axisOrder.empty())
        options.axisOrder = model.settings.axisOrder;
    if (!options.project)
        options.project = &model.settings;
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
