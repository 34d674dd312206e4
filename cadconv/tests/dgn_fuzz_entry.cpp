// Element-reader fuzz body (see dgn_fuzz_entry.h).
#include "cadconv/tests/dgn_fuzz_entry.h"

#include "cadconv/dgn_reader.h"

#include <bit>
#include <vector>

namespace zov::cadconv {

void fuzzDgnBytes(const std::uint8_t* data, std::size_t size) {
    for (const bool library : {false, true}) {
        DgnReader reader(std::vector<std::uint8_t>(data, data + size), library);
        DgnElement e;
        volatile std::uint64_t sink = 0;
        for (int guard = 0; guard < 100000; ++guard) {
            const ReadStatus s = reader.next(e);
            if (s == ReadStatus::End || s == ReadStatus::Truncated || s == ReadStatus::NotDesignFile)
                break;
            // What the element readers ask for: vertex counts from the element
            // and positions derived from them, all through bounded accessors.
            const std::size_t n = e.word(19);
            for (std::size_t k = 0; k < n && k < 1000; ++k)
                sink = sink ^ static_cast<std::uint64_t>(e.longAt(20 + 4 * k) ^ e.longAt(20 + 6 * k));
            sink = sink ^ std::bit_cast<std::uint64_t>(e.realAt(19) + e.realAt(e.word(2)));
            sink = sink ^ static_cast<std::uint64_t>(e.longAt(static_cast<std::size_t>(e.attributeIndex) + 20)) ^
                   static_cast<std::uint64_t>(e.linkage[0]);
        }
    }
}

} // namespace zov::cadconv
