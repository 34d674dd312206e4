#pragma once
// Writers of the design-file elements the catalogue-to-design-file export
// produces: line, line string, shape, curve, complex chain and shape headers,
// circle, arc and text, each with its header, symbology and a range computed
// from what is written.
//
// Each element is built in full before it is appended, so an element with a
// coordinate outside the 32-bit range, or one too long for the 768-word element
// buffer of every reader, is refused whole (the writer returns false) instead of
// leaving a corrupt element in the file. The output is a word stream in memory,
// saved through a temporary file and a rename, so a failed run never leaves a
// half-written design file over a good one.

#include "cadconv/dgn_codec.h"
#include "cadconv/dgn_element_counts.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zov::cadconv {

struct DgnHeaderFields;

struct Point3 {
    double x = 0, y = 0, z = 0;
};

// The word stream of one design file.
class DgnWordStream {
public:
    void append(std::span<const Word> words) {
        m_words.insert(m_words.end(), words.begin(), words.end());
    }
    // Appends `n` words from `from` and gives where they now stand, for the caller to
    // patch (valid until the stream next grows).
    Word* appendToPatch(const Word* from, std::size_t n) {
        const std::size_t at = m_words.size();
        m_words.insert(m_words.end(), from, from + n);
        return m_words.data() + at;
    }
    // Room for `words` in all; a large room in huge pages, so that filling it costs a
    // page fault per 2 MB rather than per 4 KB.
    void reserve(std::size_t words);
    // Overwrites the words from index `at` (0-based); false, with nothing changed,
    // when they do not all lie inside the stream.
    bool overwrite(std::size_t at, std::span<const Word> words) {
        if (at > m_words.size() || words.size() > m_words.size() - at)
            return false;
        std::copy(words.begin(), words.end(), m_words.begin() + static_cast<std::ptrdiff_t>(at));
        return true;
    }
    // No words, the room kept.
    void clear() { m_words.clear(); }
    // Two end-of-design words.
    void endDesign();
    const std::vector<Word>& words() const { return m_words; }
    std::vector<std::uint8_t> bytes() const;
    // The file's bytes (low byte first) without a copy where the words in memory are
    // already those bytes; elsewhere they are built in `scratch`.
    std::string_view fileBytes(std::vector<std::uint8_t>& scratch) const;
    // Writes the stream (low byte first) through the atomic writer: a fresh temporary file
    // beside `path`, renamed over it. False, with `path` untouched, on failure (a link
    // another user made in place of `path` among them).
    bool save(const std::string& path) const;

private:
    std::vector<Word> m_words;
};

// `n` bytes from `from` to `to`, for the characters of point texts (a few each, by the
// hundred thousand): up to 16 as two pieces of a fixed size that may overlap, which the
// compiler moves without a call.
[[gnu::always_inline]] inline void copyShortText(char* to, const char* from, std::size_t n) {
    if (n >= 8 && n <= 16) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4 && n < 8) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n < 4) {
        for (std::size_t i = 0; i < n; ++i)
            to[i] = from[i];
    } else {
        std::memcpy(to, from, n);
    }
}

struct DgnWriterSettings {
    bool is3d = false;
    double uorPerMetre = 1000.0;
    bool viewIndependentTexts = false; // texts get the view-independent bit
};

// Symbology of the next element (the writer's current header).
struct DgnSymbology {
    int level = 1;  // 1-63
    int colour = 0; // 0-255
    int weight = 0; // 0-31
    int style = 0;  // 0-7
    friend bool operator==(const DgnSymbology&, const DgnSymbology&) = default;
};

// The symbology word of an element header: colour, weight and line style packed.
inline int dgnSymbologyWord(const DgnSymbology& s) {
    return (s.colour & 255) * 256 + (s.weight & 31) * 8 + (s.style & 7);
}

// Element angles are in 1/360000 degree.
inline constexpr double kDgnAngleUnitsPerRadian = 180.0 / std::numbers::pi * 360000.0;

// The text box of a text element: height and width sizes as the code table
// holds them (centimetres).
struct DgnTextLabel {
    std::string_view characters; // at most 255; trailing blanks are the caller's
    char nextCharacter = ' ';    // high byte of the last word when the count is odd
    int font = 0;
    int justification = 2; // IGDS code (2 left-bottom, 7 centre-centre ...)
    double heightSize = 0; // centimetres
    double widthSize = 0;  // centimetres
    double rotation = 0;   // radians, counter-clockwise from the x axis
};

// The texts of one label, length and header made once: the whole element but the
// origin, the range and the characters, which each text patches in. Texts of a point
// label come by the hundred thousand and differ in little else.
struct DgnTextTemplate {
    std::size_t n = 0;      // characters; 0 until made
    DgnTextLabel label;     // its characters not kept
    DgnSymbology symbology; // the header it was made with
    bool complexMember = false;
    bool direct = false; // false: each text goes through text(at, label)
    double originX = 0, originY = 0;
    std::int64_t lowOffset[2] = {0, 0}, highOffset[2] = {0, 0};
    std::size_t originAt = 0, charactersAt = 0;
    std::array<Word, 38 + 128> words{}; // header to character count, room for the characters
};

class DgnElementWriter {
public:
    DgnElementWriter(const DgnWriterSettings& settings, DgnWordStream& out,
                     DgnElementCounts& counts);

    const DgnWriterSettings& settings() const { return m_settings; }
    void setOutput(DgnWordStream& out) { m_out = &out; }
    DgnWordStream* output() const { return m_out; }

    // Current header: applies to every element written until changed.
    DgnSymbology symbology;
    bool complexMember = false;

    // All positions and radii in UOR. Each returns false and writes nothing when
    // the element cannot be encoded.
    bool line(const Point3& a, const Point3& b);
    bool lineString(std::span<const Point3> vertices);
    // The first vertex is repeated at the end.
    bool shape(std::span<const Point3> vertices);
    // Vertices i to k (from 1) of an element whose vertices are `all`, with two
    // tangent points before and after (extrapolated at the element's ends, taken
    // from the neighbouring part at a junction).
    bool curve(std::span<const Point3> all, std::size_t i, std::size_t k);
    // Complex chain (type 12) or shape (14) header; `members` follow it.
    bool complexHeader(int type, int totalLength, int members, std::span<const Point3> vertices);
    bool circle(const Point3& centre, double radius);
    // Arc from `start` through `sweep` (radians; negative runs clockwise).
    bool arc(const Point3& centre, double radius, double start, double sweep);
    // Text with its justification point at `at`.
    bool text(const Point3& at, const DgnTextLabel& label);
    // The template of texts of `n` characters of `label` with the current header.
    void makeTextTemplate(const DgnTextLabel& label, std::size_t n, DgnTextTemplate& t);
    // Exactly what text(at, label) writes for `characters` (as many as the template was
    // made for) with the template's label and header, patched into the template where the
    // range is whole offsets from a whole origin.
    bool text(const DgnTextTemplate& t, const Point3& at, std::string_view characters);

    // Appends a placed cell (its header and members), counted as one cell.
    void appendCell(std::span<const Word> header, const std::vector<std::vector<Word>>& members);

    // Number of vertices a line string, shape or curve element can hold.
    std::size_t maxVertices() const;
    int wordsPerVertex() const { return m_settings.is3d ? 6 : 4; }

private:
    bool generalText(const DgnTextTemplate& t, const Point3& at, std::string_view characters);
    DgnHeaderFields textHeader(std::size_t n) const;
    bool ellipseOrArc(bool isArc, const Point3& centre, double radius, double start, double sweep);

    DgnWriterSettings m_settings;
    DgnWordStream* m_out;
    DgnElementCounts* m_counts;
    // What every text of one label and length shares: the offset of the origin from
    // the point, the text box's corners around the origin (least and greatest) and the
    // words between the header and the origin. A few are kept, by length.
    struct TextShape {
        std::size_t n = 0; // none yet
        int font = 0, justification = 0;
        double heightSize = 0, widthSize = 0, rotation = 0;
        double originX = 0, originY = 0;
        double low[2] = {0, 0}, high[2] = {0, 0};
        std::array<Word, 13> words{};
        std::size_t wordCount = 0;
        bool fits = true;
        // The range's low and high in whole units from a whole origin, where adding them
        // gives what the range's rounding of the sums gives (see wholeRangeOffset).
        bool wholeRange = false;
        std::int64_t lowOffset[2] = {0, 0}, highOffset[2] = {0, 0};
    };
    const TextShape& textShape(const DgnTextLabel& label, std::size_t n);
    std::array<TextShape, 8> m_textShapes{};
};

// The number of vertices of the written curve element for vertices i..k.
inline std::size_t curveVertexCount(std::size_t i, std::size_t k) {
    return k - i + 5;
}

} // namespace zov::cadconv
