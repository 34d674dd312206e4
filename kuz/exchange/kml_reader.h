#pragma once
// Readers of geographic XML files into the editor's model: KML (points, lines and the
// rings of polygons) and GPX (waypoints, tracks and routes), transformed from WGS84 into the
// editor's system. New objects are appended after the last point.

#include <string>

namespace zov::kuz {

class Model;
class GeoTransform;

// KML: every Point a point (digit 0), every LineString coordinate list a line (1 ... 9),
// every coordinate list inside a Polygon an area (1 ... 8), with the active code, numbers
// after the last point and the default origin. Element names are compared whole, as KML
// writes them without a prefix. Tuples are split at white space and their values at commas,
// so "lon,lat" tuples read as well as "lon,lat,alt"; a tuple without altitude gives a point
// without height. The number of points made; -1 when nothing could be read (library
// missing, file not opened: "Kan ikke åbne: <file>"). A file that breaks off keeps what came
// before and says so.
int readKmlFile(Model& model, const std::string& file, const std::string& label,
                GeoTransform& transform, const std::string& geoidFolder = {});

// GPX: waypoints become points (origin WPT), track and route points vertices of a line that
// ends with its segment or route (origins TRKPT, RTEPT); `name` texts give the point number
// (13 characters), `sym` texts the code base of this and the following points, `ele` the
// height. A point without a name gets the number after the last point and one without `ele`
// no height. Points whose lat or lon is not a number are skipped and counted.
int readGpxFile(Model& model, const std::string& file, const std::string& label,
                GeoTransform& transform, const std::string& geoidFolder = {});

} // namespace zov::kuz
