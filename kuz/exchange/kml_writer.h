#pragma once
// The KML writer: the selected points, lines and areas of the editor's model as one KML 2.2
// document for Google Earth, in geographic WGS84 through the transformation library, with
// the optional camera, region, screen overlay, code folders and background pictures as
// ground overlays. The model is only read. Model texts are written as escaped XML
// character data in UTF-8, and numbers never in exponent form (a reader without exponents,
// ours among them, would misread "1e-05").

#include <string>
#include <string_view>

namespace zov::kuz {

class Model;
class GeoTransform;

struct KmlOptions {
    int dataType = 0;           // 0 "2D", 1 "3D", 2 "Ekstrudér objekter"
    double objectHeight = 3.5;  // third coordinate of line and area vertices for data type 2
    int tooltip = 0;            // 0 none, 1 number, 2 code, 3 origin, 4 height
    int description = 0;        // 0 number, 1 code, 2 info lines, 3 info lines as pictures
    std::string iconAddress;    // icon of the default style
    bool screenOverlay = false; // with overlayImage
    std::string overlayImage;
    bool region = false; // with minLodPixels
    std::string minLodPixels = "128";
    bool camera = false; // model position cameraX (xp), cameraY (yp)
    double cameraX = 0, cameraY = 0, cameraAltitude = 0, range = 1000;
    int heading = 0, tilt = 0;
    bool codeFolders = false;
    bool pictures = false;
    std::string geoidFolder; // folder part of kelu.par entry 140

    // Out: the geographic box (degrees) of what was written; it starts at north -90,
    // south 90, east -180, west 180.
    double west = 180, east = -180, south = 90, north = -90;
};

// Writes the document to `file`, the system's name (atomically, CR LF lines). False when the
// library is missing ("KMSTrans er ikke installeret!", nothing written) or the file cannot be
// written (its message shown). Points whose transformation fails are left out and counted once.
bool writeKmlFile(const Model& model, const std::string& file, std::string_view placeName,
                  const std::string& label, KmlOptions& options, GeoTransform& transform);

// A real as the writer prints it: the shortest form of at most 15 significant digits,
// "." as decimal separator, never an exponent.
std::string kmlReal(double value);
// Windows-1252 model text as UTF-8 XML character data (&, <, >, " and ' escaped).
std::string kmlText(std::string_view cp1252);
// A colour value of the colour tables (blue-green-red) as KML's "FF" + BBGGRR.
std::string kmlColour(int colour);

} // namespace zov::kuz
