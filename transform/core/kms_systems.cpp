#include "transform/core/kms_systems.h"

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

} // namespace zov::transform
