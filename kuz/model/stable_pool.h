#pragma once
// Storage for the records of the model's linked lists. Records are handed out from
// chunks that never move, so a record's address is a stable handle for as long as the
// catalogue is loaded: the lists link records by pointer, and the picked point, the
// hover point and the search cursors may keep pointing at a deleted (stamped) record.
// Records are only freed all together, when the catalogue is closed.

#include <cstddef>
#include <memory>
#include <vector>

namespace zov::kuz {

template <typename T, std::size_t ChunkSize = 4096> class StablePool {
public:
    StablePool() = default;
    StablePool(const StablePool&) = delete;
    StablePool& operator=(const StablePool&) = delete;

    // A value-initialised record.
    T* create() {
        if (m_chunks.empty() || m_usedInLast == ChunkSize) {
            m_chunks.push_back(std::make_unique<T[]>(ChunkSize));
            m_usedInLast = 0;
        }
        ++m_size;
        return &m_chunks.back()[m_usedInLast++];
    }

    // Frees every record; every pointer handed out becomes invalid.
    void clear() {
        m_chunks.clear();
        m_usedInLast = 0;
        m_size = 0;
    }

    std::size_t size() const { return m_size; }
    std::size_t bytesReserved() const { return m_chunks.size() * ChunkSize * sizeof(T); }

private:
    std::vector<std::unique_ptr<T[]>> m_chunks;
    std::size_t m_usedInLast = 0;
    std::size_t m_size = 0;
};

} // namespace zov::kuz
