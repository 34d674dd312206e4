#include "base/core/editor_parameters.h"

#include "base/core/colour_tables.h"
#include "base/core/number_format.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "platform/paths.h"

#include <algorithm>

#include <cmath>

namespace zov::base {

namespace {

std::string jn(const std::string& v, bool defaultYes) {
    if (defaultYes)
        return isNo(v) ? "N" : "J";
    return isYes(v) ? "J" : "N";
}

bool flag(const std::string& v) {
    return trimBlanks(v) != "0";
}

int integer(const std::string& v, int fallback) {
    int pos = 1;
    int status = 0;
    const int value = nextInteger(v, pos, status);
    return status == tokenFound ? value : fallback;
}

double real(const std::string& v, double fallback) {
    int pos = 1;
    int status = 0;
    const double value = nextReal(v, pos, status);
    return status == tokenFound ? value : fallback;
}

std::string text(const std::string& v, const std::string& fallback) {
    const std::string t = trimBlanks(v);
    return t.empty() ? fallback : t;
}

std::string editorFile() {
    return fileInAlternativeFolder(settings().projectFolder, settings().editorParametersFolder,
                                   "kuz.par")
        .native();
}

} // namespace

EditorParameters& editorParameters() {
    static EditorParameters instance;
    return instance;
}

EditorSettings& editorSettings() {
    static EditorSettings instance;
    return instance;
}

bool parseEditorParameterLines(const std::vector<std::string>& lines,
                               EditorParameters& parameters) {
    for (const std::string& line : lines) {
        int pos = 1;
        int status = 0;
        const int number = nextInteger(line, pos, status);
        if (status == tokenEndOfLine)
            continue;
        if (status != tokenFound)
            return false;
        if (number < 1 || number > editorParameterCount)
            continue;
        parameters.entries[number].value =
            trimBlanks(pos <= static_cast<int>(line.size()) ? line.substr(pos) : std::string());
    }
    return true;
}

EditorSettings editorSettingsFrom(const EditorParameters& p) {
    const auto v = [&](int n) -> const std::string& { return p.entries[n].value; };
    EditorSettings s;
    s.showLines = jn(v(1), true);
    s.showAreas = jn(v(2), true);
    s.labelKind = text(v(3), "I");
    s.gridSnap = jn(v(4), false);
    s.showGrid = flag(v(5));
    s.gridSpacing = real(v(6), 10.0);
    s.drawInColours = jn(v(7), true);
    s.backgroundColorIndex = integer(v(8), 0);
    s.textSize = integer(v(9), 1000);
    s.textRotation = real(v(10), 180.0);
    s.textJustification = integer(v(11), 2);
    s.snapToPoints = flag(v(12));
    s.snapToLines = flag(v(13));
    s.splines = jn(v(14), true);
    s.showSymbols = flag(v(15));
    s.showTexts = flag(v(16));
    s.pointMarking = flag(v(17));
    s.activeCode = text(v(18), "100").substr(0, 10);
    s.activeHeight = real(v(19), undefinedReal);
    // Entry 20 is read first and then replaced by entry 38.
    s.highlightColorIndex = integer(v(20), 0);
    s.pickRadius = integer(v(21), 4);
    s.snapWhileMoving = flag(v(22));
    s.pointLabelFontColor = integer(v(23), 3);
    s.textBackgroundColorIndex = integer(v(24), s.backgroundColorIndex);
    s.crossHairColorIndex = integer(v(25), s.backgroundColorIndex);
    s.gridAsLines = flag(v(26));
    s.ownSymbols = flag(v(27));
    s.ownStrokeFont = flag(v(28));
    s.symbolFontName = text(v(29), "Wingdings");
    s.textFontName1 = text(v(30), "ARIAL");
    s.textFontName2 = text(v(31), "ARIAL");
    s.pointLabelRotation = real(v(32), 180.0);
    s.pointLabelFontSize = integer(v(33), 1);
    s.lineWidthFactor = std::clamp(integer(v(34), 1), 1, 6);
    s.pointSize = integer(v(35), 2);
    s.areaFillStyle = integer(v(36), 1);
    s.showLineTypes = flag(v(37));
    s.highlightColorIndex = integer(v(38), 255);
    s.showLineWidths = flag(v(39));
    s.showByScale = flag(v(40));
    s.saveWindowExtent = flag(v(41));
    s.printScale = integer(v(42), 1000);
    s.printFrameType = flag(v(43));
    s.printNorthArrow = flag(v(44));
    s.optimisePictures = flag(v(45));
    s.printBackground = flag(v(46));
    s.printScaleBar = flag(v(47));
    s.printLineWidth = integer(v(48), 1);
    s.printText = trimBlanks(v(49));
    s.showPictures = flag(v(50));
    s.symbolListFile = trimBlanks(v(51));
    s.transparentSymbols = flag(v(52));
    s.arrowLength = real(v(53), 3.0);
    s.arrowWidth = real(v(54), 1.0);
    s.filledArrows = flag(v(55));
    s.snapToHeights = flag(v(56));
    s.pointColorIndex = integer(v(57), 0);
    s.filledPoints = flag(v(58));
    s.selectedPointColorIndex = integer(v(59), 255);
    s.filledSelectedPoints = flag(v(60));
    return s;
}

void storeEditorSettings(const EditorSettings& s, EditorParameters& p) {
    const auto set = [&](int n, std::string value) { p.entries[n].value = std::move(value); };
    const auto f = [](bool b) { return std::string(b ? "1" : "0"); };
    const auto i = [](int v) { return std::to_string(v); };
    const auto r3 = [](double v) { return formatReal(v, 12, 3); };
    set(1, s.showLines);
    set(2, s.showAreas);
    set(3, s.labelKind);
    set(4, s.gridSnap);
    set(5, f(s.showGrid));
    set(6, r3(s.gridSpacing));
    set(7, s.drawInColours);
    set(8, i(s.backgroundColorIndex));
    set(9, i(s.textSize));
    set(10, r3(s.textRotation));
    set(11, i(s.textJustification));
    set(12, f(s.snapToPoints));
    set(13, f(s.snapToLines));
    set(14, s.splines);
    set(15, f(s.showSymbols));
    set(16, f(s.showTexts));
    set(17, f(s.pointMarking));
    set(18, s.activeCode);
    set(19, formatReal(s.activeHeight, 12, 4));
    set(20, i(s.highlightColorIndex));
    set(21, i(s.pickRadius));
    set(22, f(s.snapWhileMoving));
    set(23, i(s.pointLabelFontColor));
    set(24, i(s.textBackgroundColorIndex));
    set(25, i(s.crossHairColorIndex));
    set(26, f(s.gridAsLines));
    set(27, f(s.ownSymbols));
    set(28, f(s.ownStrokeFont));
    set(29, s.symbolFontName);
    set(30, s.textFontName1);
    set(31, s.textFontName2);
    set(32, formatReal(std::nearbyint(s.pointLabelRotation), 1, 0));
    set(33, i(s.pointLabelFontSize));
    set(34, i(s.lineWidthFactor));
    set(35, i(s.pointSize));
    set(36, i(s.areaFillStyle));
    set(37, f(s.showLineTypes));
    set(38, i(s.highlightColorIndex));
    set(39, f(s.showLineWidths));
    set(40, f(s.showByScale));
    set(41, f(s.saveWindowExtent));
    set(42, i(s.printScale));
    set(43, f(s.printFrameType));
    set(44, f(s.printNorthArrow));
    set(45, f(s.optimisePictures));
    set(46, f(s.printBackground));
    set(47, f(s.printScaleBar));
    set(48, i(s.printLineWidth));
    set(49, s.printText);
    set(50, f(s.showPictures));
    set(51, s.symbolListFile);
    set(52, f(s.transparentSymbols));
    set(53, r3(s.arrowLength));
    set(54, r3(s.arrowWidth));
    set(55, f(s.filledArrows));
    set(56, f(s.snapToHeights));
    set(57, i(s.pointColorIndex));
    set(58, f(s.filledPoints));
    set(59, i(s.selectedPointColorIndex));
    set(60, f(s.filledSelectedPoints));
}

std::vector<std::string> formatEditorParameterLines(const EditorParameters& p) {
    std::vector<std::string> lines;
    for (int n = 1; n <= editorParameterCount; ++n)
        lines.push_back(padLeft(std::to_string(n), 3) + " " + p.entries[n].value);
    return lines;
}

int readEditorParameters() {
    EditorParameters& p = editorParameters();
    for (auto& e : p.entries)
        e = ZovPar{};
    p.readSucceeded = true;
    const std::string path = editorFile();
    p.fileName = path;
    int result = 0;
    if (zov::platform::fileExists(path)) {
        const auto lines = readTextLines(path);
        if (!lines || !parseEditorParameterLines(*lines, p)) {
            p.readSucceeded = false;
            result = 1;
        }
    }
    editorSettings() = editorSettingsFrom(p);
    colourTables().backgroundColorIndex = editorSettings().backgroundColorIndex;
    return result;
}

WriteResult writeEditorParameters() {
    EditorParameters& p = editorParameters();
    if (!p.readSucceeded)
        return WriteResult::RefusedAfterFailedRead;
    storeEditorSettings(editorSettings(), p);
    const std::string path = editorFile();
    p.fileName = path;
    if (!writeTextLines(path, formatEditorParameterLines(p))) {
        showCannotSave(path);
        return WriteResult::Failed;
    }
    return WriteResult::Written;
}

} // namespace zov::base
