#pragma once
// Code keys and geometry digits: a point code carries the code-table key that
// selects its symbology and a one-digit geometry digit (its role in a line
// figure), packed by the project's code-system type (parameter entry 70) and,
// for type "1", the code length (entry 11).

#include <cstdint>
#include <string>
#include <string_view>

namespace zov::complib {

struct CodeSystem {
    char type = '1'; // "1" key + digit, "2" base.KKKd, "3" key.d, "4" key.dd
    int length = 3;  // N of type "1": the key's length
};

// The run's code system from parameter entries 70 and 11.
CodeSystem currentCodeSystem();

// Splits the first 10 characters of `code` into the code-table key (10
// characters, written into key's first 10) and the geometry digit. `code` is
// left-justified in place first. Error 1 when the code does not fit the code
// system; the key is then left as it was.
void _findkod_(std::string& code, std::string& key, std::int32_t& digit, std::int32_t& error,
               const CodeSystem& system);
void _findkod_(std::string& code, std::string& key, std::int32_t& digit, std::int32_t& error);

// Composes a point code from a base code and a geometry digit into the first 10
// characters of `result` (an asterisk for a digit outside 0-9). Under type "2"
// and unknown types the result is left as it was. Status is always 0.
void _dankod_(std::string& result, std::string_view base, std::int32_t digit, std::int32_t& status,
              const CodeSystem& system);
void _dankod_(std::string& result, std::string_view base, std::int32_t digit, std::int32_t& status);

// The type-"2" suffix toggle: kept from one code to the next and from one run to
// the next, 0 when the library is loaded.
std::int32_t& codeSuffixToggle();

} // namespace zov::complib
