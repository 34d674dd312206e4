#include "catedit/core/line_sorts.h"

#include "base/core/code_table.h"
#include "base/core/record_lines.h"
#include "base/core/text.h"

#include <algorithm>
#include <array>
#include <numeric>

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

template <typename Key> void stableSortByKey(TextLines& lines, const std::vector<Key>& keys) {
    std::vector<std::size_t> order(lines.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    applyOrder(lines, order);
}

bool isOneDotK(const std::string& code, char& k) {
    if (code.size() == 3 && code[0] == '1' && code[1] == '.' &&
        (code[2] == '1' || code[2] == '2' || code[2] == '3')) {
        k = code[2];
        return true;
    }
    return false;
}

} // namespace

std::optional<std::string> sortByPointNumber(TextLines& lines) {
    std::vector<double> keys(lines.size(), 0.0);
    PointRecord point;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (catalogueRecordType(lines[i].text) != recordPoint)
            continue;
        point = PointRecord{};
        (void)parsePointRecord(lines[i].text, point);
        int pos = 1;
        int status = 0;
        const double value = nextReal(point.number, pos, status);
        if (status != tokenFound || pos <= static_cast<int>(point.number.size()))
            return std::string("Fejl: Punktnummer er ikke et tal: ") + point.number;
        keys[i] = value;
    }
    stableSortByKey(lines, keys);
    return std::nullopt;
}

void sortByCode(TextLines& lines) {
    if (lines.size() <= 1)
        return;
    struct Group {
        std::string key;
        std::size_t first = 0;
        std::size_t count = 0;
    };
    std::vector<Group> groups;
    std::string previousKey = "000";
    PointRecord point;
    TextRecord text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int record = catalogueRecordType(lines[i].text);
        std::string key = previousKey;
        if (record == recordPoint) {
            point = PointRecord{};
            (void)parsePointRecord(lines[i].text, point);
            key = codeTableKey(point.code);
        } else if (record == recordText || record == recordTextWithHeight) {
            text = TextRecord{};
            (void)parseTextRecord(lines[i].text, text);
            key = codeTableKey(text.code.substr(0, 255));
        }
        if (i == 0 || key != previousKey)
            groups.push_back({key, i, 0});
        ++groups.back().count;
        previousKey = std::move(key);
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

    std::vector<std::size_t> order;
    order.reserve(lines.size());
    for (const auto& group : groups)
        for (std::size_t k = 0; k < group.count; ++k)
            order.push_back(group.first + k);
    applyOrder(lines, order);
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

std::vector<std::size_t> sortByCodeSuffix(TextLines& lines) {
    const std::size_t n = lines.size();
    std::vector<bool> isPoint(n, false);
    std::vector<bool> parsed(n, false);
    std::vector<PointRecord> points(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (catalogueRecordType(lines[i].text) == recordPoint) {
            isPoint[i] = true;
            parsed[i] = parsePointRecord(lines[i].text, points[i]);
        }
    }
    // For each k the next later point line whose code contains ".k" and is not "1.k":
    // found from the end in one pass, so many 1.k lines cost no rescans.
    std::array<std::vector<std::size_t>, 3> nextWith;
    for (int k = 0; k < 3; ++k) {
        const std::string pair = std::string(".") + static_cast<char>('1' + k);
        const std::string own = std::string("1") + pair;
        nextWith[k].assign(n + 1, n);
        for (std::size_t i = n; i-- > 0;) {
            nextWith[k][i] = nextWith[k][i + 1];
            if (i + 1 < n && isPoint[i + 1] && points[i + 1].code != own &&
                points[i + 1].code.find(pair) != std::string::npos)
                nextWith[k][i] = i + 1;
        }
    }

    std::vector<std::size_t> tooLong;
    std::vector<std::string> codes(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (!isPoint[i])
            continue;
        const std::string& code = points[i].code;
        char k = 0;
        std::string next;
        if (isOneDotK(code, k)) {
            const std::size_t j = nextWith[k - '1'][i];
            if (j < n)
                next = points[j].code;
        }
        std::string rewritten = rewrittenSuffixCode(code, next);
        if (rewritten.size() > static_cast<std::size_t>(codeColumns)) {
            tooLong.push_back(i + 1);
            codes[i] = code;
            continue;
        }
        codes[i] = rewritten;
        // A line whose numbers do not read is keyed by its new code but keeps its text:
        // building it again would turn its unreadable values into dashes.
        if (rewritten != code && parsed[i]) {
            PointRecord changed = points[i];
            changed.code = rewritten;
            lines[i].text = formatPointRecord(changed).line;
        }
    }

    std::vector<std::string> keys(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::string key = "A";
        key += splitCodeSuffix(codes[i]).secondDigit;
        key += codeTableKey(codes[i]);
        keys[i] = key.substr(0, 12);
    }
    stableSortByKey(lines, keys);
    return tooLong;
}

} // namespace zov::catedit
