#include "kuz/model/selection.h"

#include "base/core/text.h"
#include "kuz/model/model.h"
#include "kuz/model/point_numbering.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

namespace zov::kuz {

void selectAll(Model& model, bool select, bool textsShown) {
    model.selectedCount = 0;
    for (punkttype* p = model.pointHead; p; p = p->next) {
        const bool on = select && p->vis && p->slettet == 0;
        p->selected = on;
        if (on)
            ++model.selectedCount;
    }
    if (!textsShown)
        return;
    for (txt_type* t = model.textHead; t; t = t->next) {
        if (!t->vis)
            continue;
        const bool on = select && t->slettet == 0;
        t->selected = on;
        if (on)
            ++model.selectedCount;
    }
}

bool moveSelected(Model& model, double dx, double dy, double dz) {
    if (model.selectedCount == 0) {
        platform::ui().showError("Der er ikke valgt punkter !");
        return false;
    }
    for (txt_type* t = model.textHead; t; t = t->next) {
        if (t->selected && t->slettet == 0) {
            t->xp += dx;
            t->yp += dy;
        }
    }
    for (punkttype* p = model.pointHead; p; p = p->next) {
        if (!p->selected || p->slettet != 0 || p->orto)
            continue;
        p->xp += dx;
        p->yp += dy;
        if (!isUndefinedReal(p->zp))
            p->zp += dz;
    }
    model.pointsEdited();
    return true;
}

void invertSelection(Model& model, bool textsShown) {
    for (punkttype* p = model.pointHead; p; p = p->next)
        if (p->vis)
            model.setSelected(p, !p->selected);
    if (!textsShown || model.textCount == 0)
        return;
    for (txt_type* t = model.textHead; t; t = t->next)
        if (t->vis)
            model.setSelected(t, !t->selected);
}

void selectByCode(Model& model, std::string_view mask, bool fullCode, bool showCount,
                  bool wfsOnly) {
    const CodeLookup& codes = model.codes();
    for (punkttype* p = model.pointHead; p; p = p->next) {
        if (p->slettet != 0 || p->selected)
            continue;
        if (wfsOnly && p->oprind.view() != "wfs")
            continue;
        const std::string key = fullCode ? p->pkode.str() : codes.codeTableKey(p->pkode);
        if (base::matchesWildcard(key, mask))
            model.setSelected(p, true);
    }
    for (txt_type* t = model.textHead; t; t = t->next)
        if (t->slettet == 0 && !t->selected && base::matchesWildcard(t->pkode.view(), mask))
            model.setSelected(t, true);
    if (showCount)
        platform::ui().showInfo(std::to_string(model.selectedCount) + " valgt");
}

void selectObjectStarts(Model& model) {
    int previous = 9;
    for (punkttype* p = model.pointHead; p; p = p->next) {
        if (p->slettet != 0)
            continue;
        const bool afterEnd = Model::endsObject(previous) || previous == 7;
        if (p->gkod != 0 && afterEnd)
            model.setSelected(p, true);
        previous = p->gkod;
    }
}

bool deleteSelected(Model& model, DeleteMode mode) {
    if (mode == DeleteMode::Asking) {
        if (model.selectedCount == 0) {
            platform::ui().showError("Der er ikke valgt punkter !");
            return false;
        }
        if (!platform::ui().accept("Slet " + std::to_string(model.selectedCount) + " valgte ?"))
            return false;
    }
    const std::int32_t step = ++model.deleteGeneration;
    bool any = false;
    for (txt_type* t = model.textHead; t; t = t->next)
        if (t->selected && t->slettet == 0) {
            model.stampText(t, step);
            any = true;
        }
    for (punkttype* p = model.pointHead; p; p = p->next)
        if (p->selected && p->slettet == 0) {
            model.stampPoint(p, step);
            any = true;
        }
    if (!any) {
        // Nothing was stamped: an empty step would make the next undo restore nothing.
        --model.deleteGeneration;
        return false;
    }
    model.selectedCount = 0;
    model.pointsEdited();
    return true;
}

bool copySelected(Model& model, bool keepOriginalsSelected) {
    if (model.selectedCount == 0) {
        platform::ui().showError("Der er ikke valgt punkter !");
        return false;
    }
    // Only the records that were there at the start: the copies go behind them.
    if (txt_type* last = model.textTail) {
        for (txt_type* t = model.textHead;; t = t->next) {
            if (t->selected && t->slettet == 0) {
                txt_type copy = *t;
                copy.selected = !keepOriginalsSelected;
                model.appendLoadedText(copy);
                if (!keepOriginalsSelected)
                    model.setSelected(t, false);
            }
            if (t == last)
                break;
        }
    }
    if (punkttype* last = model.pointTail) {
        for (punkttype* p = model.pointHead;; p = p->next) {
            if (p->selected && p->slettet == 0) {
                punkttype copy = *p;
                copy.selected = !keepOriginalsSelected;
                model.appendLoadedPoint(copy);
                if (!keepOriginalsSelected)
                    model.setSelected(p, false);
            }
            if (p == last)
                break;
        }
    }
    model.dataChanged = true;
    return true;
}

bool moveSelectedToEnd(Model& model) {
    if (!copySelected(model, true))
        return false;
    deleteSelected(model, DeleteMode::Silent);
    return true;
}

namespace {
// The whole number a point number is written as by the integer rule (digits, an optional
// minus, no blanks or leading zeros): its successor is that number + 1 with no parsing.
bool plainInteger(std::string_view s, long long& value) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), value);
    if (r.ec != std::errc{} || r.ptr != s.data() + s.size())
        return false;
    char again[24];
    const auto w = std::to_chars(std::begin(again), std::end(again), value);
    return std::string_view(again, static_cast<std::size_t>(w.ptr - again)) == s;
}
} // namespace

bool renumberSelected(Model& model, std::string_view start) {
    std::vector<punkttype*> targets;
    targets.reserve(static_cast<std::size_t>(std::max(model.selectedCount, 0)));
    std::unordered_set<std::string_view> taken;
    for (punkttype* p = model.pointHead; p; p = p->next) {
        if (p->slettet != 0)
            continue;
        if (p->selected)
            targets.push_back(p);
        else
            taken.insert(p->pktnr.view());
    }
    if (targets.empty()) {
        platform::ui().showError("Der er ikke valgt punkter !");
        return false;
    }
    std::vector<str13> numbers(targets.size());
    std::string number(start.substr(0, 13));
    long long value = 0;
    bool counting = plainInteger(number, value);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (i > 0) {
            // The integer rule's result while it stays within the width; every other
            // step by the rule itself.
            char next[24];
            const auto w = counting && value < std::numeric_limits<long long>::max()
                               ? std::to_chars(std::begin(next), std::end(next), value + 1)
                               : std::to_chars_result{next, std::errc::value_too_large};
            const std::size_t length = static_cast<std::size_t>(w.ptr - next);
            if (w.ec == std::errc{} && length <= str13::capacity()) {
                ++value;
                number.assign(next, length);
            } else {
                number = nextPointNumber(model, number);
                counting = plainInteger(number, value);
            }
        }
        if (!taken.empty() && taken.count(number) != 0) {
            platform::ui().showError("Punktnummer " + number + " findes allerede !");
            return false;
        }
        numbers[i].assign(number);
    }
    for (std::size_t i = 0; i < targets.size(); ++i)
        targets[i]->pktnr = numbers[i];
    model.dataChanged = true;
    model.pointsEdited();
    return true;
}

} // namespace zov::kuz
