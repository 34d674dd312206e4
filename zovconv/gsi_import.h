#pragma once
// The GSI import (LEICA2ZOV): each raw line is classified by the labels table and
// handed to the handler of its label type; the handlers share one conversion state
// and write the observation catalogue through a CatalogueSink.
//
// Handlers by label type: 2 station, 3 and 4 observation, 6 point, 12 free station,
// 13-19 special blocks (gsi_survey_blocks.cpp); 10 code block and INFO codes
// (gsi_code_blocks.cpp); 11 digital-level reading (gsi_level_blocks.cpp). Any other
// type, and no match, is an unidentified line.
//
// A line the import cannot use whole is named by its line number in an error line:
// unidentified lines (the first 20 of them), words that cannot be read, texts cut to
// their field, and blocks that would replace a record they were not meant for.

#include "complib/missing_values.h"
#include "zovconv/catalogue_sink.h"
#include "zovconv/gsi_blocks.h"
#include "zovconv/gsi_labels.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zov::zovconv::gsi {

inline constexpr std::size_t kMaxCodes = 20;

// Whether a value read from a block holds a value (not the missing-value mark).
inline bool defined(double value) {
    return !complib::_miss_real_(value);
}

// The conversion state of one run.
struct ImportState {
    std::string missing;     // missing-value text, 20 characters
    std::string pointNumber; // 12
    std::string stationCode; // 10
    // Last observation, as written (direction reduced, distance scaled).
    double direction, zenith, distance, targetHeight, eccentricity1, eccentricity2;
    double prism, ppm, instrumentHeight;
    // Code lists: main (code 1 is its first entry) and alternate.
    std::array<std::string, kMaxCodes> mainCodes;
    std::size_t mainCount = 1;
    std::array<std::string, kMaxCodes> alternateCodes;
    std::size_t alternateCount = 1;
    bool alternate = false;
    RecordExtras extras;
    // The horizontal-direction offset in radians: directions are reduced in one linear
    // unit and written back in the project's, packed degrees too.
    double offset = 0, scale = 1;
    bool pendingReference = false;
    double referenceDirection = 0;
    double pendingExtra;
    double east, north, height;   // stored coordinates
    double blockEast, blockNorth; // E and N of the special blocks 15 and 16
    std::array<std::int32_t, 4> stationIntegers{-999, -999, -999, -999};
    // The station record written last: its number and code, and whether it was
    // written at all (observations may carry the instrument height it lacks).
    std::string stationNumber, stationCodeWritten;
    bool stationWritten = false;
    std::string jobNumber, operatorName, date, time, instrument;
    std::int32_t temperature = -999, pressure = -999;
    double backsight, foresight, intermediate;
    std::string levelText;
    bool methodFlag = false, mergeFlag = false;
    bool unidentified = false;
    std::int64_t counter = 0;

    explicit ImportState(std::string_view missingText);
    // True when a text differs from the missing text in its first character.
    bool present(std::string_view text) const;
    std::string missingText(std::size_t width) const;
};

// Whether `line` begins with a GSI word (GSI-16 after a "*").
bool isGsiBlock(std::string_view line);
// Whether `line`, read last from `channel`, is a GSI block that ends without its line end
// inside a word: every word has its fixed length.
bool endsInsideWord(int channel, std::string_view line);

class GsiImport {
public:
    GsiImport(int catalogueChannel, const LabelTable& labels);

    // The two header comments and the raw-file comment.
    void writeHeader(std::string_view rawFileName);
    // Reads and converts the raw file open on `channel` to its end.
    void convert(int channel);
    // One raw line; false when the conversion ends with it.
    bool convertLine(std::string_view line, int lineNumber);
    // Writes what is held back.
    void finish();

    std::int64_t count() const { return m_state.counter; }
    bool anyUnidentified() const { return m_state.unidentified; }
    // Whether any line was a GSI block (a word of index, information, sign and data).
    bool anyRecognized() const { return m_recognized; }
    const ImportState& state() const { return m_state; }

private:
    // Word access on the current line.
    Word word(int k) const { return m_block->word(k); }
    std::string index(int k) const { return std::string(word(k).index()); }
    std::string text(int k, std::size_t width) { return wordText(word(k), width, m_faults); }
    double value(int k) { return wordValue(word(k), ReadMode::Unit, m_faults); }
    double plain(int k) { return wordValue(word(k), ReadMode::Plain, m_faults); }
    std::int32_t integer(int k) { return wordInteger(word(k), m_faults); }
    // The value of the word with `index`, or `target` unchanged when there is none.
    void valueOf(std::string_view index, double& target, ReadMode mode = ReadMode::Unit);

    // Records.
    void comment(std::string_view text);
    void station(double instrumentHeight);
    // The instrument height an observation carries (word 88): the station's record
    // takes it when it has none or another, as a record of its own when observations
    // already follow it.
    void instrumentHeightOfSight(double height);
    // The direction of a sight reduced by the offset, in the project's angle unit.
    double reducedDirection(double direction);
    void observation(std::string_view code);
    void point(std::string_view number, std::string_view code, double east, double north,
               double height);
    void level(double supplement1, double supplement2);
    void directLine(int code, std::string line);
    // Replaces the last record by the last observation with code 1, when the last
    // record is an observation; otherwise notes the line and answers false.
    bool canRewrite();
    void rewrite();
    void note(std::string_view text);

    // Handlers.
    void unidentifiedLine(std::string_view line);
    void stationBlock();
    void observationBlock();
    void pointBlock();
    void freeStation();
    void specialBlock(int type);
    void codeBlock();
    void infoCode(int info);
    // The steps of the INFO codes (word k of the code block).
    double infoInstrumentHeight(int k); // thousandths unless its text holds a point
    void infoStationWithCode();         // 1, system 1: number, height, code of this station
    void infoStation();                 // 11, system 2: height, number
    void infoJobAndDate();              // 1, system 2
    void infoAdministration();          // 3: date, job, temperature, pressure
    void administrationRecords();       // the comment and the administration record
    void infoTargetHeight();            // 2: -1 clears it
    void infoEccentricity(int info);    // 6, 7: rewrites the last observation
    void infoGiveBack();                // 9: the last record is taken back
    void infoFourWords(int info);       // 12-19: words 2-5 as a comment
    void infoDirectLine(int info);      // 20-23, 25, 26: a record line of its own
    void infoAddCodes();                // 27: words 2-5 join the main codes
    void infoRemoveCode();              // 28: word 2 leaves the main codes
    void infoAlternateCodes();          // 29: the alternate code list starts
    void atmosphericCorrection();
    void extraCode();
    void appendCode(std::array<std::string, kMaxCodes>& list, std::size_t& count,
                    std::string_view code);
    void levelReading();

    std::string_view activeCode(std::size_t i) const;
    std::size_t activeCount() const;

    int m_channel;
    const LabelTable& m_labels;
    CatalogueSink m_sink;
    ImportState m_state;
    Block m_current; // the line being converted; its storage serves every line
    const Block* m_block = nullptr;
    LineFaults m_faults;
    std::vector<std::string> m_notes;
    int m_lineNumber = 0;
    int m_reportedUnidentified = 0;
    bool m_recognized = false;
};

} // namespace zov::zovconv::gsi
