#include "kuz/exchange/gml_reader.h"

#include "base/core/code_table.h"
#include "base/core/text.h"
#include "kuz/exchange/declared_system.h"
#include "kuz/exchange/imported_points.h"
#include "kuz/exchange/xml_scanner.h"
#include "kuz/model/model.h"
#include "kuz/model/point_numbering.h"
#include "platform/cp1252.h"
#include "platform/number_text.h"
#include "platform/paths.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace zov::kuz {

using namespace platform::literals;

namespace {

// Whether an undeclared list of numbers that groups by two and by three alike holds
// pairs. A ring closes on its first position in the right grouping only; otherwise each
// column of the right grouping holds one axis and its values lie close together, where
// the wrong grouping mixes eastings with northings, or heights with either.
bool holdsPairs(const std::vector<double>& v, bool ring) {
    const auto closes = [&](std::size_t d) {
        return std::equal(v.begin(), v.begin() + static_cast<long>(d),
                          v.end() - static_cast<long>(d));
    };
    if (ring && closes(2) != closes(3))
        return closes(2);
    const auto spread = [&](std::size_t d) {
        double most = 0;
        for (std::size_t c = 0; c < d; ++c) {
            double lo = v[c], hi = v[c];
            for (std::size_t i = c; i < v.size(); i += d) {
                lo = std::min(lo, v[i]);
                hi = std::max(hi, v[i]);
            }
            most = std::max(most, hi - lo);
        }
        return most;
    };
    return spread(2) < spread(3);
}

class GmlReader {
public:
    GmlReader(Model& model, const GmlOptions& o)
        : m_model(model), m_o(o), m_theme(base::danishUpperCase(o.themeList)) {
        if (base::trimBlanks(o.themeList) == "-") {
            m_code = model.activeCode;
            m_inFeature = true;
        }
    }

    void start(const XmlScanner& xml);
    void end(const std::string& name);
    void text(const std::string& name, const std::string& text);
    // The document has ended: what a last feature without geometry left is dropped.
    void finish() { featureEnded(false); }
    int made() const { return m_made; }
    const std::vector<std::string>& notes() const { return m_notes; }
    // The messages of the run beyond the notes: systems refused, points not transformed,
    // features without geometry.
    std::vector<std::string> problems(const std::string& file) const;

private:
    bool inTheme(const std::string& n) const {
        return !n.empty() && m_theme.find(n) != std::string::npos;
    }
    std::string codeFromName(const std::string& n) const {
        if (m_o.nameToCode)
            return base::trimBlanks(
                n.substr(0, static_cast<std::size_t>(std::max(m_o.codeLength, 0))));
        return m_o.defaultCode;
    }
    // A feature's lines wait for its first point: a feature without geometry keeps them.
    void info(const std::string& line) { m_pending.push_back(line); }
    bool addPoint(const double* v, int n, char digit);
    void mark(int digit);
    int dimensionOf(const XmlScanner& xml) const;
    void takeSrsName(const XmlScanner& xml);
    DeclaredSystem& system();
    void featureBegun() {
        m_madeAtFeature = m_made;
        m_featureFirst = nullptr;
    }
    void attachToFeature();
    // `whole`: a feature of the theme list, whose end is certain; a member of the "-"
    // list, or the document's end, counts only when it left lines.
    void featureEnded(bool whole);

    Model& m_model;
    const GmlOptions& m_o;
    std::string m_theme;
    bool m_inFeature = false, m_inPoint = false, m_inLine = false, m_inArea = false;
    bool m_inCoordinates = false, m_afterMember = false;
    std::string m_featureName, m_code;
    std::vector<std::string> m_stack;
    int m_dimension = 0;           // srsDimension in force, 0 when none is given
    int m_coordinateDimension = 0; // that of the coordinate element being read
    bool m_commaTuples = false;    // GML 2 "coordinates": tuples joined by commas
    int m_sinceMark = 0;
    int m_made = 0;
    punkttype* m_ringEnd = nullptr;   // the last vertex of the area's latest ring
    std::vector<std::string> m_notes; // coordinates read otherwise than asked, per feature
    std::vector<std::string> m_pending;
    int m_madeAtFeature = 0, m_withoutGeometry = 0, m_untransformed = 0;
    punkttype* m_featureFirst = nullptr; // the feature's first point
    int m_memberDepth = 0;
    // The srsName in force: the collection's outside the members, a geometry's inside.
    std::string m_documentSrs, m_srs;
    // By srsName and the GML generation of the coordinates, which can settle the axis order.
    std::map<std::pair<std::string, DeclaredSystem::Form>, std::unique_ptr<DeclaredSystem>>
        m_systems;
    std::map<std::string, int> m_refused; // srsName -> points left out
};

void GmlReader::takeSrsName(const XmlScanner& xml) {
    for (const auto& [n, v] : xml.attributes()) {
        const std::size_t colon = n.find(':');
        if (base::danishUpperCase(colon == std::string::npos ? n : n.substr(colon + 1)) !=
            "SRSNAME")
            continue;
        m_srs = platform::utf8ToCp1252(base::trimBlanks(v));
        if (m_memberDepth == 0)
            m_documentSrs = m_srs;
    }
}

DeclaredSystem& GmlReader::system() {
    const auto form =
        m_commaTuples ? DeclaredSystem::Form::GmlSrsName : DeclaredSystem::Form::Gml3SrsName;
    std::unique_ptr<DeclaredSystem>& s = m_systems[{m_srs, form}];
    if (!s)
        s = std::make_unique<DeclaredSystem>(m_model.settings, m_srs, form);
    return *s;
}

void GmlReader::featureEnded(bool whole) {
    if (m_made == m_madeAtFeature) {
        if (whole || !m_pending.empty())
            ++m_withoutGeometry;
    } else if (!m_pending.empty() && m_featureFirst) {
        attachToFeature();
    }
    m_pending.clear();
    featureBegun();
}

// Lines a feature gives after its geometry (as GDAL and map servers write them) belong to
// its first object, not to the next feature's.
void GmlReader::attachToFeature() {
    punkttype* first = m_featureFirst;
    const bool owns = first->info && (!first->prev || first->prev->info != first->info);
    if (owns) {
        for (const std::string& line : m_pending)
            m_model.appendToInfoBlock(first->info, 80, line);
        return;
    }
    // A block of its own, which the points after it that shared the earlier one share now.
    infotype* const shared = first->info;
    infotype* block = nullptr;
    m_model.closeInfoBlock();
    for (const std::string& line : m_pending) {
        infotype* i = m_model.addInfoLine(80, line);
        block = block ? block : i;
    }
    m_model.closeInfoBlock();
    for (punkttype* p = first; p && p->info == shared; p = p->next)
        p->info = block;
}

std::vector<std::string> GmlReader::problems(const std::string& file) const {
    std::vector<std::string> out;
    for (const auto& [srs, points] : m_refused) {
        (void)points;
        out.push_back(
            m_systems.lower_bound({srs, DeclaredSystem::Form::Text})->second->refusalText(file));
    }
    if (m_untransformed > 0)
        out.push_back(untransformedText(file, m_untransformed));
    if (m_withoutGeometry > 0)
        out.push_back("GML-filen " + file + ": " + std::to_string(m_withoutGeometry) +
                      " objekt(er) uden geometri er sprunget over.");
    return out;
}

int GmlReader::dimensionOf(const XmlScanner& xml) const {
    for (const auto& [n, v] : xml.attributes()) {
        const std::size_t colon = n.find(':');
        if (base::danishUpperCase(colon == std::string::npos ? n : n.substr(colon + 1)) ==
            "SRSDIMENSION") {
            const auto d = platform::parseIntegerText(base::trimBlanks(v));
            if (d && *d >= 2 && *d <= 3)
                return *d;
        }
    }
    return 0;
}

void GmlReader::start(const XmlScanner& xml) {
    const std::string n = platform::utf8ToCp1252(xml.localUpperName());
    // The dimension a geometry declares holds for its coordinates; an envelope's does not.
    if (n == "POINT" || n == "LINESTRING" || n == "POLYGON" || n == "SURFACE" ||
        n == "LINEARRING" || n == "MULTISURFACE" || n == "MULTICURVE" || n == "MULTIPOINT" ||
        n == "COMPOSITESURFACE" || n == "SOLID" || n == "MULTIPOLYGON" || n == "MULTILINESTRING")
        m_dimension = dimensionOf(xml) ? dimensionOf(xml) : m_dimension;
    // A new member starts without one, in the collection's system.
    if (n == "FEATUREMEMBER" || n == "MEMBER" || n == "CITYOBJECTMEMBER") {
        m_dimension = 0;
        ++m_memberDepth;
        m_srs = m_documentSrs;
        if (base::trimBlanks(m_o.themeList) == "-")
            featureBegun();
    }
    takeSrsName(xml);
    if (inTheme(n)) {
        if (m_stack.empty())
            featureBegun();
        m_dimension = dimensionOf(xml);
        m_inFeature = true;
        // The member's feature is this one: its child elements do not rename it.
        m_afterMember = false;
        m_featureName = n;
        m_stack.push_back(n);
        bool found = false;
        const int index = base::findCodeByFeature(n, found);
        m_code = found ? base::trimBlanks(base::codeTable().at(index).kode) : codeFromName(n);
        for (const auto& [an, av] : xml.attributes())
            info(platform::utf8ToCp1252(an) + ": " + platform::utf8ToCp1252(av));
        return;
    }
    if (n == "POLYGON") {
        m_inArea = true;
        for (const auto& [an, av] : xml.attributes())
            info("POLYGON, " + platform::utf8ToCp1252(an) + ": " + platform::utf8ToCp1252(av));
    } else if (n == "SURFACE") {
        m_inArea = true;
    } else if (n == "FEATUREMEMBER") {
        m_afterMember = true;
    } else if (n == "LINESTRING") {
        m_inLine = true;
    } else if (n == "POINT") {
        m_inPoint = true;
    } else if (n == "OUTERBOUNDARYIS" || n == "EXTERIOR" || n == "INNERBOUNDARYIS" ||
               n == "INTERIOR" || n == "LINEARRING") {
    } else if (n == "COORDINATES" || n == "POS" || n == "POSLIST") {
        m_inCoordinates = true;
        m_commaTuples = n == "COORDINATES";
        m_coordinateDimension = dimensionOf(xml) ? dimensionOf(xml) : m_dimension;
    } else if (n == "TARGET" || n == "PARAMETERIZEDTEXTURE") {
        for (const auto& [an, av] : xml.attributes())
            info(n + ", " + platform::utf8ToCp1252(an) + ": " + platform::utf8ToCp1252(av));
    } else if (m_afterMember) {
        info(n);
        m_featureName = n;
        m_afterMember = false;
    }
}

bool GmlReader::addPoint(const double* v, int n, char digit) {
    double x = v[0], y = v[1];
    DeclaredSystem& s = system();
    if (!s.place(x, y)) {
        if (s.refused())
            ++m_refused[m_srs];
        else
            ++m_untransformed;
        return false;
    }
    const double z = m_o.threeD && n > 2 ? v[2] : m_o.activeHeight;
    const std::string origin = m_o.wfsOrigin ? std::string("wfs") : m_featureName.substr(0, 10);
    for (const std::string& line : m_pending)
        m_model.addInfoLine(80, line);
    m_pending.clear();
    punkttype* p = appendImportedPoint(
        m_model, {}, makePointCode(m_model.codes(), m_code, digit, '0'), origin, -x, y, z);
    m_featureFirst = m_featureFirst ? m_featureFirst : p;
    ++m_made;
    return true;
}

void GmlReader::mark(int digit) {
    if (!m_inFeature || m_sinceMark == 0)
        return;
    setPointGeometry(m_model.codes(), *m_model.pointTail, digit);
    m_sinceMark = 0;
}

void GmlReader::text(const std::string& name, const std::string& content) {
    if (m_inFeature && m_inCoordinates && (m_inPoint || m_inLine || m_inArea)) {
        // The tuples of the text: GML 2 joins a tuple's numbers by commas; GML 3 lists all
        // numbers and the dimension groups them.
        std::vector<std::vector<double>> tuples;
        if (m_commaTuples) {
            for (const CoordinateTuple& t : coordinateTuples(content)) {
                if (t.count < 2)
                    break;
                tuples.emplace_back(t.v, t.v + t.count);
            }
        } else {
            bool complete = true;
            const std::vector<double> numbers = spacedNumbers(content, complete);
            std::size_t d = m_coordinateDimension ? m_coordinateDimension : m_o.threeD ? 3 : 2;
            const std::string feature = m_featureName.empty() ? m_code : m_featureName;
            // Without a declared dimension, 3D asked of a list of pairs is 2D: grouped by
            // three every vertex would shift. A list that groups either way is told by
            // its values.
            if (!m_coordinateDimension && d == 3 && numbers.size() % 2 == 0 &&
                (numbers.size() % 3 != 0 ||
                 (numbers.size() >= 6 && holdsPairs(numbers, m_inArea)))) {
                d = 2;
                m_notes.push_back(std::string("koordinaterne i "_cp) + feature +
                                  " er 2D og er l\xE6st som 2D");
            }
            if (!complete || numbers.size() % d != 0)
                m_notes.push_back(std::string("koordinaterne i "_cp) + feature +
                                  " g\xE5r ikke op i " + std::to_string(d) +
                                  "-tal - de sidste er ikke l\xE6st");
            for (std::size_t i = 0; i + d <= numbers.size(); i += d)
                tuples.emplace_back(numbers.begin() + static_cast<long>(i),
                                    numbers.begin() + static_cast<long>(i + d));
        }
        if (m_inPoint) {
            if (!tuples.empty())
                addPoint(tuples[0].data(), static_cast<int>(tuples[0].size()), '0');
            return;
        }
        for (const auto& t : tuples)
            if (addPoint(t.data(), static_cast<int>(t.size()), '1'))
                ++m_sinceMark;
        return;
    }
    if (m_inFeature && !m_inCoordinates)
        info(name + ": " + platform::utf8ToCp1252(content));
}

void GmlReader::end(const std::string& n) {
    if (inTheme(n)) {
        if (!m_stack.empty())
            m_stack.pop_back();
        if (m_stack.empty()) {
            if (base::trimBlanks(m_o.themeList) != "-") {
                featureEnded(true);
                m_inFeature = false;
                m_featureName.clear();
            }
        } else {
            m_featureName = m_stack.back();
            m_code = codeFromName(m_featureName);
        }
        return;
    }
    if (n == "POLYGON" || n == "SURFACE") {
        // The rings of one polygon (outer ring and holes) are one area: 8 after the last.
        m_inArea = false;
        if (m_sinceMark == 0 && m_ringEnd && m_ringEnd == m_model.pointTail)
            setPointGeometry(m_model.codes(), *m_ringEnd, 8);
        else
            mark(8);
        m_ringEnd = nullptr;
    } else if (n == "LINESTRING") {
        m_inLine = false;
        mark(9);
    } else if (n == "POINT") {
        m_inPoint = false;
    } else if (n == "OUTERBOUNDARYIS" || n == "EXTERIOR" || n == "INNERBOUNDARYIS" ||
               n == "INTERIOR") {
        if (m_inArea && m_sinceMark > 0) {
            mark(6);
            m_ringEnd = m_model.pointTail;
        } else {
            mark(8);
        }
    } else if (n == "COORDINATES" || n == "POS" || n == "POSLIST") {
        m_inCoordinates = false;
    } else if (n == "FEATUREMEMBER" || n == "MEMBER" || n == "CITYOBJECTMEMBER") {
        m_memberDepth = std::max(m_memberDepth - 1, 0);
        if (base::trimBlanks(m_o.themeList) == "-")
            featureEnded(false);
    }
}

} // namespace

int readGml(Model& model, const std::string& file, const GmlOptions& options) {
    auto xml = XmlScanner::openFile(platform::pathFromText(file));
    if (!xml) {
        platform::ui().showError(std::string("Kan ikke åbne: "_cp) + file);
        return -1;
    }
    GmlReader reader(model, options);
    std::string lastName;
    for (;;) {
        const XmlScanner::Part part = xml->next();
        if (part == XmlScanner::Part::End)
            break;
        if (part == XmlScanner::Part::Error) {
            platform::ui().showError(xmlBrokenText(file, xml->error(), reader.made()));
            break;
        }
        switch (part) {
        case XmlScanner::Part::StartTag:
        case XmlScanner::Part::EmptyTag:
            lastName = platform::utf8ToCp1252(xml->localUpperName());
            reader.start(*xml);
            break;
        case XmlScanner::Part::EndTag:
            lastName = platform::utf8ToCp1252(xml->localUpperName());
            reader.end(lastName);
            break;
        case XmlScanner::Part::Text:
            reader.text(lastName, xml->text());
            break;
        default:
            break;
        }
    }
    reader.finish();
    for (const std::string& problem : reader.problems(file))
        platform::ui().showError(problem);
    if (!reader.notes().empty()) {
        const auto& notes = reader.notes();
        std::string text = "GML-filen " + file + ": " + notes.front();
        if (notes.size() > 1)
            text += " (og " + std::to_string(notes.size() - 1) + " andre steder)";
        platform::ui().showError(text + ".");
    }
    if (reader.made() > 0)
        model.dataChanged = true;
    return reader.made();
}

} // namespace zov::kuz
