// Fuzz target for the DXF reader: any bytes as a DXF file, through the group reader
// and the entity reader to the end. Replayed in the unit tests on a deterministic
// corpus (test_dxf_reader.cpp); built for libFuzzer as well under clang.

#include "cadconv/dxf/dxf_entity_reader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

using namespace zov::cadconv::dxf;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Small, uneven chunks, so that lines cross the reader's buffer boundaries.
    std::size_t at = 0;
    std::size_t step = 1;
    DxfEntityReader reader([&](char* buffer, std::size_t room) {
        const std::size_t n = std::min({room, size - at, step});
        if (n > 0)
            std::memcpy(buffer, data + at, n);
        at += n;
        step = step % 13 + 1;
        return n;
    });
    std::size_t points = 0;
    while (reader.next() == DxfEntityReader::Status::Entity)
        points += reader.entity().vertices.size() + reader.entity().text.size();
    return points > 0 ? 0 : 0;
}
