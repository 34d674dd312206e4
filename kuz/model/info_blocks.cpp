#include "kuz/model/info_blocks.h"

#include "kuz/model/model.h"

#include <unordered_set>

namespace zov::kuz {

bool infoBlockCarried(const Model& model, const infotype* first) {
    if (!first)
        return false;
    for (const punkttype* p = model.pointHead; p; p = p->next)
        if (p->info == first)
            return true;
    for (const txt_type* t = model.textHead; t; t = t->next)
        if (t->info == first)
            return true;
    return false;
}

int releaseInfoBlocks(Model& model, const std::vector<const infotype*>& candidates) {
    std::unordered_set<const infotype*> drop;
    for (const infotype* c : candidates)
        if (c && c->seqStart)
            drop.insert(c);
    if (model.infoBlockOpen)
        drop.erase(model.infoBlockStart);
    if (drop.empty())
        return 0;
    // One pass over the records for any number of candidates.
    for (const punkttype* p = model.pointHead; p && !drop.empty(); p = p->next)
        if (p->info)
            drop.erase(p->info);
    for (const txt_type* t = model.textHead; t && !drop.empty(); t = t->next)
        if (t->info)
            drop.erase(t->info);
    if (drop.empty())
        return 0;

    int released = 0;
    infotype* before = nullptr;
    for (infotype* i = model.infoHead; i;) {
        if (!i->seqStart || !drop.count(i)) {
            before = i;
            i = i->next;
            continue;
        }
        // The block runs to the next first line of a block.
        infotype* after = i->next;
        int lines = 1;
        while (after && !after->seqStart) {
            after = after->next;
            ++lines;
        }
        if (before)
            before->next = after;
        else
            model.infoHead = after;
        if (!after)
            model.infoTail = before;
        model.infoCount -= lines;
        if (model.infoBlockStart == i) {
            model.infoBlockStart = nullptr;
            model.infoBlockOpen = false;
        }
        ++released;
        i = after;
    }
    return released;
}

} // namespace zov::kuz
