#pragma once
// The coordinate transformation the GIS formats need: between the editor's plane system and
// geographic WGS84 (longitude and latitude). Behind an interface so that the formats are
// tested without the library; the program binds libzovtrf.so through `LibraryGeoTransform`.
// A session opens the library once per import or export, says what went wrong once, and
// counts the points whose transformation failed (they are skipped, never written with
// whatever the library left in its outputs).

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace zov::kuz {

// The geographic side of every exchange: longitude and latitude in radians.
inline constexpr const char* geographicLabel = "geoEwgs84";

class GeoTransform {
public:
    virtual ~GeoTransform() = default;
    // Binds the library: false when it is missing.
    virtual bool bind() = 0;
    // Status of the library's initialisation with the geoid folder (0 success).
    virtual int initialise(const std::string& geoidFolder) = 0;
    // Status 0 when the point was transformed.
    virtual int transform(const std::string& labelIn, const std::string& labelOut, double x,
                          double y, double z, double& xOut, double& yOut, double& zOut) = 0;
    virtual void terminate() = 0;
};

// libzovtrf.so through the program-wide binding of the base library.
class LibraryGeoTransform : public GeoTransform {
public:
    bool bind() override;
    int initialise(const std::string& geoidFolder) override;
    int transform(const std::string& labelIn, const std::string& labelOut, double x, double y,
                  double z, double& xOut, double& yOut, double& zOut) override;
    void terminate() override;
};

// The label by which the editor's system is named to the library: "utm" + zone +
// hemisphere + "Ewgs84" for UTM (zone "32" and "n" when empty), else the name in lower case.
std::string systemLabel(std::string_view coordinateSystemName, std::string_view utmZone = {},
                        std::string_view hemisphere = {});

// The folder part of the geoid table path (kelu.par entry 140), with its separator.
std::string projectGeoidFolder();

// One run of an export or import.
class TransformSession {
public:
    // Binds and initialises; shows "KMSTrans er ikke installeret!" when the library is
    // missing (ok() is then false) and "Fejl i KMSTrans (<n>), tjek geoide-mappe!" when
    // its initialisation fails (the run goes on).
    TransformSession(GeoTransform& transform, std::string label, const std::string& geoidFolder);
    // Terminates the library when its initialisation succeeded and reports the failed
    // points once.
    ~TransformSession();
    TransformSession(const TransformSession&) = delete;
    TransformSession& operator=(const TransformSession&) = delete;

    bool ok() const { return m_bound; }
    const std::string& label() const { return m_label; }
    // Model position (xp, yp) to longitude and latitude in degrees, by the axis rule: a label
    // beginning with G holds geographic degrees already (latitude yp, longitude -xp); one
    // beginning with S passes xp unchanged, every other label -xp. False (and counted) when
    // the library fails.
    bool toGeographic(double xp, double yp, double& longitudeDeg, double& latitudeDeg);
    // Longitude and latitude in degrees with a height to the model's xp, yp, zp.
    bool fromGeographic(double longitudeDeg, double latitudeDeg, double height, double& xp,
                        double& yp, double& zp);
    int failures() const { return m_failures; }
    // The failures so far, which the caller then reports in its own words instead.
    int takeFailures() { return std::exchange(m_failures, 0); }

private:
    GeoTransform& m_transform;
    std::string m_label;
    bool m_bound = false;
    bool m_initialised = false;
    bool m_geographic = false;
    bool m_southOrder = false;
    int m_failures = 0;
};

// The message a session shows once for n failed points.
std::string transformFailuresText(int n);

} // namespace zov::kuz
