#pragma once
// The Sokkia SDR import (SOKKIA2ZOV): each raw line is dispatched on its two-digit
// record code; the 00 record switches between the SDR2 and the SDR33 column layouts.
// Stations (02), observations (09) and points (08, 52-54) become catalogue records;
// note records (13NM) carry the edit commands typed on the instrument, most of which
// correct the station or observation written last.
//
// A note corrects a record only while that record is the last one in the catalogue;
// when another line was written after it, the note is named in an error line and
// the record stays as written, so a note never replaces a comment or another record.
// Lines that have no record code or one the import does not know are named by
// their line number (the first 20 of them).

#include "zovconv/catalogue_sink.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zov::zovconv::sdr {

enum class Layout { Sdr2, Sdr33 };

class SdrImport {
public:
    // `keepUnconverted`: lines that are not converted are copied as comments.
    SdrImport(int catalogueChannel, bool keepUnconverted);

    // The two header comments and the raw-file comment.
    void writeHeader(std::string_view rawFileName);
    // Reads and converts the raw file open on `channel` to its end.
    void convert(int channel);
    // One raw line; false when the conversion ends with it (ETX).
    bool convertLine(std::string_view line, int lineNumber);
    // Writes what is held back.
    void finish();

    std::int64_t count() const { return m_count; }
    Layout layout() const { return m_layout; }
    bool anyUnidentified() const { return m_unidentifiedLines > 0; }
    // Whether any line was an SDR record: a record code and a derivation code ("08KI").
    bool anyRecognized() const { return m_recognized; }
    // Whether `line` is a record whose numeric field (right-aligned, filling its columns)
    // the line ends inside, under the layout in force.
    bool endsInsideValue(std::string_view line) const;

private:
    enum class Written { Station, Observation };

    // Records.
    void comment(std::string_view text);
    void lineComment(std::string_view line);
    void station();
    void observation();
    void point(double x, double y, double z, bool geographic);
    // The station or observation (record 2 or 4) written last again, when it is
    // still the last record; false (and a note) when another line came after it.
    void rewrite(int recordCode);

    // Record handlers.
    void headerRecord(std::string_view line);
    void stationRecord(std::string_view line);
    void administrationRecord(std::string_view line);
    void pointRecord(std::string_view line);
    void geographicPoint(std::string_view line, bool antenna);
    void observationRecord(std::string_view line);
    void antennaComments();
    void noteRecord(std::string_view line);
    void unconverted(std::string_view line, std::string_view heading);
    void unknown(std::string_view line, std::string_view why);

    // Note helpers.
    bool noteValue(std::string_view note, double& value);
    std::string noteToken(std::string_view note, std::size_t width);
    void suffixPointNumber();

    std::string sdr2Number(std::string_view line, int first, int last) const;
    std::string codeOrFiller(std::string code) const;
    // Names a point number or code that its catalogue field cuts.
    void checkCut(std::string_view line, int first, int last, std::size_t width, bool pointNumber);
    void note(std::string_view text);

    int m_channel;
    int m_input = -1; // the raw file's channel while it is read
    bool m_keepUnconverted;
    CatalogueSink m_sink;
    Layout m_layout = Layout::Sdr2;
    // The SDR33 header's coordinate order: north before east in the point records.
    bool m_northFirst = false;
    std::int64_t m_count = 0;
    std::string m_filler;
    std::string m_pointNumber;
    std::string m_code;
    double m_instrumentHeight;
    double m_targetHeight;
    double m_direction, m_zenith, m_slopeDistance;
    std::string m_job, m_operator, m_date, m_time, m_instrument;
    std::int32_t m_pressure = -999, m_temperature = -999;
    double m_antennaHeight = 0, m_antennaRadius = 0, m_antennaOffset = 0;
    Written m_lastWritten = Written::Observation;
    int m_extraPoints = 0;
    // Record code (2 or 4) of the last record when it is a station or observation of
    // this import that may still be corrected; 0 otherwise.
    int m_correctable = 0;
    bool m_stationWritten = false, m_observationWritten = false;
    int m_lineNumber = 0;
    int m_unidentifiedLines = 0;
    bool m_recognized = false;
    std::vector<std::string> m_notes;
};

} // namespace zov::zovconv::sdr
