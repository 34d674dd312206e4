#pragma once
// The record builder of the Geodimeter import: each recognised label group becomes
// the catalogue record of its row kind. It carries the target height and the code
// to the next detail observation, numbers observations without a point number,
// merges an observation without a slope distance with the next one of the same
// point and code, and applies the instrument's info groups.
//
// Only the record a step means is ever taken back: a merge or an info group that
// changes the last observation does so only while that observation is the last
// record written; otherwise the observation stays and the group is named in an
// error line. No fixed line width limits a group: its text is written over as
// many comment lines as it takes.

#include "zovconv/catalogue_sink.h"
#include "zovconv/geodimeter_labels.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zov::zovconv::geodimeter {

// Row kinds.
enum RowKind : int {
    kRowAdministration = 1,
    kRowStation = 2,
    kRowDetail = 3,
    kRowDetail4 = 4,
    kRowOrthogonal = 5,
    kRowPoint = 6,
    kRowComment = 8,
    kRowInfo = 10,
};

class RecordBuilder {
public:
    explicit RecordBuilder(int catalogueChannel);

    // The two header comments and the raw-file comment.
    void writeHeader(std::string_view rawFileName);
    // The records of one group; `lineNumber` is the raw line the group starts on.
    void build(int rowKind, std::string_view groupText, int lineNumber);
    // A comment that is not counted (a label line that fits no row).
    void labelComment(std::string_view text);
    void finish() { m_sink.flush(); }

    std::int64_t count() const { return m_count; }
    std::int64_t unidentified() const { return m_unidentified; }
    bool writeFailed() const { return m_sink.writeFailed(); }

private:
    void administration(std::string_view group);
    void station(std::string_view group);
    void detail(std::string_view group);
    void orthogonal(std::string_view group);
    void point(std::string_view group);
    void info(std::string_view group);
    void infoComment(std::string_view group);
    void unidentifiedGroup(std::string_view group);

    // Records.
    void writeAdministration();
    void writeDetail(std::string_view number, std::string_view code,
                     const std::array<double, 6>& values, bool isTheObservation);
    void comments(int code, std::string_view first, std::string_view rest = {});
    void directLine(int code, std::string line);
    // Replaces the last record by the current observation, when it is that observation.
    void replaceObservation();
    void note(std::string_view text);

    bool marked(std::string_view text) const;

    int m_channel;
    CatalogueSink m_sink;
    char m_marker;
    int m_lineNumber = 0;
    GroupFaults m_faults;

    // Administration.
    std::string m_job, m_operator, m_date, m_time, m_instrument;
    std::int32_t m_temperature = -999, m_pressure = -999;
    // Current point and observation.
    std::string m_number, m_code;
    std::array<double, 6> m_values{};
    double m_orthogonalThird = -999.999;
    // Carried over.
    double m_lastTargetHeight = -999.999;
    std::string m_lastCode;
    // Previous detail observation.
    std::string m_previousNumber, m_previousCode;
    double m_previousDistance = -999.999, m_previousAngle = -999.999;
    // True while the last record written is the current detail observation.
    bool m_lastIsObservation = false;
    std::int32_t m_autoA = 0, m_autoB = 9999;
    bool m_record20 = false;
    std::int64_t m_count = 0;
    std::int64_t m_unidentified = 0;
};

} // namespace zov::zovconv::geodimeter
