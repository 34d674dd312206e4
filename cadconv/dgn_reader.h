#pragma once
// Element-by-element reader of a V7 design file or cell library held in memory.
//
// The file is read into memory once: every element is then a bounded copy out
// of that buffer, which is both the fast path (no positioned read per word) and
// the safe one (no length or count from the file can reach past it). The reader
// skips deleted elements, stops at the end-of-design word 65535, and reports an
// element longer than the 768-word element buffer or one cut off by the end of
// the file as a status of its own, so the caller can say so in its listing.

#include "cadconv/dgn_element.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zov::cadconv {

enum class ReadStatus {
    Element,       // an element was read
    End,           // end-of-design word, or the end of the file at an element start
    NotDesignFile, // the first element of a design file is not a type-9 header
    TooLong,       // words to follow above 766: header decoded, words not kept, skipped
    Truncated,     // the file ends inside the element (or inside its first two words)
};

class DgnReader {
public:
    // `cellLibrary` turns off the type-9 test of the first element.
    explicit DgnReader(std::vector<std::uint8_t> bytes, bool cellLibrary = false);

    // The whole file; empty when it cannot be read.
    static std::optional<std::vector<std::uint8_t>> loadFile(const std::string& path);

    // Reads the element at the current position into `out` and moves past it.
    // On NotDesignFile the position stays at 1 and `out` holds the first two words;
    // on TooLong `out` holds only words 1 and 2 and the position moves past the
    // element; on End and Truncated the position is left at the end of the file.
    ReadStatus next(DgnElement& out);

    // Word position (from 1) of the next element.
    std::size_t position() const { return m_position; }
    void seek(std::size_t wordPosition) { m_position = wordPosition == 0 ? 1 : wordPosition; }
    std::size_t wordCount() const { return m_bytes.size() / 2; }

private:
    Word wordAt(std::size_t k) const; // k from 1, k <= wordCount()
    void takeLinkage(DgnElement& e);

    std::vector<std::uint8_t> m_bytes;
    bool m_cellLibrary = false;
    std::size_t m_position = 1;
    std::array<int, 2> m_linkage{};
};

} // namespace zov::cadconv
