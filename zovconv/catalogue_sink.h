#pragma once
// The output catalogue of a raw-data import, with "give back the last line": a
// converter may take back the record written last so that the next one replaces it.
// Records are held back a few lines before they reach the file, so giving one back
// never has to reposition the file, and the caller can ask what the last record is
// before it replaces it (a header comment, station or point is never replaced by an
// observation it was not meant for).
//
// A record is a call of one of complib's record writers, made when the record is
// committed; the record extras it needs are carried with it. Nothing is written
// while the channel is not open (a name "-" or a file that could not be opened).
//
// The records held back live in a fixed ring of slots, each with room for the
// writer and what it captured, so a conversion of a large file adds and commits its
// records without a heap allocation per record.

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace zov::zovconv {

// The record extras of `_poi2_` that the point and observation writers add.
struct RecordExtras {
    std::array<double, 3> reals{-999.999, -999.999, -999.999};
    std::array<std::int32_t, 2> integers{-999, -999};
};

class CatalogueSink {
public:
    // The record code of the catalogue header (the two header comments and the
    // raw-file comment), which nothing gives back.
    static constexpr int kHeader = -1;

    explicit CatalogueSink(int channel, std::size_t holdBack = 64);
    ~CatalogueSink();
    CatalogueSink(const CatalogueSink&) = delete;
    CatalogueSink& operator=(const CatalogueSink&) = delete;

    // Adds a record; `write()` writes its line(s) and answers false on a failed write.
    template <class F> void add(int recordCode, F&& write) {
        freeSlot(recordCode, nullptr).write.emplace<false>(std::forward<F>(write));
        ++m_count;
        commitOverflow();
    }
    // The same with the extras set in the run state while it writes; what `write()`
    // answers is not looked at.
    template <class F> void add(int recordCode, const RecordExtras& extras, F&& write) {
        freeSlot(recordCode, &extras).write.emplace<true>(std::forward<F>(write));
        ++m_count;
        commitOverflow();
    }
    // Record code of the last record that can still be given back; 0 when none.
    int lastRecordCode() const;
    // Takes back the last record; false when there is none to take (the header or
    // records already on their way to the file).
    bool giveBack();
    // Writes every record held back.
    void flush();
    // True once a record written by `add(code, write)` reported a failed write.
    bool writeFailed() const { return m_failed; }

private:
    // A record writer, type-erased; it lives in the slot when it fits, else on the heap.
    class PendingWrite {
    public:
        static constexpr std::size_t kInlineSize = 256;

        PendingWrite() = default;
        PendingWrite(const PendingWrite&) = delete;
        PendingWrite& operator=(const PendingWrite&) = delete;
        ~PendingWrite() { reset(); }

        template <bool IgnoreResult, class G> void emplace(G&& g) {
            using Target = std::decay_t<G>;
            reset();
            if constexpr (sizeof(Target) <= kInlineSize &&
                          alignof(Target) <= alignof(std::max_align_t)) {
                m_target = ::new (static_cast<void*>(m_storage)) Target(std::forward<G>(g));
                m_destroy = [](void* target) { static_cast<Target*>(target)->~Target(); };
            } else {
                m_target = new Target(std::forward<G>(g));
                m_destroy = [](void* target) { delete static_cast<Target*>(target); };
            }
            m_call = [](void* target) -> bool {
                Target& write = *static_cast<Target*>(target);
                if constexpr (IgnoreResult || std::is_void_v<std::invoke_result_t<Target&>>) {
                    write();
                    return true;
                } else {
                    return static_cast<bool>(write());
                }
            };
        }
        bool operator()() { return m_call(m_target); }
        void reset() {
            if (m_destroy)
                m_destroy(m_target);
            m_destroy = nullptr;
            m_call = nullptr;
            m_target = nullptr;
        }

    private:
        alignas(std::max_align_t) unsigned char m_storage[kInlineSize];
        void* m_target = nullptr;
        bool (*m_call)(void*) = nullptr;
        void (*m_destroy)(void*) = nullptr;
    };

    struct Slot {
        int code = 0;
        bool hasExtras = false;
        RecordExtras extras;
        PendingWrite write;
    };

    // The slot after the last record, given the code and extras; it counts as held
    // back once its writer is in place.
    Slot& freeSlot(int recordCode, const RecordExtras* extras);
    // Commits the oldest records while more than the hold-back are held.
    void commitOverflow();
    // Commits and releases the oldest record.
    void commitFirst();
    Slot& slotAt(std::size_t index) { return m_slots[(m_first + index) % m_slots.size()]; }
    const Slot& slotAt(std::size_t index) const {
        return m_slots[(m_first + index) % m_slots.size()];
    }

    int m_channel;
    std::size_t m_holdBack;
    std::vector<Slot> m_slots; // m_holdBack + 1, a ring from m_first
    std::size_t m_first = 0;
    std::size_t m_count = 0;
    bool m_failed = false;
};

} // namespace zov::zovconv
