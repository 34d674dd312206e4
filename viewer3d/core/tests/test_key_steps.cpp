// The navigation keys step by the clock: 20 steps a second however late the polls come,
// and a tap between two polls is never lost.

#include "viewer3d/core/key_steps.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zov::viewer3d;

namespace {

struct Event {
    char kind; // 'p' press, 'r' release, 'q' poll with its expected steps
    double ms;
    int steps = 0;
};

} // namespace

TEST(KeySteps, StepsFollowTheClockNotThePolls) {
    const struct {
        const char* name;
        std::vector<Event> events;
    } cases[] = {
        {"polls every 50 ms", {{'p', 0}, {'q', 0, 1}, {'q', 50, 1}, {'q', 100, 1}, {'q', 149, 0}}},
        // A slow frame of 120 ms: the steps come two or three at a time, 20 a second.
        {"polls every 120 ms",
         {{'p', 0}, {'q', 0, 1}, {'q', 120, 2}, {'q', 240, 2}, {'q', 360, 3}}},
        {"a second held, polled once", {{'p', 0}, {'q', 999, 20}, {'q', 1000, 1}}},
        {"a tap within one poll", {{'p', 10}, {'r', 30}, {'q', 50, 1}, {'q', 100, 0}}},
        {"a tap of 120 ms, polled late", {{'p', 0}, {'r', 120}, {'q', 400, 3}, {'q', 450, 0}}},
        {"held, released between polls", {{'p', 0}, {'q', 0, 1}, {'r', 130}, {'q', 160, 2}}},
        {"two taps before a poll", {{'p', 0}, {'r', 10}, {'p', 20}, {'r', 30}, {'q', 50, 2}}},
        // A stall of ten seconds catches up one second, not ten.
        {"a stall", {{'p', 0}, {'q', 0, 1}, {'q', 10000, 20}, {'q', 10050, 1}}},
        {"never pressed", {{'q', 0, 0}, {'q', 500, 0}}},
    };
    for (const auto& c : cases) {
        KeySteps keys;
        for (const Event& e : c.events) {
            if (e.kind == 'p')
                keys.press(1, e.ms);
            else if (e.kind == 'r')
                keys.release(1, e.ms);
            else
                EXPECT_EQ(keys.due(1, e.ms), e.steps) << c.name << " at " << e.ms;
        }
    }
}

TEST(KeySteps, RepeatedPressAndForget) {
    KeySteps keys;
    keys.press(7, 0);
    EXPECT_EQ(keys.due(7, 0), 1);
    keys.press(7, 40); // the system's auto-repeat of a held key is no new press
    EXPECT_EQ(keys.due(7, 60), 1);
    EXPECT_TRUE(keys.held(7));
    keys.forget(7);
    EXPECT_FALSE(keys.held(7));
    EXPECT_EQ(keys.due(7, 500), 0);
    // Keys are counted apart.
    keys.press(1, 0);
    keys.press(2, 25);
    EXPECT_EQ(keys.due(1, 100), 3);
    EXPECT_EQ(keys.due(2, 100), 2);
}
