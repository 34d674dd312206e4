#pragma once
// The coordinate system a file declares (a shapefile's .prj, the CoordSys of a TAB or MIF
// file, a GML srsName) against the project's: the project's own system is read as it
// stands; another is transformed into the project's by PROJ (through GDAL's spatial
// references), or, for the Danish systems PROJ has no code for, by PROJ to geographic
// WGS84 and the transformation library from there. What neither can place is refused by
// name, so degrees never land as metres.
//
// Heights are kept as the file has them: the height systems are not part of these
// declarations. A project whose system has no geodetic meaning ("LOK", "LOKXY", "SITE",
// none) takes a file in metres as it stands and refuses one in degrees.

#include <memory>
#include <string>
#include <string_view>

namespace zov::kuz {

class GeoTransform;
struct ModelSettings;

// The transformation library the imports use where PROJ has no code for the project's
// system: the program's binding of libzovtrf.so unless a test sets its own (nullptr puts
// the binding back).
GeoTransform& importGeoTransform();
void setImportGeoTransform(GeoTransform* transform);

// The project's system as messages name it ("UTM32", "S34J", "GEO"; "lokalt" for none).
std::string projectSystemName(const ModelSettings& project);

class DeclaredSystem {
public:
    enum class Form {
        Text,            // WKT (also of ESRI's .prj), "EPSG:n"; never a PROJ string, whose
                         // keys name files PROJ would open
        GmlSrsName,      // "EPSG:n" and ".../epsg.xml#n" easting first, the URN and URL forms
                         // in the order of the system's definition (latitude first for 4326)
        Gml3SrsName,     // of GML 3 coordinates (WFS 1.1 and later): "EPSG:n" also in the
                         // definition's order; ".../epsg.xml#n" still easting first
        MapInfoCoordSys, // "CoordSys Earth Projection 8, 104, ..."
    };

    // Nothing declared: read as it stands.
    DeclaredSystem();
    // An empty declaration, or one of a local (non-earth) system, is read as it stands.
    DeclaredSystem(const ModelSettings& project, std::string_view declaration, Form form);
    ~DeclaredSystem();
    DeclaredSystem(const DeclaredSystem&) = delete;
    DeclaredSystem& operator=(const DeclaredSystem&) = delete;

    bool refused() const;
    bool transforms() const;
    // The declared system's name ("WGS 84 (EPSG:4326)"); empty when none was declared.
    const std::string& name() const;
    // Why the file is not read, for `file`.
    std::string refusalText(const std::string& file) const;

    // The file's x, y (in its own axis order) to the project's easting and northing
    // (longitude and latitude in degrees in a geographic project). False when the point
    // cannot be transformed (outside the systems' area, library failure) or the system
    // is refused.
    bool place(double& x, double& y);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// "<n> objekt(er) i <fil> kunne ikke omregnes ... og er sprunget over."
std::string untransformedText(const std::string& file, int objects);
// Why a file of WGS84 degrees by definition (KML, GPX) is not read into the project of
// the transformation library's system label ("lok", "utm32nEwgs84"); empty when it can be
// (every project with an earth system).
std::string wgsFileRefusal(const std::string& label, const std::string& file);

} // namespace zov::kuz
