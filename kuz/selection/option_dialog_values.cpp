#include "kuz/selection/option_dialog_values.h"

#include "base/core/number_format.h"
#include "base/core/program_services.h"
#include "base/core/text.h"
#include "kuz/model/code_visibility.h"
#include "platform/atomic_file.h"
#include "platform/number_text.h"
#include "platform/paths.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace zov::kuz::selection {

int clampSpinValue(int value) {
    return std::clamp(value, 0, 100);
}

ColourCursorValues loadColourCursor(const base::EditorSettings& s, bool labelBackgroundTransparent,
                                    bool crossHair) {
    ColourCursorValues v;
    v.background = clampSpinValue(s.backgroundColorIndex);
    v.pickRadius = clampSpinValue(s.pickRadius);
    v.net = clampSpinValue(s.crossHairColorIndex);
    v.highlight = clampSpinValue(s.highlightColorIndex);
    v.crossHair = crossHair;
    v.transparentText = labelBackgroundTransparent;
    v.textBackground =
        labelBackgroundTransparent ? v.background : clampSpinValue(s.textBackgroundColorIndex);
    return v;
}

void storeColourCursor(const ColourCursorValues& v, base::EditorSettings& s,
                       bool& labelBackgroundTransparent) {
    s.backgroundColorIndex = clampSpinValue(v.background);
    s.pickRadius = clampSpinValue(v.pickRadius);
    s.crossHairColorIndex = clampSpinValue(v.net);
    s.highlightColorIndex = clampSpinValue(v.highlight);
    s.textBackgroundColorIndex = clampSpinValue(v.textBackground);
    labelBackgroundTransparent = s.textBackgroundColorIndex == s.backgroundColorIndex;
}

PointTextValues loadPointTexts(const base::EditorSettings& s, bool selectedOnly) {
    PointTextValues v;
    const std::size_t at =
        s.labelKind.size() == 1 ? pointLabelKinds.find(s.labelKind[0]) : std::string_view::npos;
    v.kind = at == std::string_view::npos ? -1 : static_cast<int>(at);
    v.rotation = base::trimBlanks(base::formatReal(s.pointLabelRotation, 6, 0));
    v.selectedOnly = selectedOnly;
    v.fontName = s.textFontName1;
    return v;
}

std::optional<std::string> storePointTexts(const PointTextValues& v, base::EditorSettings& s,
                                           bool& selectedOnly) {
    const auto rotation = platform::parseRealText(base::trimBlanks(v.rotation));
    if (!rotation)
        return std::string("Fejl i numerisk input ! (Drejning)");
    s.pointLabelRotation = *rotation;
    selectedOnly = v.selectedOnly;
    if (v.kind >= 0 && v.kind < static_cast<int>(pointLabelKinds.size()))
        s.labelKind = std::string(1, pointLabelKinds[static_cast<std::size_t>(v.kind)]);
    if (!base::trimBlanks(v.fontName).empty())
        s.textFontName1 = v.fontName;
    return std::nullopt;
}

int textSampleAngle(double angleDegrees) {
    int angle = static_cast<int>(std::nearbyint(angleDegrees - 180));
    if (angle < 0)
        angle += 360;
    return angle;
}

int placementSquareOf(int justification) {
    for (std::size_t i = 0; i < std::size(placementSquares); ++i)
        if (placementSquares[i].justification == justification)
            return static_cast<int>(i);
    return -1;
}

int selectionMethodItem(bool select, bool wholeObjects) {
    if (select && wholeObjects)
        return 0;
    if (select)
        return 1;
    if (wholeObjects)
        return 2;
    return -1;
}

void selectionMethodSwitches(int item, bool& select, bool& wholeObjects) {
    if (item == 0 || item == 1 || item == 2) {
        select = item != 2;
        wholeObjects = item != 1;
    }
}

std::string filterFileError(const std::string& path) {
    return "Fejl ved filter-fil :" + platform::pathToText(path);
}

std::optional<FilterLines> loadDisplayFilter(const std::string& path) {
    DisplayFilter filter;
    if (!readFilterFile(path, filter))
        return std::nullopt;
    base::clearFilterRanges();
    FilterLines lines;
    const auto take = [](const std::vector<FilterRange>& ranges, char kind,
                         std::vector<std::string>& shown) {
        for (const FilterRange& r : ranges) {
            base::addFilterRange(kind, r.from + ">" + r.to);
            shown.push_back(r.from + ">" + r.to);
        }
    };
    take(filter.numberRanges, '/', lines.numbers);
    take(filter.codeRanges, '0', lines.codes);
    return lines;
}

bool saveDisplayFilter(const FilterLines& lines, const std::string& path) {
    std::string bytes;
    const auto put = [&bytes](const std::vector<std::string>& list, const char* kind) {
        for (const std::string& line : list)
            if (!base::trimBlanks(line).empty())
                bytes += kind + line + "\r\n";
    };
    put(lines.numbers, "47 ");
    put(lines.codes, "48 ");
    return platform::writeFileAtomically(path, bytes);
}

} // namespace zov::kuz::selection
