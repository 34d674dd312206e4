/*
 * Carries values between the editor settings and two small dialogs, one load and one store for
 * each. Colour indices and the pick radius are clamped in both directions, so an out-of-range
 * value is brought into range whichever side it comes from. The point text pair converts the
 * rotation to and from text and can refuse a store.
 */
#include "kuz/selection/small_dialog_values.h"

#include "base/core/number_format.h"
#include "base/core/text.h"
#include "platform/number_text.h"

#include <algorithm>

namespace zov::kuz::selection {

// Limits to 0 through 100, both ends included: -3 becomes 0 and 250 becomes 100.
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
    // A transparent label is shown with the same index as the background. The store reads equality
    // of the two as transparency, so loading and storing unchanged values keeps the flag.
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
    // Compares the clamped values just written: background 0 and text background -5 both end as 0
    // and count as transparent.
    labelBackgroundTransparent = s.textBackgroundColorIndex == s.backgroundColorIndex;
}

PointTextValues loadPointTexts(const base::EditorSettings& s, bool selectedOnly) {
    PointTextValues v;
    // Only a one-character kind is looked up; an empty, longer or unknown one gives -1, meaning no
    // choice.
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
    // Parsed before anything is written, so a rotation that is not a number leaves the settings
    // and `selectedOnly` unchanged. The returned text is the error; an empty result means success.
    const auto rotation = platform::parseRealText(base::trimBlanks(v.rotation));
    if (!rotation)
        return std::string("Fejl i numerisk input ! (Drejning)");
    s.pointLabelRotation = *rotation;
    selectedOnly = v.selectedOnly;
    // The range check lets -1 through without effect, so the old kind survives when none was
    // chosen.
    if (v.kind >= 0 && v.kind < static_cast<int>(pointLabelKinds.size()))
        s.labelKind = std::string(1, pointLabelKinds[static_cast<std::size_t>(v.kind)]);
    // A blank name keeps the font already set.
    if (!base::trimBlanks(v.fontName).empty())
        s.textFontName1 = v.fontName;
    return std::nullopt;
}

} // namespace zov::kuz::selection
