#pragma once
// Profiles, sections and stationing. Profiles are diagrams in the drawing itself: a
// point at running distance s with height z is stored at xp = -s, yp = k z (k the height
// scale), height 0.

#include "kuz/construct/geometry_work.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace zov::kuz::construct {

// Asks " Z-skalering : " and confirms " Opret profil J/N ?"; the scale, nothing on cancel.
std::optional<double> askHeightScale();

// `lengthProfile` (mode 12/9): the selected points along the line pickedPoint1 to
// pickedPoint2, with height scale k. The number of points made; points without a height
// are left out and counted in a message.
int lengthProfile(GeometryWork& work, double k);
// `objectProfile` ("Profil (&Objekt)"): the selected points by their own running
// distance.
int objectProfile(GeometryWork& work, double k);

// The selected lines' segments (a selected vertex of digit 1 to the next undeleted point)
// in cells, for a command that asks for the crossings of many sections ("&Projicér koter"
// asked the whole selection for each): as the selection was when it was made.
class SelectedSegments {
public:
    explicit SelectedSegments(const Model& model);
    // The segments whose box meets the box of a-b (widened by 1 mm), in list order.
    std::vector<std::pair<const punkttype*, const punkttype*>> near(PlanePoint a, PlanePoint b);

private:
    int cell(double v, double origin, int count) const;
    std::vector<std::pair<const punkttype*, const punkttype*>> m_segments;
    std::vector<std::size_t> m_start;     // of each cell's entries, one more than cells
    std::vector<std::uint32_t> m_entries; // segment numbers, ascending within a cell
    std::vector<std::uint32_t> m_seen;    // the query that last took each segment
    std::uint32_t m_query = 0;
    double m_x0 = 0, m_y0 = 0, m_size = 1;
    int m_columns = 0, m_rows = 0;
};

// `crossSection`: the crossings of the section start->end with the selected lines (those
// of `segments` when given). diagram true (mode 12/13) draws the profile diagram with end
// vertices; false ("&Projicér koter") makes a point with the interpolated height at every
// crossing.
int crossSection(GeometryWork& work, bool diagram, double k, PlanePoint3 end, PlanePoint3 start,
                 SelectedSegments* segments = nullptr);

// `stationLine` (mode 904): prompts " Interval (0=>Kun knækpunkter): ", " Start offset: "
// and the 2D/3D choice, then stations the line from `first`.
int stationLine(GeometryWork& work, const punkttype* first);
// The same with the dialog's values; interval below 0.001 gives only the vertices.
int stationLineWith(GeometryWork& work, const punkttype* first, double interval, double offset,
                    bool spatial);

// At most this many station points are made by one stationing.
inline constexpr long maxStationPoints = 1000000;

} // namespace zov::kuz::construct
