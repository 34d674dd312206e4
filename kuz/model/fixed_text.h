#pragma once
// Fixed-width texts of the model (point numbers, codes, origins). They live inside
// every point record, so they are stored in place: a million points cost no heap
// allocations for their names. A longer text is cut to the width, as the record
// fields of a catalogue are.

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace zov::kuz {

template <std::size_t N> class FixedText {
    static_assert(N < 256, "the length is kept in one byte");

public:
    constexpr FixedText() = default;
    explicit FixedText(std::string_view text) { assign(text); }

    void assign(std::string_view text) {
        m_length = static_cast<std::uint8_t>(std::min(text.size(), N));
        if (m_length > 0) // an empty view may carry no data pointer
            std::memcpy(m_data, text.data(), m_length);
    }
    template <typename S>
    requires std::convertible_to<const S&, std::string_view> FixedText& operator=(const S& text) {
        assign(std::string_view(text));
        return *this;
    }

    std::string_view view() const { return {m_data, m_length}; }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); } // NOLINT
    std::size_t size() const { return m_length; }
    bool empty() const { return m_length == 0; }
    static constexpr std::size_t capacity() { return N; }

    friend bool operator==(const FixedText& a, const FixedText& b) { return a.view() == b.view(); }
    friend bool operator==(const FixedText& a, std::string_view b) { return a.view() == b; }

private:
    char m_data[N] = {};
    std::uint8_t m_length = 0;
};

using str10 = FixedText<10>;
using str13 = FixedText<13>;
using str20 = FixedText<20>;

} // namespace zov::kuz
