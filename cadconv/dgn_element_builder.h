#pragma once
// Building one element word by word: values that cannot be encoded mark the
// element as failed, and an element is appended only when it is whole, so no
// writer can leave a corrupt element in a design file.

#include "cadconv/dgn_codec.h"
#include "cadconv/dgn_element.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace zov::cadconv {

class DgnElementBuilder {
public:
    void word(int w) { m_words.push_back(static_cast<Word>(w & 0xFFFF)); }
    // A 32-bit value, x truncated toward zero.
    void longValue(double x) {
        if (!fitsLong(x)) {
            m_ok = false;
            x = 0;
        }
        const WordPair p = encodeLong(truncateToLong(x));
        word(p.hi);
        word(p.lo);
    }
    // A coordinate in UOR, rounded to the nearest whole unit (halves away from
    // zero): truncation would bring two of three catalogue coordinates back one
    // unit short.
    void coordinate(double x) { longValue(std::round(x)); }
    void rangeValue(double x) {
        if (!fitsLong(x)) {
            m_ok = false;
            x = 0;
        }
        const WordPair p = encodeRange(truncateToLong(x));
        word(p.hi);
        word(p.lo);
    }
    // A VAX D value of x rounded to a whole number.
    void real(double x) {
        const auto w = toVaxD(x);
        if (!w)
            m_ok = false;
        for (int i = 0; i < 4; ++i)
            word(w ? (*w)[static_cast<std::size_t>(i)] : 0);
    }
    // A VAX D value of x as it is, fraction kept.
    void exactReal(double x) {
        const auto w = toVaxDExact(x);
        if (!w)
            m_ok = false;
        for (int i = 0; i < 4; ++i)
            word(w ? (*w)[static_cast<std::size_t>(i)] : 0);
    }
    void fail() { m_ok = false; }
    void reserve(std::size_t words) { m_words.reserve(words); }
    bool ok() const { return m_ok && m_words.size() <= kMaxElementWords; }
    std::vector<Word>& words() { return m_words; }

private:
    std::vector<Word> m_words;
    bool m_ok = true;
};

// Per-axis low and high of what an element covers, in UOR.
struct DgnRange {
    double low[3] = {std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::infinity()};
    double high[3] = {-std::numeric_limits<double>::infinity(),
                      -std::numeric_limits<double>::infinity(),
                      -std::numeric_limits<double>::infinity()};
    void add(double x, double y, double z) {
        const double v[3] = {x, y, z};
        for (int i = 0; i < 3; ++i) {
            low[i] = std::min(low[i], v[i]);
            high[i] = std::max(high[i], v[i]);
        }
    }
    void add(const DgnRange& r) {
        if (r.empty())
            return;
        add(r.low[0], r.low[1], r.low[2]);
        add(r.high[0], r.high[1], r.high[2]);
    }
    bool empty() const { return !(low[0] <= high[0]); }
};

struct DgnHeaderFields {
    int type = 0;
    int wordsToFollow = 0;
    int attributeIndex = 0;
    int properties = 0;
    int symbologyWord = 0;
    bool complexMember = false;
    int level = 1;
};

// The 18 header words; the range is widened outward to whole UOR.
inline void writeDgnHeader(DgnElementBuilder& b, const DgnHeaderFields& h, const DgnRange& r) {
    b.word((h.level & 63) + 256 * (h.type & 127) + (h.complexMember ? 128 : 0));
    b.word(h.wordsToFollow);
    DgnRange safe = r;
    if (safe.empty()) {
        safe = DgnRange{};
        safe.add(0, 0, 0);
    }
    // Rounding noise of a few 1e-7 UOR, as from cos(pi/2), does not widen it.
    for (int i = 0; i < 3; ++i)
        b.rangeValue(std::floor(safe.low[i] + 1e-6));
    for (int i = 0; i < 3; ++i)
        b.rangeValue(std::ceil(safe.high[i] - 1e-6));
    b.word(0); // graphic group
    b.word(h.attributeIndex);
    b.word(h.properties);
    b.word(h.symbologyWord);
}

} // namespace zov::cadconv
