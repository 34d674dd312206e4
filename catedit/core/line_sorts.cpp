#include "catedit/core/line_sorts.h"

#include "base/core/code_table.h"
#include "base/core/number_format.h"
#include "base/core/record_lines.h"
#include "base/core/text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <exception>
#include <numeric>
#include <thread>

namespace zov::catedit {

namespace {

using namespace zov::base;

// Reorders lines by a permutation: out[i] = lines[order[i]].
void applyOrder(TextLines& lines, const std::vector<std::size_t>& order) {
    TextLines sorted;
    sorted.reserve(lines.size());
    for (std::size_t index : order)
        sorted.push_back(std::move(lines[index]));
    lines = std::move(sorted);
}

LineViews viewsOf(const TextLines& lines) {
    LineViews views;
    views.reserve(lines.size());
    for (const auto& line : lines)
        views.push_back({line.text, line.end});
    return views;
}

// The record number as the record readers read it; `pos` and `status` then stand after it,
// where the readers go on.
int readSortRecordKind(std::string_view line, int& pos, int& status) {
    pos = 1;
    status = tokenFound;
    const int kind = nextInteger(line, pos, status);
    return status == tokenFound ? kind : -1;
}

// The next text field as the record readers read it (upper-cased; dashes of the field's
// width read as blank), into a buffer that keeps its capacity.
void readSortField(std::string_view line, int& pos, int& status, std::string& field, int width) {
    nextTokenInto(line, pos, status, field);
    if (static_cast<int>(field.size()) == width &&
        field.find_first_not_of('-') == std::string::npos)
        field.clear();
}

// The point number and code of a point line: the first two fields after the record number.
bool readPointNumberAndCode(std::string_view line, std::string& number, std::string& code) {
    int pos = 1, status = tokenFound;
    if (readSortRecordKind(line, pos, status) != recordPoint)
        return false;
    readSortField(line, pos, status, number, pointNumberColumns);
    readSortField(line, pos, status, code, codeColumns);
    return true;
}

bool isOneDotK(const std::string& code, char& k) {
    if (code.size() == 3 && code[0] == '1' && code[1] == '.' &&
        (code[2] == '1' || code[2] == '2' || code[2] == '3')) {
        k = code[2];
        return true;
    }
    return false;
}

// A key of "Kode - 2" (at most 12 bytes) with its line, ordered as std::string orders the
// keys and equal keys in line order, so that std::sort gives the stable order. The bytes
// are two big-endian numbers padded with zeros, the length deciding between a key and
// the same key with zeros after it: one comparison of numbers instead of a memcmp.
struct SuffixKey {
    std::uint64_t high = 0;
    std::uint32_t low = 0;
    std::uint32_t length = 0;
    std::size_t line = 0;
};

SuffixKey suffixKeyOf(std::string_view key, std::size_t line) {
    SuffixKey out;
    out.length = static_cast<std::uint32_t>(std::min<std::size_t>(key.size(), 12));
    for (std::size_t i = 0; i < 12; ++i) {
        const std::uint64_t byte = i < out.length ? static_cast<unsigned char>(key[i]) : 0;
        if (i < 8)
            out.high = (out.high << 8) | byte;
        else
            out.low = static_cast<std::uint32_t>((out.low << 8) | byte);
    }
    out.line = line;
    return out;
}

bool suffixKeyBefore(const SuffixKey& a, const SuffixKey& b) {
    if (a.high != b.high)
        return a.high < b.high;
    if (a.low != b.low)
        return a.low < b.low;
    if (a.length != b.length)
        return a.length < b.length;
    return a.line < b.line;
}

// ---- A point line with a new code, without reading and writing its numbers ----------
//
// "Kode - 2" writes most point lines again with a new code, as the point formatter writes
// them. Where each field after the code is in the form the formatter itself writes, its
// text is what the formatter would write for the value read from it, so the line is put
// together from the texts. Any other field (a sign "+", more decimals, a missing field,
// quotes, lower-case letters, the undefined markers' own values) goes the long way.

constexpr bool isFieldSeparator(char c) {
    return c == ' ' || c == '\t' || c == ',';
}

// The next token from `at` on, as the record readers split a line.
std::string_view nextRawToken(std::string_view line, std::size_t& at) {
    while (at < line.size() && isFieldSeparator(line[at]))
        ++at;
    const std::size_t start = at;
    while (at < line.size() && !isFieldSeparator(line[at]))
        ++at;
    return line.substr(start, at - start);
}

bool onlyDashes(std::string_view token) {
    return !token.empty() && token.find_first_not_of('-') == std::string_view::npos;
}

void appendRightAligned(std::string& out, std::string_view text, std::size_t width) {
    if (width > text.size())
        out.append(width - text.size(), ' ');
    out.append(text);
}

// A real as the formatter writes it with `decimals`: a sign only for "-", no leading zero,
// exactly `decimals` decimals, at most 15 digits (so that the value read back rounds to
// the same text), not zero with a sign and not the undefined marker. Dashes read as
// undefined and are written as dashes when `dashesAllowed`.
bool appendRealField(std::string& out, std::string_view token, int decimals, bool dashesAllowed) {
    constexpr std::size_t width = 12;
    if (dashesAllowed && onlyDashes(token)) {
        out.append(width, '-');
        return true;
    }
    const std::size_t point = token.find('.');
    const bool negative = !token.empty() && token.front() == '-';
    const std::string_view whole = token.substr(negative ? 1 : 0, point - (negative ? 1 : 0));
    if (decimals < 1 || point == std::string_view::npos || whole.empty() ||
        token.size() - point - 1 != static_cast<std::size_t>(decimals) ||
        (whole.size() > 1 && whole.front() == '0') || whole.size() + decimals > 15 ||
        token.starts_with("-999."))
        return false;
    bool zero = true;
    for (std::size_t i = negative ? 1 : 0; i < token.size(); ++i) {
        if (i == point)
            continue;
        if (token[i] < '0' || token[i] > '9')
            return false;
        zero = zero && token[i] == '0';
    }
    if (negative && zero)
        return false;
    appendRightAligned(out, token, width);
    return true;
}

// An integer field: digits with a "-" at most, no leading zero, at most nine digits, not
// the undefined marker; dashes read as undefined and are written as dashes.
bool appendIntegerField(std::string& out, std::string_view token, std::size_t width) {
    if (onlyDashes(token)) {
        out.append(width, '-');
        return true;
    }
    const std::string_view digits = token.substr(!token.empty() && token.front() == '-');
    if (digits.empty() || digits.size() > 9 || (digits.size() > 1 && digits.front() == '0') ||
        token == "-999" || token == "-0")
        return false;
    for (const char c : digits)
        if (c < '0' || c > '9')
            return false;
    appendRightAligned(out, token, width);
    return true;
}

// A text field: blank as dashes of its width, else the text and blanks to the width.
void appendTextColumns(std::string& out, std::string_view value, std::size_t width) {
    if (value.empty()) {
        out.append(width, '-');
        return;
    }
    out.append(value);
    if (value.size() < width)
        out.append(width - value.size(), ' ');
}

// The point line again with `code`, as parsePointRecord and the point formatter would
// give it, appended to `out`; false (and `out` as it was) where a field is not in the
// formatter's form.
bool appendWithNewCode(std::string_view line, const std::string& number, std::string_view code,
                       std::string& out) {
    // A quote joins separated words into one field: the long way.
    if (line.find('"') != std::string_view::npos)
        return false;
    const std::size_t size = out.size();
    std::size_t at = 0;
    nextRawToken(line, at); // the record number
    nextRawToken(line, at); // the point number, given read
    nextRawToken(line, at); // the old code
    const std::string_view first = nextRawToken(line, at);
    const std::string_view second = nextRawToken(line, at);
    const std::string_view height = nextRawToken(line, at);
    const std::string_view origin = nextRawToken(line, at);
    const std::string_view rotation = nextRawToken(line, at);
    const std::string_view group = nextRawToken(line, at);
    const FormatDecimals& d = formatDecimals();
    out.append(" 6 ");
    appendTextColumns(out, number, pointNumberColumns);
    out.push_back(' ');
    appendTextColumns(out, code, codeColumns);
    out.push_back(' ');
    bool ok = appendRealField(out, first, d.coordinate, false);
    out.append("  ");
    ok = ok && appendRealField(out, second, d.coordinate, false);
    out.append("  ");
    ok = ok && appendRealField(out, height, d.height, true);
    out.push_back(' ');
    // The origin as read: upper-case already, no quotes, dashes of its width blank.
    ok = ok && !origin.empty() && origin.find('"') == std::string_view::npos &&
         std::none_of(origin.begin(), origin.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    appendTextColumns(out,
                      origin.size() == static_cast<std::size_t>(originColumns) && onlyDashes(origin)
                          ? std::string_view()
                          : origin,
                      originColumns);
    out.push_back(' ');
    ok = ok && appendIntegerField(out, rotation, 4);
    out.push_back(' ');
    ok = ok && appendIntegerField(out, group, 10);
    if (!ok)
        out.resize(size);
    return ok;
}

// Runs work(stretch, from, to) over the lines [0, n) in stretches, on up to four threads
// where the cores are there (the calling thread takes the last stretch); `prepare` learns
// the number of stretches first. An exception on a thread comes back to the caller.
template <class Prepare, class Work>
void inStretches(std::size_t n, const Prepare& prepare, const Work& work) {
    constexpr std::size_t linesWorthAThread = 20000;
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t stretches =
        std::clamp<std::size_t>(n / linesWorthAThread, 1, std::min<std::size_t>(cores, 4));
    prepare(stretches);
    const std::size_t step = (n + stretches - 1) / stretches;
    std::vector<std::exception_ptr> failures(stretches);
    const auto run = [&](std::size_t s) {
        try {
            work(s, std::min(n, s * step), std::min(n, (s + 1) * step));
        } catch (...) {
            failures[s] = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    for (std::size_t s = 0; s + 1 < stretches; ++s)
        helpers.emplace_back(run, s);
    run(stretches - 1);
    for (std::thread& helper : helpers)
        helper.join();
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

// For each k of ".1", ".2", ".3" and each line, the next later point line whose code
// contains ".k" and is not "1.k" (n when none): found from the end in one pass, so many
// 1.k lines cost no rescans.
using NextWithSuffix = std::array<std::vector<std::size_t>, 3>;

NextWithSuffix nextWithSuffix(const std::vector<char>& isPoint,
                              const std::vector<std::string>& codes) {
    const std::size_t n = codes.size();
    NextWithSuffix nextWith;
    for (int k = 0; k < 3; ++k) {
        const std::string pair = std::string(".") + static_cast<char>('1' + k);
        const std::string own = std::string("1") + pair;
        nextWith[k].assign(n + 1, n);
        for (std::size_t i = n; i-- > 0;) {
            nextWith[k][i] = nextWith[k][i + 1];
            if (i + 1 < n && isPoint[i + 1] && codes[i + 1] != own &&
                codes[i + 1].find(pair) != std::string::npos)
                nextWith[k][i] = i + 1;
        }
    }
    return nextWith;
}

// A line of "Kode - 2" built again with its new code: where in its stretch's text.
struct Rebuilt {
    std::size_t line, offset, length;
};

struct Stretch {
    std::size_t from, to;
};

// What a stretch of lines gives: the rebuilt lines in one text, where each one is, and the
// numbers of the lines whose new code would not fit.
struct RewrittenStretch {
    std::string text;
    std::vector<Rebuilt> rebuilt;
    std::vector<std::size_t> tooLong;
};

// The new codes of the point lines of a stretch, the lines rebuilt with them, and every
// line's key. A rewritten code that would not fit its columns is not used: the
// line's number goes to `tooLong`.
void rewriteStretch(const LineViews& lines, const std::vector<char>& isPoint,
                    const std::vector<std::string>& numbers, const std::vector<std::string>& codes,
                    const NextWithSuffix& nextWith, Stretch stretch, RewrittenStretch& out,
                    std::vector<SuffixKey>& keys) {
    const std::size_t n = lines.size();
    std::size_t bytes = 0;
    for (std::size_t i = stretch.from; i < stretch.to; ++i)
        bytes += lines[i].text.size() + 4;
    out.text.reserve(bytes);
    PointRecord point;
    std::string newCode, next, key;
    for (std::size_t i = stretch.from; i < stretch.to; ++i) {
        newCode.clear();
        if (isPoint[i]) {
            const std::string& code = codes[i];
            char k = 0;
            next.clear();
            if (isOneDotK(code, k)) {
                const std::size_t j = nextWith[k - '1'][i];
                if (j < n)
                    next = codes[j];
            }
            newCode = rewrittenSuffixCode(code, next);
            if (newCode.size() > static_cast<std::size_t>(codeColumns)) {
                out.tooLong.push_back(i + 1);
                newCode = code;
            }
            // A line whose numbers do not read is keyed by its new code but keeps its
            // text: building it again would turn its unreadable values into dashes.
            const std::size_t offset = out.text.size();
            bool built = false;
            if (newCode != code) {
                built = appendWithNewCode(lines[i].text, numbers[i], newCode, out.text);
                point = PointRecord{};
                if (!built && parsePointRecord(lines[i].text, point)) {
                    point.code = newCode;
                    (void)appendPointRecord(out.text, point);
                    built = true;
                }
            }
            if (built)
                out.rebuilt.push_back({i, offset, out.text.size() - offset});
        }
        key.assign(1, 'A');
        key += splitCodeSuffix(newCode).secondDigit;
        key += codeTableKey(newCode);
        keys[i] = suffixKeyOf(key, i);
    }
}

} // namespace

std::optional<std::string> pointNumberOrder(const LineViews& lines,
                                            std::vector<std::size_t>& order) {
    struct Keyed {
        double key = 0.0;
        std::size_t line = 0;
    };
    std::vector<Keyed> keyed(lines.size());
    std::string number;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        double key = 0.0;
        int pos = 1, status = tokenFound;
        if (readSortRecordKind(lines[i].text, pos, status) == recordPoint) {
            readSortField(lines[i].text, pos, status, number, pointNumberColumns);
            int at = 1;
            int read = tokenFound;
            key = nextReal(number, at, read);
            if (read != tokenFound || at <= static_cast<int>(number.size()))
                return std::string("Fejl: Punktnummer er ikke et tal: ") + number;
        }
        keyed[i] = {key, i};
    }
    // Equal keys in line order: the order of a stable sort.
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.key < b.key || (a.key == b.key && a.line < b.line);
    });
    order.resize(keyed.size());
    for (std::size_t i = 0; i < keyed.size(); ++i)
        order[i] = keyed[i].line;
    return std::nullopt;
}

std::optional<std::string> sortByPointNumber(TextLines& lines) {
    std::vector<std::size_t> order;
    if (auto error = pointNumberOrder(viewsOf(lines), order))
        return error;
    applyOrder(lines, order);
    return std::nullopt;
}

std::vector<std::size_t> codeOrder(const LineViews& lines) {
    std::vector<std::size_t> order(lines.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (lines.size() <= 1)
        return order;
    struct Group {
        std::string key;
        std::size_t first = 0;
        std::size_t count = 0;
    };
    std::vector<Group> groups;
    std::string previousKey = "000";
    std::string number, code, key;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view text = lines[i].text;
        int pos = 1, status = tokenFound;
        const int record = readSortRecordKind(text, pos, status);
        bool ownKey = true;
        if (record == recordPoint) {
            readSortField(text, pos, status, number, pointNumberColumns);
            readSortField(text, pos, status, code, codeColumns);
            key = codeTableKey(code);
        } else if (record == recordText || record == recordTextWithHeight) {
            readSortField(text, pos, status, code, codeColumns);
            key = codeTableKey(std::string_view(code).substr(0, 255));
        } else {
            ownKey = false; // the line goes with the one before it
        }
        if (i == 0 || (ownKey && key != previousKey)) {
            groups.push_back({ownKey ? key : previousKey, i, 0});
            if (ownKey)
                previousKey = key;
        }
        ++groups.back().count;
    }

    // The comb sort as the catalogues sorted before were sorted.
    const long n = static_cast<long>(groups.size());
    long gap = n - 2;
    bool swapped = true;
    while (gap > 1 || swapped) {
        gap = std::max(1L, static_cast<long>(static_cast<double>(gap) / 1.3));
        swapped = false;
        for (long i = 0; i + gap < n; ++i) {
            if (groups[i].key > groups[i + gap].key) {
                std::swap(groups[i], groups[i + gap]);
                swapped = true;
            }
        }
    }

    order.clear();
    for (const auto& group : groups)
        for (std::size_t k = 0; k < group.count; ++k)
            order.push_back(group.first + k);
    return order;
}

void sortByCode(TextLines& lines) {
    applyOrder(lines, codeOrder(viewsOf(lines)));
}

std::string rewrittenSuffixCode(const std::string& code, const std::string& nextCode) {
    char k = 0;
    if (isOneDotK(code, k)) {
        if (nextCode.empty())
            return code;
        const std::string pair = std::string(".") + k;
        const auto at = nextCode.find(pair);
        return nextCode.substr(0, at + 1) + "1" + k;
    }
    for (char digit : {'1', '2', '3'}) {
        const auto at = code.find(std::string(".") + digit);
        if (at != std::string::npos)
            return code.substr(0, at + 1) + "9" + digit;
    }
    return code + ".0";
}

std::vector<std::size_t> codeSuffixOrder(LineViews& lines, std::deque<std::string>& rewritten,
                                         std::vector<std::size_t>& order) {
    const std::size_t n = lines.size();
    // Every line is read, rewritten and keyed on its own: stretches of lines go to
    // threads. Only the search for the next later code looks across lines.
    std::vector<char> isPoint(n, 0);
    std::vector<std::string> numbers(n), codes(n);
    inStretches(
        n, [](std::size_t) {},
        [&](std::size_t, std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i)
                isPoint[i] = readPointNumberAndCode(lines[i].text, numbers[i], codes[i]) ? 1 : 0;
        });
    const NextWithSuffix nextWith = nextWithSuffix(isPoint, codes);

    // The new codes are all decided on the old ones; the lines rebuilt with them go into
    // one text for each stretch. A thread fills its own text and lists and hands them over
    // at its end: shared ones would bounce between the cores at every line.
    std::vector<SuffixKey> keys(n);
    std::vector<RewrittenStretch> stretches;
    inStretches(
        n, [&](std::size_t count) { stretches.resize(count); },
        [&](std::size_t stretch, std::size_t from, std::size_t to) {
            RewrittenStretch own;
            rewriteStretch(lines, isPoint, numbers, codes, nextWith, {from, to}, own, keys);
            stretches[stretch] = std::move(own);
        });
    std::vector<std::size_t> tooLong;
    for (RewrittenStretch& stretch : stretches) {
        const std::string_view text = rewritten.emplace_back(std::move(stretch.text));
        for (const Rebuilt& r : stretch.rebuilt)
            lines[r.line].text = text.substr(r.offset, r.length);
        tooLong.insert(tooLong.end(), stretch.tooLong.begin(), stretch.tooLong.end());
    }
    std::sort(keys.begin(), keys.end(), suffixKeyBefore);
    order.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = keys[i].line;
    return tooLong;
}

std::vector<std::size_t> sortByCodeSuffix(TextLines& lines) {
    LineViews views = viewsOf(lines);
    std::deque<std::string> rewritten;
    std::vector<std::size_t> order;
    const auto tooLong = codeSuffixOrder(views, rewritten, order);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (views[i].text.data() != lines[i].text.data())
            lines[i].text = std::string(views[i].text);
    applyOrder(lines, order);
    return tooLong;
}

} // namespace zov::catedit
