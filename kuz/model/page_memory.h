#pragma once
// Large blocks of memory for the record pools and the file buffer of a load. A block
// starts on a 2 MB boundary and, where the system has them, is offered as huge pages:
// a million points then cost a few dozen page faults, not tens of thousands.
//
// Memory the process takes for the first time is cleared by the system page by page,
// and in a virtual machine the host backs each page as well; for a large catalogue
// that costs more than reading it. PagePrefaulter has those pages made ready on a
// helper thread while the loader reads the file.

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace zov::kuz {

inline constexpr std::size_t largePageBytes = std::size_t{2} << 20;

// The cores this process may run on (its CPU affinity: a process pinned to two cores of
// eight gets two), at least 1. Sizes the helper threads of large commands.
unsigned usableCores();

// `bytes` rounded up to whole large pages.
constexpr std::size_t largePageSpan(std::size_t bytes) {
    return (bytes + largePageBytes - 1) / largePageBytes * largePageBytes;
}

// A block of largePageSpan(bytes), aligned to largePageBytes, contents unspecified
// (zero where the system maps fresh pages). Throws std::bad_alloc.
void* allocateLargePages(std::size_t bytes);
// Returns a block from allocateLargePages with the same `bytes`.
void releaseLargePages(void* block, std::size_t bytes) noexcept;
// Has the system back [begin, begin + bytes) of a block with memory now, leaving what
// is stored there unchanged. False where the system offers no such call.
bool populatePages(void* begin, std::size_t bytes) noexcept;

// Populates ranges on helper threads, large page by large page in the order given,
// until done or stopped. Another thread may use the ranges meanwhile: populating does
// not change their contents.
class PagePrefaulter {
public:
    struct Range {
        void* begin;
        std::size_t bytes;
    };
    PagePrefaulter() = default;
    PagePrefaulter(const PagePrefaulter&) = delete;
    PagePrefaulter& operator=(const PagePrefaulter&) = delete;
    ~PagePrefaulter() { stop(); }

    // Starts on `ranges` with up to `helpers` threads (where the system backs fresh
    // memory slowly, several clear it faster than one); without effect where the system
    // cannot populate.
    void start(std::vector<Range> ranges, unsigned helpers = 1);
    // Ends the work early and waits for the helper.
    void stop() noexcept;

private:
    std::vector<Range> m_ranges;
    std::atomic<std::size_t> m_next{0}; // the next large page to take
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

} // namespace zov::kuz
