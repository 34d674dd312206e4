#include "kuz/exchange/geo_transform.h"

#include "base/core/project_parameters.h"
#include "base/core/text.h"
#include "base/core/transform_binding.h"
#include "platform/ui_port.h"

#include <cmath>
#include <numbers>

namespace zov::kuz {

namespace {
constexpr double kDegree = std::numbers::pi / 180.0;

char firstLetter(std::string_view label) {
    const std::string t = base::trimBlanks(label);
    return t.empty() ? ' ' : base::danishUpperChar(t[0]);
}
} // namespace

bool LibraryGeoTransform::bind() {
    int status = 1;
    base::bindTransformLibrary(status);
    return status == 0;
}

int LibraryGeoTransform::initialise(const std::string& geoidFolder) {
    base::TransformLibrary& lib = base::transformLibrary();
    return lib.isBound() ? lib.initLibrary2(geoidFolder.c_str()) : 1;
}

int LibraryGeoTransform::transform(const std::string& labelIn, const std::string& labelOut,
                                   double x, double y, double z, double& xOut, double& yOut,
                                   double& zOut) {
    base::TransformLibrary& lib = base::transformLibrary();
    if (!lib.isBound())
        return 1;
    return lib.transform(labelIn.c_str(), labelOut.c_str(), x, y, z, &xOut, &yOut, &zOut);
}

void LibraryGeoTransform::terminate() {
    base::TransformLibrary& lib = base::transformLibrary();
    if (lib.isBound()) {
        lib.terminateLibrary();
        lib.release();
    }
}

std::string systemLabel(std::string_view coordinateSystemName, std::string_view utmZone,
                        std::string_view hemisphere) {
    const std::string name = base::trimBlanks(coordinateSystemName);
    if (name == "UTM") {
        std::string zone = base::trimBlanks(utmZone);
        std::string half = base::trimBlanks(hemisphere);
        return "utm" + (zone.empty() ? std::string("32") : zone) +
               (half.empty() ? std::string("n") : half) + "Ewgs84";
    }
    return base::danishLowerCase(name);
}

std::string projectGeoidFolder() {
    const std::string& path = base::projectParameters().value(140);
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string transformFailuresText(int n) {
    return std::to_string(n) + " punkter kunne ikke transformeres og er sprunget over.";
}

TransformSession::TransformSession(GeoTransform& transform, std::string label,
                                   const std::string& geoidFolder)
    : m_transform(transform), m_label(std::move(label)) {
    m_geographic = firstLetter(m_label) == 'G';
    m_southOrder = firstLetter(m_label) == 'S';
    if (!m_transform.bind()) {
        platform::ui().showError("KMSTrans er ikke installeret!");
        return;
    }
    m_bound = true;
    const int status = m_transform.initialise(geoidFolder);
    if (status != 0)
        platform::ui().showError("Fejl i KMSTrans (" + std::to_string(status) +
                                 "), tjek geoide-mappe!");
    else
        m_initialised = true;
}

TransformSession::~TransformSession() {
    if (m_initialised)
        m_transform.terminate();
    if (m_failures > 0)
        platform::ui().showError(transformFailuresText(m_failures));
}

bool TransformSession::toGeographic(double xp, double yp, double& longitudeDeg,
                                    double& latitudeDeg) {
    if (m_geographic) {
        latitudeDeg = yp;
        longitudeDeg = -xp;
        return true;
    }
    double lon = 0, lat = 0, h = 0;
    const int status = m_transform.transform(m_label, geographicLabel, m_southOrder ? xp : -xp, yp,
                                             0, lon, lat, h);
    if (status != 0 || !std::isfinite(lon) || !std::isfinite(lat)) {
        ++m_failures;
        return false;
    }
    longitudeDeg = lon / kDegree;
    latitudeDeg = lat / kDegree;
    return true;
}

bool TransformSession::fromGeographic(double longitudeDeg, double latitudeDeg, double height,
                                      double& xp, double& yp, double& zp) {
    // A geographic project keeps degrees in the model, as toGeographic reads them.
    if (m_geographic) {
        if (!std::isfinite(longitudeDeg) || !std::isfinite(latitudeDeg)) {
            ++m_failures;
            return false;
        }
        xp = -longitudeDeg;
        yp = latitudeDeg;
        zp = height;
        return true;
    }
    double x = 0, y = 0, z = 0;
    const int status = m_transform.transform(geographicLabel, m_label, longitudeDeg * kDegree,
                                             latitudeDeg * kDegree, height, x, y, z);
    if (status != 0 || !std::isfinite(x) || !std::isfinite(y)) {
        ++m_failures;
        return false;
    }
    xp = m_southOrder ? x : -x;
    yp = y;
    zp = z;
    return true;
}

} // namespace zov::kuz
