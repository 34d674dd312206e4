#include "zovconv/catalogue_sink.h"

#include "complib/files.h"
#include "complib/run_state.h"

namespace zov::zovconv {

CatalogueSink::CatalogueSink(int channel, std::size_t holdBack)
    : m_channel(channel), m_holdBack(holdBack == 0 ? 1 : holdBack) {}

CatalogueSink::~CatalogueSink() {
    // A run that ends early keeps what it converted.
    try {
        flush();
    } catch (...) {
    }
}

void CatalogueSink::add(int recordCode, std::function<bool()> write) {
    m_pending.push_back({recordCode, std::move(write), {}, {}});
    while (m_pending.size() > m_holdBack) {
        commit(m_pending.front());
        m_pending.pop_front();
    }
}

void CatalogueSink::add(int recordCode, const RecordExtras& extras, std::function<void()> write) {
    m_pending.push_back({recordCode, {}, std::move(write), extras});
    while (m_pending.size() > m_holdBack) {
        commit(m_pending.front());
        m_pending.pop_front();
    }
}

int CatalogueSink::lastRecordCode() const {
    return m_pending.empty() ? 0 : m_pending.back().code;
}

bool CatalogueSink::giveBack() {
    if (m_pending.empty() || m_pending.back().code == kHeader)
        return false;
    m_pending.pop_back();
    return true;
}

void CatalogueSink::flush() {
    while (!m_pending.empty()) {
        commit(m_pending.front());
        m_pending.pop_front();
    }
}

void CatalogueSink::commit(Pending& pending) {
    if (!complib::isChannelOpen(m_channel))
        return;
    if (pending.writeWithExtras) {
        complib::RunState& state = complib::runState();
        state.extraReals = pending.extras.reals;
        state.extraIntegers = pending.extras.integers;
        pending.writeWithExtras();
        return;
    }
    if (!pending.write())
        m_failed = true;
}

} // namespace zov::zovconv
