#include "viewer3d/core/key_steps.h"

#include <algorithm>
#include <cmath>

namespace zov::viewer3d {

void KeySteps::press(int key, double nowMs) {
    auto it = m_keys.find(key);
    if (it != m_keys.end() && it->second.releasedMs < 0)
        return;
    if (it != m_keys.end()) {
        // Pressed again before the last steps were taken: those steps stay owed.
        State& s = it->second;
        const long long owed = std::max(
            0LL, (long long)std::floor((s.releasedMs - s.pressedMs) / stepMs) + 1 - s.taken);
        s = State{nowMs, -1, -owed};
        return;
    }
    m_keys[key] = State{nowMs, -1, 0};
}

void KeySteps::release(int key, double nowMs) {
    auto it = m_keys.find(key);
    if (it != m_keys.end() && it->second.releasedMs < 0)
        it->second.releasedMs = std::max(nowMs, it->second.pressedMs);
}

int KeySteps::due(int key, double nowMs) {
    auto it = m_keys.find(key);
    if (it == m_keys.end())
        return 0;
    State& s = it->second;
    const bool released = s.releasedMs >= 0;
    const double until = released ? s.releasedMs : std::max(nowMs, s.pressedMs);
    const long long total = (long long)std::floor((until - s.pressedMs) / stepMs) + 1;
    long long steps = std::max(0LL, total - s.taken);
    if (steps > maxStepsAtOnce) {
        // The steps beyond the catch-up are dropped, not kept for later.
        s.taken = total - maxStepsAtOnce;
        steps = maxStepsAtOnce;
    }
    s.taken += steps;
    if (released)
        m_keys.erase(it);
    return int(steps);
}

bool KeySteps::held(int key) const {
    const auto it = m_keys.find(key);
    return it != m_keys.end() && it->second.releasedMs < 0;
}

} // namespace zov::viewer3d
