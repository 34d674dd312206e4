#pragma once
// Group pairs of an ASCII DXF file: a group-code line (an integer) and a value line.
// The reader takes its bytes from a source in chunks, so it reads files and memory
// alike; every line is bounded (a DXF string holds at most 2049 characters), so a file
// that is no DXF is rejected at its first odd line instead of being read whole.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zov::cadconv::dxf {

inline constexpr std::size_t kMaxDxfLine = 4096;

// The sentinel that opens a binary DXF file.
inline constexpr std::string_view kBinaryDxfSentinel{"AutoCAD Binary DXF\r\n\x1a\0", 22};

class DxfGroupReader {
public:
    // Fills the buffer with up to `size` bytes and returns the count; 0 at the end.
    using Source = std::function<std::size_t(char* buffer, std::size_t size)>;

    enum class Status {
        Group,     // a pair was read
        End,       // end of the input between pairs
        BadCode,   // a group-code line that is no integer
        LongLine,  // a line longer than kMaxDxfLine
        Truncated, // the input ends after a group-code line
    };

    explicit DxfGroupReader(Source source);

    Status next();
    int code() const { return m_code; }
    // The value line without its leading and trailing blanks.
    std::string_view value() const { return m_value; }
    // Number of the last line read (1-based).
    long lineNumber() const { return m_lineNumber; }
    // True when the input began with the binary DXF sentinel (checked at the first call).
    bool binary() const { return m_binary; }
    // True when the last value read is the file's last line, without its line end, and
    // ends in a digit or a decimal point: the end of the file may have cut the number.
    bool valueCut() const { return m_valueCut; }

private:
    enum class LineStatus { Read, End, TooLong };
    LineStatus readLine(std::string_view& line);
    bool fill();

    Source m_source;
    std::vector<char> m_buffer;
    std::size_t m_position = 0;
    std::size_t m_length = 0;
    bool m_exhausted = false;
    bool m_started = false;
    bool m_binary = false;
    bool m_pendingCarriageReturn = false;
    bool m_lineUnended = false;
    bool m_valueCut = false;
    std::string m_carry;
    std::string m_valueStore;
    std::string_view m_value;
    int m_code = 0;
    long m_lineNumber = 0;
};

// The group code of a code line, or false when it is none.
bool parseGroupCode(std::string_view line, int& code);

// A real of a value line; false when it is none (a DXF may write exponents).
bool parseDxfReal(std::string_view text, double& value);

} // namespace zov::cadconv::dxf
