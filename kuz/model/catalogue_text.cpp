#include "kuz/model/catalogue_text.h"

#include "base/core/text.h"
#include "base/core/text_file.h"
#include "kuz/model/catalogue_lines.h"
#include "kuz/model/page_memory.h"

#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/ui_port.h"
#include "platform/utf16.h"
#include "platform/whole_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zov::kuz {

using namespace zov::platform::literals;

CatalogueText::CatalogueText(std::string text) : m_text(std::move(text)) {}

CatalogueText::~CatalogueText() {
    release();
}

CatalogueText::CatalogueText(CatalogueText&& other) noexcept {
    *this = std::move(other);
}

CatalogueText& CatalogueText::operator=(CatalogueText&& other) noexcept {
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_capacity = std::exchange(other.m_capacity, 0);
        m_size = std::exchange(other.m_size, 0);
        m_text = std::move(other.m_text);
    }
    return *this;
}

void CatalogueText::release() {
    if (m_data)
        releaseLargePages(m_data, m_capacity);
    m_data = nullptr;
    m_capacity = m_size = 0;
}

// The file's bytes go into large pages and are not cleared first: reading a large
// catalogue then costs one copy from the kernel.
void CatalogueText::reserve(std::size_t bytes) {
    const std::size_t capacity = largePageSpan(bytes);
    void* p = allocateLargePages(capacity);
    release();
    m_data = static_cast<char*>(p);
    m_capacity = capacity;
    m_size = 0;
}

void CatalogueText::append(std::string_view bytes) {
    if (m_data && m_size + bytes.size() <= m_capacity) {
        std::copy(bytes.begin(), bytes.end(), m_data + m_size);
        m_size += bytes.size();
        return;
    }
    if (m_data) {
        m_text.assign(m_data, m_size);
        release();
    }
    m_text.append(bytes);
}

std::string_view CatalogueText::view() const {
    return m_data ? std::string_view(m_data, m_size) : std::string_view(m_text);
}

namespace {

// Reads the whole file; nothing when it cannot be read. The bytes go straight into the
// catalogue text's large pages (platform's readWholeFile).
std::optional<CatalogueText> readWholeFile(const std::string& path) {
    struct IntoCatalogueText final : platform::WholeFileSink {
        CatalogueText text;
        char* room(std::size_t size) override {
            text.reserve(size);
            return text.data();
        }
        void filled(std::size_t count) override { text.setSize(count); }
        void append(std::string_view bytes) override { text.append(bytes); }
    } sink;
    if (!platform::readWholeFile(path, sink))
        return std::nullopt;
    return std::move(sink.text);
}

// Where the first byte of 0x80 or above is (the size when none is); a word at a time,
// since a million-point catalogue is mostly ASCII and is scanned whole.
std::size_t firstHighByte(std::string_view bytes) {
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 64 <= bytes.size(); i += 64) {
        const auto* p = reinterpret_cast<const __m128i*>(bytes.data() + i);
        const __m128i any =
            _mm_or_si128(_mm_or_si128(_mm_loadu_si128(p), _mm_loadu_si128(p + 1)),
                         _mm_or_si128(_mm_loadu_si128(p + 2), _mm_loadu_si128(p + 3)));
        if (_mm_movemask_epi8(any) != 0)
            break;
    }
#endif
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        if (word & 0x8080808080808080ULL)
            break;
    }
    for (; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return i;
    return bytes.size();
}

// What the reading of a whole catalogue asks of its bytes, in one pass over a text that is
// mostly ASCII: where the first high byte is (firstHighByte) and whether a NUL is anywhere.
struct ByteSurvey {
    std::size_t firstHigh = 0;
    bool nul = false;
};
ByteSurvey surveyBytes(std::string_view bytes) {
    ByteSurvey survey;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 64 <= bytes.size(); i += 64) {
        const auto* p = reinterpret_cast<const __m128i*>(bytes.data() + i);
        const __m128i a = _mm_loadu_si128(p), b = _mm_loadu_si128(p + 1);
        const __m128i c = _mm_loadu_si128(p + 2), d = _mm_loadu_si128(p + 3);
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) != 0)
            break;
        const __m128i nuls =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(a, zero), _mm_cmpeq_epi8(b, zero)),
                         _mm_or_si128(_mm_cmpeq_epi8(c, zero), _mm_cmpeq_epi8(d, zero)));
        survey.nul = survey.nul || _mm_movemask_epi8(nuls) != 0;
    }
#endif
    const std::string_view rest = bytes.substr(i);
    survey.firstHigh = i + firstHighByte(rest);
    survey.nul = survey.nul || std::memchr(rest.data(), '\0', rest.size()) != nullptr;
    return survey;
}

// A NUL byte is a damaged line, not a refusal: the file is still a catalogue when some
// line reads as a record. A file with no such line (a picture chosen by mistake) is no
// catalogue at all.
bool holdsCatalogueRecord(std::string_view bytes) {
    LineReader lines(bytes);
    std::string_view line;
    while (lines.next(line)) {
        if (lines.lineHasNul())
            continue;
        int pos = 1;
        int status = 0;
        base::nextInteger(line, pos, status);
        if (status == base::tokenFound)
            return true;
    }
    return false;
}

enum class TextEncoding { Cp1252, Utf8, Utf8Lossy };

// The catalogue as Windows-1252 text: a byte-order mark is honoured, and UTF-8 without
// one is recognised by its letters (bytes above 0x7F that are all well-formed UTF-8;
// Windows-1252 letters between ASCII never are). Nothing when the bytes are no text.
std::optional<CatalogueText> catalogueText(CatalogueText raw, TextEncoding& encoding) {
    const std::string_view bytes = raw.view();
    const auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
    encoding = TextEncoding::Cp1252;
    bool lossy = false;
    if (starts("\xEF\xBB\xBF"))
        return CatalogueText(platform::utf8ToCp1252(bytes.substr(3)));
    if (starts("\xFF\xFE"))
        return CatalogueText(platform::utf8ToCp1252(platform::utf16ToUtf8(bytes.substr(2), false)));
    if (starts("\xFE\xFF"))
        return CatalogueText(platform::utf8ToCp1252(platform::utf16ToUtf8(bytes.substr(2), true)));
    const ByteSurvey survey = surveyBytes(bytes);
    if (survey.nul && !holdsCatalogueRecord(bytes))
        return std::nullopt;
    // Before the first high byte the text is ASCII, valid in either reading.
    const std::size_t high = survey.firstHigh;
    if (high < bytes.size() && platform::isValidUtf8(bytes.substr(high))) {
        CatalogueText text(platform::utf8ToCp1252(bytes, &lossy));
        encoding = lossy ? TextEncoding::Utf8Lossy : TextEncoding::Utf8;
        return text;
    }
    return raw;
}

} // namespace

std::optional<CatalogueText> readCatalogueFile(const std::string& asked) {
    const std::string path = platform::existingSpelling(asked);
    std::optional<CatalogueText> text;
    TextEncoding encoding = TextEncoding::Cp1252;
    if (auto bytes = readWholeFile(path))
        text = catalogueText(std::move(*bytes), encoding);
    if (!text)
        platform::ui().showError(base::cannotOpenText(asked));
    else if (encoding == TextEncoding::Utf8)
        platform::ui().showInfo("Filen " + platform::pathToText(path) +
                                std::string(" er skrevet i UTF-8 og er læst som UTF-8."_cp));
    else if (encoding == TextEncoding::Utf8Lossy)
        platform::ui().showInfo(
            "Filen " + platform::pathToText(path) +
            std::string(" er skrevet i UTF-8 og er læst som UTF-8; tegn, som Windows-1252 "
                        "ikke har, er blevet til ?."_cp));
    return text;
}

} // namespace zov::kuz
