#include "zovconv/catalogue_points.h"

#include "complib/files.h"
#include "complib/missing_values.h"
#include "complib/point_filter.h"
#include "complib/record_readers.h"
#include "complib/tokens.h"

namespace zov::zovconv {

using namespace complib;

CataloguePoints::CataloguePoints(int catalogueChannel, Filter filter)
    : m_channel(catalogueChannel), m_filtered(filter == Filter::Applied) {}

bool CataloguePoints::next(CataloguePoint& point) {
    while (!m_ended) {
        int code = 0;
        int status = 0;
        ++m_lineNumber;
        _rdrec_(m_channel, m_line, code, status, 80);
        if (status != kLineRead) {
            m_ended = true;
            m_readFailed = status == kLineError && isChannelOpen(m_channel);
            return false;
        }
        if (code != 6)
            continue;
        point.first = point.second = point.height = kMissingReal;
        int cursor = 1;
        _rpkt_(m_line, cursor, point.number, point.code, point.first, point.second, point.height,
               m_origin);
        if (m_filtered) {
            std::int32_t reject = 0;
            _filter_(point.number, point.code, reject);
            if (reject != 0)
                continue;
        }
        return true;
    }
    return false;
}

} // namespace zov::zovconv
