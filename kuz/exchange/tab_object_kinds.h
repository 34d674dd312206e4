#pragma once
// The kind of object a MapInfo table stores for each feature, read from the table's own
// .ID and .MAP files: OGR hands arcs out as lines, rectangles, rounded rectangles and
// ellipses as polygons and font or custom symbols as points, and names none of them.
// The .ID file holds per feature id a 4-byte little-endian offset into the .MAP file; the
// object there opens with its one-byte type code and the feature's id.

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

namespace zov::kuz {

// The MapInfo feature class of a .MAP object type code (compressed and plain forms alike):
// 1 symbol, 2 font symbol, 3 custom symbol, 4 text, 5 line, polyline and multiple
// polyline, 6 arc, 7 region, 8 rectangle and rounded rectangle, 9 ellipse, 10 multipoint,
// 11 collection; none for a code of no object.
std::optional<int> tabClassOfObjectCode(unsigned code);

// The class for a feature whose stored object is of class `stored` and whose geometry
// from OGR stands for `fromGeometry` (1 point, 4 text, 5 line, 7 region, 10 multipoint,
// 11 collection, 0 none): `stored` when OGR makes that kind of geometry of it (a point of
// a font or custom symbol, a line of an arc, a region of a rectangle or an ellipse), else
// `fromGeometry`.
int agreedTabClass(std::optional<int> stored, int fromGeometry);

class TabObjectKinds {
public:
    // The .ID and .MAP beside `tabFile` (a Windows-1252 text), when it names a .tab file
    // and they are there; a .MAP without its header's mark is not taken.
    explicit TabObjectKinds(const std::string& tabFile);

    // The class of feature `fid` (from 1) by the code of its object; none when the files
    // are missing or short, the feature has no object, or the object there carries
    // another feature's id.
    std::optional<int> classOf(long long fid);

private:
    static bool readAt(std::ifstream& in, std::uint64_t size, std::uint64_t at, unsigned char* to,
                       std::size_t count);

    std::ifstream m_id, m_map;
    std::uint64_t m_idSize = 0, m_mapSize = 0;
    bool m_ok = false;
};

} // namespace zov::kuz
