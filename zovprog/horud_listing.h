#pragma once
// The result listing of HORUD: the option notes after the listing head, and per
// computed station its summary (80 columns) and, when asked, the table of every set
// (132 columns).

#include "zovprog/station_adjustment.h"

#include <string_view>

namespace zov::zovprog {

void listHorudOptions(bool repetitionsFixed, bool doubleSights);

struct ListedStation {
    std::string number;                         // 12 characters
    const std::vector<Sight>* sights = nullptr; // as read (one-face listing)
    const StationResult* result = nullptr;
};

// Lists one station; `setTables` adds the detailed set tables of a two-face station.
void listHorudStation(const ListedStation& station, bool setTables);

} // namespace zov::zovprog
