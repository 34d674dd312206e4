#include "kuz/selection/net_volume.h"

#include "base/core/number_format.h"
#include "base/core/text.h"
#include "kuz/model/page_memory.h"
#include "kuz/model/point_numbering.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <barrier>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <new>
#include <numeric>
#include <optional>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace zov::kuz::selection {

using construct::numberAfterLastPoint;

namespace {

// The large arrays of one run (millions of points) on large pages: filling them then
// costs a page fault per 2 MB instead of per 4 KB. Small arrays take ordinary memory.
template <class T> struct VolumeArrayAllocator {
    using value_type = T;
    VolumeArrayAllocator() = default;
    template <class U> VolumeArrayAllocator(const VolumeArrayAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        if (n * sizeof(T) < largePageBytes)
            return std::allocator<T>().allocate(n);
        return static_cast<T*>(allocateLargePages(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n * sizeof(T) < largePageBytes)
            std::allocator<T>().deallocate(p, n);
        else
            releaseLargePages(p, n * sizeof(T));
    }
    template <class U> bool operator==(const VolumeArrayAllocator<U>&) const noexcept {
        return true;
    }
};
template <class T> using VolumeArray = std::vector<T, VolumeArrayAllocator<T>>;

struct Corner {
    double x = 0, y = 0, dz = 0;
};

// What the index and the cells need of a net-2 point, taken on the walk over the list: the
// later passes read these in turn, not the candidates' records scattered over the list.
struct Net2Point {
    double x, y, z;
};
constexpr std::uint32_t noPlace = ~std::uint32_t{0};

std::string cut10(std::string code) {
    code = base::trimBlanks(code);
    if (code.size() > 10)
        code.resize(10);
    return code;
}

// Which of the two nets a point's code belongs to. A net holds a handful of distinct
// codes among millions of points: each distinct code's key is worked out once, and a code
// is known again by the bytes of its record field (equal bytes are an equal code; a code
// stored with other spare bytes is only worked out again).
class NetRoles {
public:
    static constexpr unsigned net1 = 1, net2 = 2;
    NetRoles(const CodeLookup& codes, std::string key1, std::string key2)
        : m_codes(codes), m_key1(std::move(key1)), m_key2(std::move(key2)) {}
    unsigned of(const str10& code) {
        const Bytes bytes = bytesOf(code);
        for (const Seen& seen : m_seen)
            if (seen.bytes[0] == bytes[0] && seen.bytes[1] == bytes[1])
                return seen.roles;
        const std::string key = m_codes.codeTableKey(code.view());
        const unsigned roles = (key == m_key1 ? net1 : 0u) | (key == m_key2 ? net2 : 0u);
        if (m_seen.size() < 64)
            m_seen.push_back({bytes, roles});
        return roles;
    }

private:
    using Bytes = std::array<std::uint64_t, 2>;
    static Bytes bytesOf(const str10& code) {
        static_assert(sizeof(str10) <= sizeof(Bytes) && std::is_trivially_copyable_v<str10>);
        Bytes bytes{};
        std::memcpy(bytes.data(), &code, sizeof code);
        return bytes;
    }
    struct Seen {
        Bytes bytes;
        unsigned roles;
    };
    const CodeLookup& m_codes;
    std::string m_key1, m_key2;
    std::vector<Seen> m_seen;
};

// A large array left uninitialised: the threads that fill it each fault in the pages of
// their own part, rather than the main thread clearing all of it first.
template <class T> class RawArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    RawArray() = default;
    explicit RawArray(std::size_t n)
        : m_size(n), m_data(n ? VolumeArrayAllocator<T>().allocate(n) : nullptr) {}
    RawArray(RawArray&& other) noexcept
        : m_size(std::exchange(other.m_size, 0)), m_data(std::exchange(other.m_data, nullptr)) {}
    RawArray& operator=(RawArray&& other) noexcept {
        if (this != &other) {
            release();
            m_size = std::exchange(other.m_size, 0);
            m_data = std::exchange(other.m_data, nullptr);
        }
        return *this;
    }
    ~RawArray() { release(); }
    T* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    T& operator[](std::size_t i) const { return m_data[i]; }

private:
    void release() noexcept {
        if (m_data)
            VolumeArrayAllocator<T>().deallocate(m_data, m_size);
        m_data = nullptr;
        m_size = 0;
    }
    std::size_t m_size = 0;
    T* m_data = nullptr;
};

// Helper threads for the parts of the command that split over threads, made once at its
// start: a thread made later, while memory is being populated in the background, waits
// for that (its stack is a new mapping). A task runs on every helper and on the main
// thread (part 0) between two meetings at the barrier, which also orders their memory.
class Helpers {
public:
    explicit Helpers(unsigned count) : m_meet(static_cast<std::ptrdiff_t>(count) + 1) {
        for (unsigned t = 1; t <= count; ++t) {
            try {
                m_threads.emplace_back([this, t] { serve(t); });
            } catch (const std::system_error&) {
                m_meet.arrive_and_drop(); // fewer helpers, or none
            }
        }
    }
    Helpers(const Helpers&) = delete;
    Helpers& operator=(const Helpers&) = delete;
    ~Helpers() {
        m_stop = true;
        m_meet.arrive_and_wait();
        for (std::thread& t : m_threads)
            t.join();
    }
    // The number of parts of a task: the helpers and the main thread.
    unsigned parts() const { return static_cast<unsigned>(m_threads.size()) + 1; }
    // Starts `task` on the helpers; finish() waits for them.
    void start(const std::function<void(unsigned)>& task) {
        m_task = &task;
        m_meet.arrive_and_wait();
    }
    void finish() { m_meet.arrive_and_wait(); }
    void run(const std::function<void(unsigned)>& task) {
        start(task);
        task(0);
        finish();
    }

private:
    void serve(unsigned part) {
        for (;;) {
            m_meet.arrive_and_wait();
            if (m_stop)
                return;
            (*m_task)(part);
            m_meet.arrive_and_wait();
        }
    }
    std::barrier<> m_meet;
    const std::function<void(unsigned)>* m_task = nullptr;
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

// Part `part` of `parts` of the range [0, n).
std::pair<std::size_t, std::size_t> share(std::size_t n, unsigned parts, unsigned part) {
    return {n * part / parts, n * (part + 1) / parts};
}

// The parts of a task: the helpers and the main thread, or 1 without helpers.
unsigned partsOf(const Helpers* helpers) {
    return helpers ? helpers->parts() : 1;
}
// Runs `task` in its parts, on the helpers and the main thread.
void runParts(Helpers* helpers, const std::function<void(unsigned)>& task) {
    if (helpers)
        helpers->run(task);
    else
        task(0);
}

// Populates the pages of arrays that the walk fills, on helpers, as far as the walk's
// counts have reached and a little beyond: the lists stay ahead of the walk, and the
// index's memory is ready when the walk ends, without clearing pages never used.
class PagesAhead {
public:
    enum Count : unsigned { net1, net2 };
    // An array of `capacity` elements of `bytes` each, used as far as count `count` and
    // `more` elements more.
    void add(void* data, std::size_t bytes, std::size_t capacity, Count count,
             std::size_t more = 0) {
        if (data && bytes * capacity >= largePageBytes)
            m_arrays.emplace_back(static_cast<char*>(data), bytes, bytes * capacity, count, more);
    }
    // Starts on the helpers' parts 1... of a task (the main thread walks).
    void start(Helpers& helpers) {
        if (m_arrays.empty() || helpers.parts() < 2)
            return;
        m_helpers = &helpers;
        m_task = [this](unsigned part) {
            if (part > 0)
                populate();
        };
        helpers.start(m_task);
    }
    // The walk's counts so far.
    void reached(std::size_t count1, std::size_t count2) {
        m_counts[net1].store(count1, std::memory_order_relaxed);
        m_counts[net2].store(count2, std::memory_order_relaxed);
        m_generation.fetch_add(1, std::memory_order_release);
        m_generation.notify_all();
    }
    // The walk's final counts: waits for the pages up to them.
    void finish(std::size_t count1, std::size_t count2) {
        if (!m_helpers)
            return;
        m_done.store(true, std::memory_order_relaxed);
        reached(count1, count2);
        m_helpers->finish();
        m_helpers = nullptr;
    }
    ~PagesAhead() { finish(0, 0); }

private:
    struct Array {
        char* data;
        std::size_t bytes, capacityBytes;
        Count count;
        std::size_t more;
        std::atomic<std::size_t> next{0}; // the next large page to populate
    };
    void populate() {
        // Two large pages beyond the count, so that the walk never waits for one.
        constexpr std::size_t ahead = 2 * largePageBytes;
        for (;;) {
            const std::size_t generation = m_generation.load(std::memory_order_acquire);
            const bool done = m_done.load(std::memory_order_relaxed);
            bool populated = false;
            for (Array& a : m_arrays) {
                const std::size_t used =
                    (m_counts[a.count].load(std::memory_order_relaxed) + a.more) * a.bytes;
                const std::size_t end = std::min(a.capacityBytes, used + (done ? 0 : ahead));
                const std::size_t pages = (end + largePageBytes - 1) / largePageBytes;
                std::size_t k = a.next.load(std::memory_order_relaxed);
                while (k < pages &&
                       !a.next.compare_exchange_weak(k, k + 1, std::memory_order_relaxed)) {
                }
                if (k >= pages)
                    continue;
                const std::size_t at = k * largePageBytes;
                if (!populatePages(a.data + at, std::min(largePageBytes, a.capacityBytes - at)))
                    return;
                populated = true;
            }
            if (populated)
                continue;
            if (done)
                return;
            m_generation.wait(generation, std::memory_order_acquire);
        }
    }
    std::deque<Array> m_arrays;
    std::atomic<std::size_t> m_counts[2] = {};
    std::atomic<std::size_t> m_generation{0};
    std::atomic<bool> m_done{false};
    Helpers* m_helpers = nullptr;
    std::function<void(unsigned)> m_task;
};

// The net-2 points by square cells, each cell's points in list order: the same partner as
// the walk over the whole list (the first candidate in list order within the tolerance),
// without the walk for every net-1 point that made two survey-size nets take minutes.
// The cells are an array over the points' extent where the points are spread over it, so
// that a net's neighbouring points are neighbours in memory too; a hash of cells a few
// tolerances wide otherwise (points in far-apart clusters). A cell holds copies of its
// candidates' places in list order; a net's neighbouring cells hold neighbouring places, so
// the search reads the candidates' positions from a small stretch of their array.
class PartnerIndex {
public:
    using Entry = std::uint32_t; // a place in the list order of the candidates
    // The candidates' extent.
    struct Bounds {
        double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        void extend(double x, double y) {
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    };
    // The index's memory for up to `candidates` candidates, mapped before the walk finds
    // them (untouched pages cost nothing): the entries, the candidates' buckets, and the
    // buckets' starts (the array has at most 1024 buckets more than candidates).
    struct Memory {
        explicit Memory(std::size_t candidates)
            : entries(candidates), bucketOf(candidates), start(candidates ? candidates + 1025 : 0) {
        }
        RawArray<Entry> entries;
        RawArray<std::uint32_t> bucketOf, start;
    };
    // The candidates in list order, each with finite coordinates, and their block codes
    // as found (a redraw may give the points new ones meanwhile; empty without culling).
    // build() fills the index.
    PartnerIndex(VolumeArray<Net2Point> points, VolumeArray<std::int32_t> blocks,
                 const Bounds& bounds, const SnapState& snap, Memory memory)
        : m_snap(snap), m_points(std::move(points)), m_blocks(std::move(blocks)) {
        const std::size_t n = m_points.size();
        if (!(snap.snapDistance > 0) || n == 0)
            return;
        if (memory.entries.size() < n)
            memory = Memory(n);
        const double tolerance = std::sqrt(snap.snapDistance);
        // Rounding of the cell bounds at 6e6 m must never lose a candidate: the search
        // reaches a little further than the tolerance.
        m_reach = tolerance * (1 + 1e-6) + 1e-6;
        m_hashCell = std::max(8 * tolerance, 1e-9);
        m_count = n;
        m_byCell = std::move(memory.entries);
        m_bucketOf = std::move(memory.bucketOf);
        m_start = std::move(memory.start);
        planArray(bounds);
    }

    // Sorts the candidates into their cells, on the helpers too: the buckets of list
    // ranges, then the counts and the entries of ranges of buckets, each range's entries
    // in list order.
    void build(Helpers* helpers) {
        const std::size_t n = m_count;
        if (n == 0)
            return;
        const unsigned parts = partsOf(helpers);
        const std::size_t buckets = m_buckets;
        runParts(helpers, [&](unsigned part) {
            const auto [from, to] = share(n, parts, part);
            for (std::size_t i = from; i < to; ++i) {
                const long long cx = std::min(column(m_points[i].x), m_columns - 1);
                const long long cy = std::min(row(m_points[i].y), m_rows - 1);
                m_bucketOf[i] = static_cast<std::uint32_t>(cy * m_columns + cx);
            }
        });
        std::vector<double> scanned(parts);
        std::vector<std::size_t> counted(parts);
        runParts(helpers, [&](unsigned part) {
            const auto [from, to] = share(buckets, parts, part);
            std::fill(m_start.data() + from, m_start.data() + to, 0u);
            for (std::size_t i = 0; i < n; ++i)
                if (const std::uint32_t b = m_bucketOf[i]; b >= from && b < to)
                    ++m_start[b];
            for (std::size_t b = from; b < to; ++b)
                scanned[part] += double(m_start[b]) * double(m_start[b]);
            counted[part] =
                std::accumulate(m_start.data() + from, m_start.data() + to, std::size_t{0});
        });
        // The array is refused where the points crowd into few of its cells (a scan
        // would read too many).
        if (std::accumulate(scanned.begin(), scanned.end(), 0.0) > 16 * double(n) + 1024) {
            hashCells();
            place(0, m_buckets, 0);
        } else {
            std::vector<std::size_t> offsets(parts, 0);
            for (unsigned part = 1; part < parts; ++part)
                offsets[part] = offsets[part - 1] + counted[part - 1];
            runParts(helpers, [&](unsigned part) {
                const auto [from, to] = share(buckets, parts, part);
                place(from, to, offsets[part]);
            });
        }
        m_start[m_buckets] = static_cast<std::uint32_t>(n);
    }

    // No candidates, or no tolerance.
    bool empty() const { return m_count == 0; }

    // After build(): the partners of the net-1 points `net1` (with their block codes as
    // found, empty without culling), searched on the helpers too, all before the cells
    // are made: for each point one more than its partner's place among the candidates,
    // 0 for none. The array takes the memory of the buckets that build() is done with.
    // `own`: each net-1 point's own place among the candidates where the two nets are one
    // (empty otherwise): a point is never its own partner.
    RawArray<std::uint32_t> findPartners(const VolumeArray<const punkttype*>& net1,
                                         const VolumeArray<std::int32_t>& blocks,
                                         const VolumeArray<std::uint32_t>& own, Helpers* helpers) {
        RawArray<std::uint32_t> found = std::move(m_bucketOf);
        if (found.size() < net1.size())
            found = RawArray<std::uint32_t>(net1.size());
        runParts(helpers, [&](unsigned part) {
            const auto [from, to] = share(net1.size(), partsOf(helpers), part);
            for (std::size_t k = from; k < to; ++k)
                found[k] = partnerOf(*net1[k], blocks.empty() ? 0 : blocks[k],
                                     own.empty() ? noPlace : own[k]);
        });
        return found;
    }
    // The candidate at `place` in list order.
    const Net2Point& candidate(std::uint32_t place) const { return m_points[place]; }

    // One more than the partner's place, or 0, for the net-1 point p with the block code
    // `block` (as found by the walk) and the place `own` among the candidates. Only reads:
    // helpers search at once.
    std::uint32_t partnerOf(const punkttype& p, std::int32_t block, std::uint32_t own) const {
        if (m_count == 0 || !std::isfinite(p.xp) || !std::isfinite(p.yp))
            return 0;
        std::uint32_t best = noPlace;
        const auto scan = [&](std::size_t bucket) {
            const Entry* e = m_byCell.data() + m_start[bucket];
            for (const Entry* end = m_byCell.data() + m_start[bucket + 1]; e != end; ++e) {
                const std::uint32_t place = *e;
                if (place > best)
                    return;
                if (m_snap.blockCulling && !quadCodesMatch(m_blocks[place], block))
                    continue;
                const Net2Point& q = m_points[place];
                const double d2 = (q.x - p.xp) * (q.x - p.xp) + (q.y - p.yp) * (q.y - p.yp);
                if (d2 < m_snap.snapDistance && place != own) {
                    best = place;
                    return;
                }
            }
        };
        if (m_columns > 0) {
            long long x0 = 0, x1 = 0, y0 = 0, y1 = 0;
            span(p.xp, m_x0, m_columns, x0, x1);
            span(p.yp, m_y0, m_rows, y0, y1);
            for (long long cy = y0; cy <= y1; ++cy)
                for (long long cx = x0; cx <= x1; ++cx)
                    scan(static_cast<std::size_t>(cy * m_columns + cx));
        } else {
            const long long x0 = hashCell(p.xp - m_reach), x1 = hashCell(p.xp + m_reach);
            const long long y0 = hashCell(p.yp - m_reach), y1 = hashCell(p.yp + m_reach);
            for (long long cx = x0; cx <= x1; ++cx)
                for (long long cy = y0; cy <= y1; ++cy) {
                    const std::uint64_t key = keyOf(cx, cy);
                    const std::size_t slot = slotFor(key);
                    if (m_keys[slot] == key)
                        scan(slot);
                }
        }
        return best == noPlace ? 0 : best + 1;
    }

private:
    // The array: cells at least the search's width and about one point each.
    void planArray(const Bounds& bounds) {
        const auto [x0, x1, y0, y1] = bounds;
        const double n = double(m_points.size()), limit = n + 1024;
        const double width = x1 - x0, height = y1 - y0;
        double cell =
            std::max({2 * m_reach, std::sqrt(width * height / n), width / limit, height / limit});
        // The first cell is centred on the lowest candidate: a net's points, spaced about a
        // cell apart from there, lie mid-cell, and a search that reaches none of its cell's
        // sides reads that cell alone (from the lowest point, the sides ran through them).
        const auto count = [&](double extent) { return std::floor(extent / cell + 0.5) + 1; };
        while (count(width) * count(height) > limit)
            cell *= 1.25;
        m_x0 = x0 - cell / 2;
        m_y0 = y0 - cell / 2;
        m_cell = cell;
        m_perCell = 1 / cell;
        m_reachInCells = m_reach / cell;
        m_columns = static_cast<long long>(count(width));
        m_rows = static_cast<long long>(count(height));
        m_buckets = static_cast<std::size_t>(m_columns * m_rows);
    }
    // The entries of the buckets [from, to), which hold `offset` entries before them: each
    // count becomes the end of its bucket, and the candidates go in from the last one
    // back, so that each bucket's start is left where its first candidate went.
    void place(std::size_t from, std::size_t to, std::size_t offset) {
        std::uint32_t end = static_cast<std::uint32_t>(offset);
        for (std::size_t b = from; b < to; ++b)
            m_start[b] = end += m_start[b];
        for (std::size_t i = m_count; i-- > 0;)
            if (const std::uint32_t b = m_bucketOf[i]; b >= from && b < to)
                m_byCell[--m_start[b]] = static_cast<Entry>(i);
    }
    // The columns (rows) [lo, hi] of the array that the search around v reaches: the cell
    // of v, and its neighbour where v lies within the reach of the cell's side (a cell is
    // at least twice the reach wide; the reach's margin covers the rounding).
    void span(double v, double origin, long long count, long long& lo, long long& hi) const {
        const double f = along(v, origin, count);
        const long long c = below(f);
        const double within = f - double(c);
        lo = std::max(c - (within < m_reachInCells ? 1 : 0), 0LL);
        hi = std::min(c + (1 - within <= m_reachInCells ? 1 : 0), count - 1);
    }
    // The array's column and row of a position, -1 before the first, one past the last after it.
    long long column(double x) const {
        return std::clamp(below(along(x, m_x0, m_columns)), -1LL, m_columns);
    }
    long long row(double y) const {
        return std::clamp(below(along(y, m_y0, m_rows)), -1LL, m_rows);
    }
    // A position in cells from `origin` on an axis of `count` cells, kept within
    // [-2, count + 1] so that a far one converts to an integer.
    double along(double v, double origin, long long count) const {
        return std::clamp((v - origin) * m_perCell, -2.0, double(count) + 1);
    }
    // floor(f) for f >= -2, by truncation: a few instructions where floor takes a dozen.
    static long long below(double f) { return static_cast<long long>(f + 2) - 2; }

    // The hash in place of the array: the slots' keys, buckets and counts.
    void hashCells() {
        m_columns = m_rows = 0;
        m_cell = m_hashCell;
        std::size_t slots = 16;
        while (slots < 2 * m_points.size())
            slots *= 2;
        m_mask = slots - 1;
        m_keys.assign(slots, emptyKey);
        m_buckets = slots;
        m_start = RawArray<std::uint32_t>(slots + 1);
        std::fill(m_start.data(), m_start.data() + slots + 1, 0u);
        for (std::size_t i = 0; i < m_points.size(); ++i) {
            const std::uint64_t key = keyOf(hashCell(m_points[i].x), hashCell(m_points[i].y));
            const std::size_t slot = slotFor(key);
            m_keys[slot] = key;
            ++m_start[slot];
            m_bucketOf[i] = static_cast<std::uint32_t>(slot);
        }
    }
    long long hashCell(double v) const {
        return static_cast<long long>(std::clamp(std::floor(v / m_cell), -4e18, 4e18));
    }
    // Two cells may share a key: their entries then share a slot, still in list order,
    // and the distance test sorts them out.
    static std::uint64_t keyOf(long long ix, long long iy) {
        const std::uint64_t key =
            static_cast<std::uint64_t>(ix) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(iy);
        return key == emptyKey ? 0 : key;
    }
    // Open addressing: the slot holding `key`, or the empty slot where it would go.
    std::size_t slotFor(std::uint64_t key) const {
        std::uint64_t h = key ^ (key >> 31);
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 29;
        std::size_t s = static_cast<std::size_t>(h) & m_mask;
        while (m_keys[s] != emptyKey && m_keys[s] != key)
            s = (s + 1) & m_mask;
        return s;
    }
    static constexpr std::uint64_t emptyKey = ~std::uint64_t{0};

    const SnapState& m_snap;
    VolumeArray<Net2Point> m_points;
    VolumeArray<std::int32_t> m_blocks;
    double m_reach = 0, m_cell = 1, m_hashCell = 1, m_x0 = 0, m_y0 = 0;
    double m_perCell = 1, m_reachInCells = 0; // of the array
    long long m_columns = 0, m_rows = 0;      // the array; 0 with the hash
    std::size_t m_count = 0, m_buckets = 0;   // candidates and buckets in the index
    std::size_t m_mask = 0;
    VolumeArray<std::uint64_t> m_keys;  // the hash's cell of each slot
    RawArray<std::uint32_t> m_start;    // a bucket's first entry; one more at the end
    RawArray<std::uint32_t> m_bucketOf; // each candidate's bucket, until findPartners takes it
    RawArray<Entry> m_byCell;
};

// A canonical decimal number ("17", not "017" or " 17") and its value: the only texts
// that the integer numbers given to new points can meet.
bool canonicalInteger(std::string_view text, long long& value) {
    if (text.empty() || text.size() > 19)
        return false;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc{} || r.ptr != text.data() + text.size())
        return false;
    char buffer[24];
    const auto w = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string_view(buffer, static_cast<std::size_t>(w.ptr - buffer)) == text;
}

// The numbers of the new cell points: each the number after the last point, moved on past
// any number in use (numberAfterLastPoint). When the last number is an integer, as it is
// in a net, the numbers are counted on, skipping the integers in use, instead of asking a
// register of millions of number texts for each one.
class CellNumbers {
public:
    explicit CellNumbers(GeometryWork& work) : m_work(work) {
        const Model& m = work.model;
        if (!m.pointTail)
            return;
        const std::string first = nextPointNumber(m, m.pointTail->pktnr.view());
        if (!canonicalInteger(first, m_next) || m_next < 1)
            return;
        // Far from the 13 characters of a number, so that counting on never needs a cut.
        if (m_next > 999'999'999'999 - 4 * static_cast<long long>(maxLoadedPoints) - m.pointCount)
            return;
        m_counting = true;
        m_first = first;
    }
    bool counting() const { return m_counting; }
    // A number of the model in use (the walk over the undeleted points).
    void inUse(const str13& number) {
        // Most numbers are shorter than the first new one, or as long and below it.
        const std::string_view text = number.view();
        if (!m_counting || text.size() < m_first.size() ||
            (text.size() == m_first.size() &&
             (text[0] < m_first[0] || (text[0] == m_first[0] && text < m_first))))
            return;
        long long v = 0;
        if (canonicalInteger(text, v) && v >= m_next)
            m_taken.push_back(v);
    }
    void startCounting() { std::sort(m_taken.begin(), m_taken.end()); }
    // The number of the next point, valid until the next call.
    std::string_view next() {
        if (!m_counting) {
            m_text = numberAfterLastPoint(m_work);
            return m_text;
        }
        while (m_takenAt < m_taken.size() && m_taken[m_takenAt] <= m_next) {
            if (m_taken[m_takenAt] == m_next)
                ++m_next;
            ++m_takenAt;
        }
        // The number after the last one given is its text with one added (unless all its
        // digits are nines); another one, after a number in use, is written anew.
        std::size_t k = 0;
        if (m_length > 0 && m_next == m_shown + 1) {
            k = m_length;
            while (k > 0 && m_digits[k - 1] == '9')
                m_digits[--k] = '0';
            if (k > 0)
                ++m_digits[k - 1];
        }
        if (k == 0) {
            const auto w = std::to_chars(m_digits, m_digits + sizeof m_digits, m_next);
            m_length = static_cast<std::size_t>(w.ptr - m_digits);
        }
        m_shown = m_next++;
        return {m_digits, m_length};
    }

private:
    GeometryWork& m_work;
    bool m_counting = false;
    std::string m_first; // no shorter text, nor one as long and below it, is a number after it
    long long m_next = 0;
    std::vector<long long> m_taken;
    std::size_t m_takenAt = 0;
    std::string m_text;
    char m_digits[24] = {};
    std::size_t m_length = 0; // of the text of m_shown, the last number given
    long long m_shown = 0;
};

// Appends the cell points behind the last point as appendPoint would make them, in bulk:
// the first point of each code and digit is made by the model, the others are copies of
// it with their own number, position and height. While the numbers are counted on, the
// register of numbers is left alone: the model's edit count has it built anew when
// another command asks it next.
class CellWriter {
public:
    CellWriter(GeometryWork& work, const std::string& fillCode, const std::string& cutCode)
        : m_work(work), m_numbers(work) {
        const Model& m = work.model;
        for (int c = 0; c < 2; ++c)
            for (int d = 0; d < 2; ++d)
                m_codes[c][d] =
                    makePointCode(m.codes(), c == 0 ? fillCode : cutCode, d ? '8' : '1', '0');
        m_origin = defaultOrigin(m, m.settings.originMode, m.settings.specialOriginText);
    }
    CellNumbers& numbers() { return m_numbers; }
    void append(const std::array<Corner, 4>& corners, bool cut) {
        Model& m = m_work.model;
        for (std::size_t i = 0; i < 4; ++i) {
            const std::size_t d = i == 3 ? 1 : 0;
            const std::string_view number = m_numbers.next();
            const Corner& c = corners[i];
            std::optional<punkttype>& made = m_made[cut][d];
            if (made) {
                m.appendCopyAt(*made, number, c.x, c.y, c.dz);
            } else {
                m.newPointNr = number;
                m.newPointCode = m_codes[cut][d];
                m.newPointOrigin = m_origin;
                m.newXp = c.x;
                m.newYp = c.y;
                m.newZp = c.dz;
                punkttype* at = m.pointTail;
                m.insertPoint(at);
                made = *at;
            }
            if (!m_numbers.counting())
                m_work.numbers.add(number);
            m_any = true;
        }
    }
    // What appendPoint leaves behind after the last point.
    void finish() {
        if (!m_any)
            return;
        Model& m = m_work.model;
        const punkttype& p = *m.pointTail;
        m.newPointNr = p.pktnr;
        m.newPointCode = p.pkode;
        m.newXp = p.xp;
        m.newYp = p.yp;
        m.newZp = p.zp;
        m.dataChanged = true;
        m.blocksStale = true;
        m.pointsEdited();
    }

private:
    GeometryWork& m_work;
    CellNumbers m_numbers;
    std::string m_codes[2][2];
    std::string m_origin;
    std::optional<punkttype> m_made[2][2];
    bool m_any = false;
};

} // namespace

std::string volumeReport(const VolumeSums& s) {
    using base::formatCoordinate;
    return "Volumen: " + formatCoordinate(s.volume) + " - Areal: " + formatCoordinate(s.area) +
           "\nVolumen over: " + formatCoordinate(s.volumeAbove) +
           " - Areal over: " + formatCoordinate(s.areaAbove) +
           "\nVolumen under: " + formatCoordinate(s.volumeBelow) +
           " - Areal under: " + formatCoordinate(s.areaBelow);
}

VolumeSums computeVolume(GeometryWork& work, const SnapState& snap, std::string code1,
                         std::string code2, std::string fillCode, std::string cutCode) {
    code1 = cut10(std::move(code1));
    code2 = cut10(std::move(code2));
    fillCode = cut10(std::move(fillCode));
    cutCode = cut10(std::move(cutCode));
    Model& m = work.model;
    auto& ui = platform::ui();
    CellWriter writer(work, fillCode, cutCode);
    // Helpers for the index and the searches where the nets may be large: made first,
    // before any memory is populated in the background.
    const unsigned cores = usableCores();
    std::optional<Helpers> helpers, walkHelpers;
    if (cores > 1 && m.pointCount >= 2048) {
        helpers.emplace(std::min(3u, cores - 1));
        // Those that populate memory during the walk: they end with it, and the three
        // that then populate the cell points' memory reuse their stacks.
        walkHelpers.emplace(std::min(3u, cores - 1));
    }
    // One walk over the list: the net-1 points (the cells appended below are not walked),
    // the net-2 points that can be partners, the numbers in use.
    VolumeArray<const punkttype*> net1;
    VolumeArray<Net2Point> net2;
    VolumeArray<std::int32_t> net1Blocks, net2Blocks;
    // Where one code names both nets, a point of both is a candidate too: its place.
    VolumeArray<std::uint32_t> own;
    const bool oneNet = code1 == code2;
    PartnerIndex::Bounds bounds;
    // Room for every point: untouched room costs no memory.
    net1.reserve(static_cast<std::size_t>(m.pointCount));
    net2.reserve(static_cast<std::size_t>(m.pointCount));
    if (snap.blockCulling) {
        net1Blocks.reserve(static_cast<std::size_t>(m.pointCount));
        net2Blocks.reserve(static_cast<std::size_t>(m.pointCount));
    }
    if (oneNet)
        own.reserve(static_cast<std::size_t>(m.pointCount));
    const std::size_t points = static_cast<std::size_t>(m.pointCount);
    PartnerIndex::Memory indexMemory(snap.snapDistance > 0 ? points : 0);
    // Fresh memory is cleared by the system page by page: helpers do it for the lists
    // ahead of the walk, and for the index's memory as far as the candidates found.
    PagesAhead pages;
    if (walkHelpers) {
        pages.add(net1.data(), sizeof net1[0], points, PagesAhead::net1);
        pages.add(net2.data(), sizeof net2[0], points, PagesAhead::net2);
        pages.add(net1Blocks.data(), sizeof(std::int32_t), net1Blocks.capacity(), PagesAhead::net1);
        pages.add(net2Blocks.data(), sizeof(std::int32_t), net2Blocks.capacity(), PagesAhead::net2);
        pages.add(own.data(), sizeof(std::uint32_t), own.capacity(), PagesAhead::net1);
        pages.add(indexMemory.entries.data(), sizeof(PartnerIndex::Entry), points,
                  PagesAhead::net2);
        pages.add(indexMemory.bucketOf.data(), sizeof(std::uint32_t), points, PagesAhead::net2);
        pages.add(indexMemory.start.data(), sizeof(std::uint32_t), indexMemory.start.size(),
                  PagesAhead::net2, 1025);
        pages.start(*walkHelpers);
    }
    {
        NetRoles roles(m.codes(), code1, code2);
        SnapState anyBlock = snap; // the block test needs the net-1 point: made in the search
        anyBlock.blockCulling = false;
        CellNumbers& numbers = writer.numbers();
        std::size_t walked = 0;
        for (const punkttype* p = m.pointHead; p; p = p->next) {
            if (++walked % 65536 == 0)
                pages.reached(net1.size(), net2.size());
            if (p->slettet != 0)
                continue;
            numbers.inUse(p->pktnr);
            const unsigned r = roles.of(p->pkode);
            std::uint32_t place = noPlace;
            // A point off every finite position is near nothing.
            if ((r & NetRoles::net2) && std::isfinite(p->xp) && std::isfinite(p->yp) &&
                isSnapCandidate(m, anyBlock, *p, 0)) {
                if (net2.empty())
                    bounds = {p->xp, p->xp, p->yp, p->yp};
                bounds.extend(p->xp, p->yp);
                place = static_cast<std::uint32_t>(net2.size());
                net2.push_back({p->xp, p->yp, p->zp});
                if (snap.blockCulling)
                    net2Blocks.push_back(p->bloknr);
            }
            if (r & NetRoles::net1) {
                net1.push_back(p);
                if (snap.blockCulling)
                    net1Blocks.push_back(p->bloknr);
                if (oneNet)
                    own.push_back(place);
            }
        }
        numbers.startCounting();
    }
    pages.finish(net1.size(), net2.size());
    walkHelpers.reset();
    PartnerIndex partners(std::move(net2), std::move(net2Blocks), bounds, snap,
                          std::move(indexMemory));
    // The memory of the cell points is made ready in the background while the index is
    // built and the partners are found (no cells without partners).
    const bool prepared = snap.snapDistance > 0 && !partners.empty() && !net1.empty();
    if (prepared)
        m.preparePointStorage(net1.size(), false, 3);
    partners.build(helpers ? &*helpers : nullptr);
    VolumeSums s;
    std::array<Corner, 4> corners{};
    int i = 0;
    const RawArray<std::uint32_t> found =
        partners.findPartners(net1, net1Blocks, own, helpers ? &*helpers : nullptr);
    for (std::size_t k = 0; k < net1.size(); ++k) {
        const punkttype* p = net1[k];
        const bool paired = found[k] != 0;
        const bool closing = p->gkod == 8;
        if (!paired && !closing)
            continue;
        if (paired) {
            // A fifth corner before the closing vertex has no slot: the cell is spoilt.
            if (i < 4) {
                const Net2Point& partner = partners.candidate(found[k] - 1);
                corners[static_cast<std::size_t>(i)] = {partner.x, partner.y, p->zp - partner.z};
            }
            ++i;
        }
        if (!closing)
            continue;
        // The cell ends at its closing vertex even when that one has no partner, so
        // its corners never run on into the next cell.
        if (!paired || i != 4) {
            ++s.cellsSkipped;
            i = 0;
            continue;
        }
        const double side = std::hypot(corners[1].x - corners[0].x, corners[1].y - corners[0].y);
        const double a = side * side;
        const double mean = (corners[0].dz + corners[1].dz + corners[2].dz + corners[3].dz) / 4;
        s.volume += a * mean;
        s.area += a;
        if (mean <= 0) {
            s.volumeBelow -= a * mean;
            s.areaBelow += a;
        } else {
            s.volumeAbove += a * mean;
            s.areaAbove += a;
        }
        writer.append(corners, mean < 0);
        ++s.cells;
        if (s.cells % 100 == 0) {
            ui.setStatus(0, std::to_string(4 * s.cells) + " punkter");
            ui.processEvents();
        }
        i = 0;
    }
    writer.finish();
    if (prepared)
        m.releaseSpareRecords();
    m.dataChanged = true;
    ui.showInfo(volumeReport(s));
    return s;
}

} // namespace zov::kuz::selection
