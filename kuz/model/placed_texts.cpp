#include "kuz/model/placed_texts.h"

#include "base/core/number_format.h"
#include "base/core/project_parameters.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "base/core/text_settings_state.h"
#include "kuz/model/model.h"
#include "kuz/model/model_tools.h"
#include "kuz/model/point_numbering.h"
#include "platform/ui_port.h"

#include <cmath>
#include <fstream>
#include <numbers>

namespace zov::kuz {

namespace {

// Above this many points the picking and the redraw use the quad-cell codes.
constexpr std::int32_t quadIndexPoints = 5000;

std::string activeTextCode(const Model& model) {
    return makePointCode(model.codes(), model.activeCode, '0', '0');
}

} // namespace

txt_type* placeText(Model& model, std::string_view text, bool selected) {
    const base::TextSettings& s = base::textSettings();
    txt_type& t = model.textTemplate;
    t.txt = std::string(text);
    t.pkode = s.code;
    t.xp = s.x;
    t.yp = s.y;
    t.zp = s.z;
    t.size = s.size;
    t.rot = s.rotation;
    t.just = s.justification;
    txt_type* placed = model.addText();
    // A placed text has no info lines: the pending block belongs to what was read before.
    placed->info = nullptr;
    placed->vis = true;
    placed->slettet = 0;
    placed->bloknr =
        model.pointCount > quadIndexPoints ? model.dataBox.quadCellCode(placed->xp, placed->yp) : 0;
    if (selected)
        placed->selected = true;
    return placed;
}

int importTextLines(Model& model, const std::string& fileName, Position3& pickPoint1) {
    base::TextSettings& s = base::textSettings();
    double direction = s.rotation * std::numbers::pi / 180.0;
    if (model.settings.axisOrder == "EN")
        direction -= std::numbers::pi / 2;
    const double step = s.size * 0.0125 + s.lineSpacing * 0.01;
    int made = 0;
    std::ifstream file(fileName, std::ios::binary);
    if (!file) {
        platform::ui().showError(base::fileErrorText(fileName));
        model.dataChanged = true;
        return 0;
    }
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        s.code = activeTextCode(model);
        s.x = pickPoint1.x;
        s.y = pickPoint1.y;
        placeText(model, line, true);
        ++model.selectedCount;
        ++made;
        pickPoint1.x += step * std::sin(direction);
        pickPoint1.y += step * std::cos(direction);
    }
    if (file.bad())
        platform::ui().showError(base::fileErrorText(fileName));
    model.dataChanged = true;
    return made;
}

void addCoordinateLabels(Model& model, const Position3& pickPoint1) {
    base::TextSettings& s = base::textSettings();
    const int justification = s.justification;
    const double rotation = s.rotation;
    const std::string& order = model.settings.axisOrder;
    const bool eastFirst = order == "EN" || order == "NE";
    const auto title = [](int entry) {
        std::string t = base::projectParameters().value(entry);
        if (t.size() > 12)
            t.resize(12);
        return base::trimBlanks(t);
    };
    const auto value = [](double v) {
        return base::trimBlanks(base::formatReal(v, 12, base::formatDecimals().coordinate));
    };
    s.code = activeTextCode(model);
    s.x = pickPoint1.x;
    s.y = pickPoint1.y;
    s.z = pickPoint1.z;
    s.justification = 1;
    s.rotation = 180;
    placeText(model, " " + title(39) + " = " + value(pickPoint1.y), false);
    s.rotation = eastFirst ? 90 : 270;
    placeText(model, " " + title(40) + " = " + value(eastFirst ? -pickPoint1.x : pickPoint1.x),
              false);
    s.justification = justification;
    s.rotation = rotation;
    model.dataChanged = true;
}

} // namespace zov::kuz
