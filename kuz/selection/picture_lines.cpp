/*
 * Builds one line of text for a picked closed area, giving each vertex as a position inside the
 * current picture. Both kinds of line take the same path: closedRingFrom gathers the vertices,
 * hasExtent guards the divisions, and the picture's world rectangle scales the coordinates. The
 * functions that take a vector prompt first, build the line afterwards and append it only when it
 * is not empty, so a cancelled prompt or an open object leaves the vector as it was.
 */
#include "kuz/selection/picture_lines.h"

#include "base/core/number_format.h"
#include "base/core/text.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <cmath>

namespace zov::kuz::selection {

using namespace zov::platform::literals;

namespace {

// The null test must come first, as the rest reads the record; the two inequalities keep the
// divisors in the scaling from being 0.
bool hasExtent(const PictureFrame& f) {
    return f.picture && f.picture->Rect.xmax != f.picture->Rect.xmin &&
           f.picture->Rect.ymax != f.picture->Rect.ymin;
}

std::string texture(double value) {
    return base::trimBlanks(base::formatReal(value, 5, 2));
}

} // namespace

std::vector<const punkttype*> closedRingFrom(const punkttype* first) {
    std::vector<const punkttype*> ring;
    for (const punkttype* p = first; p; p = p->next) {
        if (p->slettet != 0)
            continue;
        ring.push_back(p);
        if (p->gkod == 8)
            return ring;
        if (p->gkod == 0 || p->gkod == 7 || p->gkod == 9)
            break;
    }
    // The vertices gathered so far are dropped, so callers can take an empty result as "not
    // closed".
    return {};
}

std::string imageMapAreaLine(const PictureFrame& frame, const punkttype* first,
                             std::string_view address, std::string_view helpText) {
    const auto ring = closedRingFrom(first);
    if (ring.empty() || !hasExtent(frame))
        return {};
    const view_type& r = frame.picture->Rect;
    std::string coords;
    for (const punkttype* p : ring) {
        // Column 0 lies at xmax and row 0 at ymax, so both pixel axes run against the world
        // coordinates. With width 800 and x from 100 to 200, a vertex at 175 gives 800 * 25 / 100
        // = 200. Nothing is clamped: a vertex outside the rectangle gets a pixel outside the
        // bitmap.
        const long px = std::lround(frame.width * (r.xmax - p->xp) / (r.xmax - r.xmin));
        const long py = std::lround(frame.height * (r.ymax - p->yp) / (r.ymax - r.ymin));
        if (!coords.empty())
            coords += ",";
        coords += std::to_string(px) + "," + std::to_string(py);
    }
    return "<AREA SHAPE=POLY COORDS=\"" + coords + "\" HREF=\"" + std::string(address) +
           "\"  ALT=\"" + std::string(helpText) + "\">";
}

bool imageMapArea(const PictureFrame& frame, const punkttype* first,
                  std::vector<std::string>& lines) {
    auto& ui = platform::ui();
    const auto address = ui.promptText({}, "Indtast web-adresse :", "");
    if (!address)
        return false;
    const auto help = ui.promptText({}, "Indtast hjælpe-tekst :"_cp, "");
    if (!help)
        return false;
    std::string line = imageMapAreaLine(frame, first, *address, *help);
    if (line.empty())
        return false;
    lines.push_back(std::move(line));
    return true;
}

std::string textureMeshLine(PictureFrame& frame, const punkttype* first, std::string_view code) {
    const auto ring = closedRingFrom(first);
    if (ring.empty() || !hasExtent(frame))
        return {};
    // This is a reference, so the record itself is changed, but only after the checks above have
    // passed. Blanks separate the fields of the line, and one inside the name would split it.
    std::string& name = frame.picture->PictName;
    for (char& c : name)
        if (c == ' ')
            c = '#';
    const view_type& r = frame.picture->Rect;
    std::string line = "    MESH " + base::padLeft(code, 8) + " $00000000 " + name;
    for (int i = 0; i < 4; ++i)
        line += " 0.00";
    line += " ";
    for (const punkttype* p : ring) {
        // u runs from 0 at xmax to 1 at xmin, while v runs from 0 at ymin to 1 at ymax, opposite
        // to the pixel rows. With y from 10 to 50, a vertex at 40 gives v = 1 - 10 / 40 = 0.75.
        const double u = (r.xmax - p->xp) / (r.xmax - r.xmin);
        const double v = 1 - (r.ymax - p->yp) / (r.ymax - r.ymin);
        line += texture(u) + " " + texture(v) + " ";
    }
    return line;
}

bool textureMeshLine(PictureFrame& frame, const punkttype* first, std::vector<std::string>& lines) {
    const auto code = platform::ui().promptText({}, "Indtast kode :", "");
    if (!code)
        return false;
    std::string line = textureMeshLine(frame, first, *code);
    if (line.empty())
        return false;
    lines.push_back(std::move(line));
    return true;
}

} // namespace zov::kuz::selection
