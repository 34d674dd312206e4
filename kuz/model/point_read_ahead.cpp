#include "kuz/model/point_read_ahead.h"

#include "base/core/record_lines.h"
#include "kuz/model/catalogue_lines.h"
#include "kuz/model/model.h"
#include "kuz/model/page_memory.h"

#include <algorithm>

namespace zov::kuz {

Axis axisOf(const Model& model) {
    return model.settings.axisOrder == "EN"   ? Axis::EN
           : model.settings.axisOrder == "NE" ? Axis::NE
                                              : Axis::Other;
}

bool readPointPlace(const base::LineFields& f, punkttype& p, double& c1, double& c2) {
    return f.upper(f[1], p.pktnr) && f.upper(f[2], p.pkode) && f.real(f[3], c1) && f.real(f[4], c2);
}

bool readPointFields(const base::LineFields& f, Axis axis, punkttype& p) {
    double c1 = 0, c2 = 0;
    if (!readPointPlace(f, p, c1, c2))
        return false;
    // catalogueToModel's rules.
    switch (axis) {
    case Axis::EN:
        p.xp = -c1;
        p.yp = c2;
        break;
    case Axis::NE:
        p.xp = -c2;
        p.yp = c1;
        break;
    case Axis::Other:
        p.xp = c2;
        p.yp = c1;
        break;
    }
    if (!f.real(f[5], p.zp))
        p.zp = undefinedReal;
    std::string_view origin = f[6];
    if (origin.find_first_not_of('-') == std::string_view::npos)
        origin = {}; // the dashes of a blank origin
    if (origin.size() > str10::capacity())
        return false;
    p.oprind = origin;
    int value = 0;
    p.iRot = base::LineFields::integer(f[7], value) ? value : 0;
    p.grp = base::LineFields::integer(f[8], value) ? value : 0;
    p.orto = false;
    return true;
}

unsigned PointReadAhead::helpersFor(std::size_t bytes, int asked) {
    if (bytes < 4 * stretchBytes || asked == 0)
        return 0;
    if (asked > 0)
        return static_cast<unsigned>(std::min(asked, 4));
    const unsigned cores = usableCores();
    return cores < 2 ? 0 : std::min(cores, 4u);
}

PointReadAhead::PointReadAhead(std::string_view text, Axis axis, unsigned helpers)
    : m_text(text), m_axis(axis), m_stretches((text.size() + stretchBytes - 1) / stretchBytes) {
    try {
        for (unsigned i = 0; i < helpers; ++i)
            m_threads.emplace_back([this] { work(); });
    } catch (...) {
        // Without every helper some stretches would never come: read it all here.
        stop();
        m_stretches = 0;
    }
}

// Stretch k begins at the first line that starts at or after k stretches' bytes: a
// line always starts after a LF (a CR before it belongs to the same line end).
std::size_t PointReadAhead::stretchBegin(std::size_t k) const {
    if (k == 0)
        return 0;
    if (k >= m_stretches)
        return m_text.size();
    const std::size_t lf = m_text.find('\n', k * stretchBytes - 1);
    return lf == std::string_view::npos ? m_text.size() : lf + 1;
}

void PointReadAhead::work() {
    base::LineFields fields;
    for (;;) {
        const std::size_t k = m_taken.fetch_add(1, std::memory_order_relaxed);
        if (k >= m_stretches)
            return;
        // The slot is free once the main thread has left the stretch before it.
        for (std::size_t c = m_consumed.load(std::memory_order_acquire); c + slotCount <= k;
             c = m_consumed.load(std::memory_order_acquire))
            m_consumed.wait(c, std::memory_order_acquire);
        if (m_stop.load(std::memory_order_relaxed))
            return;
        Slot& slot = m_slots[k % slotCount];
        const std::size_t begin = stretchBegin(k);
        slot.end = std::max(begin, stretchBegin(k + 1));
        slot.reads.clear();
        try {
            read(fields, begin, slot.end, slot.reads);
        } catch (...) {
            slot.reads.clear(); // out of memory: the main thread reads the stretch
        }
        slot.ready.store(k + 1, std::memory_order_release);
        slot.ready.notify_all();
    }
}

void PointReadAhead::read(base::LineFields& fields, std::size_t begin, std::size_t end,
                          std::vector<Read>& reads) const {
    LineReader lines(m_text.substr(begin, end - begin));
    const char* const textEnd = m_text.data() + m_text.size();
    std::string_view line;
    Read r;
    while (lines.next(line)) {
        int record = 0;
        if (lines.lineHasNul() ||
            !fields.split(line, static_cast<std::size_t>(textEnd - line.data())) ||
            fields.count() == 0 || !base::LineFields::integer(fields[0], record) ||
            record != base::recordPoint)
            continue;
        r.point = punkttype();
        if (!readPointFields(fields, m_axis, r.point))
            continue;
        r.line = line.data();
        r.fields = fields.count();
        reads.push_back(r);
    }
}

void PointReadAhead::stop() noexcept {
    m_stop.store(true, std::memory_order_relaxed);
    // Frees every slot, so that a waiting helper wakes and sees the stop.
    m_consumed.store(static_cast<std::size_t>(-1) / 2, std::memory_order_release);
    m_consumed.notify_all();
    for (std::thread& t : m_threads)
        t.join();
    m_threads.clear();
}

} // namespace zov::kuz
