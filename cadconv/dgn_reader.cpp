// Element-by-element reader of V7 design files (see dgn_reader.h).
#include "cadconv/dgn_reader.h"

#include <filesystem>
#include <fstream>

namespace zov::cadconv {

DgnReader::DgnReader(std::vector<std::uint8_t> bytes, bool cellLibrary)
    : m_bytes(std::move(bytes)), m_cellLibrary(cellLibrary) {}

std::optional<std::vector<std::uint8_t>> DgnReader::loadFile(const std::string& path) {
    // A folder opens as a stream too, with no size that means anything.
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size))
        return std::nullopt;
    return bytes;
}

Word DgnReader::wordAt(std::size_t k) const {
    const std::size_t b = 2 * (k - 1);
    return static_cast<Word>(m_bytes[b] | (m_bytes[b + 1] << 8));
}

ReadStatus DgnReader::next(DgnElement& out) {
    const std::size_t count = wordCount();
    for (;;) {
        const std::size_t p = m_position;
        if (p > count || wordAt(p) == kEndOfDesign) {
            m_position = count + 1;
            return ReadStatus::End;
        }
        out.position = p;
        if (p + 1 > count) {
            m_position = count + 1;
            return ReadStatus::Truncated;
        }
        out.words.assign({wordAt(p), wordAt(p + 1)});
        out.decodeHeader();
        if (p == 1 && !m_cellLibrary && out.type != dgntype::DesignFileHeader)
            return ReadStatus::NotDesignFile;
        const std::size_t length = static_cast<std::size_t>(out.wordsToFollow) + 2;
        if (out.deleted) {
            m_position = p + length;
            continue;
        }
        if (p - 1 + length > count) {
            m_position = count + 1;
            return ReadStatus::Truncated;
        }
        m_position = p + length;
        if (length > kMaxElementWords)
            return ReadStatus::TooLong;
        out.words.resize(length);
        for (std::size_t k = 3; k <= length; ++k)
            out.words[k - 1] = wordAt(p + k - 1);
        out.decodeHeader();
        takeLinkage(out);
        return ReadStatus::Element;
    }
}

void DgnReader::takeLinkage(DgnElement& e) {
    // The linkage of a complex header stays with its members unless they carry
    // attribute data of their own.
    if (e.properties & kPropertyAttributes) {
        const bool complexHeader =
            e.type == dgntype::ComplexChain || e.type == dgntype::ComplexShape;
        if (complexHeader && e.wordsToFollow < 30) {
            m_linkage = {0, 0};
        } else {
            const std::size_t base =
                static_cast<std::size_t>(e.attributeIndex) + (complexHeader ? 24 : 20);
            m_linkage = {e.word(base), e.word(base + 1)};
        }
    } else if (!e.complex) {
        m_linkage = {0, 0};
    }
    e.linkage = m_linkage;
}

} // namespace zov::cadconv
