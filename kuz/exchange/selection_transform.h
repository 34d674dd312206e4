#pragma once
// Transformation of the selected points and texts from one coordinate system label of
// the transformation library to another. The DKTM zones are converted here to and from
// geographic EUREF89, which is what the library is handed for them.
//
// All or nothing: every selected point (ortho points excepted) and text is transformed
// into a copy first; only when each of them succeeded are the new coordinates put into
// the model. A failure reports the first object that failed and leaves the drawing
// untouched, so it never holds two coordinate systems at once.

#include "base/core/transform_binding.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zov::kuz {

class Model;

// The 22 labels of the two boxes.
const std::vector<std::string>& transformationLabels();

enum class LabelKind { Geographic, Utm, Kp2000, Dktm, Other };
// By substring, in this order: "geo", "utm", "kp2000", "dktm", anything else.
LabelKind classifyLabel(std::string_view label);

// The library's transformation: status 0 on success.
using TransformCall =
    std::function<int(const std::string& from, const std::string& to, double x, double y, double z,
                      double& xOut, double& yOut, double& zOut)>;
// The call through a bound library (its `transform` entry point).
TransformCall transformThroughLibrary(const base::TransformLibrary& library);

// The warning of the active system against the from label ("Aktivt koordinatsystem skal
// være UTM" ...); empty when they agree.
std::string activeSystemWarning(std::string_view from, std::string_view axisOrder);

// The from label that the window offers for the project's system: lower case, "utm"
// becomes "utm32_euref89".
std::string fromLabelOfSystem(std::string_view coordinateSystemName);

struct SelectionTransformOutcome {
    bool applied = false;
    int points = 0; // transformed
    int texts = 0;
    std::string failure; // "Punkt <nr> uden for område !" or "Tekst <txt> uden for område !"
};

// "&Transformér". `call` is never used for a label it cannot serve beyond its status.
// On success the view is fitted to the data and the drawing marked changed.
SelectionTransformOutcome transformSelection(Model& model, const std::string& from,
                                             const std::string& to, const TransformCall& call);

} // namespace zov::kuz
