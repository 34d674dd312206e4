/*
 * Turns point and text records into the strings of the edit forms and back. The fill functions
 * read a buffer record into a form, and the apply functions parse the form into a buffer, which is
 * a copy and not yet the stored record. Plane coordinates pass through planeTexts one way and
 * readPlane the other, so a change to one needs its counterpart in the other. The apply functions
 * report no errors; the messages for a bad coordinate come from checkCoordinateField.
 */
#include "kuz/commands/edit/object_editors.h"

#include "base/core/number_format.h"
#include "base/core/project_parameters.h"
#include "base/core/text.h"
#include "kuz/model/code_visibility.h"
#include "kuz/model/info_blocks.h"
#include "kuz/model/model.h"
#include "kuz/model/view_transform.h"
#include "platform/cp1252.h"

#include <cmath>

namespace zov::kuz::window {

using namespace platform::literals;

namespace {

// Trims before it cuts, so surrounding blanks do not use up the n characters.
std::string cut(std::string_view text, std::size_t n) {
    std::string s = base::trimBlanks(text);
    if (s.size() > n)
        s.resize(n);
    return s;
}

bool exchanged(const Model& model) {
    return model.settings.axisOrder == "EN";
}

// The plane coordinates as the two fields show them: the second stored one (kind 1) in
// the first field, the first (kind 2) in the second; the other way round for "EN".
std::pair<std::string, std::string> planeTexts(const Model& model, double first, double second) {
    const base::FormatDecimals& d = base::formatDecimals();
    const std::string& order = model.settings.axisOrder;
    std::string a = base::trimBlanks(coordinateToText(1, second, order, d.coordinate, d.height));
    std::string b = base::trimBlanks(coordinateToText(2, first, order, d.coordinate, d.height));
    // Swapped only after both are formatted, so each value is converted with its own kind
    // whichever field it ends up in.
    if (exchanged(model))
        std::swap(a, b);
    return {a, b};
}

void readPlane(const Model& model, std::string a, std::string b, double& first, double& second) {
    // Undoes the swap of planeTexts before parsing, so that a again holds the text of kind 1, the
    // second stored coordinate. Without it "EN" projects would get their two coordinates exchanged
    // each time a form is applied.
    if (exchanged(model))
        std::swap(a, b);
    second = textToCoordinate(a, 1, model.settings.axisOrder);
    first = textToCoordinate(b, 2, model.settings.axisOrder);
}

std::string heightText(const Model& model, double z) {
    const base::FormatDecimals& d = base::formatDecimals();
    return base::trimBlanks(
        coordinateToText(3, z, model.settings.axisOrder, d.coordinate, d.height));
}

int integerOr(std::string_view text, int otherwise) {
    const std::string t = base::trimBlanks(text);
    int pos = 1, status = 0;
    const int n = base::nextInteger(t, pos, status);
    // The number must use up the whole text: for "12" pos has to end beyond 2. An empty text, or
    // one with something left after the number, gives the fallback.
    return status == 0 && !t.empty() && pos > static_cast<int>(t.size()) ? n : otherwise;
}

} // namespace

std::string codeDescription(const Model& model, std::string_view code) {
    const CodeLookup& codes = model.codes();
    const int index = codes.findCode(codes.codeTableKey(code));
    // Index 0 or below means the code is not in the table, and the description is then empty.
    return index > 0 ? codes.entry(index).beskriv : std::string();
}

std::vector<std::string> recordLabels() {
    std::vector<std::string> labels;
    // Yields five labels in entry order. A blank entry still gives an empty label, so the
    // positions hold.
    for (int entry = 37; entry <= 41; ++entry)
        labels.push_back(base::trimBlanks(base::projectParameters().value(entry)));
    return labels;
}

PointForm fillPointForm(const Model& model, const punkttype& buffer, int runningNumber,
                        int objectNumber) {
    PointForm f;
    f.number = base::trimBlanks(buffer.pktnr.view());
    f.code = base::trimBlanks(buffer.pkode.view());
    f.description = codeDescription(model, buffer.pkode.view());
    std::tie(f.coordinate1, f.coordinate2) = planeTexts(model, buffer.xp, buffer.yp);
    f.height = heightText(model, buffer.zp);
    f.origin = base::trimBlanks(buffer.oprind.view());
    f.rotation = std::to_string(buffer.iRot);
    f.group = std::to_string(buffer.grp);
    // The running and object numbers come from the caller and are only shown: applyPointForm does
    // not read them back, nor the description, block, deleted flag or info rows.
    f.runningNumber = std::to_string(runningNumber);
    f.objectNumber = std::to_string(objectNumber);
    f.block = buffer.bloknr;
    f.selected = buffer.selected;
    f.deleted = buffer.slettet != 0;
    f.info = infoRows(buffer.info);
    return f;
}

void applyPointForm(Model& model, const PointForm& form, punkttype& buffer) {
    buffer.pktnr = cut(form.number, 13);
    buffer.pkode = cut(form.code, 10);
    buffer.oprind = cut(form.origin, 10);
    readPlane(model, form.coordinate1, form.coordinate2, buffer.xp, buffer.yp);
    buffer.zp = textToCoordinate(form.height, 3, model.settings.axisOrder);
    // A rotation or group that is not a whole number becomes 0; the old value is not kept.
    buffer.iRot = integerOr(form.rotation, 0);
    buffer.grp = integerOr(form.group, 0);
    buffer.selected = form.selected;
    // Last, because the attributes are looked up from the code just stored in the buffer.
    applyAttributes(buffer, pointCodeAttributes(model.codes(), buffer.pkode));
}

TextForm fillTextForm(const Model& model, const txt_type& buffer) {
    TextForm f;
    std::string text = buffer.txt;
    // Only trailing blanks go. Leading ones are part of the text, which is why trimBlanks is not
    // used; applyTextForm does the same.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    f.text = text;
    f.code = base::trimBlanks(buffer.pkode.view());
    f.description = codeDescription(model, buffer.pkode.view());
    std::tie(f.coordinate1, f.coordinate2) = planeTexts(model, buffer.xp, buffer.yp);
    f.height = heightText(model, buffer.zp);
    double angle = buffer.rot;
    // Takes off one full turn at most: 450 shows as 90, while 360 itself and negative angles stay.
    // The form holds whole degrees, so 44.6 shows as 45.
    if (angle > 360)
        angle -= 360;
    f.angle = static_cast<int>(std::lround(angle));
    f.size = base::trimBlanks(base::formatReal(buffer.size, 5, 0));
    f.justification = buffer.just;
    f.selected = buffer.selected;
    return f;
}

void applyTextForm(Model& model, const TextForm& form, txt_type& buffer) {
    std::string text = form.text;
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    buffer.txt = text;
    buffer.pkode = cut(form.code, 10);
    readPlane(model, form.coordinate1, form.coordinate2, buffer.xp, buffer.yp);
    buffer.zp = textToCoordinate(form.height, 3, model.settings.axisOrder);
    buffer.rot = form.angle;
    // Unlike rotation and group of a point, a size that cannot be read keeps the value already in
    // the buffer.
    buffer.size = integerOr(form.size, buffer.size);
    buffer.just = form.justification;
    buffer.selected = form.selected;
    applyAttributes(buffer, textCodeAttributes(model.codes(), buffer.pkode));
}

// Returns nothing when the field is acceptable, otherwise the message to show.
std::optional<std::string> checkCoordinateField(std::string_view text) {
    const std::string t = base::trimBlanks(text);
    // Dashes alone are the undefined value as the fields show it.
    if (!t.empty() && t.find_first_not_of('-') == std::string::npos)
        return std::nullopt;
    int pos = 1, status = 0;
    base::nextReal(t, pos, status);
    if (status != 0 || t.empty())
        return std::string("Der skal indtastes et tal - Prøv igen!"_cp);
    // pos counts from 1, hence the minus 1, and the limit keeps substr from throwing when pos lies
    // beyond the end. What is left decides the message: "12.5 7" leaves "7", a second number, so
    // one value is asked for; a rest that is no number asks for a number.
    const std::string rest =
        base::trimBlanks(std::string_view(t).substr(std::min<std::size_t>(t.size(), pos - 1)));
    if (rest.empty())
        return std::nullopt;
    int next = 1, second = 0;
    base::nextReal(rest, next, second);
    if (second == 0)
        return std::string("Der skal indtastes én værdi - Prøv igen!"_cp);
    return std::string("Der skal indtastes et tal - Prøv igen!"_cp);
}

std::vector<std::pair<std::string, std::string>> infoRows(const infotype* first) {
    std::vector<std::pair<std::string, std::string>> rows;
    int running = 0;
    for (const infotype* i = first; i; i = i->next) {
        if (i != first && i->seqStart)
            break;
        const std::string& line = i->info;
        const std::size_t colon = line.find(':');
        // The name starts at index 3, after a prefix such as "90 ", and a colon at 4 or later
        // leaves it at least one character. "90 Dia:200" has its colon at 6 and gives "Dia" and
        // "200".
        if (colon != std::string::npos && colon >= 4) {
            std::string value = line.substr(colon + 1);
            if (value.size() > 256)
                value.resize(256);
            rows.emplace_back(line.substr(3, colon - 3), value);
        } else {
            // Lines without a name are shown whole and numbered among themselves: a plain, a named
            // and a plain line get 1, the name and 2.
            rows.emplace_back(std::to_string(++running), line);
        }
    }
    return rows;
}

std::vector<std::string> infoMemo(const infotype* first) {
    std::vector<std::string> lines;
    for (const infotype* i = first; i; i = i->next) {
        // Stops where the next block opens, so the lines of other records stay out. The lines are
        // returned whole, prefix included.
        if (i != first && i->seqStart)
            break;
        lines.push_back(i->info);
    }
    return lines;
}

void replaceInfoLines(Model& model, infotype*& info, const std::vector<std::string>& lines) {
    // No lines means no change: the existing block stays, so this cannot be used to empty it.
    if (lines.empty())
        return;
    const infotype* before = info;
    // Ends any block still open, so that the first line added below starts a new one.
    model.closeInfoBlock();
    infotype* first = nullptr;
    for (const std::string& line : lines) {
        infotype* added = model.addInfoLine(90, line);
        if (!first)
            first = added;
    }
    model.closeInfoBlock();
    info = first;
    // A block typed earlier into the same copy is carried by no record: it goes. The
    // record's own block stays until the copy is stored over it.
    releaseInfoBlocks(model, {before});
}

} // namespace zov::kuz::window
