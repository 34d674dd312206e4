#include "complib/projection_corrections.h"

#include <array>
#include <string>

#include "complib/run_state.h"
#include "platform/cp1252.h"

namespace zov::complib {

namespace {

using namespace zov::platform::literals;

std::string padded20(std::string_view name) {
    std::string text(name.substr(0, 20));
    text.resize(20, ' ');
    return text;
}

bool is(const std::string& name20, std::string_view system) {
    return name20 == padded20(system);
}

struct StandardProjection {
    std::string_view name;
    ProjectionConstants constants;
};

constexpr std::array kStandardRows = {
    StandardProjection{"UTM", {500000, 1.225e-14, 0.0004}},
    StandardProjection{"SBF", {500000, 1.226e-14, 0.000001}},
    StandardProjection{"S34J", {265000, 1.226e-14, 0.00005}},
    StandardProjection{"S34S", {119000, 1.226e-14, 0.000022}},
    StandardProjection{"S45B", {50000, 1.226e-14, 0}},
    StandardProjection{"KP2000J", {200000, 1.226e-14, 0.00005}},
    StandardProjection{"KP2000S", {500000, 1.226e-14, 0.00005}},
    StandardProjection{"KP2000B", {900000, 1.226e-14, 0}},
    StandardProjection{"DKTM1", {200000, 1.226e-14, 0.00002}},
    StandardProjection{"DKTM2", {400000, 1.226e-14, 0.00002}},
    StandardProjection{"DKTM3", {600000, 1.226e-14, 0.00002}},
    StandardProjection{"DKTM4", {800000, 1.226e-14, 0}},
    StandardProjection{"SBBKP", {40000, 1.226e-14, 0}},
    StandardProjection{"NTM", {100000, 0, 0}},
    StandardProjection{"SWEREF99", {150000, 0, 0}},
};

bool knownTo(ProjectionVariant variant, std::string_view system) {
    if (variant != ProjectionVariant::Plot)
        return true;
    return system != "SBBKP" && system != "NTM" && system != "SWEREF99";
}

// Group A: the first coordinate runs along the central meridian.
bool firstAlongMeridian(const std::string& name20) {
    for (std::string_view s : {"UTM", "SBF", "KP2000J", "KP2000S", "KP2000B", "DKTM1", "DKTM2",
                               "DKTM3", "DKTM4", "NTM", "SWEREF99"})
        if (is(name20, s))
            return true;
    return false;
}

double faroesePolynomial(double m) {
    return 1.0 + (1.24 * (m * 0.0001) * (m * 0.0001) - 0.01244 * m + 3120.0) * 0.000001;
}

} // namespace

ProjectionSettings currentProjectionSettings() {
    const Parameters& p = runState().parameters;
    return ProjectionSettings{p.text(2), p.real(71), p.yes(74)};
}

ProjectionConstants getmkpar(ProjectionVariant variant, std::string_view systemName) {
    const std::string name20 = padded20(systemName);
    if (variant == ProjectionVariant::Network) {
        if (is(name20, "NTM") || is(name20, "SWEREF99"))
            return {100000, 1.226e-14, 0};
    }
    for (const StandardProjection& row : kStandardRows)
        if (is(name20, row.name))
            return knownTo(variant, row.name) ? row.constants : ProjectionConstants{};
    return {};
}

double mkorr(ProjectionVariant variant, double cross1, double cross2,
             const ProjectionSettings& settings) {
    const ProjectionConstants k = getmkpar(variant, settings.systemName);
    const std::string name20 = padded20(settings.systemName);
    if (is(name20, "FÆRØ"_cp) || is(name20, "F54"))
        return faroesePolynomial((cross1 + cross2) / 2.0);
    if (is(name20, "F89"))
        return faroesePolynomial((cross1 + cross2) / 2.0 - 200000.0);
    if (is(name20, "LOK"))
        return settings.localScaleFactor;
    if (is(name20, "SITE"))
        return 1.0;
    if (variant != ProjectionVariant::Plot && (is(name20, "NTM") || is(name20, "SWEREF99")))
        return 1.0;
    const double d1 = k.falseCross - cross1;
    const double d2 = k.falseCross - cross2;
    return 1.0 - k.scaleOffset + k.curvature * (d1 * d1 + d2 * d2 + d1 * d2) * 0.3333333333333333;
}

double rmkorr(ProjectionVariant variant, double a1, double b1, double a2, double b2,
              double direction, const ProjectionSettings& settings) {
    const std::string name20 = padded20(settings.systemName);
    for (std::string_view s :
         {"FÆRØ"_cp, std::string_view("LOK"), std::string_view("SITE"), std::string_view("F54"),
          std::string_view("F89"), std::string_view("SBBKP")})
        if (is(name20, s))
            return direction;
    if (!settings.directionCorrection)
        return direction;
    const ProjectionConstants k = getmkpar(variant, settings.systemName);
    const double y0 = k.falseCross;
    if (firstAlongMeridian(name20))
        return direction - k.curvature * (b1 - a1) * (2.0 * (a2 - y0) + (b2 - y0)) / 3.0;
    return direction - k.curvature * (b2 - a2) * (2.0 * (y0 - a1) + (y0 - b1)) / 3.0;
}

} // namespace zov::complib
