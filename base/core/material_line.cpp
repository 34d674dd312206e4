#include "base/core/material_line.h"

#include "base/core/text.h"
#include "platform/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>
#include <vector>

namespace zov::base {

namespace {

bool isFolderSeparator(char c) {
    return c == '\\' || c == '/';
}

std::string_view withoutTrailingSeparators(std::string_view folder) {
    while (!folder.empty() && isFolderSeparator(folder.back()))
        folder.remove_suffix(1);
    return folder;
}

bool readColour(const std::string& token, std::uint32_t& colour) {
    if (!token.empty() && token.front() == '$') {
        const char* first = token.data() + 1;
        const char* last = token.data() + token.size();
        std::uint32_t value = 0;
        const auto r = std::from_chars(first, last, value, 16);
        if (first == last || r.ec != std::errc() || r.ptr != last)
            return false;
        colour = value;
        return true;
    }
    // Decimal: a colour value, or a negative one as Windows stores its system colours.
    long long value = 0;
    const char* first = token.data() + (!token.empty() && token.front() == '+' ? 1 : 0);
    const char* last = token.data() + token.size();
    const auto r = std::from_chars(first, last, value);
    if (first == last || r.ec != std::errc() || r.ptr != last || value < -2147483648LL ||
        value > 0xFFFFFFFFLL)
        return false;
    colour = static_cast<std::uint32_t>(value);
    return true;
}

bool readFloat(const std::string& token, float& value) {
    const auto parsed = platform::parseRealText(token);
    if (!parsed)
        return false;
    const auto single = static_cast<float>(*parsed);
    if (!std::isfinite(single))
        return false;
    value = single;
    return true;
}

std::string qualifiedFileName(std::string name, std::string_view libraryFolder) {
    for (char& c : name)
        if (c == '#')
            c = ' ';
    const bool namesFolder = name.find_first_of("\\/") != std::string::npos;
    if (name != "-" && !namesFolder && !libraryFolder.empty()) {
        std::string path(libraryFolder);
        if (!isFolderSeparator(path.back()))
            path.push_back(path.find('/') != std::string::npos ? '/' : '\\');
        name = path + name;
    }
    return trimBlanks(name);
}

std::string storedFileName(std::string_view name, std::string_view libraryFolder, bool lowerCase) {
    std::string trimmed = trimBlanks(name);
    if (trimmed.empty())
        return "-";
    const auto slash = trimmed.find_last_of("\\/");
    if (slash != std::string::npos && !libraryFolder.empty()) {
        const std::string folder =
            danishUpperCase(trimBlanks(withoutTrailingSeparators(trimmed.substr(0, slash))));
        const std::string library =
            danishUpperCase(trimBlanks(withoutTrailingSeparators(trimBlanks(libraryFolder))));
        if (folder == library)
            trimmed.erase(0, slash + 1);
    }
    for (char& c : trimmed)
        if (c == ' ')
            c = '#';
    return lowerCase ? danishLowerCase(trimmed) : trimmed;
}

// Rounded to the given significant digits, then written with two decimals; exponent
// notation when the integer part needs more digits than that.
void appendSignificant(std::string& out, float single, int significant) {
    const double value = single;
    if (!std::isfinite(value)) {
        out.append("0.00");
        return;
    }
    std::array<char, 64> buffer;
    const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                 std::chars_format::scientific, significant - 1);
    std::string scientific(buffer.data(), r.ptr);
    const double rounded = platform::parseRealText(scientific).value_or(0.0);
    if (rounded == 0) {
        out.append("0.00"); // never "-0.00"
        return;
    }
    if (std::fabs(rounded) >= std::pow(10.0, significant)) {
        for (char& c : scientific)
            if (c == 'e')
                c = 'E';
        out.append(scientific);
        return;
    }
    const std::string fixed = platform::fixedText(rounded, 0, 2);
    out.append(fixed == "-0.00" ? "0.00" : fixed);
}

} // namespace

MaterialLineResult parseMaterialLine(std::string_view line, table_data_3d& entry,
                                     std::string_view libraryFolder) {
    std::vector<std::string> tokens;
    int pos = 1;
    int status = tokenFound;
    for (std::string token = nextToken(line, pos, status); status == tokenFound;
         token = nextToken(line, pos, status))
        tokens.push_back(std::move(token));

    // Nineteen tokens or more: ten texture values; fewer: eight.
    const int textureValues = tokens.size() >= 19 ? 10 : 8;
    const int pickableField = 9 + textureValues;
    MaterialLineResult result;
    const int available = static_cast<int>(tokens.size());
    auto fail = [&](int field) {
        result.badField = field;
        return result;
    };
    for (int field = 1; field <= std::min(available, pickableField); ++field) {
        const std::string& token = tokens[static_cast<std::size_t>(field - 1)];
        if (field == 1)
            entry.mat_type = token;
        else if (field == 2)
            entry.mat_code = token;
        else if (field == 3) {
            if (!readColour(token, entry.mat_color))
                return fail(field);
        } else if (field == 4)
            entry.mat_filename = qualifiedFileName(token, libraryFolder);
        else if (field == 5) {
            if (!token.empty() && !readFloat(token, entry.mat_scale))
                return fail(field);
        } else if (field <= 8) {
            if (!readFloat(token, entry.mat_direction[static_cast<std::size_t>(field - 6)]))
                return fail(field);
        } else if (field < pickableField) {
            if (!token.empty() && token != "-" &&
                !readFloat(token, entry.mat_txtCoord[static_cast<std::size_t>(field - 9)]))
                return fail(field);
        } else {
            entry.mat_pickable = token != "0";
            result.pickableRead = true;
        }
        result.fieldsRead = field;
    }
    return result;
}

std::string formatMaterialLine(const table_data_3d& entry, std::string_view libraryFolder) {
    return formatMaterialLine(entry, MaterialLineForm{}, libraryFolder);
}

std::string formatMaterialLine(const table_data_3d& entry, const MaterialLineForm& form,
                               std::string_view libraryFolder) {
    std::string line = padLeft(tokenText(entry.mat_type), 8);
    line.push_back(' ');
    line.append(padLeft(tokenText(entry.mat_code), 8));
    line.append(" $");
    std::array<char, 8> hex;
    auto value = entry.mat_color;
    for (int i = 7; i >= 0; --i, value >>= 4)
        hex[static_cast<std::size_t>(i)] = "0123456789ABCDEF"[value & 0xF];
    line.append(hex.data(), hex.size());
    line.push_back(' ');
    line.append(
        tokenText(storedFileName(entry.mat_filename, libraryFolder, form.lowerCaseFileName)));
    line.push_back(' ');
    appendSignificant(line, entry.mat_scale, 8);
    for (const float d : entry.mat_direction) {
        line.push_back(' ');
        appendSignificant(line, d, 5);
    }
    for (std::size_t i = 0; i < 8; ++i) {
        line.push_back(' ');
        appendSignificant(line, entry.mat_txtCoord[i], 5);
    }
    if (form.pickableFlag)
        line.append(entry.mat_pickable ? " 1" : " 0");
    return line;
}

} // namespace zov::base
