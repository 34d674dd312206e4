#include "kuz/commands/entry/snap_entry.h"

#include "base/core/editor_parameters.h"
#include "base/core/number_format.h"
#include "base/core/text.h"
#include "kuz/window/command_table.h"
#include "kuz/window/editor.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <cmath>

namespace zov::kuz::window {

using namespace platform::literals;

namespace {

constexpr std::string_view numericError = "Fejl i numerisk input !";

std::string trimmedNumber(std::string_view text) {
    return base::trimBlanks(text);
}

} // namespace

char typedCharacter(char key) {
    return key == ',' ? '.' : key;
}

std::string typed(std::string_view keys) {
    std::string out;
    for (char k : keys)
        out += typedCharacter(k);
    return out;
}

std::optional<double> readOneReal(std::string_view text) {
    int pos = 0, status = 0;
    const double v = base::nextReal(text, pos, status);
    if (status != base::tokenFound)
        return std::nullopt;
    int rest = 0;
    base::nextReal(text, pos, rest);
    if (rest != base::tokenEndOfLine)
        return std::nullopt;
    return v;
}

std::optional<int> readOneInteger(std::string_view text) {
    int pos = 0, status = 0;
    const int v = base::nextInteger(text, pos, status);
    if (status != base::tokenFound)
        return std::nullopt;
    int rest = 0;
    base::nextInteger(text, pos, rest);
    if (rest != base::tokenEndOfLine)
        return std::nullopt;
    return v;
}

SnapPointFields snapPointFields(const punkttype& candidate, const SnapOptions& options,
                                const SnapDialogState& state) {
    SnapPointFields f;
    f.number = base::trimBlanks(candidate.pktnr.view());
    f.code = base::trimBlanks(candidate.pkode.view());
    f.height = isUndefinedReal(candidate.zp) ? std::string("-")
                                             : base::trimBlanks(base::formatHeight(candidate.zp));
    f.sameNumber = state.snapSameNumber;
    f.heightSnap = options.heightSnap;
    return f;
}

std::array<bool, 3> offsetFieldsEnabled(bool addOffsets, bool heightSnap) {
    return {addOffsets, addOffsets, addOffsets && heightSnap};
}

bool offsetFieldAcceptable(std::string_view text) {
    // A leading "-" is no pass: "-x" would otherwise be stored as an undefined offset.
    return readOneReal(text).has_value();
}

bool storeSnapPoint(const SnapPointFields& fields, SnapOptions& options, SnapDialogState& state,
                    bool& editorHeightSnap) {
    std::array<double, 3> offsets{};
    if (fields.addOffsets) {
        for (int i = 0; i < 3; ++i) {
            const auto v = readOneReal(fields.offsets[static_cast<std::size_t>(i)]);
            if (!v)
                return false;
            offsets[static_cast<std::size_t>(i)] = *v;
        }
    }
    state.snapSameNumber = fields.sameNumber;
    options.heightSnap = fields.heightSnap;
    editorHeightSnap = fields.heightSnap;
    options.snapAddOffsets = fields.addOffsets;
    if (fields.addOffsets) {
        options.snapOffsetY = offsets[0];
        options.snapOffsetX = offsets[1];
        options.snapOffsetZ = offsets[2];
    }
    return true;
}

bool angleOffered(const KuzEditor& e, const SnapDialogState& state) {
    return state.placingText || e.inMode(mode::copyObject) || e.inMode(mode::moveObject) ||
           (e.inMode(mode::drawing) && e.newType == 1);
}

SnapLineFields snapLineFields(const punkttype& from, const punkttype& to,
                              const SnapOptions& options, const SnapDialogState& state,
                              bool offerAngle) {
    SnapLineFields f;
    f.from = base::trimBlanks(from.pktnr.view());
    f.to = base::trimBlanks(to.pktnr.view());
    f.angleOffered = offerAngle;
    f.splitLine = options.snapSplitLine;
    f.midPoint = options.snapMidPoint;
    f.heightSnap = options.heightSnap;
    f.angleSnap = state.angleSnap;
    f.angle = std::to_string(std::lround(options.snapAngle));
    f.orthoDistanceSnap = options.orthoDistanceSnap;
    f.orthoDistance = base::trimBlanks(base::formatDistance(options.orthoDistance));
    return f;
}

void addRightAngle(SnapLineFields& fields, SnapOptions& options) {
    options.snapAngle += 90;
    fields.angle = std::to_string(std::lround(options.snapAngle));
}

bool storeSnapLine(const SnapLineFields& fields, SnapOptions& options, SnapDialogState& state,
                   bool& editorHeightSnap) {
    std::optional<int> angle;
    if (fields.angleOffered) {
        angle = readOneInteger(fields.angle);
        if (!angle)
            return false;
    }
    const auto distance = readOneReal(fields.orthoDistance);
    if (!distance)
        return false;
    options.snapSplitLine = fields.splitLine;
    options.snapMidPoint = fields.midPoint;
    options.heightSnap = fields.heightSnap;
    editorHeightSnap = fields.heightSnap;
    if (angle) {
        state.angleSnap = fields.angleSnap;
        options.snapAngle = *angle;
    }
    options.orthoDistanceSnap = fields.orthoDistanceSnap;
    options.orthoDistance = *distance;
    return true;
}

DialogPlace snapDialogPlace(int windowLeft, int windowTop, PixelPoint pixel, int dialogWidth,
                            int dialogHeight, const ScreenLayout& screen) {
    DialogPlace place;
    place.top = std::max(0, windowTop + pixel.y - dialogHeight + 30);
    place.left = windowLeft + pixel.x + 20;
    if (screen.monitor == 0 && place.left + dialogWidth > screen.screenWidth)
        place.left = screen.screenWidth - dialogWidth;
    else if (screen.monitor == 1 && place.left + dialogWidth > screen.totalWidth)
        place.left = screen.totalWidth - dialogWidth;
    return place;
}

std::string numberEntryText(double value) {
    return isUndefinedReal(value) ? std::string("-")
                                  : base::trimBlanks(base::formatReal(value, 10, 3));
}

FieldRead readNumberEntry(std::string_view text) {
    FieldRead r;
    const std::string t = trimmedNumber(text);
    // A field emptied on the way to a new value is no error.
    if (t == "-" || t.empty())
        return r;
    if (const auto v = readOneReal(t))
        r.value = *v;
    else
        r.error = true;
    return r;
}

std::string heightEntryText(double value) {
    return isUndefinedReal(value) ? std::string("-") : base::trimBlanks(base::formatHeight(value));
}

FieldRead readHeightEntry(std::string_view text) {
    FieldRead r = readNumberEntry(text);
    if (r.error)
        r.replaced = "-";
    return r;
}

FieldRead readRotationEntry(std::string_view text) {
    FieldRead r;
    const std::string t = trimmedNumber(text);
    if (t.empty()) {
        r.value = 0;
        return r;
    }
    if (const auto v = readOneInteger(t)) {
        r.value = *v;
    } else {
        r.error = true;
        r.value = 0;
        r.replaced = "0";
    }
    return r;
}

void showNumberEntry(KuzEditor& e, std::string_view label) {
    EntryState& s = e.ports.state<EntryState>();
    s.numberShown = true;
    s.numberLabel = label;
    if (auto* port = e.ports.find<EntryPalettePort>())
        port->showNumberEntry(label, numberEntryText(s.enteredNumber));
}

FieldRead numberEntryChanged(KuzEditor& e, std::string_view text) {
    const FieldRead r = readNumberEntry(text);
    if (r.error)
        platform::ui().showError(numericError);
    e.ports.state<EntryState>().enteredNumber = r.value;
    return r;
}

FieldRead heightEntryChanged(std::string_view text) {
    const FieldRead r = readHeightEntry(text);
    if (r.error)
        platform::ui().showError(numericError);
    base::editorSettings().activeHeight = r.value;
    return r;
}

FieldRead rotationEntryChanged(KuzEditor& e, std::string_view text) {
    const FieldRead r = readRotationEntry(text);
    if (r.error)
        platform::ui().showError(numericError);
    e.model.activeRotation = static_cast<std::int32_t>(r.value);
    return r;
}

void registerEntryPalettes(KuzEditor& editor) {
    editor.modeChangeHooks.push_back([](KuzEditor& e) {
        EntryState& s = e.ports.state<EntryState>();
        if (!s.numberShown)
            return;
        // The value stays for the next command that asks.
        s.numberShown = false;
        if (auto* port = e.ports.find<EntryPalettePort>())
            port->hideNumberEntry();
    });
}

void registerEntryCommands(CommandTable& c) {
    c.add({"Aktivkote1Click",
           "&Par",
           "Aktiv &kote",
           "",
           [](KuzEditor& e) {
               if (auto* port = e.ports.find<EntryPalettePort>())
                   port->showHeightEntry();
           },
           {}});
    c.add({"Aktivrotation1Click",
           "&Par",
           "Aktiv rotatio&n",
           "",
           [](KuzEditor& e) {
               if (auto* port = e.ports.find<EntryPalettePort>())
                   port->showRotationEntry();
           },
           {}});
}

} // namespace zov::kuz::window
