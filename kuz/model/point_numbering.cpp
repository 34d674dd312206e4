#include "kuz/model/point_numbering.h"

#include "base/core/number_format.h"
#include "base/core/text.h"
#include "kuz/model/model.h"
#include "kuz/model/text_pieces.h"

#include <charconv>
#include <limits>

namespace zov::kuz {

namespace {
// A whole text of decimal digits with an optional sign, as a 64-bit number.
bool parseWholeInteger(std::string_view s, long long& value) {
    if (s.empty())
        return false;
    std::size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i == s.size())
        return false;
    for (std::size_t k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9')
            return false;
    if (s[0] == '+')
        s.remove_prefix(1);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), value);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

using text_pieces::withoutBlanks;
} // namespace

std::string nextPointNumber(const Model& model, std::string_view number) {
    if (model.pointHead == nullptr)
        return "1";
    std::string result;
    const std::string bare = withoutBlanks(number);
    long long value = 0;
    if (parseWholeInteger(bare, value) && value < std::numeric_limits<long long>::max()) {
        result = std::to_string(value + 1);
    } else {
        const auto dot = number.find('.');
        if (dot == std::string_view::npos) {
            result = bare + ".1";
        } else {
            const std::string_view prefix = number.substr(0, dot + 1);
            const std::string suffix = base::trimBlanks(number.substr(dot + 1));
            long long n = 0;
            // A suffix that is no number ("A.B") gets ".1" after the whole number,
            // never the undefined integer plus one.
            if (parseWholeInteger(suffix, n) && n >= 0 && n < std::numeric_limits<long long>::max())
                result = std::string(prefix) + std::to_string(n + 1);
            else
                result = bare + ".1";
        }
    }
    if (result.size() > str13::capacity())
        result.resize(str13::capacity());
    return result;
}

std::string defaultOrigin(const Model& model, int originMode, std::string_view specialOriginText) {
    std::string out;
    switch (originMode) {
    case 0:
        out = model.settings.task;
        break;
    case 1:
        out = model.settings.journalNumber;
        break;
    case 2:
        out = base::currentDateText();
        break;
    default:
        out = std::string(specialOriginText);
        break;
    }
    if (out.size() > 10)
        out.resize(10);
    return out;
}

std::string makePointCode(const CodeLookup& codes, std::string_view base, char g, char s) {
    std::string out = withoutBlanks(base);
    std::string suffix;
    switch (codes.codeSystemType()) {
    case 3:
        suffix += '.';
        suffix += g;
        break;
    case 4:
        suffix += '.';
        suffix += (g == '8' || g == '9') ? '9' : g;
        suffix += g == '8' ? '9' : g == '9' ? '8' : s;
        break;
    default:
        suffix += g;
        if (s != '0')
            suffix += s;
        break;
    }
    // A long base is cut, never the geometry digit: without it a line's vertices would be
    // loose points.
    if (out.size() + suffix.size() > 10)
        out.resize(10 - suffix.size());
    return out + suffix;
}

void setPointGeometry(const CodeLookup& codes, punkttype& p, int g) {
    const char digit = static_cast<char>('0' + (g < 0 || g > 9 ? 0 : g));
    p.pkode = makePointCode(codes, codes.codeTableKey(p.pkode), digit,
                            codes.splitCodeSuffix(p.pkode).second);
    p.gkod = g;
}

} // namespace zov::kuz
