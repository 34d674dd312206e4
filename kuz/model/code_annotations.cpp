#include "kuz/model/code_annotations.h"

#include "base/core/number_format.h"
#include "base/core/project_parameters.h"
#include "base/core/text.h"
#include "base/core/text_settings_state.h"
#include "kuz/model/code_visibility.h"
#include "kuz/model/model.h"
#include "kuz/model/model_tools.h"
#include "kuz/model/placed_texts.h"
#include "kuz/model/point_numbering.h"
#include "platform/ui_port.h"

#include <string>

namespace zov::kuz {

int addCoordinateTable(Model& model, Position3& pickPoint1) {
    bool any = false;
    for (const punkttype* p = model.pointHead; p && !any; p = p->next)
        any = p->selected && p->slettet == 0;
    if (!any) {
        platform::ui().showError("Der er ikke valgt punkter !");
        return 0;
    }
    base::TextSettings& s = base::textSettings();
    s.code = makePointCode(model.codes(), model.activeCode, '0', '0');
    const double step = s.size * 0.0125 + s.lineSpacing * 0.01;
    const base::ProjectParameters& par = base::projectParameters();
    const std::string& order = model.settings.axisOrder;
    // The model keeps the first coordinate negated for these axis orders.
    const bool negated = order == "EN" || order == "NE";
    const base::FormatDecimals& decimals = base::formatDecimals();

    int made = 0;
    const auto place = [&](const std::string& line) {
        s.x = pickPoint1.x;
        s.y = pickPoint1.y;
        s.z = pickPoint1.z;
        placeText(model, line, false);
        ++made;
        pickPoint1.y -= step;
    };
    place(base::padRight(par.value(37), 12) + base::padRight(par.value(39), 11) +
          base::padRight(par.value(40), 11) + base::padRight(par.value(41), 8));
    for (const punkttype* p = model.pointHead; p; p = p->next) {
        if (!p->selected || p->slettet != 0)
            continue;
        std::string line = base::padRight(base::trimBlanks(p->pktnr), 12);
        line += base::formatReal(p->yp, 11, decimals.coordinate);
        line += base::formatReal(negated ? -p->xp : p->xp, 11, decimals.coordinate);
        if (p->zp < -999.9)
            line += std::string(8, ' ');
        else
            line += base::formatReal(p->zp, 8, decimals.height);
        place(line);
    }
    model.dataChanged = true;
    return made;
}

int addCodeLegend(Model& model, Position3& pickPoint1) {
    base::TextSettings& s = base::textSettings();
    const int justification = s.justification;
    s.justification = 2;
    const std::vector<CodeEntry> used = listUsedCodes(model);
    const double a = s.size * 0.0125;
    const double z = base::undefinedReal;
    const std::string savedCode = model.activeCode;
    int rows = 0;
    for (const CodeEntry& code : used) {
        if (!code.vis)
            continue;
        const double x = pickPoint1.x, y = pickPoint1.y;
        model.activeCode = code.kode;
        switch (code.geomType) {
        case 2:
            addFourPointLine(
                model, {{{x, y + a, z}, {x + a, y, z}, {x + a, y + a, z}, {x + 2 * a, y, z}}});
            break;
        case 3:
            addQuadArea(model, {{{x + 0.2 * a, y, z},
                                 {x + 1.8 * a, y, z},
                                 {x + 1.8 * a, y + a, z},
                                 {x + 0.2 * a, y + a, z}}});
            break;
        case 1:
            addCodedPoint(model, '0', "-", z, y + 0.5 * a, x + a);
            break;
        default:
            addTriangleArea(model, {{{x + 0.5 * a, y, z}, {x + a, y + a, z}, {x + 1.5 * a, y, z}}});
            break;
        }
        s.code = makePointCode(model.codes(), savedCode, '0', '0');
        s.x = x - a;
        s.y = y;
        s.z = z;
        placeText(model, code.beskriv, false);
        pickPoint1.y -= a + s.lineSpacing * 0.01;
        ++rows;
    }
    model.activeCode = savedCode;
    s.justification = justification;
    model.dataChanged = true;
    return rows;
}

void refreshObjectCode(Model& model, std::string_view newCode) {
    const std::string_view base = newCode.substr(0, 10);
    CodeLookup& codes = model.codes();
    int object = 0;
    bool startNew = true;
    for (punkttype* p = model.pointHead; p; p = p->next) {
        if (!p->vis || !p->scaleOK)
            continue;
        if (startNew) {
            ++object;
            startNew = false;
        }
        // The end of an object is judged by the digit it had when it was picked.
        startNew = Model::endsObject(p->gkod);
        if (object < model.pickedObjectNo)
            continue;
        if (object > model.pickedObjectNo)
            break;
        const char digit = codes.splitCodeSuffix(p->pkode).geometry;
        p->pkode = makePointCode(codes, base, digit, '0');
        p->gkod = digit - '0';
        applyAttributes(*p, pointCodeAttributes(codes, p->pkode));
    }
    model.dataChanged = true;
}

} // namespace zov::kuz
