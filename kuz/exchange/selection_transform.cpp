#include "kuz/exchange/selection_transform.h"

#include "base/core/text.h"
#include "kuz/exchange/transverse_mercator.h"
#include "kuz/model/model.h"
#include "platform/cp1252.h"

#include <numbers>
#include <optional>

namespace zov::kuz {

using namespace zov::platform::literals;

namespace {

constexpr double degree = std::numbers::pi / 180;

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The zone of a DKTM label is its fifth character.
std::optional<TransverseMercator> zoneOfLabel(std::string_view label) {
    if (label.size() < 5)
        return std::nullopt;
    return dktmZone(std::string("DKTM") + label[4]);
}

struct Conversion {
    LabelKind fromKind, toKind;
    std::string fromPassed, toPassed;
    std::optional<TransverseMercator> fromZone, toZone;
};

// One object's stored (x, y) through the library; false when it failed.
bool convert(const Conversion& c, const TransformCall& call, double& x, double& y) {
    double inX = x, inY = y;
    switch (c.fromKind) {
    case LabelKind::Geographic:
        inX = -x * degree;
        inY = y * degree;
        break;
    case LabelKind::Utm:
    case LabelKind::Kp2000:
        inX = -x;
        break;
    case LabelKind::Dktm: {
        double phi = 0, lambda = 0;
        c.fromZone->transverseMercatorToGeodetic(y, -x, phi, lambda);
        inX = lambda;
        inY = phi;
        break;
    }
    case LabelKind::Other:
        break;
    }
    double xo = 0, yo = 0, zo = 0;
    if (call(c.fromPassed, c.toPassed, inX, inY, 0.0, xo, yo, zo) != 0)
        return false;
    switch (c.toKind) {
    case LabelKind::Geographic:
        x = -xo / degree;
        y = yo / degree;
        break;
    case LabelKind::Utm:
    case LabelKind::Kp2000:
        x = -xo;
        y = yo;
        break;
    case LabelKind::Dktm: {
        double e = 0, n = 0;
        c.toZone->geodeticToTransverseMercator(xo, yo, e, n);
        x = -e;
        y = n;
        break;
    }
    case LabelKind::Other:
        x = xo;
        y = yo;
        break;
    }
    return true;
}

} // namespace

const std::vector<std::string>& transformationLabels() {
    static const std::vector<std::string> labels = {
        "s34j",       "s34s",          "s45b",       "dktm1",         "dktm2",      "dktm3",
        "dktm4",      "kp2000j",       "kp2000s",    "kp2000b",       "geo_ed50",   "geo_euref89",
        "geoEed50",   "geoEeuref89",   "utm32_ed50", "utm32_euref89", "utm32Eed50", "utm32Eeuref89",
        "utm33_ed50", "utm33_euref89", "utm33Eed50", "utm33Eeuref89"};
    return labels;
}

LabelKind classifyLabel(std::string_view label) {
    if (contains(label, "geo"))
        return LabelKind::Geographic;
    if (contains(label, "utm"))
        return LabelKind::Utm;
    if (contains(label, "kp2000"))
        return LabelKind::Kp2000;
    if (contains(label, "dktm"))
        return LabelKind::Dktm;
    return LabelKind::Other;
}

TransformCall transformThroughLibrary(const base::TransformLibrary& library) {
    return [&library](const std::string& from, const std::string& to, double x, double y, double z,
                      double& xOut, double& yOut, double& zOut) -> int {
        if (!library.isBound() || !library.transform)
            return 1;
        return library.transform(from.c_str(), to.c_str(), x, y, z, &xOut, &yOut, &zOut);
    };
}

std::string activeSystemWarning(std::string_view from, std::string_view axisOrder) {
    if (contains(from, "utm")) {
        if (axisOrder != "NE")
            return std::string("Aktivt koordinatsystem skal være UTM"_cp);
    } else if (contains(from, "kp2000")) {
        if (axisOrder != "NE")
            return std::string("Aktivt koordinatsystem skal være KP2000x"_cp);
    } else if (contains(from, "dktm")) {
        if (axisOrder != "EN")
            return std::string("Aktivt koordinatsystem skal være DKTMx"_cp);
    } else if (contains(from, "s34")) {
        if (axisOrder != "NW")
            return std::string("Aktivt koordinatsystem skal være S34j/S34s/S34b"_cp);
    }
    return {};
}

std::string fromLabelOfSystem(std::string_view coordinateSystemName) {
    std::string label = base::danishLowerCase(base::trimBlanks(coordinateSystemName));
    return label == "utm" ? "utm32_euref89" : label;
}

SelectionTransformOutcome transformSelection(Model& model, const std::string& from,
                                             const std::string& to, const TransformCall& call) {
    SelectionTransformOutcome outcome;
    Conversion c{classifyLabel(from), classifyLabel(to), from, to, {}, {}};
    if (c.fromKind == LabelKind::Dktm) {
        c.fromZone = zoneOfLabel(from);
        c.fromPassed = "geo_euref89";
    }
    if (c.toKind == LabelKind::Dktm) {
        c.toZone = zoneOfLabel(to);
        c.toPassed = "geo_euref89";
    }
    // A "dktm" label without a zone 1-4 has no parameters to convert with.
    if ((c.fromKind == LabelKind::Dktm && !c.fromZone) ||
        (c.toKind == LabelKind::Dktm && !c.toZone)) {
        outcome.failure = std::string("Ukendt DKTM-zone: "_cp) +
                          (c.fromKind == LabelKind::Dktm && !c.fromZone ? from : to);
        return outcome;
    }

    struct PointMove {
        punkttype* point;
        double x, y;
    };
    struct TextMove {
        txt_type* text;
        double x, y;
    };
    std::vector<PointMove> points;
    std::vector<TextMove> texts;
    for (punkttype* p = model.pointHead; p; p = p->next) {
        if (!p->selected || p->orto || p->slettet != 0)
            continue;
        double x = p->xp, y = p->yp;
        if (base::isUndefinedReal(x) || base::isUndefinedReal(y) || !convert(c, call, x, y)) {
            outcome.failure =
                "Punkt " + base::trimBlanks(p->pktnr.view()) + std::string(" uden for område !"_cp);
            return outcome;
        }
        points.push_back({p, x, y});
    }
    for (txt_type* t = model.textHead; t; t = t->next) {
        if (!t->selected || t->slettet != 0)
            continue;
        double x = t->xp, y = t->yp;
        if (base::isUndefinedReal(x) || base::isUndefinedReal(y) || !convert(c, call, x, y)) {
            outcome.failure =
                "Tekst " + base::trimBlanks(t->txt) + std::string(" uden for område !"_cp);
            return outcome;
        }
        texts.push_back({t, x, y});
    }

    DataExtents extents;
    for (const PointMove& m : points) {
        m.point->xp = m.x;
        m.point->yp = m.y;
        extents.extend(m.x, m.y, m.point->zp);
    }
    for (const TextMove& m : texts) {
        m.text->xp = m.x;
        m.text->yp = m.y;
        extents.extend(m.x, m.y, undefinedReal);
    }
    outcome.applied = true;
    outcome.points = static_cast<int>(points.size());
    outcome.texts = static_cast<int>(texts.size());
    if (extents.hasPlane()) {
        model.dataExtents = extents;
        model.view.viewFromExtents(extents);
        model.view.squareCurrentView();
    }
    model.dataChanged = true;
    model.pointsEdited();
    if (model.pointCount > 5000)
        model.blocksStale = true;
    return outcome;
}

} // namespace zov::kuz
