// The routines of the edit commands on the model, without the mode machine: objects moved,
// copied and turned, the selection mirrored, scaled and snapped, and the attributes, texts
// and info lines of the selection changed.

#include "kuz/commands/edit/edit_commands.h"
#include "kuz/commands/edit/edit_internal.h"

#include "base/core/editor_parameters.h"
#include "base/core/number_format.h"
#include "base/core/plane_geometry.h"
#include "base/core/project_parameters.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "base/core/text_settings_state.h"
#include "kuz/model/code_visibility.h"
#include "kuz/model/info_blocks.h"
#include "kuz/model/model.h"
#include "kuz/model/placed_texts.h"
#include "kuz/model/point_numbering.h"
#include "kuz/model/selected_texts.h"
#include "kuz/model/selection.h"
#include "kuz/model/snapping.h"
#include "kuz/selection/selection_transforms.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <cmath>
#include <map>
#include <optional>
#include <string>

namespace zov::kuz::window {

using namespace platform::literals;

// Changes the points and texts of the model in place through its linked lists. The object routines
// work from a first vertex and gather the rest by walking forward, so a hit in the middle of an
// object goes through objectStart first. The selection routines walk from pointHead or textHead
// and pick out the selected records. Records refer to info blocks by pointer and can share them,
// so an info block is rebuilt as a new one, the records are pointed at it, and the old blocks are
// released last. moveObject and rotateObject do not mark the model as changed; that is left to the
// caller.
bool refuseWithoutSelection(const Model& model) {
    if (model.selectedCount > 0)
        return false;
    platform::ui().showError("Der er ikke valgt punkter !");
    return true;
}

namespace {

// The lines of a record's info block (empty without one).
std::vector<const infotype*> blockLines(const infotype* first) {
    // Blocks follow one another in one chain, so next runs on into the block after this one. A
    // line with seqStart set opens a new block; the first line is exempt from the test because it
    // can carry the mark itself.
    std::vector<const infotype*> lines;
    for (const infotype* i = first; i; i = i->next) {
        if (i != first && i->seqStart)
            break;
        lines.push_back(i);
    }
    return lines;
}

std::string fit(std::string s, std::size_t n) {
    if (s.size() > n)
        s.resize(n);
    return s;
}

} // namespace

// ---- the object routines ----

punkttype* objectStart(Model& model, punkttype* hit) {
    (void)model;
    // The walk back stops at a visible record that ends an object, since that one belongs to the
    // object before. Hidden records neither stop the walk nor become the start. The code of the
    // hit itself is not tested, so a hit on the last vertex still finds its own object. The hit
    // must not be null.
    punkttype* start = hit;
    for (punkttype* p = hit->prev; p; p = p->prev) {
        if (!p->vis || !p->scaleOK)
            continue;
        if (Model::endsObject(p->gkod))
            break;
        start = p;
    }
    return start;
}

// Runs to the first vertex whose gkod ends an object, that one included, or to the end of the
// list. Hidden vertices are kept, because a move or a turn has to take them along; copyObject
// filters them out itself.
std::vector<punkttype*> objectVertices(punkttype* first) {
    std::vector<punkttype*> vertices;
    for (punkttype* p = first; p; p = p->next) {
        if (p->slettet != 0)
            continue;
        vertices.push_back(p);
        if (Model::endsObject(p->gkod))
            break;
    }
    return vertices;
}

void moveObject(punkttype* first, double dx, double dy, double dz, bool heights) {
    for (punkttype* p : objectVertices(first)) {
        p->xp += dx;
        p->yp += dy;
        // An undefined height stays undefined: adding dz to the marker value would give a number
        // that passes for a real height.
        if (heights && !isUndefinedReal(p->zp))
            p->zp += dz;
    }
}

void copyObject(Model& model, punkttype* first, double dx, double dy, double dz, bool heights) {
    // Taken before the first insertion. The copies go in at the tail of the same list, where a
    // walk still under way could run into them.
    const std::vector<punkttype*> vertices = objectVertices(first);
    const std::string origin =
        defaultOrigin(model, model.settings.originMode, model.settings.specialOriginText);
    for (const punkttype* v : vertices) {
        if (!v->vis || !v->scaleOK)
            continue; // hidden vertices are not copied
        // insertPoint builds the record from these model fields, so they are filled anew before
        // each call. The number is derived from that of the record at the tail, and the tail is
        // read again for each vertex because the previous copy was put in there.
        model.newPointNr = nextPointNumber(model, model.pointTail->pktnr.view());
        model.newPointCode = v->pkode;
        model.newPointOrigin = origin;
        model.newXp = v->xp + dx;
        model.newYp = v->yp + dy;
        // With dz = 2 a height of 12.5 becomes 14.5 when heights is set and stays 12.5 when it is
        // not.
        model.newZp = heights && !isUndefinedReal(v->zp) ? v->zp + dz : v->zp;
        punkttype* after = model.pointTail;
        model.insertPoint(after);
    }
}

// Measures distance and direction from the centre first, because polarPoint then writes the new
// position over the old one. A vertex on the centre has no direction and stays where it is.
// Heights are not touched.
void rotateObject(punkttype* first, double cx, double cy, double radians) {
    for (punkttype* p : objectVertices(first)) {
        int null = 0;
        const double d = base::distance2D(p->xp, p->yp, cx, cy);
        const double t = base::directionAngle(null, p->xp - cx, p->yp - cy);
        if (null)
            continue; // on the centre
        base::polarPoint(p->xp, p->yp, cx, cy, d, radians, t);
    }
}

// ---- transforms of the selection ----

bool mirrorSelected(Model& model, double x1, double y1, double x2, double y2) {
    const double lx = x2 - x1, ly = y2 - y1;
    const double len2 = lx * lx + ly * ly;
    // Two ends that nearly coincide give no direction, and len2 is the divisor below. It is a
    // squared length, so the limit is a distance of 1e-6. The negated comparison refuses a NaN as
    // well.
    if (!(len2 > 1e-12))
        return false;
    const auto reflect = [&](double& x, double& y) {
        // t is the foot of the point on the line as a fraction of its length, and the point goes
        // as far beyond the foot as it lay before it. For the line (0,0) to (10,0) and the point
        // (3,4), t = 30/100 = 0.3, the foot is (3,0) and the result (3,-4).
        const double t = ((x - x1) * lx + (y - y1) * ly) / len2;
        const double fx = x1 + t * lx, fy = y1 + t * ly;
        x = 2 * fx - x;
        y = 2 * fy - y;
    };
    for (punkttype* p = model.pointHead; p; p = p->next)
        if (p->selected && p->slettet == 0 && !p->orto)
            reflect(p->xp, p->yp);
    // Only the position of a text is mirrored; its rotation and justification stay.
    for (txt_type* t = model.textHead; t; t = t->next)
        if (t->selected && t->slettet == 0)
            reflect(t->xp, t->yp);
    model.markEdited();
    return true;
}

// Scales the offset from the centre on each axis, so the centre stays fixed and a factor of 1
// leaves its axis alone: with cx = 100 and fx = 2, 110 becomes 120. Both triples run z, y, x, and
// a call with them in x, y, z order would still compile.
bool scaleSelected(Model& model, double fz, double fy, double fx, double cz, double cy, double cx) {
    if (refuseWithoutSelection(model))
        return false;
    for (punkttype* p = model.pointHead; p; p = p->next)
        if (p->selected && p->slettet == 0 && !p->orto) {
            p->xp = cx + fx * (p->xp - cx);
            p->yp = cy + fy * (p->yp - cy);
            if (!isUndefinedReal(p->zp))
                p->zp = cz + fz * (p->zp - cz);
        }
    for (txt_type* t = model.textHead; t; t = t->next)
        if (t->selected && t->slettet == 0) {
            t->xp = cx + fx * (t->xp - cx);
            t->yp = cy + fy * (t->yp - cy);
            // The size follows fy alone and is rounded to a whole number: 25 with a factor of 1.5
            // gives 37.5, stored as 38.
            t->size = static_cast<std::int32_t>(std::lround(t->size * fy));
        }
    model.markEdited();
    return true;
}

int snapSelected(Model& model, const SnapState& snap) {
    std::vector<punkttype*> walk;
    for (punkttype* p = model.pointHead; p; p = p->next)
        if (p->selected && p->slettet == 0 && !p->orto)
            walk.push_back(p);
    int count = 0;
    // Any value but 1 would do here: it lets a 1 on the first point count as the start of a run.
    int previous = 9;
    for (punkttype* p : walk) {
        const int digit = p->gkod;
        // Candidates are the first 1 of a run, each 9 and each 0. Digits 1, 1, 2, 9, 0 try the
        // first, fourth and fifth point. previous is set before the skip below, so it follows the
        // points that are not candidates too.
        const bool candidate = (digit == 1 && previous != 1) || digit == 9 || digit == 0;
        previous = digit;
        if (!candidate)
            continue;
        const FoundSnap found = findSnapForPoint(model, snap, *p, true, false);
        if (!found.found)
            continue;
        p->xp = found.x;
        p->yp = found.y;
        // The height is taken over only when the snap hit a point; otherwise the point keeps its
        // own.
        if (found.point)
            p->zp = found.z;
        ++count;
    }
    if (count > 0)
        model.markEdited();
    return count;
}

int reverseTwoPointLines(Model& model, const SnapState& snap) {
    const CodeLookup& codes = model.codes();
    int count = 0;
    char previous = '0';
    for (punkttype* p = model.pointHead; p; p = p->next) {
        if (!p->selected || p->slettet != 0 || p->orto)
            continue;
        const char digit = codes.splitCodeSuffix(p->pkode).geometry;
        // A 9 right after a 1 among the selected points is a line of two points; with 1, 2, 9
        // previous is 2 and nothing happens. Positions and heights change places while numbers and
        // codes stay with their records, so the line runs the other way and still reads 1, 9.
        if (digit == '9' && previous == '1' && p->prev &&
            findSnapForPoint(model, snap, *p, false, false).found) {
            std::swap(p->xp, p->prev->xp);
            std::swap(p->yp, p->prev->yp);
            std::swap(p->zp, p->prev->zp);
            ++count;
        }
        previous = digit;
    }
    if (count > 0)
        model.markEdited();
    return count;
}

// ---- attributes of the selection ----

bool changeSelectedAttribute(Model& model, AttributeKind kind, std::string_view answer,
                             bool relative) {
    if (refuseWithoutSelection(model))
        return false;
    CodeLookup& codes = model.codes();
    // The cut comes before the trimming, so leading blanks count towards the 10 characters. A
    // height is read from the whole answer instead.
    const std::string text = fit(std::string(answer), 10);
    double height = 0;
    if (kind == AttributeKind::Height) {
        const std::string t = base::trimBlanks(answer);
        int pos = 1, status = 0;
        height = base::nextReal(t, pos, status);
        // Checked before the first record is touched, so a bad number leaves the selection as it
        // was.
        if (status != 0 || t.empty()) {
            platform::ui().showError("Fejl i numerisk input !");
            return false;
        }
    }
    const std::string key = base::trimBlanks(text);
    for (punkttype* p = model.pointHead; p; p = p->next) {
        if (!p->selected || p->slettet != 0)
            continue;
        const CodeSuffix suffix = codes.splitCodeSuffix(p->pkode);
        switch (kind) {
        case AttributeKind::Code:
            // Only the table key changes. Each point gets its own geometry digit and second suffix
            // back, so lines stay joined as they were, and gkod is set last from the kept digit.
            p->pkode = makePointCode(codes, key, suffix.geometry, suffix.second);
            applyAttributes(*p, pointCodeAttributes(codes, p->pkode));
            p->gkod = suffix.geometry - '0';
            break;
        case AttributeKind::Height:
            // An absolute height is also given to points that had none, while a relative one
            // passes them over.
            if (!relative)
                p->zp = height;
            else if (!isUndefinedReal(p->zp))
                p->zp += height;
            break;
        case AttributeKind::Origin:
            p->oprind = key;
            break;
        case AttributeKind::ToPoints:
            // The key and the second suffix stay and the geometry digit becomes 0; gkod is set to
            // match.
            p->pkode = makePointCode(codes, codes.codeTableKey(p->pkode), '0', suffix.second);
            applyAttributes(*p, pointCodeAttributes(codes, p->pkode));
            p->gkod = 0;
            break;
        }
    }
    if (kind == AttributeKind::Code)
        for (txt_type* t = model.textHead; t; t = t->next)
            if (t->selected && t->slettet == 0) {
                const CodeSuffix suffix = codes.splitCodeSuffix(t->pkode);
                t->pkode = makePointCode(codes, key, suffix.geometry, suffix.second);
                applyAttributes(*t, textCodeAttributes(codes, t->pkode));
            }
    model.markEdited();
    return true;
}

int textsFromPointAttribute(Model& model, TextSource kind, int blanks, std::string_view infoKey) {
    if (refuseWithoutSelection(model))
        return 0;
    const std::string prefix(static_cast<std::size_t>(std::clamp(blanks, 0, 10)), ' ');
    base::TextSettings& settings = base::textSettings();
    // placeText works from the shared text settings, so code and position are overwritten for the
    // run and the kept copy is put back at the end. A return in between would leave the settings
    // changed.
    const base::TextSettings kept = settings;
    settings.code = makePointCode(model.codes(), model.activeCode, '0', '0');
    std::vector<const punkttype*> points;
    for (const punkttype* p = model.pointHead; p; p = p->next)
        if (p->selected && p->slettet == 0 && !p->pktnr.view().starts_with("-"))
            points.push_back(p);
    int placed = 0;
    for (const punkttype* p : points) {
        std::string text = prefix;
        switch (kind) {
        case TextSource::Number:
            text = fit(text + std::string(p->pktnr.view()), 23);
            break;
        case TextSource::Height:
            if (!isUndefinedReal(p->zp) && p->zp >= -999)
                text += base::trimBlanks(base::formatReal(p->zp, 9, base::formatDecimals().height));
            break;
        case TextSource::Origin:
            text = fit(text + std::string(p->oprind.view()), 20);
            break;
        case TextSource::Code:
            text = fit(text + std::string(p->pkode.view()), 20);
            break;
        case TextSource::Info: {
            bool found = false;
            for (const infotype* line : blockLines(p->info)) {
                const std::size_t colon = line->info.find(':');
                const std::size_t at = line->info.find(infoKey);
                // The key must stand before the colon, as behind it the match would lie in the
                // value. In "90 Dia:200" the key "Dia" is at 3 and the colon at 6, so "200" is
                // added.
                if (colon != std::string::npos && !infoKey.empty() && at != std::string::npos &&
                    at >= 1 && at < colon) {
                    text += fit(line->info.substr(colon + 1), 256);
                    found = true;
                    break;
                }
            }
            // This continue goes to the next point, so a point without a matching line gets no
            // text. A point with an undefined height does go on, with the blanks alone.
            if (!found)
                continue;
            break;
        }
        }
        settings.x = p->xp;
        settings.y = p->yp;
        placeText(model, text, false);
        ++placed;
    }
    const std::string code = settings.code;
    settings = kept;
    (void)code;
    if (placed > 0)
        model.dataChanged = true;
    return placed;
}

int textToPointAttribute(Model& model, int kind, double distance) {
    int changes = 0;
    for (const txt_type* t = model.textHead; t; t = t->next) {
        if (!t->selected || t->slettet != 0)
            continue;
        // Points need not be selected here. The distance is exclusive, so 0 matches nothing. When
        // two texts lie near the same point the later one in the list wins, and both are counted.
        for (punkttype* p = model.pointHead; p; p = p->next) {
            if (p->slettet != 0 || base::distance2D(p->xp, p->yp, t->xp, t->yp) >= distance)
                continue;
            if (kind == 1) {
                p->pktnr = fit(base::trimBlanks(t->txt), 13);
            } else {
                int pos = 1, status = 0;
                const double z = base::nextReal(t->txt, pos, status);
                // A text that does not read as a number clears the old height.
                p->zp = status == 0 ? z : undefinedReal;
            }
            ++changes;
        }
    }
    if (changes > 0)
        model.dataChanged = true;
    return changes;
}

bool addInfoToSelected(Model& model, const std::vector<std::string>& lines, bool keepExisting) {
    if (model.selectedCount == 0) {
        platform::ui().showError("Der er ikke valgt punkter/tekster !");
        return false;
    }
    // Closing before and after keeps the new lines in a block of their own; shared is its first
    // line, by which records refer to it.
    model.closeInfoBlock();
    infotype* shared = nullptr;
    for (const std::string& line : lines) {
        infotype* added = model.addInfoLine(90, line);
        if (!shared)
            shared = added;
    }
    model.closeInfoBlock();
    // The blocks given up, and the new one when every record took a copy of it instead.
    std::vector<const infotype*> replaced{shared};
    const auto give = [&](infotype*& info) {
        replaced.push_back(info);
        // Records that have no lines, or are to lose them, all point at the one shared block. The
        // others get a fresh block with their own lines first and the new ones after, since
        // appending in place would change every record carrying the old block.
        if (!keepExisting || !info) {
            info = shared;
            return;
        }
        const std::vector<const infotype*> own = blockLines(info);
        infotype* first = nullptr;
        for (const infotype* i : own) {
            infotype* copy = model.addInfoLineVerbatim(i->infoType, i->info);
            if (!first)
                first = copy;
        }
        for (const infotype* i : blockLines(shared))
            model.addInfoLineVerbatim(i->infoType, i->info);
        model.closeInfoBlock();
        info = first;
    };
    for (punkttype* p = model.pointHead; p; p = p->next)
        if (p->selected && p->slettet == 0)
            give(p->info);
    for (txt_type* t = model.textHead; t; t = t->next)
        if (t->selected && t->slettet == 0)
            give(t->info);
    // Comes after all the records are repointed, so that a block still carried by some record can
    // be told from one that is not.
    releaseInfoBlocks(model, replaced);
    model.dataChanged = true;
    return true;
}

bool insertNumberInfoLines(Model& model, std::string_view codeText) {
    if (refuseWithoutSelection(model))
        return false;
    std::vector<const infotype*> replaced;
    for (punkttype* p = model.pointHead; p; p = p->next) {
        if (!p->selected || p->slettet != 0)
            continue;
        replaced.push_back(p->info);
        model.closeInfoBlock();
        infotype* first = nullptr;
        for (const infotype* i : blockLines(p->info)) {
            infotype* copy = model.addInfoLineVerbatim(i->infoType, i->info);
            if (!first)
                first = copy;
        }
        // The number differs from point to point, so no block is shared here. Code text "PNR" and
        // number "12" give the line "90 PNR 12", placed after the copies of the point's own lines
        // or alone when it has none.
        infotype* line = model.addInfoLineVerbatim(90, "90 " + std::string(codeText) + " " +
                                                           std::string(p->pktnr.view()));
        p->info = first ? first : line;
        model.closeInfoBlock();
    }
    releaseInfoBlocks(model, replaced);
    model.dataChanged = true;
    return true;
}

bool deleteInfoOfSelected(Model& model) {
    if (refuseWithoutSelection(model))
        return false;
    std::vector<const infotype*> removed;
    for (punkttype* p = model.pointHead; p; p = p->next)
        if (p->selected) {
            // The pointer is noted before it is cleared; afterwards nothing in the record leads to
            // the old block.
            removed.push_back(p->info);
            p->info = nullptr;
        }
    for (txt_type* t = model.textHead; t; t = t->next)
        if (t->selected) {
            removed.push_back(t->info);
            t->info = nullptr;
        }
    releaseInfoBlocks(model, removed);
    model.dataChanged = true;
    return true;
}

} // namespace zov::kuz::window
