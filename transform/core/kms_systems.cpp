#include "transform/core/kms_systems.h"

#include "base/core/danish_height_grids.h"
#include "platform/cp1252.h"
#include "platform/number_text.h"

#include <cmath>

namespace zov::transform {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace

bool isGeographicSystem(std::string_view system) {
    return system == "geo";
}

bool isDktmSystem(std::string_view system) {
    return startsWith(system, "dktm");
}

KmsSystemRules kmsSystemRules(std::string_view system, std::string_view angleFormat) {
    KmsSystemRules rules;
    if (isGeographicSystem(system)) {
        if (angleFormat == "GMS")
            rules.group = KmsFieldGroup::DegreesMinutesSeconds;
        else if (angleFormat == "GM")
            rules.group = KmsFieldGroup::DegreesMinutes;
    }
    rules.datumFixed = startsWith(system, "s34") || startsWith(system, "s45") ||
                       startsWith(system, "dktm") || startsWith(system, "kp");
    rules.heightFixed = startsWith(system, "crt");
    return rules;
}

std::string kmsSystemLabel(std::string_view system, std::string_view datum,
                           std::string_view height) {
    std::string label(system);
    if (!height.empty())
        label += height.front();
    label += trimmed(datum);
    if (height == "H_dvr90")
        label += "_h_dvr90";
    else if (height == "H_dnn")
        label += "_h_dnn";
    else if (height == "H_msl")
        label += "_h_msl";
    return label;
}

std::string_view kmsHeightGrid(std::string_view heightItem) {
    if (heightItem == "H_dvr90")
        return base::dvr90Grid;
    if (heightItem == "H_dnn")
        return base::dnnGrid;
    if (heightItem == "H_msl")
        return base::meanSeaLevelGrid;
    return {};
}

namespace {

// How far a point moves on the ground when its two coordinates are each rounded by a unit of
// their last place, per unit: metres for plane coordinates; for degrees, minutes and seconds
// of latitude and longitude at Denmark's south coast (54.5 degrees), where a degree of
// longitude is longest.
constexpr double kMetresPerDegree = 111320;
constexpr double kKeptMetres = 0.001;

double geographicMetres(double unitsPerDegree) {
    const double longitude = std::cos(54.5 * 3.14159265358979323846 / 180);
    return kMetresPerDegree * std::sqrt(1 + longitude * longitude) / unitsPerDegree;
}

// At most half a unit of the last of `decimals` places, on the ground.
double roundingMetres(double metresPerUnit, int decimals) {
    return 0.5 * metresPerUnit * std::pow(10.0, -decimals);
}

void noteUnit(std::vector<std::string>& notes, const char* what, double metresPerUnit, int decimals,
              int entry) {
    if (roundingMetres(metresPerUnit, decimals) <= kKeptMetres)
        return;
    int needed = decimals;
    while (roundingMetres(metresPerUnit, needed) > kKeptMetres)
        ++needed;
    // The metres go through the locale-free writer: the window runs under the user's
    // locale, where printf would write a comma and the note would differ from the file run.
    notes.push_back(std::string(what) + " skrives med " + std::to_string(decimals) +
                    (decimals == 1 ? " decimal" : " decimaler") +
                    ", som kan flytte et punkt op til " +
                    zov::platform::fixedText(roundingMetres(metresPerUnit, decimals), 0, 3) +
                    " m; " + std::to_string(needed) + " decimaler (kelu.par " +
                    std::to_string(entry) + ") holder 1 mm.");
}

} // namespace

std::vector<std::string> kmsPrecisionNotes(std::string_view toSystem, std::string_view angleFormat,
                                           const base::FormatDecimals& decimals) {
    using namespace zov::platform::literals;
    std::vector<std::string> notes;
    if (isGeographicSystem(toSystem)) {
        const bool gms = angleFormat == "GMS", gm = angleFormat == "GM";
        const std::string what = gms  ? std::string("Sekunder (GMS)")
                                 : gm ? std::string("Minutter (GM)")
                                      : std::string("Grader (G)");
        noteUnit(notes, what.c_str(),
                 geographicMetres(gms  ? 3600
                                  : gm ? 60
                                       : 1),
                 decimals.geographic, 169);
    } else {
        noteUnit(notes, "Koordinater", std::sqrt(2.0), decimals.coordinate, 49);
    }
    noteUnit(notes, std::string("Højder"_cp).c_str(), 1.0, decimals.height, 124);
    return notes;
}

} // namespace zov::transform
