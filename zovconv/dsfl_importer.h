#pragma once
// The DSFL reader behind importDsfl, shared by its two sources: the lines, the record loop
// and the codes (dsfl_import.cpp), and the geometry of points, lines, arcs and texts
// (dsfl_import_geometry.cpp).

#include "zovconv/dsfl_import.h"

#include "complib/code_keys.h"
#include "complib/code_table.h"
#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/record_writers.h"
#include "complib/result_listing.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "complib/tokens.h"
#include "zovconv/converter_frame.h"
#include "zovconv/dsfl_attributes.h"
#include "zovconv/dsfl_codec.h"
#include "zovconv/dsfl_texts.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace zov::zovconv::dsfl::importing {

using namespace complib;

constexpr int kDsflChannel = 40;
constexpr int kCatalogueChannel = 41;
constexpr int kCodeChannel = 42;
constexpr int kListingChannel = 43;
constexpr std::size_t kTableRows = 999;
// The code column of the table as its writer lays it out.
constexpr std::size_t kCodeColumnWidth = 3;

struct Row {
    std::string code; // 10
    std::string k;    // 2
    std::string u;    // 7
    std::int32_t textHeight = 0;
};

inline std::string withoutBlanks(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ')
            out.push_back(c);
    return out;
}

inline std::string leftJustified(std::string text) {
    _stgbln_(text);
    return text;
}

// Where the scan of the line goes on after a record.
struct Resume {
    enum Kind { Column, NextLine, End } kind = Column;
    int column = -1;
    static Resume at(int column) {
        return column < 0 ? Resume{NextLine, -1} : Resume{Column, column};
    }
};

class Importer {
public:
    explicit Importer(const ImportOptions& options) : m_options(options) {}
    void run();

private:
    // Lines of the DSFL file.
    enum class Read { Line, End, Error };
    Read nextLine();

    // Record loop.
    void recordLoop();
    Resume dispatch(const Token& token, bool newRowBefore);
    Resume header(const Token& token);
    Resume codeRecord(const Token& token);
    Resume subcodeRecord(const Token& token);
    Resume dataRecord(const Token& token);
    Resume fieldRecord(const Token& token, char letter);
    Resume textRecord(const Token& token);
    void attributeStep();
    Resume pointRecord(const Token& token);
    Resume lineRecord(const Token& token, char letter, int endDigit);
    Resume directionRecord(const Token& token);
    Resume descriptionRecord(const Token& token, bool newRowBefore);
    std::string_view fieldText(int& column) const;

    // Codes.
    void readTable();
    void writeTableHead();
    int addRow(std::string_view k, std::string_view u, std::int32_t accuracy, bool text);
    void flushRow();
    void addMissing(const std::string& entry, std::string_view compareWith);
    std::string formCode(std::string_view rowCode, int digit);
    // The code of a class and a geometry digit by the code system (not type "2"),
    // kept by class: every vertex of every figure of a class asks the same few.
    const std::string& classCode(std::string_view rowCode, int digit);
    std::string vertexCode(int digit);

    // Geometry.
    enum class GroupEnd { Complete, Field, EndOfFile };
    struct Group {
        GroupEnd end = GroupEnd::Complete;
        int fieldColumn = -1;
        std::array<double, 3> slots{kMissing, kMissing, kMissing};
    };
    Group readGroup(int& column, bool marks, bool stripQuotes);
    void writePoint(std::string_view code, const std::array<double, 3>& slots, bool countIt);
    void writeVertex();
    void arcMiddlePoint(const std::array<double, 3>& end);
    void arcError(std::string_view what);

    const ImportOptions& m_options;
    std::string m_line = std::string(kLineWidth, ' ');
    std::int64_t m_lineNumber = 0;
    bool m_ended = false;
    bool m_recognized = false; // a "%" record was read
    bool m_catalogueOpen = false;
    bool m_tableOpen = false;
    CodeSystem m_system;
    int m_codeLength = 3;

    std::int64_t m_points = 0;
    std::int64_t m_texts = 0;
    std::string m_prefix;
    CoordinateFrame m_frame;
    std::optional<double> m_direction;

    std::vector<Row> m_rows;
    std::optional<CodeRow> m_pendingRow;
    std::string m_kCode = std::string(6, ' ');
    std::string m_objectCode = std::string(10, ' ');
    std::string m_textCode = std::string(10, ' ');
    std::string m_pendingText = std::string(80, ' ');
    std::string m_fieldName = std::string(10, ' ');
    std::int32_t m_accuracy = 0;
    std::int32_t m_lastObjectAccuracy = 0;
    double m_textSize = 100.0;
    bool m_objectSkip = false;
    bool m_subcodeSkip = false;
    bool m_newRow = false;
    std::vector<std::string> m_missing;
    bool m_missingFlag = false;

    // Line state.
    int m_lineNumberOfFigure = 300;
    int m_digit = 9;
    int m_previousDigit = 9;
    bool m_spline = false;
    bool m_firstVertex = true;
    std::array<double, 3> m_previous{kMissing, kMissing, kMissing};
    std::string m_vertexCode = std::string(10, ' ');
    std::string m_lastNumber = std::string(12, ' ');
    std::string m_lastCode = std::string(10, ' ');
    struct ClassCodes {
        std::string base;
        std::array<std::string, 11> codes; // by digit; 10: a digit outside 0-9
        std::array<bool, 11> known{};
    };
    std::vector<ClassCodes> m_classCodes;
    std::size_t m_lastClass = 0;
    // Buffers reused line after line and point after point.
    std::string m_physical;
    std::string m_writeNumber, m_writeCode;
    bool m_arc = false;
    bool m_arcUsable = false;
    double m_radius = 0.0;
    std::array<double, 3> m_arcStart{kMissing, kMissing, kMissing};
    std::array<double, 2> m_textPosition{kMissing, kMissing};

    AttributeLink m_link;
    std::int32_t m_linkCount = 0;
};

} // namespace zov::zovconv::dsfl::importing
