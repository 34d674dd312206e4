#include "complib/record_readers.h"

#include "complib/run_state.h"
#include "complib/text.h"
#include "complib/tokens.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace zov::complib {

namespace {

bool isTextSeparator(char c) {
    return c == ' ' || c == ',' || c == '\t';
}

// The token readers' statuses are of no interest to the record readers.
//
// A catalogue line comes blank-padded to its record length, and the optional fields at
// its end are mostly absent: a field whose cursor stands where only separators are left
// gets what the token reader would give (undefined value, cursor as the reader leaves
// it) without the padding being scanned once per field.
struct Fields {
    Fields(std::string_view text, int& at)
        : line(text), cursor(at), tokensEnd(text.size()), filler(fillerFirst()) {
        constexpr std::uint64_t kBlanks = 0x2020202020202020ULL;
        while (tokensEnd > 0) {
            if (tokensEnd >= 8) {
                std::uint64_t word = 0;
                std::memcpy(&word, line.data() + tokensEnd - 8, 8);
                if (word == kBlanks) {
                    tokensEnd -= 8;
                    continue;
                }
            }
            if (!isTextSeparator(line[tokensEnd - 1]))
                break;
            --tokensEnd;
        }
    }

    std::string_view line;
    int& cursor;
    int status = 0;
    std::size_t tokensEnd; // after the last byte that is not a text separator
    int filler;            // the filler's first character, looked up once per line

    // Text separators are integer separators as well, so this holds for every reader.
    bool onlySeparatorsLeft() const {
        return (cursor > 1 ? static_cast<std::size_t>(cursor - 1) : 0) >= tokensEnd;
    }

    void text(std::string& field, std::size_t width) {
        if (onlySeparatorsLeft()) {
            field.assign(width, ' ');
            status = -1;
            cursor = std::max(cursor, static_cast<int>(line.size()) + 1);
            return;
        }
        readTextToken(line, field, cursor, status, width, filler);
    }
    void integer(std::int32_t& value) {
        if (onlySeparatorsLeft()) {
            value = kMissingInteger;
            status = -1;
            return;
        }
        _rditas_(line, value, cursor, status);
    }
    void real(double& value) {
        if (onlySeparatorsLeft()) {
            value = kMissingReal;
            status = -1;
            return;
        }
        _rdrtas_(line, value, cursor, status);
    }
    template <std::size_t N> void reals(std::array<double, N>& values) {
        for (double& v : values)
            real(v);
    }
};

std::string_view columns(std::string_view line, std::size_t count) {
    return line.substr(0, std::min(line.size(), count));
}

void readExtras(Fields& fields) {
    RunState& state = runState();
    // Mostly absent: then all of them are undefined at once.
    if (fields.onlySeparatorsLeft()) {
        state.extraReals.fill(kMissingReal);
        state.extraIntegers.fill(kMissingInteger);
        fields.status = -1;
        return;
    }
    for (double& v : state.extraReals)
        fields.real(v);
    for (std::int32_t& v : state.extraIntegers)
        fields.integer(v);
}

} // namespace

void _radm_(std::string_view line, int& cursor, std::string& jobNumber, std::string& operatorName,
            std::string& date, std::string& time, std::int32_t& temperature, std::int32_t& pressure,
            std::string& instrument) {
    Fields f{line, cursor};
    f.text(jobNumber, 10);
    f.text(operatorName, 10);
    f.text(date, 8);
    f.text(time, 8);
    f.integer(temperature);
    f.integer(pressure);
    f.text(instrument, 12);
}

void _rsta_(std::string_view line, int& cursor, std::string& number, std::string& code,
            double& instrumentHeight, std::array<std::int32_t, 4>& integers) {
    Fields f{columns(line, 80), cursor};
    f.text(number, 12);
    f.text(code, 10);
    f.real(instrumentHeight);
    for (std::int32_t& v : integers)
        f.integer(v);
}

void _rken_(std::string_view line, int& cursor, std::string& number, std::string& code,
            std::array<double, 4>& values) {
    Fields f{columns(line, 80), cursor};
    f.text(number, 12);
    f.text(code, 10);
    f.reals(values);
}

void _rdet_(std::string_view line, int& cursor, std::string& number, std::string& code,
            std::array<double, 6>& values) {
    Fields f{line, cursor};
    f.text(number, 12);
    f.text(code, 10);
    f.reals(values);
    readExtras(f);
}

void _rort_(std::string_view line, int& cursor, std::string& number, std::string& code,
            std::array<double, 3>& values) {
    Fields f{columns(line, 80), cursor};
    f.text(number, 12);
    f.text(code, 10);
    f.reals(values);
}

void _rpkt_(std::string_view line, int& cursor, std::string& number, std::string& code,
            double& first, double& second, double& third, std::string& origin) {
    Fields f{line, cursor};
    f.text(number, 12);
    f.text(code, 10);
    f.real(first);
    f.real(second);
    f.real(third);
    f.text(origin, 12);
    readExtras(f);
    if (runState().northFirst)
        std::swap(first, second);
}

void readPointPosition(std::string_view line, int& cursor, std::string& number, std::string& code,
                       double& first, double& second, double& third) {
    // The leading fields come straight from the token readers: their end-of-line results
    // are the ones `Fields` gives, so the trailing blanks need not be measured.
    int status = 0;
    const int filler = fillerFirst();
    readTextToken(line, number, cursor, status, 12, filler);
    readTextToken(line, code, cursor, status, 10, filler);
    _rdrtas_(line, first, cursor, status);
    _rdrtas_(line, second, cursor, status);
    _rdrtas_(line, third, cursor, status);
    if (runState().northFirst)
        std::swap(first, second);
}

void _rniv_(std::string_view line, int& cursor, std::string& number, std::string& code,
            double& height, double& distance) {
    Fields f{columns(line, 80), cursor};
    f.text(number, 12);
    f.text(code, 10);
    f.real(height);
    f.real(distance);
}

void _rkom_(std::string_view line, int&, std::string& text) {
    setFixedText(text, line, 80);
}

void _rmidf_(std::string_view line, int& cursor, std::array<double, 7>& values) {
    Fields f{columns(line, 80), cursor};
    f.reals(values);
}

void _rtext_(std::string_view line, int& cursor, std::string& code, double& first, double& second,
             double& rotation, double& size, std::int32_t& justification, std::string& text) {
    const std::string_view wide = columns(line, 132);
    Fields f{wide, cursor};
    f.text(code, 10);
    f.real(first);
    f.real(second);
    f.real(rotation);
    f.real(size);
    f.integer(justification);
    // The cursor stands on the separator behind the justification; the text follows it.
    const std::size_t from = static_cast<std::size_t>(std::max(cursor, 0));
    setFixedText(text, from < wide.size() ? wide.substr(from) : std::string_view{}, 80);
    if (runState().northFirst)
        std::swap(first, second);
}

void _rna2000_(std::string_view line, int& cursor, std::string& number,
               std::array<double, 5>& values, std::string& text) {
    Fields f{columns(line, 80), cursor};
    f.text(number, 12);
    f.reals(values);
    f.text(text, 10);
}

void _rvector_(std::string_view line, int& cursor, std::string& fromNumber, std::string& toNumber,
               std::array<double, 6>& values) {
    Fields f{line, cursor};
    f.text(fromNumber, 12);
    f.text(toNumber, 12);
    f.reals(values);
}

} // namespace zov::complib
