#include "terminal/core/received_check.h"

namespace zov::terminal {

namespace {

bool unreadableByte(unsigned char c) {
    switch (c) {
    case '\t':
    case '\n':
    case '\r':
    case '\f':
    case 0x1A:
        return false;
    // Å, Ø, æ, Æ, å, ø of the DOS code page.
    case 0x8F:
    case 0x9D:
    case 0x91:
    case 0x92:
    case 0x86:
    case 0x9B:
        return false;
    default:
        return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F);
    }
}

} // namespace

void ReceivedCheck::add(std::string_view bytes) {
    m_bytes += bytes.size();
    for (const char c : bytes)
        if (unreadableByte(static_cast<unsigned char>(c)))
            ++m_unreadable;
}

} // namespace zov::terminal
