#include "kuz/exchange/xml_scanner.h"

#include "base/core/text.h"

#include <libxml/xmlreader.h>

#include <cctype>
#include <fstream>
#include <sstream>

namespace zov::kuz {

namespace {

// The options of every reader: no network, no entity substitution, no DTD loading or
// validation (the defaults are off; XML_PARSE_NOENT, DTDLOAD and DTDATTR are never set).
constexpr int kSafeOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// External entities are refused even where a parser asks for them.
xmlParserInputPtr refuseEntity(const char*, const char*, xmlParserCtxtPtr) {
    return nullptr;
}

void installLoader() {
    static const bool done = [] {
        xmlSetExternalEntityLoader(refuseEntity);
        return true;
    }();
    (void)done;
}

std::string trimmed(const char* s) {
    if (!s)
        return {};
    std::string_view v(s);
    std::size_t b = 0, e = v.size();
    while (b < e && std::isspace(static_cast<unsigned char>(v[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(v[e - 1])))
        --e;
    return std::string(v.substr(b, e - b));
}

} // namespace

struct XmlScanner::Impl {
    xmlTextReaderPtr reader = nullptr;
    std::string firstError;
    int errorLine = 0, errorColumn = 0; // of the error kept
    bool fatalKept = false;
    std::string path;       // the file read, or
    std::string_view bytes; // the memory read
    ~Impl() {
        if (reader)
            xmlFreeTextReader(reader);
    }
};

namespace {

// The parser's own texts are English: the common faults get ours, the rest their number.
std::string danishXmlError(int code) {
    switch (code) {
    case XML_ERR_NO_MEMORY:
        return "ikke hukommelse nok";
    case XML_ERR_DOCUMENT_START:
        return "intet starttag, '<' mangler";
    case XML_ERR_DOCUMENT_EMPTY:
        return "intet XML-indhold";
    case XML_ERR_DOCUMENT_END:
        return "indhold efter dokumentets slutning";
    case XML_ERR_INVALID_CHAR:
    case XML_ERR_INVALID_CHARREF:
    case XML_ERR_INVALID_DEC_CHARREF:
    case XML_ERR_INVALID_HEX_CHARREF:
        return "ugyldigt tegn";
    case XML_ERR_UNKNOWN_ENCODING:
    case XML_ERR_UNSUPPORTED_ENCODING:
    case XML_ERR_INVALID_ENCODING:
        return "ukendt eller forkert tegnkodning";
    case XML_ERR_UNDECLARED_ENTITY:
    case XML_WAR_UNDECLARED_ENTITY:
        return "ukendt entitet";
    case XML_ERR_ENTITYREF_SEMICOL_MISSING:
        return "';' mangler efter en entitet";
    case XML_ERR_ENTITY_LOOP:
        return "entiteter der henviser til sig selv";
    case XML_ERR_STRING_NOT_STARTED:
    case XML_ERR_STRING_NOT_CLOSED:
    case XML_ERR_ATTRIBUTE_NOT_STARTED:
    case XML_ERR_ATTRIBUTE_NOT_FINISHED:
    case XML_ERR_ATTRIBUTE_WITHOUT_VALUE:
    case XML_ERR_LT_IN_ATTRIBUTE:
        return "ugyldig attributværdi";
    case XML_ERR_ATTRIBUTE_REDEFINED:
        return "attributten står to gange";
    case XML_ERR_COMMENT_NOT_FINISHED:
        return "kommentaren slutter ikke";
    case XML_ERR_CDATA_NOT_FINISHED:
        return "CDATA-afsnittet slutter ikke";
    case XML_ERR_XMLDECL_NOT_STARTED:
    case XML_ERR_XMLDECL_NOT_FINISHED:
        return "ugyldig XML-erklæring";
    case XML_ERR_SPACE_REQUIRED:
        return "mellemrum mangler";
    case XML_ERR_NAME_REQUIRED:
        return "navn mangler";
    case XML_ERR_GT_REQUIRED:
        return "'>' mangler";
    case XML_ERR_LTSLASH_REQUIRED:
        return "'</' mangler";
    case XML_ERR_EQUAL_REQUIRED:
        return "'=' mangler";
    case XML_ERR_TAG_NAME_MISMATCH:
        return "sluttag passer ikke til starttag";
    case XML_ERR_TAG_NOT_FINISHED:
        return "filen slutter inde i et element";
    case XML_NS_ERR_UNDEFINED_NAMESPACE:
        return "navnerummet er ikke erklæret";
    default:
        return "XML-fejl nr. " + std::to_string(code);
    }
}

// The error that stopped the parser is kept (a fatal one before any other).
template <class Error> void collectError(void* arg, Error* error) {
    auto* impl = static_cast<XmlScanner::Impl*>(arg);
    if (!error || error->level < XML_ERR_ERROR)
        return;
    const bool fatal = error->level == XML_ERR_FATAL;
    if (!impl->firstError.empty() && (impl->fatalKept || !fatal))
        return;
    impl->firstError = "linie " + std::to_string(error->line) + ": " + danishXmlError(error->code);
    impl->errorLine = error->line;
    impl->errorColumn = error->int2;
    impl->fatalKept = fatal;
}

// Line and column (from 1) of the input's last character that is not white space.
std::pair<int, int> lastCharacter(std::istream& in) {
    int line = 1, column = 0, lastLine = 0, lastColumn = 0;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            const char c = buffer[i];
            if (c == '\n') {
                ++line;
                column = 0;
                continue;
            }
            ++column;
            if (!std::isspace(static_cast<unsigned char>(c))) {
                lastLine = line;
                lastColumn = column;
            }
        }
    }
    return {lastLine, lastColumn};
}

// A file cut short meets its end inside the document, and the parser names whatever it
// expected there ("'>' mangler", even "indhold efter dokumentets slutning"): an error at
// or past the input's last character is that the document never ended.
bool errorAtEnd(const XmlScanner::Impl& impl) {
    if (impl.errorLine <= 0)
        return false;
    std::pair<int, int> last;
    if (!impl.path.empty()) {
        std::ifstream in(impl.path, std::ios::binary);
        last = lastCharacter(in);
    } else {
        std::istringstream in{std::string(impl.bytes)};
        last = lastCharacter(in);
    }
    return impl.errorLine > last.first ||
           (impl.errorLine == last.first && impl.errorColumn >= last.second);
}

void watchErrors(xmlTextReaderPtr reader, XmlScanner::Impl* impl) {
    xmlTextReaderSetStructuredErrorHandler(
        reader, [](void* arg, auto* error) { collectError(arg, error); }, impl);
}

} // namespace

std::unique_ptr<XmlScanner> XmlScanner::openFile(const std::string& path) {
    installLoader();
    std::unique_ptr<XmlScanner> s(new XmlScanner);
    s->m_impl = std::make_unique<Impl>();
    s->m_impl->path = path;
    s->m_impl->reader = xmlReaderForFile(path.c_str(), nullptr, kSafeOptions);
    if (!s->m_impl->reader)
        return nullptr;
    watchErrors(s->m_impl->reader, s->m_impl.get());
    return s;
}

std::unique_ptr<XmlScanner> XmlScanner::openMemory(std::string_view bytes) {
    installLoader();
    std::unique_ptr<XmlScanner> s(new XmlScanner);
    s->m_impl = std::make_unique<Impl>();
    s->m_impl->bytes = bytes;
    s->m_impl->reader = xmlReaderForMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                           nullptr, kSafeOptions);
    if (!s->m_impl->reader)
        return nullptr;
    watchErrors(s->m_impl->reader, s->m_impl.get());
    return s;
}

XmlScanner::~XmlScanner() = default;

std::string XmlScanner::localUpperName() const {
    const std::size_t colon = m_name.find(':');
    return base::danishUpperCase(colon == std::string::npos
                                     ? std::string_view(m_name)
                                     : std::string_view(m_name).substr(colon + 1));
}

XmlScanner::Part XmlScanner::next() {
    if (m_pendingEnd) {
        // An empty tag is also delivered as its end, so readers need not treat it twice.
        m_pendingEnd = false;
        return Part::EndTag;
    }
    xmlTextReaderPtr r = m_impl->reader;
    for (;;) {
        const int status = xmlTextReaderRead(r);
        if (status == 0)
            return Part::End;
        if (status < 0) {
            m_error = m_impl->firstError.empty() ? std::string("ugyldig XML") : m_impl->firstError;
            if (errorAtEnd(*m_impl))
                m_error = "linie " + std::to_string(m_impl->errorLine) +
                          ": filen er afkortet (den slutter, før dokumentet er afsluttet)";
            return Part::Error;
        }
        switch (xmlTextReaderNodeType(r)) {
        case XML_READER_TYPE_ELEMENT: {
            const xmlChar* n = xmlTextReaderConstName(r);
            m_name = n ? reinterpret_cast<const char*>(n) : "";
            m_attributes.clear();
            if (xmlTextReaderHasAttributes(r) == 1) {
                while (xmlTextReaderMoveToNextAttribute(r) == 1) {
                    const xmlChar* an = xmlTextReaderConstName(r);
                    const xmlChar* av = xmlTextReaderConstValue(r);
                    m_attributes.emplace_back(an ? reinterpret_cast<const char*>(an) : "",
                                              av ? reinterpret_cast<const char*>(av) : "");
                }
                xmlTextReaderMoveToElement(r);
            }
            if (xmlTextReaderIsEmptyElement(r) == 1) {
                m_pendingEnd = true;
                return Part::EmptyTag;
            }
            return Part::StartTag;
        }
        case XML_READER_TYPE_END_ELEMENT: {
            const xmlChar* n = xmlTextReaderConstName(r);
            m_name = n ? reinterpret_cast<const char*>(n) : "";
            return Part::EndTag;
        }
        case XML_READER_TYPE_TEXT:
        case XML_READER_TYPE_CDATA: {
            m_text = trimmed(reinterpret_cast<const char*>(xmlTextReaderConstValue(r)));
            if (m_text.empty())
                continue;
            return Part::Text;
        }
        default:
            continue;
        }
    }
}

} // namespace zov::kuz
