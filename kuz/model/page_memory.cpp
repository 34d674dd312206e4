#include "kuz/model/page_memory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <system_error>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#include <sys/mman.h>
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23 // Linux 5.14
#endif
#endif

namespace zov::kuz {

unsigned usableCores() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

#if defined(__linux__)

void* allocateLargePages(std::size_t bytes) {
    const std::size_t size = largePageSpan(bytes);
    // One large page more than asked, so that an aligned block fits; the ends are
    // given back.
    const std::size_t span = size + largePageBytes;
    void* raw = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const auto base = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (base + largePageBytes - 1) / largePageBytes * largePageBytes;
    if (aligned > base)
        ::munmap(raw, aligned - base);
    const std::uintptr_t end = base + span;
    if (end > aligned + size)
        ::munmap(reinterpret_cast<void*>(aligned + size), end - aligned - size);
    ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void releaseLargePages(void* block, std::size_t bytes) noexcept {
    if (block)
        ::munmap(block, largePageSpan(bytes));
}

bool populatePages(void* begin, std::size_t bytes) noexcept {
    return bytes == 0 || ::madvise(begin, bytes, MADV_POPULATE_WRITE) == 0;
}

#else

void* allocateLargePages(std::size_t bytes) {
    if (void* p = std::aligned_alloc(largePageBytes, largePageSpan(bytes)))
        return p;
    throw std::bad_alloc();
}

void releaseLargePages(void* block, std::size_t) noexcept {
    std::free(block);
}

bool populatePages(void*, std::size_t) noexcept {
    return false;
}

#endif

void PagePrefaulter::start(std::vector<Range> ranges, unsigned helpers) {
    stop();
    const unsigned cores = usableCores();
    if (ranges.empty() || cores < 2)
        return;
    helpers = std::clamp(helpers, 1u, cores - 1);
    m_ranges = std::move(ranges);
    m_next.store(0, std::memory_order_relaxed);
    m_stop.store(false, std::memory_order_relaxed);
    // The helpers take the large pages in turn, in the order given.
    const auto work = [this] {
        std::size_t at = m_next.fetch_add(1, std::memory_order_relaxed);
        std::size_t before = 0; // large pages in the ranges before `r`
        for (const Range& r : m_ranges) {
            const std::size_t pages = (r.bytes + largePageBytes - 1) / largePageBytes;
            for (; at < before + pages; at = m_next.fetch_add(1, std::memory_order_relaxed)) {
                if (m_stop.load(std::memory_order_relaxed))
                    return;
                const std::size_t done = (at - before) * largePageBytes;
                const std::size_t n = std::min(r.bytes - done, largePageBytes);
                if (!populatePages(static_cast<char*>(r.begin) + done, n))
                    return;
            }
            before += pages;
        }
    };
    try {
        while (m_threads.size() < helpers)
            m_threads.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer helpers, or none: the other pages are faulted in as they are used.
    }
}

void PagePrefaulter::stop() noexcept {
    m_stop.store(true, std::memory_order_relaxed);
    for (std::thread& t : m_threads)
        t.join();
    m_threads.clear();
    m_ranges.clear();
}

} // namespace zov::kuz
