#include "kuz/model/model.h"

#include "base/core/number_format.h"
#include "base/core/text.h"
#include "kuz/model/code_visibility.h"
#include "kuz/model/point_numbering.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <cmath>
#include <utility>

namespace zov::kuz {

using namespace zov::platform::literals;

Model::Model() {
    textTemplate.txt.clear();
}

std::size_t Model::bytesReserved() const {
    return m_points.bytesReserved() + m_drawPoints.bytesReserved() + m_texts.bytesReserved() +
           m_infos.bytesReserved() + m_orthoBases.bytesReserved();
}

void Model::insertPoint(punkttype*& after) {
    punkttype* p = m_points.create();
    p->pktnr = newPointNr;
    p->pkode = newPointCode;
    p->oprind = newPointOrigin;
    p->xp = newXp;
    p->yp = newYp;
    p->zp = newZp;
    p->iRot = activeRotation;
    p->grp = activeGroup;

    const bool atTail = pointHead == nullptr || after == pointTail;
    if (infoCount == 0)
        p->info = nullptr;
    else if (atTail)
        // A block just added is this point's; else the point shares the last point's block
        // (a block a text carries is never written before a point too).
        p->info = infoBlockOpen ? infoBlockStart : (pointTail ? pointTail->info : nullptr);
    else
        p->info = after ? after->info : (pointHead ? pointHead->info : nullptr);

    applyAttributes(*p, pointCodeAttributes(codes(), p->pkode));
    p->vis = true;
    p->scaleOK = true;
    p->bloknr = 0;

    if (pointHead == nullptr) {
        pointHead = pointTail = p;
    } else if (after == nullptr) {
        p->next = pointHead;
        pointHead->prev = p;
        pointHead = p;
    } else {
        // Both links at once: a stale prev would send the line-end digit, the
        // triangles and the info-block test of saving to the wrong vertex.
        p->prev = after;
        p->next = after->next;
        if (after->next)
            after->next->prev = p;
        after->next = p;
        if (after == pointTail)
            pointTail = p;
    }
    after = p;
    ++pointCount;
    pointsEdited();
    dataExtents.extend(p->xp, p->yp, p->zp);
    dataChanged = true;
    infoBlockOpen = false;
}

txt_type* Model::addText() {
    txt_type* t = m_texts.create();
    t->txt = textTemplate.txt;
    t->pkode = textTemplate.pkode;
    t->xp = textTemplate.xp;
    t->yp = textTemplate.yp;
    t->zp = textTemplate.zp;
    t->size = textTemplate.size;
    t->rot = textTemplate.rot;
    t->just = textTemplate.just;
    t->info = infoCount == 0  ? nullptr
              : infoBlockOpen ? infoBlockStart
                              : (textTail ? textTail->info : nullptr);
    applyAttributes(*t, textCodeAttributes(codes(), t->pkode));
    dataExtents.extend(t->xp, t->yp, undefinedReal);
    if (textTail)
        textTail->next = t;
    else
        textHead = t;
    textTail = t;
    ++textCount;
    infoBlockOpen = false;
    return t;
}

infotype* Model::addInfoLineVerbatim(int recordNumber, std::string_view line) {
    infotype* i = m_infos.create();
    i->infoType = recordNumber;
    i->info.assign(line);
    if (!infoBlockOpen) {
        i->seqStart = true;
        infoBlockStart = i;
    }
    if (infoTail)
        infoTail->next = i;
    else
        infoHead = i;
    infoTail = i;
    ++infoCount;
    infoBlockOpen = true;
    return i;
}

infotype* Model::appendToInfoBlock(infotype* block, int recordNumber, std::string_view text) {
    infotype* last = block;
    while (last->next && !last->next->seqStart)
        last = last->next;
    // Formed as addInfoLine forms it, then moved from the list's end to the block's.
    const bool open = std::exchange(infoBlockOpen, true);
    infotype* const start = std::exchange(infoBlockStart, block);
    infotype* const tail = infoTail;
    infotype* i = addInfoLine(recordNumber, text);
    infoBlockOpen = open;
    infoBlockStart = start;
    if (last != tail) {
        tail->next = nullptr;
        infoTail = tail;
        i->next = last->next;
        last->next = i;
    }
    return i;
}

infotype* Model::addInfoLine(int recordNumber, std::string_view text) {
    int pos = 1;
    int status = 0;
    const int leading = base::nextInteger(text, pos, status);
    if (status == 0 && (leading == 8 || (leading >= 80 && leading <= 90)))
        return addInfoLineVerbatim(leading, text);
    std::string line = std::to_string(recordNumber);
    line += ' ';
    line += text;
    return addInfoLineVerbatim(recordNumber, line);
}

void Model::setSelected(punkttype* p, bool on) {
    if (!p || p->selected == on)
        return;
    p->selected = on;
    selectedCount += on ? 1 : -1;
    if (selectedCount < 0)
        selectedCount = 0;
}

void Model::setSelected(txt_type* t, bool on) {
    if (!t || t->selected == on)
        return;
    t->selected = on;
    selectedCount += on ? 1 : -1;
    if (selectedCount < 0)
        selectedCount = 0;
}

void Model::stampPoint(punkttype* p, std::int32_t generation) {
    const bool first = p->slettet == 0;
    p->slettet = generation;
    p->vis = false;
    setSelected(p, false);
    if (first && pointCount > 0)
        --pointCount;
    dataChanged = true;
}

void Model::stampText(txt_type* t, std::int32_t generation) {
    const bool first = t->slettet == 0;
    t->slettet = generation;
    t->vis = false;
    setSelected(t, false);
    if (first && textCount > 0)
        --textCount;
}

void Model::deletePoint(punkttype* p, bool suppressQuestion) {
    if (!p)
        return;
    if (!suppressQuestion && p->slettet == 0) {
        const CodeSuffix suffix = codes().splitCodeSuffix(p->pkode);
        if ((suffix.geometry == '8' || suffix.geometry == '9') &&
            platform::ui().confirm("Skal Geomtrikode flyttes til før-punkt"_cp) ==
                platform::ConfirmAnswer::Yes) {
            punkttype* before = p->prev;
            if (before && before->slettet == 0 &&
                codes().codeTableKey(before->pkode) == codes().codeTableKey(p->pkode)) {
                before->pkode = makePointCode(codes(), codes().codeTableKey(before->pkode),
                                              suffix.geometry, suffix.second);
                before->gkod = suffix.geometry - '0';
            }
        }
    }
    stampPoint(p, ++deleteGeneration);
}

void Model::deleteText(txt_type* t) {
    if (t)
        stampText(t, ++deleteGeneration);
}

void Model::undoLastDelete() {
    if (deleteGeneration <= 0)
        return;
    for (txt_type* t = textHead; t; t = t->next)
        if (t->slettet == deleteGeneration) {
            t->vis = true;
            t->slettet = 0;
            ++textCount;
        }
    for (punkttype* p = pointHead; p; p = p->next)
        if (p->slettet == deleteGeneration) {
            p->vis = true;
            p->slettet = 0;
            ++pointCount;
        }
    --deleteGeneration;
    dataChanged = true;
}

void Model::addOrthoBase(std::string_view orthoNr, std::string_view base1Nr,
                         std::string_view base2Nr) {
    orthoBaseNode* n = m_orthoBases.create();
    n->orthoNr = orthoNr;
    n->base1Nr = base1Nr;
    n->base2Nr = base2Nr;
    if (orthoBaseTail)
        orthoBaseTail->next = n;
    else
        orthoBaseHead = n;
    orthoBaseTail = n;
    ++orthoBaseCount;
}

const orthoBaseNode* Model::findOrthoBase(std::string_view orthoNr) const {
    for (const orthoBaseNode* n = orthoBaseHead; n; n = n->next)
        if (n->orthoNr == orthoNr)
            return n;
    return nullptr;
}

void Model::clearOrthoBases() {
    m_orthoBases.clear();
    orthoBaseHead = orthoBaseTail = nullptr;
    orthoBaseCount = 0;
}

void Model::freeInfoLines() {
    // Points and texts may still refer to lines; they lose their blocks with them.
    for (punkttype* p = pointHead; p; p = p->next)
        p->info = nullptr;
    for (txt_type* t = textHead; t; t = t->next)
        t->info = nullptr;
    m_infos.clear();
    infoHead = infoTail = infoBlockStart = nullptr;
    infoBlockOpen = false;
    infoCount = 0;
}

void Model::addDrawVertex(std::string_view number, double x, double y, double z) {
    punkttype* v = m_drawPoints.create();
    v->pktnr = number.substr(0, 10);
    v->pkode = "0";
    v->xp = x;
    v->yp = y;
    v->zp = z;
    if (!drawHead) {
        v->gkod = 1;
        drawHead = drawTail = v;
    } else {
        v->gkod = 9;
        drawTail->gkod = 1;
        v->prev = drawTail;
        drawTail->next = v;
        drawTail = v;
    }
    ++drawCount;
}

void Model::clearDrawVertices() {
    m_drawPoints.clear();
    drawHead = drawTail = nullptr;
    drawCount = 0;
}

punkttype* Model::copyObjectToDrawList(const punkttype* hit, bool& closed) {
    clearDrawVertices();
    closed = false;
    punkttype* hitCopy = nullptr;
    int object = 0;
    bool startNew = true;
    const punkttype* first = nullptr;
    const punkttype* last = nullptr;
    for (const punkttype* p = pointHead; p; p = p->next) {
        if (!p->vis || !p->scaleOK)
            continue;
        if (startNew) {
            ++object;
            startNew = false;
        }
        if (object == pickedObjectNo) {
            punkttype* v = m_drawPoints.create();
            *v = *p;
            v->prev = drawTail;
            v->next = nullptr;
            v->info = nullptr;
            if (drawTail)
                drawTail->next = v;
            else
                drawHead = v;
            drawTail = v;
            ++drawCount;
            if (p == hit)
                hitCopy = v;
            if (!first)
                first = p;
            last = p;
        } else if (object > pickedObjectNo) {
            break;
        }
        startNew = endsObject(p->gkod);
    }
    if (last && last->gkod == 8 && first) {
        punkttype* v = m_drawPoints.create();
        *v = *first;
        v->gkod = 8;
        v->prev = drawTail;
        v->next = nullptr;
        v->info = nullptr;
        drawTail->next = v;
        drawTail = v;
        ++drawCount;
        closed = true;
    }
    return hitCopy;
}

int Model::areaVertexCount(const punkttype* first) const {
    int count = 0;
    for (const punkttype* p = first; p; p = p->next) {
        if (!p->vis || !p->scaleOK)
            continue;
        if (p->gkod == 1) {
            ++count;
        } else if (p->gkod == 8) {
            const double dx = p->xp - first->xp;
            const double dy = p->yp - first->yp;
            double d2 = dx * dx + dy * dy;
            if (!isUndefinedReal(p->zp) && !isUndefinedReal(first->zp))
                d2 += (p->zp - first->zp) * (p->zp - first->zp);
            return count + (std::sqrt(d2) >= 0.01 ? 1 : 0);
        } else {
            return 0;
        }
    }
    return count;
}

void Model::clear() {
    // The point pages are kept for the catalogue that usually follows; a load or a new
    // catalogue hands back what it did not use (releaseSpareRecords).
    m_points.recycle();
    pointsEdited();
    ++catalogueSerial;
    m_texts.clear();
    m_infos.clear();
    clearOrthoBases();
    clearDrawVertices();
    pointHead = pointTail = pointCursor = nullptr;
    textHead = textTail = textCursor = nullptr;
    infoHead = infoTail = infoBlockStart = nullptr;
    infoBlockOpen = false;
    pointCount = textCount = infoCount = 0;
    selectedCount = 0;
    deleteGeneration = 0;
}

void Model::releaseSpareRecords() {
    m_pointPrefaulter.stop();
    m_points.releaseSpare();
}

void Model::preparePointStorage(std::size_t points, bool replacing, unsigned helpers) {
    m_pointPrefaulter.stop();
    m_points.reserve(replacing ? points : m_points.size() + points);
    m_pointPrefaulter.start(m_points.spareRanges(), helpers);
}

punkttype* Model::appendCopyAt(const punkttype& like, std::string_view number, double x, double y,
                               double z) {
    punkttype copy = like;
    copy.pktnr = number;
    copy.xp = x;
    copy.yp = y;
    copy.zp = z;
    punkttype* p = appendLoadedPoint(copy);
    dataExtents.extend(x, y, z);
    return p;
}

punkttype* Model::appendLoadedPoint(const punkttype& src) {
    punkttype* p = m_points.create(src);
    p->prev = pointTail;
    p->next = nullptr;
    if (pointTail)
        pointTail->next = p;
    else
        pointHead = p;
    pointTail = p;
    ++pointCount;
    pointsEdited();
    if (p->selected)
        ++selectedCount;
    return p;
}

txt_type* Model::appendLoadedText(const txt_type& src) {
    txt_type* t = m_texts.create(src);
    t->next = nullptr;
    if (textTail)
        textTail->next = t;
    else
        textHead = t;
    textTail = t;
    ++textCount;
    if (t->selected)
        ++selectedCount;
    return t;
}

} // namespace zov::kuz
