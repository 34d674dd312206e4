#pragma once
// Building one element word by word: values that cannot be encoded mark the
// element as failed, and an element is appended only when it is whole, so no
// writer can leave a corrupt element in a design file.

#include "cadconv/dgn_codec.h"
#include "cadconv/dgn_element.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace zov::cadconv {

class DgnElementBuilder {
public:
    // The words live in the builder itself, as many as an element can hold: no element
    // costs an allocation. A word beyond them is counted, not stored, and fails the
    // element.
    void word(int w) {
        if (m_size < kMaxElementWords)
            m_words[m_size] = static_cast<Word>(w & 0xFFFF);
        ++m_size;
    }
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
    // Room for `n` words more, to be written by the caller; null, with the element
    // failed, when the element cannot hold them.
    Word* extend(std::size_t n) {
        if (n > kMaxElementWords - std::min(m_size, kMaxElementWords)) {
            m_ok = false;
            return nullptr;
        }
        Word* at = m_words.data() + m_size;
        m_size += n;
        return at;
    }
    void fail() { m_ok = false; }
    bool ok() const { return m_ok && m_size <= kMaxElementWords; }
    std::size_t size() const { return m_size; }
    // The words built; all of them only when ok().
    std::span<const Word> words() const {
        return {m_words.data(), std::min(m_size, kMaxElementWords)};
    }
    std::vector<Word> toVector() const { return {words().begin(), words().end()}; }

private:
    std::array<Word, kMaxElementWords> m_words;
    std::size_t m_size = 0;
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

// floor(x) and ceil(x) as range values into two words at `w`; false, with 0 written,
// when the value does not fit 32 bits (NaN and the infinities do not). Each element's
// range passes here: the whole numbers are taken by truncation and one correction.
inline bool putDgnRangeFloor(Word* w, double x) {
    const bool fits = x >= -2147483648.0 && x < 2147483648.0;
    std::int64_t t = fits ? static_cast<std::int64_t>(x) : 0;
    if (static_cast<double>(t) > x)
        --t;
    const WordPair p = encodeRange(static_cast<std::int32_t>(t));
    w[0] = p.hi;
    w[1] = p.lo;
    return fits;
}
inline bool putDgnRangeCeil(Word* w, double x) {
    const bool fits = x > -2147483649.0 && x <= 2147483647.0;
    std::int64_t t = fits ? static_cast<std::int64_t>(x) : 0;
    if (static_cast<double>(t) < x)
        ++t;
    const WordPair p = encodeRange(static_cast<std::int32_t>(t));
    w[0] = p.hi;
    w[1] = p.lo;
    return fits;
}

// The header words other than the range (words 2-13).
inline void putDgnHeaderFields(Word* w, const DgnHeaderFields& h) {
    w[0] = static_cast<Word>((h.level & 63) + 256 * (h.type & 127) + (h.complexMember ? 128 : 0));
    w[1] = static_cast<Word>(h.wordsToFollow & 0xFFFF);
    w[14] = 0; // graphic group
    w[15] = static_cast<Word>(h.attributeIndex & 0xFFFF);
    w[16] = static_cast<Word>(h.properties & 0xFFFF);
    w[17] = static_cast<Word>(h.symbologyWord & 0xFFFF);
}

// The range words of the header at `w` (words 3-14), widened outward to whole UOR; false
// when a bound does not fit 32 bits.
inline bool putDgnRange(Word* w, const DgnRange& r) {
    // An empty range is the point 0; rounding noise of a few 1e-7 UOR, as from
    // cos(pi/2), does not widen it.
    const bool empty = r.empty();
    bool fits = true;
    for (int i = 0; i < 3; ++i) {
        fits &= putDgnRangeFloor(w + 2 + 2 * i, empty ? 0.0 : r.low[i] + 1e-6);
        fits &= putDgnRangeCeil(w + 8 + 2 * i, empty ? 0.0 : r.high[i] - 1e-6);
    }
    return fits;
}

// The 18 header words; the range is widened outward to whole UOR.
inline void writeDgnHeader(DgnElementBuilder& b, const DgnHeaderFields& h, const DgnRange& r) {
    Word* w = b.extend(18);
    if (w == nullptr)
        return;
    putDgnHeaderFields(w, h);
    if (!putDgnRange(w, r))
        b.fail();
}

} // namespace zov::cadconv
