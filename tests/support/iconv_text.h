#pragma once
// Text from one charset into another by the system's own converter (glibc's iconv): an
// independent peer for our code pages and UTF-16. Header-only so that any test target can
// use it.

#include <iconv.h>

#include <optional>
#include <string>

namespace zov::test_support {

// `text` in `from` as `to` ("UTF-8", "UTF-16LE", "WINDOWS-1252" ...); nothing when iconv
// does not know a charset or refuses the text (a byte sequence `from` lacks, a character
// `to` lacks).
inline std::optional<std::string> iconvText(const std::string& text, const char* from,
                                            const char* to) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string in = text;
    std::string out(4 * text.size() + 8, '\0');
    char* inp = in.data();
    char* outp = out.data();
    std::size_t inLeft = in.size(), outLeft = out.size();
    const std::size_t done = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    if (done == static_cast<std::size_t>(-1) || inLeft != 0)
        return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

} // namespace zov::test_support
