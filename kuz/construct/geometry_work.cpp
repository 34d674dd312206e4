#include "kuz/construct/geometry_work.h"

#include "base/core/number_format.h"
#include "base/core/text.h"
#include "kuz/model/catalogue_geometry.h"
#include "kuz/model/point_numbering.h"
#include "kuz/model/result_list.h"
#include "platform/cp1252.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <unordered_set>

namespace zov::kuz::construct {

using namespace zov::platform::literals;

namespace {

// The value of a number that is a whole number (blanks around it allowed), else nothing.
std::optional<long long> numberAsWhole(std::string_view number) {
    const std::string bare = base::trimBlanks(number);
    long long value = 0;
    const auto [end, error] = std::from_chars(bare.data(), bare.data() + bare.size(), value);
    if (bare.empty() || error != std::errc() || end != bare.data() + bare.size() || value < 0)
        return std::nullopt;
    return value;
}

} // namespace

void NumberRegister::build() {
    m_built = true;
    m_numbers.clear();
    m_highestWhole = 0;
    m_seenEdits = m_model.pointEditCount;
    for (const punkttype* p = m_model.pointHead; p; p = p->next)
        if (p->slettet == 0)
            take(p->pktnr.view());
}

void NumberRegister::take(std::string_view number) {
    m_numbers.emplace(number);
    if (const auto whole = numberAsWhole(number))
        m_highestWhole = std::max(m_highestWhole, *whole);
}

bool NumberRegister::inUse(std::string_view number) {
    if (!m_built || m_seenEdits != m_model.pointEditCount)
        build();
    return m_numbers.count(std::string(number)) > 0;
}

void NumberRegister::add(std::string_view number) {
    // The point of this number was just inserted: the register follows the model again.
    if (m_built) {
        take(number);
        m_seenEdits = m_model.pointEditCount;
    }
}

std::string NumberRegister::firstFree(std::string candidate) {
    // The rule moves on (an integer grows, a suffix grows, ".1" is appended) until a number
    // reaches 13 characters: then it stays or runs round ("----------.99" gives
    // "----------.10" again), and the number after the highest whole number in use is free.
    std::unordered_set<std::string> tried;
    while (inUse(candidate)) {
        if (!tried.insert(candidate).second)
            return std::to_string(m_highestWhole + 1);
        candidate = nextPointNumber(m_model, candidate);
    }
    return candidate;
}

std::string resultNumber(double value) {
    return base::trimBlanks(base::formatReal(value, 12, 3));
}

std::string areaText(double value) {
    return resultNumber(value) + std::string(" m²"_cp);
}

void writeResultLine(GeometryWork& work, std::string_view text) {
    const std::string line = base::trimLeadingBlanks(text);
    work.lines.push_back(line);
    if (work.results)
        work.results->writeResultLine(line);
}

void writeResultHeader(GeometryWork& work, std::string_view name) {
    work.lines.push_back("Funktion: " + std::string(name));
    if (work.results)
        work.results->writeResultHeader(name);
}

std::array<double, 2> listedCoordinates(std::string_view axisOrder, double xp, double yp) {
    double c1 = 0, c2 = 0;
    modelToCatalogue(axisOrder, xp, yp, c1, c2);
    return {c1, c2};
}

void writeResultPoint(GeometryWork& work, std::string_view text, std::string_view number, double x,
                      double y, double z) {
    const auto c = listedCoordinates(work.model.settings.axisOrder, x, y);
    if (!text.empty())
        writeResultLine(work, base::trimTrailingBlanks(text));
    std::string line = "# " + base::padRight(number, 12) + " ";
    for (const double v : c)
        base::appendReal(line, v, 12, 3);
    base::appendReal(line, z, 12, 3);
    writeResultLine(work, line);
}

std::string numberAfterLastPoint(GeometryWork& work) {
    const Model& m = work.model;
    return work.numbers.firstFree(nextPointNumber(m, m.pointTail ? m.pointTail->pktnr.view() : ""));
}

punkttype* appendPoint(GeometryWork& work, std::string_view number, std::string_view code, double x,
                       double y, double z) {
    Model& m = work.model;
    m.newPointNr = number;
    m.newPointCode = code;
    m.newPointOrigin = defaultOrigin(m, m.settings.originMode, m.settings.specialOriginText);
    m.newXp = x;
    m.newYp = y;
    m.newZp = z;
    punkttype* at = m.pointTail;
    m.insertPoint(at);
    m.dataChanged = true;
    m.blocksStale = true;
    m.dataExtents.extend(x, y, z);
    m.pointsEdited();
    work.numbers.add(number);
    return at;
}

std::string activeCodeWith(const GeometryWork& work, char digit) {
    return makePointCode(work.model.codes(), work.model.activeCode, digit, '0');
}

punkttype* insertNewPointAt(GeometryWork& work, char digit, bool useReuseNumber, double x,
                            double y) {
    std::string number;
    if (useReuseNumber && !work.reuseNumber.empty()) {
        number = work.reuseNumber;
    } else {
        const std::string after = work.lastNewNumber.empty() && work.model.pointTail
                                      ? std::string(work.model.pointTail->pktnr.view())
                                      : work.lastNewNumber;
        number = work.numbers.firstFree(nextPointNumber(work.model, after));
        work.lastNewNumber = number;
    }
    punkttype* p = appendPoint(work, number, activeCodeWith(work, digit ? digit : '0'), x, y,
                               work.activeHeight);
    writeResultPoint(work, "Nyt pkt.: ", number, x, y, work.activeHeight);
    return p;
}

int drawListToObject(GeometryWork& work, bool lineEnd, bool renumber) {
    Model& m = work.model;
    std::vector<punkttype> copies;
    for (const punkttype* v = m.drawHead; v; v = v->next)
        copies.push_back(*v);
    m.clearDrawVertices();
    for (std::size_t i = 0; i < copies.size(); ++i) {
        const punkttype& v = copies[i];
        const bool last = i + 1 == copies.size();
        const char digit = last ? (lineEnd ? '9' : '8') : '1';
        const std::string number =
            renumber ? numberAfterLastPoint(work) : std::string(v.pktnr.view());
        appendPoint(work, number, activeCodeWith(work, digit), v.xp, v.yp, v.zp);
    }
    return static_cast<int>(copies.size());
}

namespace {
template <class F> void walkObjects(const Model& model, F&& visit) {
    int object = 0;
    bool startNew = true;
    for (punkttype* p = model.pointHead; p; p = p->next) {
        if (p->slettet != 0 || !p->vis || !p->scaleOK)
            continue;
        if (startNew) {
            ++object;
            startNew = false;
        }
        if (!visit(p, object))
            return;
        startNew = Model::endsObject(p->gkod);
    }
}
} // namespace

int objectNumberOf(const Model& model, const punkttype* hit) {
    int found = 0;
    walkObjects(model, [&](punkttype* p, int object) {
        if (p == hit) {
            found = object;
            return false;
        }
        return true;
    });
    return found;
}

std::vector<punkttype*> objectOf(const Model& model, const punkttype* hit) {
    const int number = objectNumberOf(model, hit);
    std::vector<punkttype*> out;
    if (number == 0)
        return out;
    walkObjects(model, [&](punkttype* p, int object) {
        if (object == number)
            out.push_back(p);
        return object <= number;
    });
    return out;
}

bool endsSelectionObject(int gkod) {
    return gkod == 0 || gkod == 7 || gkod == 8 || gkod == 9 || gkod < 0 || gkod > 9;
}

char geometryDigit(const Model& model, const punkttype& p) {
    return model.codes().splitCodeSuffix(p.pkode.view()).geometry;
}

} // namespace zov::kuz::construct
