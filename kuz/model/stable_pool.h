#pragma once
// Storage for the records of the model's linked lists. Records are handed out from
// chunks that never move, so a record's address is a stable handle for as long as the
// catalogue is loaded: the lists link records by pointer, and the picked point, the
// hover point and the search cursors may keep pointing at a deleted (stamped) record.
// Records are only freed all together, when the catalogue is closed.
//
// A chunk is raw storage; a record is constructed when it is handed out, so loading a
// large catalogue writes each record once.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "kuz/model/page_memory.h"

namespace zov::kuz {

template <typename T, std::size_t ChunkSize = (std::size_t{2} << 20) / sizeof(T)> class StablePool {
public:
    StablePool() = default;
    StablePool(const StablePool&) = delete;
    StablePool& operator=(const StablePool&) = delete;
    ~StablePool() { clear(); }

    // A new record, value-initialised or copied from `args`.
    template <typename... Args> T* create(Args&&... args) {
        if (m_chunks.empty() || m_usedInLast == ChunkSize) {
            if (!m_spare.empty()) {
                m_chunks.push_back(std::move(m_spare.back()));
                m_spare.pop_back();
            } else {
                m_chunks.emplace_back(static_cast<T*>(allocateChunk(ChunkSize * sizeof(T))));
            }
            m_usedInLast = 0;
        }
        T* slot = m_chunks.back().get() + m_usedInLast;
        ::new (static_cast<void*>(slot)) T(std::forward<Args>(args)...);
        ++m_usedInLast;
        ++m_size;
        return slot;
    }

    // Frees every record and its memory; every pointer handed out becomes invalid.
    void clear() {
        recycle();
        releaseSpare();
    }

    // Frees every record but keeps the memory for the records that follow: a catalogue
    // opened in place of another reuses the pages the old one had (fresh pages cost the
    // system a clearing each). Every pointer handed out becomes invalid.
    void recycle() {
        if constexpr (!std::is_trivially_destructible_v<T>) {
            for (std::size_t c = 0; c < m_chunks.size(); ++c) {
                const std::size_t used = c + 1 == m_chunks.size() ? m_usedInLast : ChunkSize;
                for (std::size_t i = 0; i < used; ++i)
                    m_chunks[c].get()[i].~T();
            }
        }
        for (auto& chunk : m_chunks)
            m_spare.push_back(std::move(chunk));
        m_chunks.clear();
        m_usedInLast = 0;
        m_size = 0;
    }

    // Returns the memory that recycle() or reserve() kept and no record has taken since.
    void releaseSpare() { m_spare.clear(); }

    // Memory for `records` records in all, counting those that recycle() would hand
    // back: a load sizes the pool from the file before it replaces the catalogue.
    // Pointers already handed out stay valid.
    void reserve(std::size_t records) {
        const std::size_t chunks = (records + ChunkSize - 1) / ChunkSize;
        while (m_chunks.size() + m_spare.size() < chunks) {
            // Taken last, so that the recycled chunks, already in memory, are used first.
            m_spare.insert(m_spare.begin(),
                           std::unique_ptr<T, Release>(static_cast<T*>(allocateChunk(chunkBytes))));
        }
    }
    // The spare chunks, in the order records will take them.
    std::vector<PagePrefaulter::Range> spareRanges() const {
        std::vector<PagePrefaulter::Range> ranges;
        for (auto it = m_spare.rbegin(); it != m_spare.rend(); ++it)
            ranges.push_back({it->get(), chunkBytes});
        return ranges;
    }

    std::size_t size() const { return m_size; }
    std::size_t bytesReserved() const {
        return (m_chunks.size() + m_spare.size()) * (hugeChunks ? mappedBytes : chunkBytes);
    }

private:
    static constexpr std::size_t chunkBytes = ChunkSize * sizeof(T);
    // Large chunks go on large pages (page_memory.h).
    static constexpr bool hugeChunks = chunkBytes >= largePageBytes / 2;
    static constexpr std::size_t mappedBytes = largePageSpan(chunkBytes);

    struct Release {
        void operator()(T* p) const {
            if constexpr (hugeChunks)
                releaseLargePages(p, chunkBytes);
            else
                std::free(p);
        }
    };
    static void* allocateChunk(std::size_t bytes) {
        if constexpr (hugeChunks) {
            return allocateLargePages(bytes);
        } else {
            constexpr std::size_t align =
                alignof(T) < alignof(std::max_align_t) ? alignof(std::max_align_t) : alignof(T);
            if (void* p = std::aligned_alloc(align, (bytes + align - 1) / align * align))
                return p;
            throw std::bad_alloc();
        }
    }
    std::vector<std::unique_ptr<T, Release>> m_chunks;
    std::vector<std::unique_ptr<T, Release>> m_spare;
    std::size_t m_usedInLast = 0;
    std::size_t m_size = 0;
};

} // namespace zov::kuz
