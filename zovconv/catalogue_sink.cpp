#include "zovconv/catalogue_sink.h"

#include "complib/files.h"
#include "complib/run_state.h"

namespace zov::zovconv {

CatalogueSink::CatalogueSink(int channel, std::size_t holdBack)
    : m_channel(channel), m_holdBack(holdBack == 0 ? 1 : holdBack), m_slots(m_holdBack + 1) {}

CatalogueSink::~CatalogueSink() {
    // A run that ends early keeps what it converted.
    try {
        flush();
    } catch (...) {
    }
}

CatalogueSink::Slot& CatalogueSink::freeSlot(int recordCode, const RecordExtras* extras) {
    // The ring holds one slot beyond the hold-back, so there is always a free one here.
    Slot& slot = slotAt(m_count);
    slot.code = recordCode;
    slot.hasExtras = extras != nullptr;
    if (extras)
        slot.extras = *extras;
    return slot;
}

void CatalogueSink::commitOverflow() {
    while (m_count > m_holdBack)
        commitFirst();
}

int CatalogueSink::lastRecordCode() const {
    return m_count == 0 ? 0 : slotAt(m_count - 1).code;
}

bool CatalogueSink::giveBack() {
    if (m_count == 0 || slotAt(m_count - 1).code == kHeader)
        return false;
    slotAt(m_count - 1).write.reset();
    --m_count;
    return true;
}

void CatalogueSink::flush() {
    while (m_count > 0)
        commitFirst();
}

void CatalogueSink::commitFirst() {
    Slot& slot = slotAt(0);
    if (complib::isChannelOpen(m_channel)) {
        if (slot.hasExtras) {
            complib::RunState& state = complib::runState();
            state.extraReals = slot.extras.reals;
            state.extraIntegers = slot.extras.integers;
        }
        // A write that throws leaves its record held, as it was.
        if (!slot.write())
            m_failed = true;
    }
    slot.write.reset();
    m_first = (m_first + 1) % m_slots.size();
    --m_count;
}

} // namespace zov::zovconv
