#pragma once
// The code table of the design-file converters: for every point code its
// level, colour, style, weight, font, text sizes or cell scale and cell name,
// plus the special rows of the point texts ("PKT", "KOT", "KOD", "OPR") and the
// default row "***", and (when theme files are on) the list of themes, one
// design file each.
//
// The rows come from the code-table lines as the computation record library
// splits them; this class applies the converters' own rules to them.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zov::cadconv {

// One code-table line, split into the fields the converters use.
struct CodeTableLine {
    std::string code;
    int number = 0;
    int level = 0;
    int colour = 0;
    int style = 0;
    int weight = 0;
    int font = 0;
    std::string cellName;
    int size1 = 0; // text height in cm, or cell x scale in percent
    int size2 = 0; // text width in cm, or cell y scale in percent
    std::string theme;
};

struct MstCodeRow {
    std::string code; // trimmed
    int number = 0;
    int level = 63;
    int colour = 0;
    int style = 0;
    int weight = 0;
    int font = 1;
    std::string cellName; // trimmed
    int size1 = 0;
    int size2 = 0;
    std::string theme = "DGN";
};

inline constexpr std::size_t kMaxCodeRows = 999;
inline constexpr std::size_t kMaxThemes = 10;

class MstCodeTable {
public:
    struct Options {
        double cellSizeFactor = 1.0; // kelu.par entry 89
        double textSizeFactor = 1.0; // kelu.par entry 90
        bool themeFiles = false;     // kelu.par entry 101
    };
    explicit MstCodeTable(const Options& options);

    // Adds a code-table line. `accepts` is the code filter for ordinary codes
    // (the special codes are always loaded). Lines of the code "999" and lines
    // past 999 rows are passed over.
    void addLine(const CodeTableLine& line,
                 const std::function<bool(std::string_view code)>& accepts);
    // Ends loading: a table without a "***" row gets the default row.
    void finish();
    // Appends a row as it is (the design-file-to-catalogue export grows its
    // table this way); returns its index, or -1 when the table is full.
    int appendRow(const MstCodeRow& row);

    const std::vector<MstCodeRow>& rows() const { return m_rows; }
    const MstCodeRow& row(int index) const { return m_rows[static_cast<std::size_t>(index)]; }
    // Index of the first row whose code is `key` (trimmed), or -1.
    int find(std::string_view key) const;
    // Index of the row for `key`: its own row, else the "***" row.
    int rowFor(std::string_view key) const;

    int pktRow() const { return m_pkt; }
    int kotRow() const { return m_kot; }
    int kodRow() const { return m_kod; }
    int oprRow() const { return m_opr; }
    int defaultRow() const { return m_default; }

    // Theme 0 is "DGN" (the export's own design file); further themes in the
    // order of their first row.
    const std::vector<std::string>& themes() const { return m_themes; }
    // Index of a theme among themes(), or 0 (the main file) for a theme that
    // could not be added.
    std::size_t themeIndex(std::string_view theme) const;
    // Listing lines about the loading (one per theme beyond the tenth).
    const std::vector<std::string>& warnings() const { return m_warnings; }

private:
    Options m_options;
    std::vector<MstCodeRow> m_rows;
    std::vector<std::string> m_themes{"DGN"};
    std::vector<std::string> m_rejectedThemes;
    std::vector<std::string> m_warnings;
    int m_pkt = -1, m_kot = -1, m_kod = -1, m_opr = -1, m_default = -1;
};

// The name of the design file of a theme: the project's administration line 6
// up to its last non-blank character, ".", the theme; at most 255 characters.
std::string themeFileName(std::string_view administrationLine6, std::string_view theme);

// Blanks trimmed from both ends.
std::string_view trimmed(std::string_view s);

} // namespace zov::cadconv
