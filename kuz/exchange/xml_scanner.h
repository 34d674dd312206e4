#pragma once
// A pull scanner over an XML file for the GIS readers, on libxml2's streaming reader. The
// file is outside input: the network is never used, no DTD is loaded and no entity is
// substituted, so a file can neither fetch a URL or a local file nor blow up by entity
// expansion. Texts come as UTF-8.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zov::kuz {

class XmlScanner {
public:
    enum class Part { StartTag, EmptyTag, EndTag, Text, End, Error };

    // Nothing when the file cannot be opened.
    static std::unique_ptr<XmlScanner> openFile(const std::string& path);
    static std::unique_ptr<XmlScanner> openMemory(std::string_view bytes);
    ~XmlScanner();
    XmlScanner(const XmlScanner&) = delete;
    XmlScanner& operator=(const XmlScanner&) = delete;

    // The next part: tags, text or CDATA (trimmed of white space; blank texts are passed
    // over), End at the end of the document, Error when the XML is not well formed.
    Part next();
    // The tag's qualified name ("kml:Point"), and the part after its first ":", upper-cased.
    const std::string& name() const { return m_name; }
    std::string localUpperName() const;
    const std::string& text() const { return m_text; }
    // The attributes of the last start or empty tag (qualified name, value).
    const std::vector<std::pair<std::string, std::string>>& attributes() const {
        return m_attributes;
    }
    // After Error: the parser's message with its line ("linie <n>: <message>").
    const std::string& error() const { return m_error; }

    struct Impl;

private:
    XmlScanner() = default;
    std::unique_ptr<Impl> m_impl;
    std::string m_name, m_text, m_error;
    std::vector<std::pair<std::string, std::string>> m_attributes;
    bool m_pendingEnd = false;
};

} // namespace zov::kuz
