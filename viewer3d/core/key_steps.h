#pragma once
// The navigation keys' steps: a held key steps 20 times a second by the clock, not by the
// polling tick, so a slow frame (a large terrain, software rendering) makes the steps come
// in bunches instead of fewer; a tap shorter than one tick still takes its one step.

#include <map>

namespace zov::viewer3d {

class KeySteps {
public:
    // One step every 50 ms while a key is held, the first at the press.
    static constexpr double stepMs = 50;
    // A stalled program (a modal dialog, a long computation) catches up at most one second.
    static constexpr int maxStepsAtOnce = 20;

    // Times in milliseconds of one steady clock. A repeated press of a held key is no new
    // press.
    void press(int key, double nowMs);
    void release(int key, double nowMs);
    // The steps of the key that are due by now, counted as taken. A released key gives its
    // last steps once and is then forgotten.
    int due(int key, double nowMs);
    // The key is no longer counted until it is pressed again (a one-shot key handled).
    void forget(int key) { m_keys.erase(key); }
    bool held(int key) const;
    void clear() { m_keys.clear(); }

private:
    struct State {
        double pressedMs = 0;
        double releasedMs = -1; // -1 while held
        long long taken = 0;
    };
    std::map<int, State> m_keys;
};

} // namespace zov::viewer3d
