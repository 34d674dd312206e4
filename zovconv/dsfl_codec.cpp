#include "zovconv/dsfl_codec.h"

#include "complib/missing_values.h"
#include "complib/run_state.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zov::zovconv::dsfl {

namespace {

bool isSeparator(char c) {
    return c == ' ' || c == ',' || c == '\t';
}

char at(std::string_view line, int column) {
    return column >= 1 && column <= static_cast<int>(line.size())
               ? line[static_cast<std::size_t>(column - 1)]
               : ' ';
}

} // namespace

std::string importLine(std::string_view physical) {
    std::string line(physical.substr(0, std::min<std::size_t>(physical.size(), kLineWidth)));
    line.resize(kLineWidth, ' ');
    return line;
}

Token nextToken(std::string_view line, int column) {
    Token token;
    const int width = std::min<int>(kLineWidth, static_cast<int>(line.size()));
    int c = std::max(column, 1);
    if (c > width)
        return token;
    // Most of a line is data: the next "%" is looked for in one sweep.
    const char* const text = line.data();
    const void* percent = std::memchr(text + (c - 1), '%', static_cast<std::size_t>(width - c + 1));
    if (!percent)
        return token;
    c = static_cast<int>(static_cast<const char*>(percent) - text) + 1;
    token.found = true;
    ++c;
    while (c <= width && text[c - 1] == ' ')
        ++c;
    const int begin = c;
    while (c <= width) {
        const char ch = text[c - 1];
        if (ch == ' ' || ch == ',' || ch == '%')
            break;
        ++c;
    }
    token.text.assign(text + (begin - 1), static_cast<std::size_t>(c - begin));
    token.column = c >= kLineWidth || c > width ? -1 : c;
    return token;
}

std::optional<double> parseNumber(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    double value = 0.0;
    int digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10.0 + (text[i] - '0');
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        // Decimals are gathered as an integer and scaled once, so "0.1" is the double
        // nearest to 0.1 for every usual number of decimals.
        double fraction = 0.0;
        double scale = 1.0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            fraction = fraction * 10.0 + (text[i] - '0');
            scale *= 10.0;
            ++i;
            ++digits;
        }
        value += fraction / scale;
    }
    if (digits == 0 || i != text.size() || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

Field nextField(std::string_view line, int column) {
    Field field;
    const int width = static_cast<int>(line.size());
    const char* const text = line.data(); // text[c - 1] is column c
    int c = std::max(column, 1);
    while (c <= width && isSeparator(text[c - 1]))
        ++c;
    if (c > width) {
        field.start = field.next = c;
        return field;
    }
    field.start = c;
    if (text[c - 1] == '%') {
        field.kind = FieldKind::Other;
        field.next = c;
        return field;
    }
    int end = c;
    while (end <= width && !isSeparator(text[end - 1]) && text[end - 1] != '%')
        ++end;
    field.next = end;
    field.text = line.substr(static_cast<std::size_t>(c - 1), static_cast<std::size_t>(end - c));
    if (const auto number = parseNumber(field.text)) {
        field.kind = FieldKind::Number;
        field.value = *number;
    } else if (field.text.find_first_not_of('-') == std::string_view::npos &&
               at(line, end) == ' ') {
        field.kind = FieldKind::Missing;
    } else {
        field.kind = FieldKind::Other;
    }
    return field;
}

CoordinateOrder::CoordinateOrder() = default;

bool CoordinateOrder::set(std::string_view orderText) {
    int pY = 0, pX = 0, pZ = 0;
    for (int i = 0; i < 3 && i < static_cast<int>(orderText.size()); ++i) {
        const char c = static_cast<char>(
            std::toupper(static_cast<unsigned char>(orderText[static_cast<std::size_t>(i)])));
        if (c == 'Y' || c == 'N')
            pY = i + 1;
        else if (c == 'X' || c == 'E')
            pX = i + 1;
        else if (c == 'Z' || c == 'H')
            pZ = i + 1;
    }
    m_size = pZ != 0 ? 3 : 2;
    // The first value goes to slot p_Y, the second to p_X, the third to p_Z. A value
    // whose letter is absent, or whose slot another value took, gets the first slot
    // left free, so every value lands in one of the three slots.
    std::array<int, 3> wanted{pY, pX, pZ};
    std::array<bool, 4> taken{};
    for (int k = 0; k < m_size; ++k) {
        const int slot = wanted[static_cast<std::size_t>(k)];
        if (slot >= 1 && slot <= m_size && !taken[static_cast<std::size_t>(slot)]) {
            m_slot[static_cast<std::size_t>(k)] = slot;
            taken[static_cast<std::size_t>(slot)] = true;
        } else {
            m_slot[static_cast<std::size_t>(k)] = 0;
        }
    }
    for (int k = 0; k < 3; ++k) {
        if (k >= m_size) {
            m_slot[static_cast<std::size_t>(k)] = k + 1;
            continue;
        }
        if (m_slot[static_cast<std::size_t>(k)] != 0)
            continue;
        for (int s = 1; s <= 3; ++s)
            if (!taken[static_cast<std::size_t>(s)]) {
                m_slot[static_cast<std::size_t>(k)] = s;
                taken[static_cast<std::size_t>(s)] = true;
                break;
            }
    }
    return !(pX == 0 && (pY == 0 || pZ == 0));
}

double CoordinateFrame::slotValue(int k, double value) const {
    const double mark = marker[static_cast<std::size_t>(k - 1)];
    if (std::fabs(value - mark) <= 0.01 || complib::_miss_real_(value))
        return kMissing;
    return value + origin[static_cast<std::size_t>(order.slotOf(k) - 1)];
}

void CoordinateFrame::setOrigin(int k, double value) {
    origin[static_cast<std::size_t>(order.slotOf(k) - 1)] = value;
}

double directionFromGon(double gon) {
    double a = gon * complib::kPi / 200.0;
    if (a < -0.0001)
        a += complib::kTwoPi;
    return a;
}

double textRotationDegrees(std::optional<double> direction) {
    if (!direction)
        return 180.0;
    double r = complib::kTwoPi - *direction;
    if (r < -0.0001)
        r += complib::kTwoPi;
    return r * 180.0 / complib::kPi;
}

int rotationValue(double degrees) {
    const double scaled = degrees * 200.0 / 180.0;
    if (!std::isfinite(scaled) || std::fabs(scaled) > 1e9)
        return 400;
    const long r = std::lround(scaled);
    long value = 400 - r;
    if (r > 400)
        value += 400;
    // Rotations far outside one turn are brought into it, so the value fits its three
    // columns and reads back as the same direction.
    if (value < -99 || value > 999) {
        value %= 400;
        if (value <= 0)
            value += 400;
    }
    return static_cast<int>(value);
}

namespace {
constexpr std::array<int, 9> kCatalogueOfDsfl{0, 6, 12, 1, 7, 13, 2, 8, 14};
}

int catalogueJustification(int dsflDigit) {
    return dsflDigit >= 1 && dsflDigit <= 9
               ? kCatalogueOfDsfl[static_cast<std::size_t>(dsflDigit - 1)]
               : 0;
}

int dsflJustification(int catalogueValue) {
    for (int j = 1; j <= 9; ++j)
        if (kCatalogueOfDsfl[static_cast<std::size_t>(j - 1)] == catalogueValue)
            return j;
    return catalogueValue;
}

} // namespace zov::zovconv::dsfl
