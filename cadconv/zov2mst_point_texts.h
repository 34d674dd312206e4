#pragma once
// The point-text pass of the catalogue-to-design-file export: each point's number,
// height, code and origin as texts beside it. The catalogue is read once: its reading
// for the element pass gathers every point's label here, and the texts are written from
// the labels, a large catalogue's in stretches on helper threads while the element pass
// runs; the stretches are joined in catalogue order, so the files hold exactly what one
// pass over the points writes.

#include "cadconv/dgn_element_counts.h"
#include "cadconv/dgn_writer.h"
#include "cadconv/large_pages.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace zov::cadconv {

// How the texts of one kind are written: the design file they go to, their symbology,
// the blanks before the value and the label (font, justification, sizes, rotation).
struct PointTextKind {
    bool on = false;
    std::size_t file = 0;
    std::size_t blanks = 0;
    DgnSymbology symbology;
    DgnTextLabel label;
};

// The four kinds in the order each point's texts are written.
enum PointTextKindIndex : std::size_t { kNumberText, kHeightText, kCodeText, kOriginText };

class PointTexts {
public:
    PointTexts() = default;
    PointTexts(const std::array<PointTextKind, 4>& kinds, int heightDecimals,
               const DgnWriterSettings& settings, std::size_t files);
    PointTexts(const PointTexts&) = delete;
    PointTexts& operator=(const PointTexts&) = delete;
    ~PointTexts();

    bool any() const;
    // Whether the number, code or origin text is written (the point reader need not read
    // what none is made of).
    bool writes(PointTextKindIndex kind) const { return m_kinds[kind].on; }

    void reserve(std::size_t points);
    // One point that passed the filter and has both coordinates, in catalogue order:
    // where its texts stand (design units), its height in metres (missing for none),
    // the record count the listing names it by, and its fields as read.
    // Defined here: it is called once a point, from the catalogue's reading.
    void add(const Point3& at, double height, int line, std::string_view number,
             std::string_view code, std::string_view origin) {
        Label& l = m_labels.emplace_back();
        l.at = at;
        l.height = height;
        l.line = line;
        // Only the fields the pass writes are kept.
        if (m_kinds[kNumberText].on)
            keep(l.number, number);
        if (m_kinds[kCodeText].on)
            keep(l.code, code);
        if (m_kinds[kOriginText].on)
            keep(l.origin, origin);
    }

    // About how many words the texts give file `file`.
    std::size_t words(std::size_t file) const;
    // Starts writing the texts of a large catalogue on helper threads.
    void start();
    // The texts appended to `streams` behind what they hold, in catalogue order, `used`
    // set for each file that got one, the counts added; each text that cannot be
    // written is a listing line. Waits for the helpers first.
    void finish(std::vector<DgnWordStream>& streams, std::vector<bool>& used,
                DgnElementCounts& counts, const std::function<void(const std::string&)>& listing);

private:
    // A point's fields as read are blank-padded to the readers' widths; the helpers trim
    // them.
    struct Label {
        Point3 at; // design units; a point without a height at 0 m
        double height = 0;
        int line = 0;
        std::array<char, 12> number;
        std::array<char, 10> code;
        std::array<char, 12> origin;
    };
    // The words one stretch writes into one file, in place: room is made ahead, so a text
    // is stamped without a vector's bookkeeping per text.
    struct Words {
        std::vector<Word, UnclearedLargePageAllocator<Word>> words;
        std::size_t used = 0;
        Word* room(std::size_t n) {
            if (used + n > words.size())
                words.resize(std::max(2 * words.size(), used + n + 4096));
            return words.data() + used;
        }
    };
    // What one stretch of labels writes, for each file, and the listing lines it gives.
    struct Stretch {
        std::size_t from = 0, to = 0;
        std::vector<Words> streams;
        std::vector<bool> used;
        DgnElementCounts counts;
        std::vector<std::string> lines;
        std::exception_ptr failure;
    };
    void write(Stretch& stretch) const;
    // `text` cut or blank-padded to the field, as the point reader gives it.
    template <std::size_t N> static void keep(std::array<char, N>& field, std::string_view text) {
        if (text.size() >= N) { // as the reader gives it: one copy
            std::memcpy(field.data(), text.data(), N);
            return;
        }
        const std::size_t n = text.size();
        std::copy_n(text.data(), n, field.data());
        std::fill(field.begin() + static_cast<std::ptrdiff_t>(n), field.end(), ' ');
    }
    void join();

    std::array<PointTextKind, 4> m_kinds{};
    int m_decimals = 3;
    DgnWriterSettings m_settings;
    std::size_t m_files = 1;
    std::vector<Label> m_labels;
    std::vector<Stretch> m_stretches;
    std::vector<std::thread> m_helpers;
};

} // namespace zov::cadconv
