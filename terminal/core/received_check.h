#pragma once
// Whether what an instrument sent reads as a raw-data file. At a baud rate or framing that
// does not match the instrument's, the port delivers bytes no survey file holds (NUL, other
// control characters, the C1 range); a download that ends with them is not "Data overført".

#include <cstddef>
#include <string_view>

namespace zov::terminal {

class ReceivedCheck {
public:
    void add(std::string_view bytes);
    std::size_t bytes() const { return m_bytes; }
    // Bytes no raw-data file holds: control characters other than tab, line ends, form
    // feed and Ctrl-Z, DEL, and the C1 range except the DOS code page's Danish letters
    // (files of DOS instruments carry them).
    std::size_t unreadable() const { return m_unreadable; }
    // At least one unreadable byte in every hundred.
    bool looksDamaged() const { return m_unreadable > 0 && m_unreadable * 100 >= m_bytes; }

private:
    std::size_t m_bytes = 0;
    std::size_t m_unreadable = 0;
};

} // namespace zov::terminal
