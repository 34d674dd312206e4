#include "complib/text.h"

#include <algorithm>

namespace zov::complib {

std::string fixedText(std::string_view text, std::size_t width) {
    std::string out(text.substr(0, std::min(text.size(), width)));
    out.resize(width, ' ');
    return out;
}

void setFixedText(std::string& out, std::string_view text, std::size_t width) {
    out.assign(text.data(), std::min(text.size(), width));
    out.resize(width, ' ');
}

void assignText(std::string& field, std::string_view text) {
    field = fixedText(text, field.size());
}

std::string_view trimRight(std::string_view text) {
    const auto last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

std::string_view trimBlanks(std::string_view text) {
    text = trimRight(text);
    return text.substr(std::min(text.size(), text.find_first_not_of(' ')));
}

bool isBlank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

bool textEquals(std::string_view a, std::string_view b) {
    return trimRight(a) == trimRight(b);
}

void _chrnbl_(std::string_view text, int& first, int& last) {
    first = 1;
    last = 1;
    bool found = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ')
            continue;
        if (!found)
            first = static_cast<int>(i + 1);
        last = static_cast<int>(i + 1);
        found = true;
    }
}

void _fill_(std::string& text, std::string_view character) {
    std::fill(text.begin(), text.end(), character.empty() ? ' ' : character.front());
}

void _stgbln_(std::string& text) {
    const auto k = text.find_first_not_of(' ');
    if (k == std::string::npos || k == 0)
        return;
    std::string moved = text.substr(k);
    moved.resize(text.size(), ' ');
    text = std::move(moved);
}

void _hjuster_(std::string& text) {
    const std::string work = fixedText(text, 80);
    if (isBlank(work)) {
        std::fill(text.begin(), text.end(), ' ');
        return;
    }
    int first = 1;
    int last = 1;
    _chrnbl_(work, first, last);
    std::fill(text.begin(), text.end(), ' ');
    const std::size_t count = static_cast<std::size_t>(last - first + 1);
    // A part longer than the text keeps its last characters.
    const std::size_t take = std::min(count, text.size());
    const std::size_t from = static_cast<std::size_t>(first - 1) + (count - take);
    std::copy_n(work.begin() + static_cast<std::ptrdiff_t>(from), take,
                text.begin() + static_cast<std::ptrdiff_t>(text.size() - take));
}

void _low2up_(std::string& text) {
    for (char& c : text)
        c = upperDanish(c);
}

} // namespace zov::complib
