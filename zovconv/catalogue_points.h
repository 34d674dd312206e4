#pragma once
// The points of a point catalogue, read as the exports to instrument files read them:
// record by record with `_rdrec_`, every record other than a point (6) passed over,
// each point's fields taken with `_rpkt_` (east first in every axis order) and, where
// the export filters, a point that the point filter rejects passed over (the filter
// may left-justify the code it looks at; the point then carries that code).
//
// The reading ends at the end of the catalogue or at the first line that cannot be
// read: a read failure repeats, so no point is ever read twice. A catalogue that is
// not open reads as empty.

#include <cstdint>
#include <string>

namespace zov::zovconv {

struct CataloguePoint {
    std::string number; // 12 characters
    std::string code;   // 10 characters
    double first = -999.999;
    double second = -999.999;
    double height = -999.999;
};

class CataloguePoints {
public:
    enum class Filter { Applied, NotApplied };

    CataloguePoints(int catalogueChannel, Filter filter);

    // The next point into `point` (its strings keep their room from point to point);
    // false at the end of the catalogue or at a line that cannot be read.
    bool next(CataloguePoint& point);
    // True when the reading ended on a line of an open catalogue that could not be read.
    bool readFailed() const { return m_readFailed; }
    // The catalogue line read last (1-based): the unreadable one after a read failure.
    int lineNumber() const { return m_lineNumber; }

private:
    int m_channel;
    bool m_filtered;
    std::string m_line;
    std::string m_origin;
    int m_lineNumber = 0;
    bool m_ended = false;
    bool m_readFailed = false;
};

} // namespace zov::zovconv
