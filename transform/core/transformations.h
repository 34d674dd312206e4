#pragma once
// The transformations between system labels over PROJ: one PROJ context with the shipped
// Danish definitions (and a geoid folder of the user's) on its search path, and one set of
// pipelines per pair of labels, built at the pair's first use and kept until `terminate`.
// Every call is serialised by one lock, so the library may be entered again from another
// thread; a PROJ object is never used by two threads at once.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zov::transform {

// The statuses of the library; 0 is success. Callers show the number.
enum TransformStatus : std::int32_t {
    statusOk = 0,
    statusNotInitialised = 1, // the Danish definitions were not found
    statusUnknownLabel = 2,   // a label that does not follow the label syntax
    statusNotAvailable = 3,   // a combination PROJ cannot serve (a grid or definition missing)
    statusOutsideArea = 4,    // the point lies outside the area of the systems or polynomials
    statusInvalidInput = 5,   // not a number, a latitude beyond +-90 degrees
    statusBadArgument = 6,    // a null text or result pointer
    statusBadFolder = 7,      // a geoid folder that does not exist
};

struct Point3 {
    double x = 0; // easting or longitude (radians)
    double y = 0; // northing or latitude (radians)
    double z = 0; // height
};

// The lock of every call. A catalogue's points take it once each, and an uncontended
// std::mutex cost about a fifth of the library's own work on a point: here one atomic
// exchange takes it and one gives it back. A thread that finds it taken sleeps on the word
// (state 2: taken, and perhaps waited for) until the holder leaves and wakes one waiter.
class CallLock {
public:
    void lock() {
        int expected = 0;
        if (!m_state.compare_exchange_strong(expected, 1, std::memory_order_acquire))
            waitForTurn();
    }
    void unlock() {
        if (m_state.exchange(0, std::memory_order_release) == 2)
            m_state.notify_one();
    }

private:
    void waitForTurn() {
        while (m_state.exchange(2, std::memory_order_acquire) != 0)
            m_state.wait(2, std::memory_order_relaxed);
    }
    std::atomic<int> m_state{0};
};

class Transformations {
public:
    Transformations();
    ~Transformations();
    Transformations(const Transformations&) = delete;
    Transformations& operator=(const Transformations&) = delete;

    // Sets the folder with the Danish definitions (the DK init file) and the user's geoid
    // folder (may be empty), and starts a fresh PROJ context; statusNotInitialised when the
    // definitions folder holds no DK file, statusBadFolder when the geoid folder is given
    // but not a folder (the context is then made without it).
    std::int32_t initialise(const std::string& definitionsFolder, const std::string& geoidFolder);
    // A new geoid folder for the context (the pipelines are built again).
    std::int32_t setGeoidFolder(const std::string& geoidFolder);
    // Frees every pipeline and the context.
    void terminate();
    bool isInitialised() const;

    // One point from `from` to `to`. On any status but statusOk `out` is left untouched.
    std::int32_t transform(std::string_view from, std::string_view to, const Point3& in,
                           Point3& out);
    // The same for zero-terminated labels (statusBadArgument for a null one), as the library's
    // callers give them: a run of points between the same two labels is not measured first.
    std::int32_t transform(const char* from, const char* to, const Point3& in, Point3& out);

    // Scale factor and meridian convergence (radians) of a projected ETRS89 system at a
    // point of it; statusNotAvailable for the other systems.
    std::int32_t localGeometry(std::string_view label, double x, double y, double& scale,
                               double& convergence);

    // The number of pairs held (for the tests of the cache).
    std::size_t cachedPairCount() const;

    // The pipelines of one pair of labels (defined in the implementation).
    struct Pair;

private:
    struct Context;
    Pair* pairFor(std::string_view from, std::string_view to, std::int32_t& status);
    std::int32_t transformOnPair(Pair* pair, std::int32_t status, const Point3& in, Point3& out);
    void resetContext();

    mutable CallLock m_lock;
    std::string m_definitionsFolder;
    std::string m_geoidFolder;
    std::unique_ptr<Context> m_context;
    std::unordered_map<std::string, std::unique_ptr<Pair>> m_pairs;
    Pair* m_lastPair = nullptr; // the pair of the previous call, found without a lookup
    std::string m_lastFrom, m_lastTo;
    // Whether a PROJ call since the last point of a one-pipeline pair may have left an error
    // in the context (a refused point, a pipeline that could not be built): the next point
    // clears it first, and a point does not read it before its transformation.
    bool m_errorMayBeLeft = true;
};

} // namespace zov::transform
