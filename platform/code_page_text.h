#pragma once
// Texts of a dBase table in the catalogue's Windows-1252, converted from the table's code
// page as shapelib reports it: its .cpg file ("UTF-8", "1252", "865", "CP865", "8859-1"
// ...) or the language byte of its header ("LDID/102"), through iconv. The shapefile
// import of the editor and shp2zov read tables the same way.

#include <iconv.h>

#include <string>
#include <string_view>

namespace zov::platform {

class CodePageText {
public:
    // `codePage` as shapelib reports it ("LDID/87", the .cpg text, or empty).
    explicit CodePageText(std::string codePage);
    ~CodePageText();
    CodePageText(const CodePageText&) = delete;
    CodePageText& operator=(const CodePageText&) = delete;

    // True when the table names no code page: its bytes are taken as they are.
    bool none() const { return m_source.empty() && !m_unknown; }
    // A code page iconv does not know: the bytes are taken as they are.
    bool unknown() const { return m_unknown; }
    // Some text held a character Windows-1252 lacks ("?" in its place).
    bool lossy() const { return m_lossy; }
    const std::string& codePage() const { return m_codePage; }

    std::string convert(std::string_view text);

    // The iconv name of a code page text; empty for none.
    static std::string sourceCharset(std::string_view codePage);

private:
    std::string toUtf8(std::string_view text);

    std::string m_codePage;
    std::string m_source;
    iconv_t m_iconv = reinterpret_cast<iconv_t>(-1);
    bool m_unknown = false;
    bool m_lossy = false;
};

} // namespace zov::platform
