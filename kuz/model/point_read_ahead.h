#pragma once
// The point lines of a large catalogue text read on helper threads, stretch by stretch
// ahead of the main thread, which stores the points in file order: reading a line's
// fields is most of a load's work and needs nothing of the model. Also the rules of a
// point line's fields, which the helpers and the record parser share.

#include "base/core/line_fields.h"
#include "kuz/model/records.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <string_view>
#include <thread>
#include <vector>

namespace zov::kuz {

class Model;

// The project's axis order, which a load does not change, compared once.
enum class Axis { EN, NE, Other };
Axis axisOf(const Model& model);

// The number, code and plane values of a point line (6 or 5) split into `f`; false
// where they do not read. A field longer than the model holds is not cut: the line is
// kept as it stands.
bool readPointPlace(const base::LineFields& f, punkttype& p, double& c1, double& c2);

// A point line (6) split into `f` as the point it gives, apart from the model (so that
// helpers may read lines ahead); false where the line is no point. The record parser's
// rules.
bool readPointFields(const base::LineFields& f, Axis axis, punkttype& p);

// The stretches go round a few slots whose memory is reused, so reading ahead takes no
// fresh memory to speak of. A line the helpers do not give (another record, a quote, a
// NUL, a point that does not read) is read by the main thread as before.
class PointReadAhead {
public:
    struct Read {
        const char* line = nullptr;
        std::size_t fields = 0;
        punkttype point;
    };

    // Helpers for a text this large (`asked` as LoadOptions::readAheadHelpers): none for
    // a small text, nor by default on one core; one a core up to four, which keep up with
    // the main thread (it mostly waits for them, so they may take its core too).
    static unsigned helpersFor(std::size_t bytes, int asked);

    PointReadAhead(std::string_view text, Axis axis, unsigned helpers);
    PointReadAhead(const PointReadAhead&) = delete;
    PointReadAhead& operator=(const PointReadAhead&) = delete;
    ~PointReadAhead() { stop(); }

    // The point of the line starting at `line`, or null. The lines are asked for in
    // file order; the read is valid until the next call. Inline: it is asked once a line.
    const Read* pointAt(const char* line) {
        while (!m_have || line >= m_end) {
            if (m_have) {
                m_have = false;
                m_consumed.store(++m_current, std::memory_order_release);
                m_consumed.notify_all();
            }
            if (m_current >= m_stretches)
                return nullptr;
            Slot& slot = m_slots[m_current % slotCount];
            for (std::size_t r = slot.ready.load(std::memory_order_acquire); r != m_current + 1;
                 r = slot.ready.load(std::memory_order_acquire))
                slot.ready.wait(r, std::memory_order_acquire);
            m_have = true;
            m_end = m_text.data() + slot.end;
            m_next = 0;
        }
        const std::vector<Read>& reads = m_slots[m_current % slotCount].reads;
        while (m_next < reads.size() && reads[m_next].line < line)
            ++m_next;
        if (m_next < reads.size() && reads[m_next].line == line)
            return &reads[m_next++];
        return nullptr;
    }

private:
    static constexpr std::size_t stretchBytes = std::size_t{256} << 10;
    static constexpr std::size_t slotCount = 12;
    struct Slot {
        std::atomic<std::size_t> ready{0}; // the stretch held, plus one
        std::size_t end = 0;               // where the stretch ends in the text
        std::vector<Read> reads;
    };

    std::size_t stretchBegin(std::size_t k) const;
    void work();
    void read(base::LineFields& fields, std::size_t begin, std::size_t end,
              std::vector<Read>& reads) const;
    void stop() noexcept;

    const std::string_view m_text;
    const Axis m_axis;
    std::size_t m_stretches;
    std::array<Slot, slotCount> m_slots;
    std::atomic<std::size_t> m_taken{0};    // the next stretch a helper takes
    std::atomic<std::size_t> m_consumed{0}; // the stretches the main thread is done with
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
    // The main thread's place: the stretch it reads from and the next read in it.
    std::size_t m_current = 0;
    bool m_have = false;
    const char* m_end = nullptr;
    std::size_t m_next = 0;
};

} // namespace zov::kuz
