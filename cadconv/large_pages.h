#pragma once
// An allocator for the large arrays of one export run (the records of a whole
// catalogue): a block of 2 MB or more is asked for in huge pages, so that filling it
// costs a page fault per 2 MB rather than per 4 KB, which on a virtual machine was
// most of the run. Smaller blocks, and systems that give no huge pages, get ordinary
// memory.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <sys/mman.h>

namespace zov::cadconv {

template <class T> struct LargePageAllocator {
    using value_type = T;
    static constexpr std::size_t kHugePage = std::size_t{2} << 20;

    LargePageAllocator() = default;
    template <class U> LargePageAllocator(const LargePageAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kHugePage) {
            if (void* p = std::malloc(bytes ? bytes : 1))
                return static_cast<T*>(p);
            throw std::bad_alloc();
        }
        const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void* p = std::aligned_alloc(kHugePage, rounded);
        if (!p)
            throw std::bad_alloc();
        ::madvise(p, rounded, MADV_HUGEPAGE); // a hint; without it the pages are ordinary
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) noexcept { std::free(p); }

    template <class U> bool operator==(const LargePageAllocator<U>&) const noexcept { return true; }
};

// The same for arrays that are written whole before they are read (words stamped into
// room made ahead): growing one leaves its new elements uninitialised instead of
// clearing them first.
template <class T> struct UnclearedLargePageAllocator : LargePageAllocator<T> {
    template <class U> struct rebind { using other = UnclearedLargePageAllocator<U>; };
    UnclearedLargePageAllocator() = default;
    template <class U>
    UnclearedLargePageAllocator(const UnclearedLargePageAllocator<U>&) noexcept {}

    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... A> void construct(U* p, A&&... args) {
        ::new (static_cast<void*>(p)) U(static_cast<A&&>(args)...);
    }
    template <class U> bool operator==(const UnclearedLargePageAllocator<U>&) const noexcept {
        return true;
    }
};

// The same hint for a block that is already there (a vector's reserved room): the
// whole 2 MB pages inside it are asked for as huge pages.
inline void adviseHugePages(const void* block, std::size_t bytes) {
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    const auto from = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (from + kHugePage - 1) / kHugePage * kHugePage;
    const std::uintptr_t end = (from + bytes) / kHugePage * kHugePage;
    if (block != nullptr && end > first)
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

} // namespace zov::cadconv
