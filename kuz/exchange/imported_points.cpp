#include "kuz/exchange/imported_points.h"

#include "base/core/text.h"
#include "kuz/model/model.h"
#include "kuz/model/point_numbering.h"
#include "platform/cp1252.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace zov::kuz {

using namespace platform::literals;

std::string catalogueToken(std::string_view text, std::size_t limit) {
    std::string out = base::trimBlanks(text);
    for (char& c : out)
        if (c == ' ' || c == '\t' || c == ',' || c == '"' || static_cast<unsigned char>(c) < 0x20)
            c = '_';
    if (out.size() > limit)
        out.resize(limit);
    return out;
}

std::string nextImportNumber(const Model& model) {
    if (model.pointCount == 0 || !model.pointTail)
        return "1";
    return nextPointNumber(model, base::trimBlanks(model.pointTail->pktnr));
}

punkttype* appendImportedPoint(Model& model, std::string_view number, std::string_view code,
                               std::string_view origin, double xp, double yp, double zp) {
    const std::string nr = catalogueToken(number, numberLimit);
    model.newPointNr = nr.empty() ? nextImportNumber(model) : nr;
    model.newPointCode = code;
    model.newPointOrigin = catalogueToken(origin, originLimit);
    model.newXp = xp;
    model.newYp = yp;
    model.newZp = zp;
    punkttype* after = model.pointTail;
    model.insertPoint(after);
    return model.pointTail;
}

namespace {
bool isSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool readNumber(std::string_view s, double& value) {
    if (s.empty())
        return false;
    if (s.front() == '+')
        s.remove_prefix(1);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), value);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(value);
}
} // namespace

std::vector<CoordinateTuple> coordinateTuples(std::string_view text) {
    std::vector<CoordinateTuple> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSpace(text[i]))
            ++i;
        std::size_t j = i;
        while (j < text.size() && !isSpace(text[j]))
            ++j;
        if (j == i)
            break;
        std::string_view tuple = text.substr(i, j - i);
        CoordinateTuple t;
        while (!tuple.empty() && t.count < 3) {
            const std::size_t comma = tuple.find(',');
            double v = 0;
            if (!readNumber(tuple.substr(0, comma), v))
                break;
            t.v[t.count++] = v;
            if (comma == std::string_view::npos)
                break;
            tuple.remove_prefix(comma + 1);
        }
        out.push_back(t);
        i = j;
    }
    return out;
}

std::vector<double> spacedNumbers(std::string_view text, bool& complete) {
    std::vector<double> out;
    complete = true;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (isSpace(text[i]) || text[i] == ','))
            ++i;
        std::size_t j = i;
        while (j < text.size() && !isSpace(text[j]) && text[j] != ',')
            ++j;
        if (j == i)
            break;
        double v = 0;
        if (!readNumber(text.substr(i, j - i), v)) {
            complete = false;
            break;
        }
        out.push_back(v);
        i = j;
    }
    return out;
}

std::string xmlBrokenText(const std::string& file, const std::string& error, int made) {
    return std::string("Fejl i XML-filen "_cp) + file + " (" + platform::utf8ToCp1252(error) +
           std::string(") - kun de første "_cp) + std::to_string(made) +
           std::string(" punkter er indlæst."_cp);
}

} // namespace zov::kuz
