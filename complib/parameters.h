#pragma once
// The project settings of kelu.par as the computation side holds them: entries 1-226,
// each a text of fixed width, a 32-bit integer, a 64-bit real or a logical, named by
// its entry number (entry 49 is the number of coordinate decimals in catalogues).
//
// `_rpar_` reads kelu.par into the run state: every value is tested by its entry's
// rule, a bad value is reported as one error line and reading goes on.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zov::complib {

class Parameters {
public:
    static constexpr int kLastEntry = 226;

    enum class Kind { Text, Integer, Real, Logical };

    // Every entry at its default.
    Parameters();

    Kind kind(int entry) const;
    // The fixed-width text of a text entry (empty for other kinds).
    const std::string& text(int entry) const;
    std::int32_t integer(int entry) const;
    double real(int entry) const;
    bool logical(int entry) const;

    // The decimals that a digit entry (4-7, 46-49, 123, 124, 169) names; a stored
    // character that is not a digit gives the entry's default.
    int digit(int entry) const;
    // True when a yes/no entry holds the yes word.
    bool yes(int entry) const;

    void setText(int entry, std::string_view value); // cut or padded to the width
    void setInteger(int entry, std::int32_t value);
    void setReal(int entry, double value);
    void setLogical(int entry, bool value);
    std::size_t width(int entry) const;

    // Changes whenever any entry changes, and differs between any two objects, so that a
    // reader may keep values derived from the entries until the stamp moves.
    std::uint64_t stamp() const { return m_stamp.value; }

private:
    // A fresh number on construction, copy and every change.
    struct Stamp {
        static std::uint64_t next();
        std::uint64_t value = next();
        Stamp() = default;
        Stamp(const Stamp&) : value(next()) {}
        Stamp& operator=(const Stamp&) {
            value = next();
            return *this;
        }
    };

    struct Value {
        Kind kind = Kind::Text;
        std::string text;
        std::int32_t integer = 0;
        double real = 0;
        bool logical = false;
    };
    std::array<Value, kLastEntry + 1> m_values;
    Stamp m_stamp;
};

// One line per entry: "NNN Tw [text]" (field width w, trailing blanks not shown),
// "NNN I value", "NNN R value" or "NNN L value";
// used for the golden dump of the defaults and for debugging.
std::string dumpParameters(const Parameters& parameters);

// Reads kelu.par (full name and channel from the run state); always returns 0.
int _rpar_();
// Yes/no check: "JA"/"YES" become the yes word, "NEJ"/"NO" the no word (blank-padded
// to the text's width); status 0 when the text then holds one of them, else 1 (text kept).
int _chk_sprog_(std::string& text, int& status);

} // namespace zov::complib
