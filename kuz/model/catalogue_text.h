#pragma once
// A catalogue file's bytes, read whole, and the text they are: Windows-1252 as the model
// holds it, from a file in Windows-1252, UTF-8 (with or without its mark) or UTF-16.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zov::kuz {

// The bytes of a catalogue file, read whole.
class CatalogueText {
public:
    CatalogueText() = default;
    explicit CatalogueText(std::string text);
    ~CatalogueText();
    CatalogueText(CatalogueText&& other) noexcept;
    CatalogueText& operator=(CatalogueText&& other) noexcept;
    CatalogueText(const CatalogueText&) = delete;
    CatalogueText& operator=(const CatalogueText&) = delete;

    std::string_view view() const;
    // Room for `bytes` without clearing it; data() and setSize() fill it.
    void reserve(std::size_t bytes);
    char* data() { return m_data; }
    void setSize(std::size_t size) { m_size = size; }
    void append(std::string_view bytes);

private:
    void release();
    char* m_data = nullptr;
    std::size_t m_capacity = 0;
    std::size_t m_size = 0;
    std::string m_text;
};

// The whole catalogue file as Windows-1252 text (a byte-order mark honoured); nothing,
// after "Filen <name> kan ikke åbnes !", when it cannot be read or holds binary data.
std::optional<CatalogueText> readCatalogueFile(const std::string& path);

} // namespace zov::kuz
