#pragma once
// The rules of the 226 entries of kelu.par as the computation side reads them: form,
// width, test and default of each entry. One table, so reading, defaults and the
// golden dump cannot drift apart.

#include <array>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace zov::complib::detail {

enum class Form {
    Word,  // the first word, upper-cased, in a field of `width`
    Digit, // the first character of the first word
    YesNo, // a word normalised to "JA " or "NEJ"
    Integer,
    Real,
    Columns,     // `width` characters from `column`, unchanged
    AngleUnit,   // entry 1
    PlotterType, // entry 78
    Logical,     // entry 179
};

enum class Check {
    None,        // free: nothing is reported
    Required,    // a word (or number) must be there
    OneOf,       // word required and one of `words`
    FillerStart, // entry 3: word required, first character no blank, comma or digit
    CharOrder,   // entry 43: word required, between "1" and "4" in character order
    FallbackOne, // entry 45: "1", "2" or "3", else "1" and reported
    YesNoOrS1,   // entry 35
    Range,       // digits: characters lo..hi; numbers: the closed range lo..hi
    AtLeast,     // numbers: lo or more
    AnyValue,    // integers: any integer
};

struct EntryRule {
    Form form = Form::Word;
    Check check = Check::None;
    int width = 0;
    int column = 0;         // Columns: the first column taken
    int fieldWidth = 0;     // width of the stored field when it differs from `width`
    bool shiftLeft = false; // Columns: then shifted to its first non-blank character
    double low = 0;
    double high = 0;
    std::vector<std::string_view> words; // OneOf
    std::string_view textDefault;
    double numberDefault = 0;
};

// The rule of every entry 1-226 (index 0 unused).
const std::array<EntryRule, 227>& entryRules();

} // namespace zov::complib::detail
