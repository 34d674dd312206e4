#include "kuz/model/code_visibility.h"

#include "base/core/number_format.h"
#include "base/core/text.h"
#include "kuz/model/model.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <fstream>
#include <map>

namespace zov::kuz {

using namespace zov::platform::literals;

PointAttributes pointCodeAttributes(CodeLookup& codes, std::string_view code) {
    PointAttributes a;
    a.geometry = codes.splitCodeSuffix(code).geometry - '0';
    if (codes.codeCount() > 0) {
        const int index = codes.findCode(codes.codeTableKey(code));
        if (index > 0) {
            const CodeEntry e = codes.entry(index);
            a.visible = e.vis;
            a.color = e.color;
            a.lineStyle = e.lineStyle;
            a.lineWidth = e.lineWidth == 0 ? 1 : e.lineWidth;
        }
        a.tableIndex = index;
    }
    return a;
}

TextAttributes textCodeAttributes(CodeLookup& codes, std::string_view code) {
    TextAttributes a;
    a.font = codes.fontNameByNumber(0);
    if (codes.codeCount() > 0) {
        const int index = codes.findCode(codes.codeTableKey(code));
        if (index > 0) {
            const CodeEntry e = codes.entry(index);
            a.visible = e.vis;
            a.color = e.color;
            a.box = e.textboks;
            a.font = codes.fontNameByNumber(e.textFontNr);
        }
        a.tableIndex = index;
    }
    return a;
}

void applyAttributes(punkttype& p, const PointAttributes& a) {
    p.vis = a.visible;
    p.pcolor = a.color;
    p.pStyle = a.lineStyle;
    p.pwidth = a.lineWidth;
    p.gkod = a.geometry;
    p.codeTableIdx = a.tableIndex;
}

void applyAttributes(txt_type& t, const TextAttributes& a) {
    t.vis = a.visible;
    t.pcolor = a.color;
    t.textboks = a.box;
    t.font = a.font;
    t.codeTableIdx = a.tableIndex;
}

namespace {
int entryOf(Model& model, std::string_view code) {
    CodeLookup& codes = model.codes();
    return codes.codeCount() > 0 ? codes.findCode(codes.codeTableKey(code)) : 0;
}
} // namespace

bool isCodeVisible(Model& model, std::string_view code) {
    const int i = entryOf(model, code);
    return i <= 0 || model.codes().entryVisible(i);
}

bool isCodeInScale(Model& model, std::string_view code) {
    if (!model.scaleDependentDisplay)
        return true;
    const int i = entryOf(model, code);
    if (i <= 0)
        return true;
    const CodeEntry e = model.codes().entry(i);
    return model.currentScale >= e.minScale && model.currentScale <= e.maxScale;
}

void warnIfCodeHidden(Model& model, std::string_view code) {
    const std::string c(base::trimBlanks(code));
    if (!isCodeVisible(model, code))
        platform::ui().showError("Advarsel: Aktuel kode(" + c + ") er slukket !");
    else if (!isCodeInScale(model, code))
        platform::ui().showError("Advarsel: Aktuel kode(" + c + ") vises ikke i denne skala !");
}

void applyCodeTable(Model& model) {
    CodeLookup& codes = model.codes();
    const txt_type* lastText = nullptr;
    for (txt_type* t = model.textHead; t; t = t->next) {
        if (t->slettet != 0)
            continue;
        if (lastText && lastText->pkode == t->pkode) {
            t->pcolor = lastText->pcolor;
            t->vis = lastText->vis;
            t->font = lastText->font;
            t->textboks = lastText->textboks;
            t->codeTableIdx = lastText->codeTableIdx;
        } else {
            applyAttributes(*t, textCodeAttributes(codes, t->pkode));
        }
        lastText = t;
    }
    const punkttype* last = nullptr;
    for (punkttype* p = model.pointHead; p; p = p->next) {
        if (p->slettet != 0)
            continue;
        if (last && last->pkode == p->pkode) {
            p->pcolor = last->pcolor;
            p->vis = last->vis;
            p->pStyle = last->pStyle;
            p->pwidth = last->pwidth;
            p->gkod = last->gkod;
            p->codeTableIdx = last->codeTableIdx;
        } else {
            applyAttributes(*p, pointCodeAttributes(codes, p->pkode));
        }
        last = p;
    }
}

void setCodeVisible(Model& model, std::string_view code, bool visible) {
    CodeLookup& codes = model.codes();
    if (codes.codeCount() > 0) {
        const int i = codes.findCode(code);
        if (i > 0)
            codes.setEntryVisible(i, visible);
    }
    for (txt_type* t = model.textHead; t; t = t->next)
        if (t->slettet == 0 && codes.codeTableKey(t->pkode) == code) {
            t->vis = visible;
            model.setSelected(t, false);
        }
    for (punkttype* p = model.pointHead; p; p = p->next)
        if (p->slettet == 0 && codes.codeTableKey(p->pkode) == code) {
            p->vis = visible;
            model.setSelected(p, false);
        }
}

void setAllCodesVisible(Model& model, bool visible) {
    CodeLookup& codes = model.codes();
    for (int i = 1; i <= codes.codeCount(); ++i)
        codes.setEntryVisible(i, visible);
    for (txt_type* t = model.textHead; t; t = t->next)
        if (t->slettet == 0) {
            t->vis = visible;
            if (!visible)
                model.setSelected(t, false);
        }
    for (punkttype* p = model.pointHead; p; p = p->next)
        if (p->slettet == 0) {
            p->vis = visible;
            if (!visible)
                model.setSelected(p, false);
        }
}

namespace {
void switchCode(Model& model, std::string_view caption, bool visible) {
    const auto answer = platform::ui().promptText(caption, caption, " ");
    if (!answer)
        return;
    setCodeVisible(model, base::trimBlanks(*answer), visible);
}

bool inRange(const FilterRange& r, std::string_view v) {
    const std::string from = base::trimTrailingBlanks(r.from);
    const std::string to = base::trimTrailingBlanks(r.to);
    const std::string value = base::trimTrailingBlanks(v);
    v = value;
    const std::size_t lf = from.size(), lt = to.size(), lv = v.size();
    if (from == to && v == from)
        return true;
    if ((lv > lf && lv < lt) || (lv > lt && lv < lf))
        return true;
    if (lf == lt && lv == lf)
        return from <= v && v <= to;
    if (lf != lt && lv == lf)
        return v >= from;
    if (lf != lt && lv == lt)
        return v <= to;
    return false;
}

void addRange(std::vector<FilterRange>& list, std::string_view rawText) {
    const std::string trimmed = base::trimBlanks(rawText);
    const std::string_view textValue = trimmed;
    if (textValue.empty() || list.size() >= maxFilterRanges)
        return;
    const auto gt = textValue.find('>');
    if (gt == std::string_view::npos)
        list.push_back({trimmed, trimmed});
    else
        list.push_back({base::trimBlanks(textValue.substr(0, gt)),
                        base::trimBlanks(textValue.substr(gt + 1))});
}
} // namespace

void switchCodeOff(Model& model) {
    switchCode(model, "Sluk kode", false);
}
void switchCodeOn(Model& model) {
    switchCode(model, "Tænd kode"_cp, true);
}

bool passesRanges(const std::vector<FilterRange>& ranges, std::string_view value) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [&](const FilterRange& r) { return inRange(r, value); });
}

bool readFilterFile(const std::string& path, DisplayFilter& filter) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    filter = DisplayFilter{};
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        int pos = 1;
        int status = 0;
        const int kind = base::nextInteger(line, pos, status);
        if (status != 0)
            continue;
        std::string rest;
        for (std::size_t i = static_cast<std::size_t>(pos) - 1; i < line.size(); ++i)
            if (line[i] != ' ')
                rest += line[i];
        if (kind == 47)
            addRange(filter.numberRanges, rest);
        else if (kind == 48)
            addRange(filter.codeRanges, rest);
    }
    return !in.bad();
}

void applyFilter(Model& model, const DisplayFilter& filter, bool visible) {
    if (!filter.codeRanges.empty()) {
        for (const CodeEntry& used : listUsedCodes(model))
            if (passesRanges(filter.codeRanges, used.kode))
                setCodeVisible(model, used.kode, visible);
    }
    if (!filter.numberRanges.empty()) {
        for (punkttype* p = model.pointHead; p; p = p->next) {
            // A deleted point stays hidden: showing it again would let it be picked,
            // moved and selected while it no longer exists.
            if (p->slettet != 0)
                continue;
            if (passesRanges(filter.numberRanges, base::trimBlanks(p->pktnr))) {
                p->vis = visible;
                if (!visible)
                    model.setSelected(p, false);
            }
        }
    }
}

bool applyFilterFile(Model& model, int kind, bool visible, const std::string& folder) {
    std::string path;
    if (kind == 1 || kind == 2) {
        path = folder.empty() ? std::string() : folder + "/";
        path += kind == 1 ? "KUZ1.FLT" : "KUZ2.FLT";
    } else {
        platform::FileRequest request;
        request.caption = "Indlæs filter"_cp;
        request.folder = folder;
        const auto chosen = platform::ui().selectFile(request);
        if (!chosen) {
            platform::ui().showError("Fejl ved filter-fil :");
            return false;
        }
        path = *chosen;
    }
    DisplayFilter filter;
    if (!readFilterFile(path, filter)) {
        platform::ui().showError("Fejl ved filter-fil :" + path);
        return false;
    }
    applyFilter(model, filter, visible);
    return true;
}

std::vector<CodeEntry> listUsedCodes(Model& model, int* usedCount) {
    CodeLookup& codes = model.codes();
    std::map<std::string, std::size_t> where;
    std::vector<CodeEntry> used;
    const auto count = [&](std::string_view code, bool isPoint) {
        std::string key = codes.codeTableKey(code);
        const auto it = where.find(key);
        if (it != where.end()) {
            ++used[it->second].antal;
            return;
        }
        if (used.size() >= maxUsedCodes)
            return;
        const int index = codes.codeCount() > 0 ? codes.findCode(key) : 0;
        CodeEntry e;
        if (isPoint) {
            e = codes.entry(index > 0 ? index : 0);
            if (index <= 0) {
                e.kode = key;
                e.vis = true;
                e.beskriv = "Ikke i kodetabel !";
                e.geomType = 0;
            }
        } else {
            e.kode = key;
            if (index > 0) {
                const CodeEntry found = codes.entry(index);
                e.vis = found.vis;
                e.beskriv = found.beskriv;
            } else {
                e.vis = true;
                e.beskriv = "Ikke i kodetabel !";
            }
        }
        e.antal = 1;
        where.emplace(std::move(key), used.size());
        used.push_back(std::move(e));
    };
    for (const punkttype* p = model.pointHead; p; p = p->next)
        if (p->slettet == 0)
            count(p->pkode, true);
    for (const txt_type* t = model.textHead; t; t = t->next)
        if (t->slettet == 0)
            count(t->pkode, false);
    std::sort(used.begin(), used.end(), [](const CodeEntry& a, const CodeEntry& b) {
        return base::trimBlanks(a.kode) < base::trimBlanks(b.kode);
    });
    if (usedCount)
        *usedCount = static_cast<int>(used.size());
    return used;
}

std::vector<std::string> codeListForGrid(CodeLookup& codes) {
    std::vector<std::string> out;
    for (int i = 1; i <= codes.codeCount(); ++i) {
        const CodeEntry e = codes.entry(i);
        std::string line = e.kode + " | " + e.beskriv;
        if (line.size() > 33)
            line.resize(33);
        out.push_back(std::move(line));
    }
    return out;
}

std::vector<GroupCount> countGroups(const Model& model) {
    std::map<int, int> counts;
    for (const punkttype* p = model.pointHead; p; p = p->next)
        if (p->slettet == 0 && (counts.count(p->grp) || counts.size() < maxGroups))
            ++counts[p->grp];
    std::vector<GroupCount> out;
    for (const auto& [g, n] : counts)
        out.push_back({g, n});
    return out;
}

void setGroupOfSelected(Model& model, int group) {
    for (punkttype* p = model.pointHead; p; p = p->next)
        if (p->selected)
            p->grp = group;
    model.dataChanged = true;
}

void selectGroup(Model& model, int group) {
    if (group == 0)
        return;
    for (punkttype* p = model.pointHead; p; p = p->next)
        if (p->grp == group && p->slettet == 0)
            model.setSelected(p, true);
}

int highestGroupNumber(const Model& model) {
    int highest = 0;
    for (const punkttype* p = model.pointHead; p; p = p->next)
        highest = std::max(highest, p->grp);
    return highest;
}

void setGroupOfObject(Model& model, int group) {
    int object = 0;
    bool startNew = true;
    for (punkttype* p = model.pointHead; p; p = p->next) {
        if (!p->vis || !p->scaleOK)
            continue;
        if (startNew) {
            ++object;
            startNew = false;
        }
        if (object == model.pickedObjectNo)
            p->grp = group;
        else if (object > model.pickedObjectNo)
            break;
        startNew = Model::endsObject(p->gkod);
    }
    model.dataChanged = true;
}

} // namespace zov::kuz
