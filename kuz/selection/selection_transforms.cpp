/*
 * Copies, moves, turns and reorients the selected records in place, with the selection itself as
 * the only link between the steps. Copying can hand the selection over to the copies, and moving
 * acts on whatever is selected at that moment; the grid is built from just these two in
 * alternation. Deleted records are passed over throughout. Routines that alter the model finish
 * through one shared helper that sets the change flags.
 */
#include "kuz/selection/selection_transforms.h"

#include "base/core/plane_geometry.h"
#include "kuz/selection/selection_messages.h"
#include "platform/ui_port.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace zov::kuz::selection {

namespace {

using messages::noPointsSelected;

bool refuseWithoutSelection(const Model& model) {
    if (model.selectedCount > 0)
        return false;
    platform::ui().showError(noPointsSelected);
    return true;
}

// Kept in one place so that each transform reports the edit in the same way; a new transform
// should end with it too.
void markChanged(Model& model) {
    model.dataChanged = true;
    model.blocksStale = true;
    model.pointsEdited();
}

} // namespace

bool copySelected(Model& model, bool keepOriginalsSelected) {
    if (refuseWithoutSelection(model))
        return false;
    // Only the records that existed at the start: the copies are appended behind them.
    std::vector<txt_type*> texts;
    for (txt_type* t = model.textHead; t; t = t->next)
        if (t->selected && t->slettet == 0)
            texts.push_back(t);
    std::vector<punkttype*> points;
    for (punkttype* p = model.pointHead; p; p = p->next)
        if (p->selected && p->slettet == 0)
            points.push_back(p);
    for (txt_type* t : texts) {
        // The copy is made by value and its selected flag cleared before it is appended. A copy
        // thus starts unselected, and it becomes selected only through setSelected, together with
        // the release of its source.
        txt_type copy = *t;
        copy.selected = false;
        txt_type* added = model.appendLoadedText(copy);
        if (!keepOriginalsSelected) {
            model.setSelected(t, false);
            model.setSelected(added, true);
        }
    }
    // Handled after the texts, with the same hand-over: the source is released before its copy is
    // selected, so the number of selected records is the same afterwards.
    for (punkttype* p : points) {
        punkttype copy = *p;
        copy.selected = false;
        punkttype* added = model.appendLoadedPoint(copy);
        if (!keepOriginalsSelected) {
            model.setSelected(p, false);
            model.setSelected(added, true);
        }
    }
    markChanged(model);
    return true;
}

// Note the argument order: z, y, x. There is no check for an empty selection here; with nothing
// selected no position changes, but the model is still marked as changed.
void moveSelected(Model& model, double dz, double dy, double dx) {
    for (txt_type* t = model.textHead; t; t = t->next)
        if (t->selected && t->slettet == 0) {
            t->xp += dx;
            t->yp += dy;
        }
    for (punkttype* p = model.pointHead; p; p = p->next)
        if (p->selected && p->slettet == 0 && !p->orto) {
            p->xp += dx;
            p->yp += dy;
            // Adding dz to the undefined marker would turn it into an ordinary-looking number, so
            // such a height is left alone.
            if (!isUndefinedReal(p->zp))
                p->zp += dz;
        }
    markChanged(model);
}

namespace {

// Works in polar form: the distance to the pivot is kept and the direction is turned by `radians`.
// x and y are both input and output, so the offsets are taken before they are overwritten.
void turnAbout(double& x, double& y, double pivotX, double pivotY, double radians) {
    int null = 0;
    const double dx = x - pivotX, dy = y - pivotY;
    const double distance = std::hypot(dx, dy);
    // A point on the pivot has no direction; `null` reports this, and the early return leaves the
    // position as it was.
    const double direction = base::directionAngle(null, dx, dy);
    if (null)
        return; // on the pivot: stays
    base::polarPoint(x, y, pivotX, pivotY, distance, direction, radians);
}

} // namespace

void rotateSelected(Model& model, double angle, std::string_view unit, double pivotY,
                    double pivotX) {
    const double radians = base::angleToRadians(angle, unit);
    // The text's rotation is kept in degrees; the typed angle counts in the project's
    // unit, so it is converted rather than scaled by the gon factor 0.9.
    const double degrees = radians * 180 / std::numbers::pi;
    for (txt_type* t = model.textHead; t; t = t->next)
        if (t->selected && t->slettet == 0) {
            turnAbout(t->xp, t->yp, pivotX, pivotY, radians);
            // Positions turn by radians while `rot` counts in degrees and in the opposite sense,
            // hence the subtraction: 100 gon is pi/2, and `rot` drops by 90.
            t->rot -= degrees;
        }
    for (punkttype* p = model.pointHead; p; p = p->next)
        if (p->selected && p->slettet == 0 && !p->orto)
            turnAbout(p->xp, p->yp, pivotX, pivotY, radians);
    markChanged(model);
}

// Direction 1 runs along x, direction 2 along y and direction 3 along z. Each step copies the
// selection and then moves only the copy, so every instance is placed relative to the previous
// one. Counts 3, 2, 1 give two instances in each of three columns, six in all, the original
// included.
bool matrixCopy(Model& model, int count1, double step1, int count2, double step2, int count3,
                double step3) {
    if (count1 < 1 || count2 < 1 || count3 < 1)
        return false;
    if (refuseWithoutSelection(model))
        return false;
    // The way back from the last row to the first: with 4 rows of step 5 it is -15.
    const double back2 = -step2 * (count2 - 1);
    for (int layer = 1; layer <= count3; ++layer) {
        for (int column = 1; column <= count1; ++column) {
            for (int row = 1; row < count2; ++row) {
                copySelected(model, false);
                moveSelected(model, 0, step2, 0);
            }
            // The next column starts from the last row of this one, so the copy goes back in y
            // while it advances in x. The last column needs no successor.
            if (column < count1) {
                copySelected(model, false);
                moveSelected(model, 0, back2, step1);
            }
        }
        if (layer < count3) {
            copySelected(model, false);
            // From the last row of the last column the copy returns to the first corner in x and y
            // and rises by one layer step.
            moveSelected(model, step3, back2, -step1 * (count1 - 1));
        }
    }
    return true;
}

bool matrixCopy(Model& model) {
    if (refuseWithoutSelection(model))
        return false;
    auto& ui = platform::ui();
    const auto k1 = ui.promptInteger({}, " Antal i 1. retning: ", 10);
    if (!k1)
        return false;
    const auto s1 = ui.promptReal({}, " Flytning i 1. retning: ", 1);
    if (!s1)
        return false;
    const auto k2 = ui.promptInteger({}, " Antal i 2. retning: ", 10);
    if (!k2)
        return false;
    const auto s2 = ui.promptReal({}, " Flytning i 2. retning: ", 1);
    if (!s2)
        return false;
    const auto k3 = ui.promptInteger({}, " Antal i 3. retning: ", 1);
    if (!k3)
        return false;
    const auto s3 = ui.promptReal({}, " Flytning i 3. retning: ", 0);
    if (!s3)
        return false;
    // A count below 1 would never reach its last copy.
    if (*k1 < 1 || *k2 < 1 || *k3 < 1) {
        ui.showError("Ulovligt input");
        return false;
    }
    return matrixCopy(model, *k1, *s1, *k2, *s2, *k3, *s3);
}

namespace {

// The sum of trapezoids between each vertex and its predecessor, with the last vertex preceding
// the first. The square (0,0), (2,0), (2,2), (0,2) gives +4, so counter-clockwise is positive; the
// reverse order gives -4.
double signedRingArea(const std::vector<punkttype*>& ring) {
    double a = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const punkttype* p = ring[i];
        const punkttype* q = ring[(i + ring.size() - 1) % ring.size()];
        a += (p->xp + q->xp) * (p->yp - q->yp) / 2;
    }
    return a;
}

// Needs at least one vertex, because the size minus one would wrap round for an empty ring. Only
// coordinates are exchanged; the records keep their places in the list.
void reversePositions(std::vector<punkttype*>& ring) {
    for (std::size_t i = 0, j = ring.size() - 1; i < j; ++i, --j) {
        std::swap(ring[i]->xp, ring[j]->xp);
        std::swap(ring[i]->yp, ring[j]->yp);
        std::swap(ring[i]->zp, ring[j]->zp);
    }
}

} // namespace

// Gathers vertices until a digit ends the object. Digits 6 and 8 end a ring that is tested, while
// 0, 7 and 9 end something that is not an area and only discard what was gathered.
int reverseAreaOrientation(Model& model) {
    if (refuseWithoutSelection(model))
        return 0;
    int reversed = 0;
    std::vector<punkttype*> object;
    for (punkttype* p = model.pointHead; p; p = p->next) {
        if (!p->selected || p->slettet != 0)
            continue;
        const int g = p->gkod;
        object.push_back(p);
        if (g == 6 || g == 8) {
            // Two vertices enclose nothing: such an object is left as it is.
            if (object.size() >= 3) {
                const double a = signedRingArea(object);
                // A ring of area exactly 0 has no orientation and matches neither test.
                if ((g == 6 && a > 0) || (g == 8 && a < 0)) {
                    reversePositions(object);
                    ++reversed;
                }
            }
            object.clear();
        } else if (g == 0 || g == 7 || g == 9) {
            object.clear();
        }
    }
    markChanged(model);
    return reversed;
}

} // namespace zov::kuz::selection
