// The point-text pass of ZOV2MST (see zov2mst_point_texts.h).
#include "cadconv/zov2mst_point_texts.h"

#include "cadconv/dgn_code_table.h"
#include "cadconv/dgn_element.h"
#include "cadconv/dgn_messages.h"
#include "complib/fortran_format.h"
#include "complib/missing_values.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <span>

namespace zov::cadconv {

namespace {

// Below this many labels a stretch is not worth a thread of its own.
constexpr std::size_t kLabelsPerStretch = 16384;
constexpr std::size_t kMostHelpers = 6;
// The words of a point text of a few characters.
constexpr std::size_t kWordsPerText = 36;
// A point text holds at most this many characters, its blanks included.
constexpr std::size_t kMostCharacters = 80;

} // namespace

PointTexts::PointTexts(const std::array<PointTextKind, 4>& kinds, int heightDecimals,
                       const DgnWriterSettings& settings, std::size_t files)
    : m_kinds(kinds), m_decimals(heightDecimals), m_settings(settings), m_files(files) {}

PointTexts::~PointTexts() {
    join();
}

bool PointTexts::any() const {
    return std::any_of(m_kinds.begin(), m_kinds.end(), [](const auto& k) { return k.on; });
}

void PointTexts::reserve(std::size_t points) {
    m_labels.reserve(points);
}

namespace {

// The high bit of each byte of `word` that is not a blank.
inline std::uint64_t notBlank(std::uint64_t word) {
    constexpr std::uint64_t kLow = 0x7F7F7F7F7F7F7F7FULL, kHigh = 0x8080808080808080ULL;
    const std::uint64_t v = word ^ 0x2020202020202020ULL;
    return (((v & kLow) + kLow) | v) & kHigh;
}

// The field with its blanks trimmed from both ends, as `trimmed` gives it: the field's
// bytes as two words that may overlap (fields of 8 to 16 bytes).
template <std::size_t N> std::string_view view(const std::array<char, N>& field) {
    static_assert(N >= 8 && N <= 16);
    if constexpr (std::endian::native != std::endian::little)
        return trimmed(std::string_view(field.data(), N));
    std::uint64_t head = 0, tail = 0;
    std::memcpy(&head, field.data(), 8);
    std::memcpy(&tail, field.data() + N - 8, 8);
    const std::uint64_t first = notBlank(head), last = notBlank(tail);
    if ((first | last) == 0)
        return {};
    const std::size_t from = first != 0
                                 ? static_cast<std::size_t>(std::countr_zero(first)) / 8
                                 : N - 8 + static_cast<std::size_t>(std::countr_zero(last)) / 8;
    const std::size_t end =
        last != 0 ? N - 8 + (63 - static_cast<std::size_t>(std::countl_zero(last))) / 8 + 1
                  : (63 - static_cast<std::size_t>(std::countl_zero(first))) / 8 + 1;
    return std::string_view(field.data() + from, end - from);
}

} // namespace

std::size_t PointTexts::words(std::size_t file) const {
    std::size_t n = 0;
    for (const PointTextKind& kind : m_kinds)
        if (kind.on && kind.file == file)
            n += kWordsPerText * m_labels.size();
    return n;
}

void PointTexts::start() {
    const std::size_t cores = std::thread::hardware_concurrency();
    const std::size_t helpers = std::min({m_labels.size() / kLabelsPerStretch, kMostHelpers,
                                          cores > 1 ? cores - 1 : std::size_t{0}});
    if (helpers < 2 || !m_stretches.empty())
        return;
    m_stretches.resize(helpers);
    for (std::size_t k = 0; k < helpers; ++k) {
        m_stretches[k].from = m_labels.size() * k / helpers;
        m_stretches[k].to = m_labels.size() * (k + 1) / helpers;
    }
    for (Stretch& s : m_stretches)
        m_helpers.emplace_back([this, &s] { write(s); });
}

void PointTexts::join() {
    for (std::thread& t : m_helpers)
        if (t.joinable())
            t.join();
    m_helpers.clear();
}

void PointTexts::finish(std::vector<DgnWordStream>& streams, std::vector<bool>& used,
                        DgnElementCounts& counts,
                        const std::function<void(const std::string&)>& listing) {
    join();
    if (m_stretches.empty()) {
        m_stretches.resize(1);
        m_stretches[0].to = m_labels.size();
        write(m_stretches[0]);
    }
    for (const Stretch& s : m_stretches)
        if (s.failure)
            std::rethrow_exception(s.failure);
    for (const Stretch& s : m_stretches) {
        for (std::size_t k = 0; k < s.streams.size() && k < streams.size(); ++k) {
            if (!s.used[k])
                continue;
            streams[k].append(std::span<const Word>(s.streams[k].words.data(), s.streams[k].used));
            used[k] = true;
        }
        for (int type = 1; type <= 48; ++type)
            counts.add(type, s.counts.count(type));
        for (const std::string& l : s.lines)
            listing(l);
    }
    m_stretches.clear();
}

namespace {

// Where a text of a template may stand for `stamp` to write it: the origin's whole units
// within the 32-bit range, and the text box's corners too.
struct StampBounds {
    double lowX = 0, highX = -1, lowY = 0, highY = -1;
    std::size_t words = 0; // the element's words
};

StampBounds stampBounds(const DgnTextTemplate& t) {
    constexpr double kLeast = std::numeric_limits<std::int32_t>::min(),
                     kMost = std::numeric_limits<std::int32_t>::max();
    StampBounds b;
    if (!t.direct || t.n == 0)
        return b; // none: every text of it takes the writer
    b.lowX = std::max(kLeast, kLeast - static_cast<double>(t.lowOffset[0]));
    b.highX = std::min(kMost, kMost - static_cast<double>(t.highOffset[0]));
    b.lowY = std::max(kLeast, kLeast - static_cast<double>(t.lowOffset[1]));
    b.highY = std::min(kMost, kMost - static_cast<double>(t.highOffset[1]));
    b.words = t.charactersAt + (t.n + 1) / 2;
    return b;
}

// A 32-bit value as its two words, the high one first (little-endian machines: the
// words' bytes as one store); a range value with its sign bit inverted.
[[gnu::always_inline]] inline void putPair(Word* w, std::int64_t v, bool range) {
    std::uint32_t u = static_cast<std::uint32_t>(v) ^ (range ? 0x80000000U : 0U);
    u = u << 16 | u >> 16;
    std::memcpy(w, &u, 4);
}

// Exactly what the writer writes for a text of the template at `at`, stamped into `words`
// behind the `used` ones: the template's words with the range, the origin and the
// characters patched in. False, with nothing written, for a text the writer's general
// route must take.
template <bool Is3d>
[[gnu::always_inline]] inline bool
stamp(const DgnTextTemplate& t, const StampBounds& b, const Point3& at, const char* characters,
      std::vector<Word, UnclearedLargePageAllocator<Word>>& words, std::size_t& used) {
    if constexpr (std::endian::native != std::endian::little)
        return false;
    std::int64_t p = 0, q = 0;
    if (!roundedUnits(at.x - t.originX, p) || !roundedUnits(at.y - t.originY, q))
        return false;
    if (!(p >= b.lowX && p <= b.highX && q >= b.lowY && q <= b.highY))
        return false;
    // The box's height runs 1000 units either side of the origin.
    constexpr double kLeastZ = std::numeric_limits<std::int32_t>::min() + 1000.0,
                     kMostZ = std::numeric_limits<std::int32_t>::max() - 1000.0;
    std::int64_t o = 0;
    if (Is3d && !(roundedUnits(at.z, o) && o >= kLeastZ && o <= kMostZ))
        return false;
    // Room for the element and the words the copy may run past it.
    if (used + b.words + 48 > words.size())
        words.resize(std::max(2 * words.size(), used + b.words + 4096));
    Word* e = words.data() + used;
    // A point text's element mostly fits 48 words: copied as six pieces of a fixed size.
    if (b.words <= 48) {
        const Word* from = t.words.data();
        std::memcpy(e, from, 16);
        std::memcpy(e + 8, from + 8, 16);
        std::memcpy(e + 16, from + 16, 16);
        std::memcpy(e + 24, from + 24, 16);
        std::memcpy(e + 32, from + 32, 16);
        std::memcpy(e + 40, from + 40, 16);
    } else {
        for (std::size_t i = 0; i < b.words; i += 8)
            std::memcpy(e + i, t.words.data() + i, 16);
    }
    putPair(e + 2, p + t.lowOffset[0], true);
    putPair(e + 4, q + t.lowOffset[1], true);
    putPair(e + 6, o - 1000, true);
    putPair(e + 8, p + t.highOffset[0], true);
    putPair(e + 10, q + t.highOffset[1], true);
    putPair(e + 12, o + 1000, true);
    putPair(e + t.originAt, p, false);
    putPair(e + t.originAt + 2, q, false);
    if (Is3d)
        putPair(e + t.originAt + 4, o, false);
    char* text = reinterpret_cast<char*>(e + t.charactersAt);
    copyShortText(text, characters, t.n);
    if (t.n % 2 != 0)
        text[t.n] = t.label.nextCharacter;
    used += b.words;
    return true;
}

} // namespace

// Runs on a helper thread: nothing of the run's state is touched, only the labels, the
// kinds and the stretch's own files.
void PointTexts::write(Stretch& stretch) const {
    try {
        stretch.streams.resize(m_files);
        stretch.used.assign(m_files, false);
        const std::size_t points = stretch.to - stretch.from;
        for (std::size_t k = 0; k < m_files; ++k)
            stretch.streams[k].words.resize(
                words(k) / std::max<std::size_t>(m_labels.size(), 1) * points + 64);
        // Texts the stamp leaves to the writer are written here and then moved behind the
        // stamped ones.
        DgnWordStream general;
        DgnElementWriter writer(m_settings, general, stretch.counts);
        // The kinds written, each with the file it goes to, looked up once per stretch.
        std::array<std::size_t, 4> kinds{};
        std::size_t on = 0;
        for (std::size_t k = 0; k < 4; ++k)
            if (m_kinds[k].on)
                kinds[on++] = k;
        std::array<std::size_t, 4> files{};
        std::array<bool, 4> wrote{};
        for (std::size_t k = 0; k < 4; ++k)
            files[k] = m_kinds[k].file < m_files ? m_kinds[k].file : 0;
        // Each kind's texts of each length from a template, made as the first comes; each
        // kind's text is built behind its blanks, which stay in place.
        std::vector<DgnTextTemplate> templates(4 * (kMostCharacters + 1));
        std::vector<StampBounds> bounds(templates.size());
        std::array<std::array<char, kMostCharacters + 16>, 4> texts;
        for (std::size_t k = 0; k < 4; ++k)
            std::fill_n(texts[k].data(), std::min(m_kinds[k].blanks, kMostCharacters), ' ');
        const bool is3d = m_settings.is3d;
        int stamped = 0;
        char height[12];
        for (std::size_t i = stretch.from; i < stretch.to; ++i) {
            const Label& point = m_labels[i];
            for (std::size_t j = 0; j < on; ++j) {
                const std::size_t k = kinds[j];
                std::string_view value;
                switch (k) {
                case kNumberText:
                    value = view(point.number);
                    break;
                case kHeightText:
                    if (!complib::_miss_real_(point.height))
                        value = complib::formatFTrimmedTo(height, 12, point.height, m_decimals);
                    break;
                case kCodeText:
                    value = view(point.code);
                    break;
                default:
                    value = view(point.origin);
                    break;
                }
                if (value.empty() || value == "-")
                    continue;
                const PointTextKind& kind = m_kinds[k];
                // The blanks and the value, cut at the most a text holds.
                const std::size_t blanks = std::min(kind.blanks, kMostCharacters);
                const std::size_t n = blanks + std::min(kMostCharacters - blanks, value.size());
                copyShortText(texts[k].data() + blanks, value.data(), n - blanks);
                wrote[k] = true;
                const std::size_t at = k * (kMostCharacters + 1) + n;
                DgnTextTemplate& t = templates[at];
                if (t.n == 0) {
                    writer.symbology = kind.symbology;
                    writer.complexMember = false;
                    writer.makeTextTemplate(kind.label, n, t);
                    bounds[at] = stampBounds(t);
                }
                Words& out = stretch.streams[files[k]];
                if (is3d
                        ? stamp<true>(t, bounds[at], point.at, texts[k].data(), out.words, out.used)
                        : stamp<false>(t, bounds[at], point.at, texts[k].data(), out.words,
                                       out.used)) {
                    ++stamped;
                    continue;
                }
                general.clear();
                if (!writer.text(t, point.at, std::string_view(texts[k].data(), n))) {
                    stretch.lines.push_back(msg::cannotWrite(point.line));
                    continue;
                }
                const std::vector<Word>& w = general.words();
                std::copy(w.begin(), w.end(), out.room(w.size()));
                out.used += w.size();
            }
        }
        stretch.counts.add(dgntype::Text, stamped);
        for (std::size_t k = 0; k < 4; ++k)
            if (wrote[k])
                stretch.used[files[k]] = true;
    } catch (...) {
        stretch.failure = std::current_exception();
    }
}

} // namespace zov::cadconv
