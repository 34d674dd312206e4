#pragma once
// The Zeiss recording-file import (ZEISS2ZOV): REC 500 lines, or M5 lines from the
// first line that shows the M5 marker "M5|" to the end of the file. Each line is
// tested against the rules of its format in order; the first that matches decides.
// Stations, detail observations and comments (content 0) or the recorded coordinates
// as points (content 1) become catalogue records.
//
// "ih" is the instrument height and "th" the target height in every rule. M5
// observations recorded before the first station wait in a buffer and follow that
// station; those still waiting at the end of the file are written all the same and
// named in an error line, so no measurement is dropped. A line that matches no rule
// is named by its line number; the instrument's text information (TI, TO lines) is
// passed over.
//
// M5 and R5 lines are read by their "|" blocks. An M5 point identification is cut
// by the block positions of the instrument's header; without them by the positions
// the file's own identifications show (a point number right-aligned in 12 characters,
// a code right-aligned in 5: where the lines that hold both apart end them), so a
// number and code run together are taken apart there; else as a point number of 12
// characters with its code behind it. An R5 identification holds the code in its
// first three characters and the point number in the rest. Text lines (TI, TO, TR)
// are the instrument's own and are passed over. A REC 500 number run
// together with its code is taken apart at column 28, where the recorder puts the
// code.

#include "zovconv/catalogue_sink.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zov::zovconv::zeiss {

// What the import writes besides comments and the administration record.
enum class Content { Observations, Points, CommentsOnly };

struct BlockLine;

class ZeissImport {
public:
    static constexpr std::size_t kBufferLimit = 5000;

    ZeissImport(int catalogueChannel, Content content);

    // The two header comments of the catalogue.
    void writeHeader();
    // Reads the 7 header lines and writes the administration record; false when the
    // file ends inside them (the conversion then ends).
    bool readAdministration(int channel);
    // Reads and converts the raw file open on `channel` to its end.
    void convert(int channel);
    // One raw line (132 characters are read).
    void convertLine(std::string_view line, int lineNumber);
    // Where the M5 point identifications of `lines` end their point number and code,
    // when most identifications that hold the two apart agree; used by convertLine.
    void learnIdentificationLayout(const std::vector<std::string>& lines);
    // Writes the observations still waiting for a station, then what is held back.
    void finish();

    std::int64_t count() const { return m_count; }
    // Whether any line was a line of the format: a measurement, a point, a height; a file
    // of header lines only is its administration record.
    bool anyRecognized() const { return m_recognized || (m_headerLinesRead > 0 && !m_bodyText); }
    bool m5() const { return m_m5; }

    // The administration record from the 7 header lines.
    void administration(const std::vector<std::string>& lines);

private:
    struct Sight {
        std::string number, code;
        double direction, zenith, targetHeight, distance;
    };

    // Turns columns 9-35 of `line` to upper case.
    void recLine(std::string& line);
    void m5Line(const std::string& line);
    bool heightsOfSight(std::string_view line, bool writeStation);
    void recObservation(double direction, double zenith, double distance);
    void recPoint(std::string_view line, bool eastFirst);

    void comment(std::string_view text);
    void station();
    void observation(const Sight& sight);
    void point(double first, double second, double height);
    void flushBuffer();
    // A line that matches no rule: named in an error line (the first 20).
    void unmatched();
    // Point number and code of a REC or M5 zone, by their blocks when they run
    // together (true), else by their tokens; `cursor` is left after the code.
    bool readNumberAndCode(std::string_view zone, int& cursor);
    // A REC 500 number right-aligned to column 27 with its code from column 28 on,
    // run together: taken apart there.
    bool splitAtRecCode(std::string_view zone, int& cursor);
    // The point number and code of an M5 point identification (27 characters) by
    // the block positions the instrument's header gave; false without them.
    bool numberAndCodeByLayout(std::string_view identification);
    // The same by the block ends the file's identifications show; false without them.
    bool numberAndCodeByFile(std::string_view identification);
    // The positions (from 1) of the M5 information, code and point-number blocks
    // that a header line gives in its value blocks "20", "21" and "22".
    bool layoutFrom(const BlockLine& line);
    // An R5 point identification: the code in its first three characters, the point
    // number in the rest ("67R1102": point 1102, code 67R).
    void numberAndCodeOfR5(std::string_view identification);
    bool splitBlocks(std::string_view zone, int& cursor);
    // Names the point number and code of `zone` that their fields cut; `split` when
    // they were read by their blocks.
    void reportCuts(std::string_view zone, bool split);

    int m_channel;
    Content m_content;
    CatalogueSink m_sink;
    std::string m_filler;
    std::int64_t m_count = 0;
    double m_instrumentHeight, m_targetHeight, m_offset1, m_offset2;
    std::string m_number, m_code;
    std::string m_previousNumber, m_previousCode;
    bool m_m5 = false;
    bool m_stationSeen = false;
    bool m_bufferOverflowed = false;
    std::vector<Sight> m_buffer;
    int m_lineNumber = 0;
    int m_headerLinesRead = 0; // the administration lines before the first converted one
    int m_unmatchedLines = 0;
    bool m_unmatched = false;
    bool m_recognized = false;
    bool m_bodyText = false;    // a line after the header holds more than blanks
    bool m_commentLine = false; // the line read last went to the catalogue as a comment
    // M5 block positions from the instrument's header (0: not given).
    int m_infoAt = 0, m_codeAt = 0, m_numberAt = 0;
    // Last positions (from 1) of the number and code blocks the file shows (0: none).
    int m_numberEnd = 0, m_codeEnd = 0;
    // Where the code stands in a number and code taken apart (0-based in the zone).
    std::size_t m_codeStart = 12;
};

} // namespace zov::zovconv::zeiss
