#include "complib/code_keys.h"

#include <algorithm>

#include "complib/digit_words.h"
#include "complib/run_state.h"
#include "complib/text.h"

namespace zov::complib {

namespace {

constexpr std::size_t kCodeWidth = 10;

std::string first10(std::string_view text) {
    std::string s(text.substr(0, kCodeWidth));
    s.resize(kCodeWidth, ' ');
    return s;
}

// Position (1-based) of the last non-blank character; 1 for a blank text.
int lastNonBlank(std::string_view text) {
    const auto pos = text.find_last_not_of(' ');
    return pos == std::string_view::npos ? 1 : static_cast<int>(pos) + 1;
}

void writeFirst10(std::string& target, std::string_view text) {
    if (target.size() < kCodeWidth)
        target.resize(kCodeWidth, ' ');
    target.replace(0, kCodeWidth, first10(text));
}

} // namespace

std::int32_t& codeSuffixToggle() {
    static std::int32_t toggle = 0;
    return toggle;
}

void _findkod_(std::string& code, std::string& key, std::int32_t& digit, std::int32_t& error,
               const CodeSystem& system) {
    error = 0;
    digit = 0;
    _stgbln_(code);
    const std::string c = first10(code);
    const int L = lastNonBlank(c);
    const auto dot = c.find('.');
    std::string suffix;
    if (dot != std::string::npos && static_cast<int>(dot) + 1 < L)
        suffix = c.substr(dot + 1, L - dot - 1);
    suffix.resize(5, ' ');
    const bool blankSuffix = suffix.find_first_not_of(' ') == std::string::npos;
    const int suffixLength = blankSuffix ? 0 : lastNonBlank(suffix);

    switch (system.type) {
    case '1': {
        const int n = system.length;
        int at = 0; // position of the digit, 0 for none
        if (L == n + 1)
            at = L;
        else if (L == n + 2)
            at = L - 1;
        else if (L != n) {
            error = 1;
            return;
        }
        if (at != 0) {
            const char d = c[static_cast<std::size_t>(at - 1)];
            if (!digit_words::isDigit(d)) {
                error = 1;
                return;
            }
            digit = d - '0';
        }
        writeFirst10(key, c.substr(0, static_cast<std::size_t>(at != 0 ? at - 1 : L)));
        return;
    }
    case '2': {
        if (dot == std::string::npos) {
            writeFirst10(key, c);
            return;
        }
        std::string k = first10(c.substr(0, dot));
        k.replace(7, 3, suffix.substr(0, 3));
        writeFirst10(key, k);
        if (suffixLength == 3) {
            digit = 1;
        } else if (suffixLength == 4) {
            std::int32_t& toggle = codeSuffixToggle();
            switch (suffix[3]) {
            case '4':
                digit = 1;
                break;
            case '6':
                digit = 8;
                break;
            case '9':
                digit = 2;
                toggle = 1;
                break;
            case '8':
                if (toggle != 0) {
                    digit = 1;
                    toggle = 0;
                } else {
                    digit = 2;
                }
                break;
            default:
                digit = 0;
            }
        }
        return;
    }
    case '3':
    case '4': {
        if (dot == std::string::npos) {
            writeFirst10(key, c);
            return;
        }
        writeFirst10(key, c.substr(0, dot));
        if (blankSuffix)
            return;
        if (!digit_words::isDigit(suffix[0])) {
            error = 1;
            return;
        }
        digit = suffix[0] - '0';
        if (system.type == '4' && digit == 9 && suffixLength == 2 && suffix[1] == '9')
            digit = 8;
        return;
    }
    default:
        return;
    }
}

void _dankod_(std::string& result, std::string_view base, std::int32_t digit, std::int32_t& status,
              const CodeSystem& system) {
    status = 0;
    if (system.type != '1' && system.type != '3' && system.type != '4')
        return;
    const char d = digit >= 0 && digit <= 9 ? static_cast<char>('0' + digit) : '*';
    const std::string b10 = first10(base);
    const auto first = b10.find_first_not_of(' ');
    std::string text = first == std::string::npos
                           ? std::string(" ")
                           : b10.substr(first, b10.find_last_not_of(' ') - first + 1);
    if (system.type == '1') {
        text += d;
    } else {
        text += '.';
        text += d;
        if (system.type == '4')
            text += d == '8' ? '9' : d == '9' ? '8' : '0';
    }
    writeFirst10(result, text);
}

} // namespace zov::complib

namespace zov::complib {

CodeSystem currentCodeSystem() {
    const Parameters& p = runState().parameters;
    const std::string& type = p.text(70);
    const std::string& length = p.text(11);
    CodeSystem system;
    system.type = type.empty() ? '1' : type[0];
    system.length = !length.empty() && length[0] >= '1' && length[0] <= '9' ? length[0] - '0' : 3;
    return system;
}

void _findkod_(std::string& code, std::string& key, std::int32_t& digit, std::int32_t& error) {
    _findkod_(code, key, digit, error, currentCodeSystem());
}

void _dankod_(std::string& result, std::string_view base, std::int32_t digit,
              std::int32_t& status) {
    _dankod_(result, base, digit, status, currentCodeSystem());
}

} // namespace zov::complib
