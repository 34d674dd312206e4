#pragma once
// The Leica SKI ASCII imports: SUB3SKIA reads a coordinate file into point records,
// SUB3SKIB a vector file into vector records (GPS baselines). Both read the "@%"
// header lines; a "@%Projection set:" line writes a comment naming the coordinate
// system.
//
// In a coordinate file a code line ("@1", "@4") and an accuracy line ("@&") belong
// to the point line before them: the point record is written again with them while
// it is still the last record; a code line before any point sets the code of the
// points that follow, and an accuracy line with no point before it is named.
//
// Point lines are read by their class (the last two columns): the unit digit 3 means
// no height and 9 a height alone, so a blank field never takes the class or the next
// value for a coordinate; a latitude or longitude with "S" or "W" is negative; a
// grid value that begins left of its column is read whole.

#include "zovconv/catalogue_sink.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zov::zovconv::ski {

// Splits a packed degrees × 10000 + minutes × 100 + seconds value; the three parts
// have the sign of the value.
void _conv_gms_(double value, std::int32_t& degrees, std::int32_t& minutes, double& seconds);

enum class FileKind { Coordinates, Vectors };

class SkiImport {
public:
    SkiImport(int catalogueChannel, FileKind kind);

    // The two header comments of the catalogue.
    void writeHeader();
    // Reads and converts the SKI file open on `channel` to its end.
    void convert(int channel);
    // One line (80 characters are read).
    void convertLine(std::string_view line, int lineNumber);
    void finish();

    std::int64_t count() const { return m_count; }
    // Whether any line was a line of the format (a key "@%", "@#", "@+" ...).
    bool anyRecognized() const { return m_recognized; }

private:
    struct Point {
        std::string number, code;
        double x, y, z;
        RecordExtras extras;
        bool geographic;
    };

    void headerLine(std::string_view line);
    void pointLine(std::string_view line);
    void codeLine(std::string_view line);
    void accuracyLine(std::string_view line);
    void vectorLine(std::string_view line, char key);

    // The seven values s0, q1 ... q6 of an accuracy line; false when one is missing.
    bool accuracyValues(std::string_view line, std::array<double, 7>& values);
    void writePoint();
    void comment(std::string_view text);
    void note(std::string_view text);

    int m_channel;
    int m_input = -1; // the raw file's channel while it is read
    FileKind m_kind;
    CatalogueSink m_sink;
    std::int64_t m_count = 0;
    bool m_recognized = false;
    std::string m_code;
    std::string m_projection, m_ellipsoid, m_coordinateType;
    std::string m_from, m_to;
    std::array<double, 3> m_components{};
    bool m_haveVector = false;
    bool m_geographicDecimals = false;
    std::string m_coordinateDecimals; // entry 49 as the run began
    Point m_point;
    std::string m_line; // the line being read, padded to its 80 columns
    bool m_pointWritten = false;
    // True while the last record of the catalogue is the point in m_point.
    bool m_pointIsLast = false;
    int m_lineNumber = 0;
    int m_unknownLines = 0;
};

} // namespace zov::zovconv::ski
