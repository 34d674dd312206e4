#pragma once
// Transverse Mercator series for the Danish DKTM zones: the editor converts between the
// zones and geographic coordinates itself and hands only geographic coordinates to the
// transformation library. Meridian arc in powers of the third flattening up to the fifth,
// forward series to the eighth power of the longitude difference, inverse through a
// footpoint latitude found in five fixed-point steps.

#include <optional>
#include <string_view>

namespace zov::kuz {

class TransverseMercator {
public:
    // Angles in radians; the central meridian is kept in (-pi, pi].
    void setTransverseMercatorParameters(double a, double f, double phi0, double lambda0,
                                         double falseEasting, double falseNorthing, double k0);
    // Geographic (lambda, phi) to grid (E, N).
    void geodeticToTransverseMercator(double lambda, double phi, double& e, double& n) const;
    // Grid (N, E) to geographic (phi, lambda).
    void transverseMercatorToGeodetic(double n, double e, double& phi, double& lambda) const;

    double meridianArc(double phi) const;
    double curvatureDenominator(double phi) const;
    double primeVerticalRadius(double phi) const;
    double meridianRadius(double phi) const;

private:
    double meridianArc(double phi, double sinPhi, double cosPhi) const;

    double m_a = 6378137.0, m_f = 1 / 298.257223563;
    double m_e2 = 0, m_ep2 = 0;
    double m_phi0 = 0, m_lambda0 = 0, m_fe = 0, m_fn = 0, m_k0 = 1;
    double m_ap = 0, m_bp = 0, m_cp = 0, m_dp = 0, m_ep = 0;
    double m_s0 = 0; // the meridian arc of phi0
};

// The projection of "DKTM1" … "DKTM4" on the GRS80 ellipsoid; nothing for another name.
std::optional<TransverseMercator> dktmZone(std::string_view zone);

} // namespace zov::kuz
