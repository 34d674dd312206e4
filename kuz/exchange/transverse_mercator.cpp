#include "kuz/exchange/transverse_mercator.h"

#include <cmath>
#include <numbers>

namespace zov::kuz {

namespace {

constexpr double kPi = std::numbers::pi;

double intoPlusMinusPi(double angle) {
    if (angle > kPi)
        angle -= 2 * kPi;
    else if (angle < -kPi)
        angle += 2 * kPi;
    return angle;
}

} // namespace

void TransverseMercator::setTransverseMercatorParameters(double a, double f, double phi0,
                                                         double lambda0, double falseEasting,
                                                         double falseNorthing, double k0) {
    if (lambda0 > kPi)
        lambda0 -= 2 * kPi;
    m_a = a;
    m_f = f;
    m_phi0 = phi0;
    m_lambda0 = lambda0;
    m_fe = falseEasting;
    m_fn = falseNorthing;
    m_k0 = k0;
    m_e2 = 2 * f - f * f;
    m_ep2 = 1 / (1 - m_e2) - 1;
    const double b = a * (1 - f);
    const double n = (a - b) / (a + b);
    const double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n;
    m_ap = a * (1 - n + 5.0 / 4 * (n2 - n3) + 81.0 / 64 * (n4 - n5));
    m_bp = 3 * a / 2 * (n - n2 + 7.0 / 8 * (n3 - n4) + 55.0 / 64 * n5);
    m_cp = 15 * a / 16 * (n2 - n3 + 3.0 / 4 * (n4 - n5));
    m_dp = 35 * a / 48 * (n3 - n4 + 11.0 / 16 * n5);
    m_ep = 315 * a / 512 * (n4 - n5);
    m_s0 = meridianArc(phi0);
}

double TransverseMercator::meridianArc(double phi) const {
    return meridianArc(phi, std::sin(phi), std::cos(phi));
}

double TransverseMercator::meridianArc(double phi, double sinPhi, double cosPhi) const {
    // sin(2k phi) from sin and cos of phi: sin 2phi = 2 s c, cos 2phi = c^2 - s^2, then the
    // Chebyshev recurrence sin((k + 1) x) = 2 cos x sin(k x) - sin((k - 1) x). One sincos
    // serves the whole conversion, which otherwise spends its time in eight sines.
    const double s2 = 2 * sinPhi * cosPhi, c2 = cosPhi * cosPhi - sinPhi * sinPhi;
    const double s4 = 2 * c2 * s2, s6 = 2 * c2 * s4 - s2, s8 = 2 * c2 * s6 - s4;
    return m_ap * phi - m_bp * s2 + m_cp * s4 - m_dp * s6 + m_ep * s8;
}

double TransverseMercator::curvatureDenominator(double phi) const {
    const double s = std::sin(phi);
    return std::sqrt(1 - m_e2 * s * s);
}

double TransverseMercator::primeVerticalRadius(double phi) const {
    return m_a / curvatureDenominator(phi);
}

double TransverseMercator::meridianRadius(double phi) const {
    const double d = curvatureDenominator(phi);
    return m_a * (1 - m_e2) / (d * d * d);
}

void TransverseMercator::geodeticToTransverseMercator(double lambda, double phi, double& e,
                                                      double& n) const {
    double dl = intoPlusMinusPi(lambda - m_lambda0);
    if (std::fabs(dl) < 2e-10)
        dl = 0;
    const double s = std::sin(phi), c = std::cos(phi), t = s / c;
    const double t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
    const double eta2 = m_ep2 * c * c, eta4 = eta2 * eta2, eta6 = eta4 * eta2, eta8 = eta6 * eta2;
    const double nu = m_a / std::sqrt(1 - m_e2 * s * s);
    const double S = meridianArc(phi, s, c), S0 = m_s0;
    const double c3 = c * c * c, c5 = c3 * c * c, c7 = c5 * c * c;
    const double dl2 = dl * dl, dl3 = dl2 * dl, dl4 = dl3 * dl, dl5 = dl4 * dl, dl6 = dl5 * dl,
                 dl7 = dl6 * dl, dl8 = dl7 * dl;
    const double k0 = m_k0;
    n = m_fn + k0 * (S - S0) + k0 * nu * s * c * dl2 / 2 +
        k0 * nu * s * c3 * dl4 / 24 * (5 - t2 + 9 * eta2 + 4 * eta4) +
        k0 * nu * s * c5 * dl6 / 720 *
            (61 - 58 * t2 + t4 + 270 * eta2 - 330 * t2 * eta2 + 445 * eta4 + 324 * eta6 -
             680 * t2 * eta4 + 88 * eta8 - 600 * t2 * eta6 - 192 * t2 * eta8) +
        k0 * nu * s * c7 * dl8 / 40320 * (1385 - 3111 * t2 + 543 * t4 - t6);
    e = m_fe + k0 * nu * c * dl + k0 * nu * c3 * dl3 / 6 * (1 - t2 + eta2) +
        k0 * nu * c5 * dl5 / 120 *
            (5 - 18 * t2 + t4 + 14 * eta2 - 58 * t2 * eta2 + 13 * eta4 + 4 * eta6 - 64 * t2 * eta4 -
             24 * t2 * eta6) +
        k0 * nu * c7 * dl7 / 5040 * (61 - 479 * t2 + 179 * t4 - t6);
}

void TransverseMercator::transverseMercatorToGeodetic(double n, double e, double& phi,
                                                      double& lambda) const {
    const double k0 = m_k0;
    const double m = (n - m_fn) / k0 + m_s0;
    double phi1 = m / meridianRadius(0);
    for (int i = 0; i < 5; ++i)
        phi1 += (m - meridianArc(phi1)) / meridianRadius(phi1);
    const double rho = meridianRadius(phi1), nu = primeVerticalRadius(phi1);
    const double c = std::cos(phi1), t = std::tan(phi1);
    const double t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
    const double eta2 = m_ep2 * c * c, eta4 = eta2 * eta2, eta6 = eta4 * eta2, eta8 = eta6 * eta2;
    double de = e - m_fe;
    if (std::fabs(de) < 0.0001)
        de = 0;
    const double nu3 = nu * nu * nu, nu5 = nu3 * nu * nu, nu7 = nu5 * nu * nu;
    const double k02 = k0 * k0, k03 = k02 * k0, k04 = k03 * k0, k05 = k04 * k0, k06 = k05 * k0,
                 k07 = k06 * k0, k08 = k07 * k0;
    const double T10 = t / (2 * rho * nu * k02);
    const double T11 = t * (5 + 3 * t2 + eta2 - 4 * eta4 - 9 * t2 * eta2) / (24 * rho * nu3 * k04);
    const double T12 = t *
                       (61 + 90 * t2 + 46 * eta2 + 45 * t4 - 252 * t2 * eta2 - 3 * eta4 +
                        100 * eta6 - 66 * t2 * eta4 - 90 * t4 * eta2 + 88 * eta8 + 225 * t4 * eta4 +
                        84 * t2 * eta6 - 192 * t2 * eta8) /
                       (720 * rho * nu5 * k06);
    const double T13 = t * (1385 + 3633 * t2 + 4095 * t4 + 1575 * t6) / (40320 * rho * nu7 * k08);
    const double de2 = de * de, de3 = de2 * de, de4 = de3 * de, de5 = de4 * de, de6 = de5 * de,
                 de7 = de6 * de, de8 = de7 * de;
    phi = phi1 - de2 * T10 + de4 * T11 - de6 * T12 + de8 * T13;
    const double T14 = 1 / (nu * c * k0);
    const double T15 = (1 + 2 * t2 + eta2) / (6 * nu3 * c * k03);
    const double T16 = (5 + 6 * eta2 + 28 * t2 - 3 * eta4 + 8 * t2 * eta2 + 24 * t4 - 4 * eta6 +
                        4 * t2 * eta4 + 24 * t2 * eta6) /
                       (120 * nu5 * c * k05);
    const double T17 = (61 + 662 * t2 + 1320 * t4 + 720 * t6) / (5040 * nu7 * c * k07);
    lambda = intoPlusMinusPi(m_lambda0 + de * T14 - de3 * T15 + de5 * T16 - de7 * T17);
}

std::optional<TransverseMercator> dktmZone(std::string_view zone) {
    struct Zone {
        std::string_view name;
        double centralMeridian, falseEasting, scale;
    };
    static constexpr Zone zones[] = {{"DKTM1", 9, 200000, 0.99998},
                                     {"DKTM2", 10, 400000, 0.99998},
                                     {"DKTM3", 11.75, 600000, 0.99998},
                                     {"DKTM4", 15, 800000, 1.0}};
    for (const Zone& z : zones) {
        if (z.name != zone)
            continue;
        TransverseMercator tm;
        tm.setTransverseMercatorParameters(6378137.0, 0.003352810664747481, 0,
                                           z.centralMeridian * kPi / 180, z.falseEasting, -5000000,
                                           z.scale);
        return tm;
    }
    return std::nullopt;
}

} // namespace zov::kuz
