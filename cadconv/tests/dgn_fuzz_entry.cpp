// Element-reader fuzz body (see dgn_fuzz_entry.h).
#include "cadconv/tests/dgn_fuzz_entry.h"

#include "cadconv/dgn_cell_library.h"
#include "cadconv/dgn_element_decoder.h"
#include "cadconv/dgn_reader.h"

#include <bit>
#include <vector>

namespace zov::cadconv {

namespace {

struct NullSink : DgnElementSink {
    double sum = 0;
    void point(const DgnElement&, const DgnPointOut& p) override { sum += p.x + p.y + p.z; }
    void text(const DgnElement&, const DgnTextOut& t) override {
        sum += static_cast<double>(t.text.size());
    }
    void listing(const std::string& line) override { sum += static_cast<double>(line.size()); }
};

// The whole design-file-to-catalogue decoding, in 2D and 3D, with cells as
// origins and as members, and the bytes as a cell library placed once.
void decodeAll(const std::uint8_t* data, std::size_t size) {
    for (const bool is3d : {false, true}) {
        DgnDecoderSettings settings;
        settings.is3d = is3d;
        settings.cellsAsOrigins = !is3d;
        NullSink sink;
        DgnElementDecoder decoder(settings, sink,
                                  [](int font, char c) { return font == 1 && c == 'K'; });
        DgnReader reader(std::vector<std::uint8_t>(data, data + size), true);
        DgnElement e;
        for (int guard = 0; guard < 100000; ++guard) {
            const ReadStatus s = reader.next(e);
            if (s == ReadStatus::TooLong)
                continue;
            if (s != ReadStatus::Element)
                break;
            decoder.decode(e);
        }
        decoder.finish();
    }
    const DgnCellLibrary library(std::vector<std::uint8_t>(data, data + size));
    for (const bool is3d : {false, true}) {
        DgnWordStream out;
        DgnElementCounts counts;
        DgnElementWriter writer({is3d, 1000, false}, out, counts);
        CellPlacement p;
        p.at = {1000, 2000, 300};
        p.rotation = 1.0;
        std::string problem;
        for (std::size_t i = 0; i < library.names().size() && i < 20; ++i)
            library.place(static_cast<int>(i), p, writer, problem);
    }
}

} // namespace

void fuzzDgnBytes(const std::uint8_t* data, std::size_t size) {
    for (const bool library : {false, true}) {
        DgnReader reader(std::vector<std::uint8_t>(data, data + size), library);
        DgnElement e;
        volatile std::uint64_t sink = 0;
        for (int guard = 0; guard < 100000; ++guard) {
            const ReadStatus s = reader.next(e);
            if (s == ReadStatus::End || s == ReadStatus::Truncated ||
                s == ReadStatus::NotDesignFile)
                break;
            // What the element readers ask for: vertex counts from the element
            // and positions derived from them, all through bounded accessors.
            const std::size_t n = e.word(19);
            for (std::size_t k = 0; k < n && k < 1000; ++k)
                sink =
                    sink ^ static_cast<std::uint64_t>(e.longAt(20 + 4 * k) ^ e.longAt(20 + 6 * k));
            sink = sink ^ std::bit_cast<std::uint64_t>(e.realAt(19) + e.realAt(e.word(2)));
            sink = sink ^
                   static_cast<std::uint64_t>(
                       e.longAt(static_cast<std::size_t>(e.attributeIndex) + 20)) ^
                   static_cast<std::uint64_t>(e.linkage[0]);
        }
    }
    decodeAll(data, size);
}

} // namespace zov::cadconv
