#include "complib/reference_points.h"

namespace zov::complib {

ReferencePoints::ReferencePoints() {
    pointNumbers.fill(std::string(12, ' '));
    codes.fill(std::string(10, ' '));
    origins.fill(std::string(12, ' '));
}

ReferencePoints& referencePoints() {
    static ReferencePoints table;
    return table;
}

} // namespace zov::complib
