#pragma once
// What the MIF writer and reader share.

#include "base/core/number_format.h"
#include "base/core/project_parameters.h"

#include <string>
#include <string_view>

namespace zov::kuz {

// Coordinate and height decimals at 3 for one run (the coordinates of a geographic project
// at the decimals that keep 1 mm), put back afterwards.
class ScopedMifDecimals {
public:
    explicit ScopedMifDecimals(std::string_view systemName)
        : m_e49(base::projectParameters().value(49)), m_e124(base::projectParameters().value(124)),
          m_decimals(base::formatDecimals()) {
        const int coordinate = base::coordinateDecimalsOf(systemName, 3);
        base::projectParameters().setValue(49, std::to_string(coordinate));
        base::projectParameters().setValue(124, "3");
        base::FormatDecimals d = m_decimals;
        d.coordinate = coordinate;
        d.height = 3;
        base::setFormatDecimals(d);
    }
    ~ScopedMifDecimals() {
        base::projectParameters().setValue(49, m_e49);
        base::projectParameters().setValue(124, m_e124);
        base::setFormatDecimals(m_decimals);
    }
    ScopedMifDecimals(const ScopedMifDecimals&) = delete;
    ScopedMifDecimals& operator=(const ScopedMifDecimals&) = delete;

private:
    std::string m_e49, m_e124;
    base::FormatDecimals m_decimals;
};

// The file written whole (beside the target, then moved into place); false after the
// message. `path` is a Windows-1252 text, as every name of the MIF files is.
bool createMifFile(const std::string& path, const std::string& bytes);

} // namespace zov::kuz
