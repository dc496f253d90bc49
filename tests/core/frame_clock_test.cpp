// The frame clock: the wait ends at the first reading more than n ms after
// the stamp. The fake clock moves one millisecond per reading and by the
// time asked for (plus a chosen oversleep) when the game idles, so the
// readings show exactly when the wait gives up and how often it polled.
#include "support/fixture.h"
#include "core/frame_clock.h"

namespace {

TEST(FrameClock, WaitEndsAtTheFirstReadingMoreThanTenMillisecondsAfterTheStamp)
{
    struct Case {
        uint32_t clockAtStart;
        uint32_t work;
        uint32_t lastRead;
    };
    const Case cases[] = {
        {1000, 0, 1012},  // stamp 1001: returns at 1012, 11 ms later
        {1000, 3, 1012},  // 3 ms of work change nothing
        {1000, 9, 1012},
        {1000, 10, 1012},                    // clock 1011 after the work: one reading, 1012
        {1000, 50, 1052},                    // a long frame returns after one reading
        {0xFFFFFFF0u, 0, 0xFFFFFFF0u + 12},  // across the wrap of the clock
        {0xFFFFFFFAu, 0, 0xFFFFFFFAu + 12},
    };
    for (const Case& c : cases) {
        fakeReset();
        fake().clock = c.clockAtStart;
        frameStart();
        EXPECT_EQ(frameClock.stamp, c.clockAtStart + 1);
        EXPECT_EQ(frameClock.lastRead, 0u);
        fake().clock += c.work;
        frameWait(10);
        EXPECT_EQ(frameClock.lastRead, c.lastRead) << c.clockAtStart << " + " << c.work;
        // No reading after the one that ended the wait.
        EXPECT_EQ(fake().clock, c.lastRead);
    }
}

// The wait sleeps to the last millisecond before the edge and polls only
// from there: two or three readings a frame, not thousands. A sleep that
// comes back late ends the wait at its first reading, and never a second
// sleep.
TEST(FrameClock, WaitSleepsToJustBeforeTheEdgeAndPollsTheRest)
{
    struct Case {
        uint32_t work;
        uint32_t oversleep;
        uint32_t lastRead;
        int readings;
        int sleeps;
        uint32_t slept;
    };
    const Case cases[] = {
        {0, 0, 1012, 2, 1, 9},  // reading 1002 (1 ms gone): sleep to 1011, read 1012
        {3, 0, 1012, 2, 1, 6},
        {8, 0, 1012, 2, 1, 1},   // reading 1010: one millisecond of sleep
        {9, 0, 1012, 2, 0, 0},   // reading 1011 is the tick before the edge: poll
        {10, 0, 1012, 1, 0, 0},  // the first reading is the edge itself
        {50, 0, 1052, 1, 0, 0},  // a long frame: no sleep at all
        // Late sleeps: the next reading is past the edge and ends the wait
        // (each fake reading costs a millisecond of its own).
        {0, 1, 1013, 2, 1, 10},
        {0, 4, 1016, 2, 1, 13},
        {5, 2, 1014, 2, 1, 6},
    };
    for (const Case& c : cases) {
        fakeReset();
        fake().clock = 1000;
        frameStart();
        fake().clock += c.work;
        fake().oversleep = c.oversleep;
        uint32_t before = fake().clock;
        frameWait(10);
        EXPECT_EQ(frameClock.lastRead, c.lastRead) << c.work << " + " << c.oversleep;
        EXPECT_EQ(fake().clock, c.lastRead) << c.work << " + " << c.oversleep;
        EXPECT_EQ((int)(fake().clock - before - fake().idleMs), c.readings) << c.work << " + " << c.oversleep;
        EXPECT_EQ(fake().idleCalls, c.sleeps) << c.work << " + " << c.oversleep;
        EXPECT_EQ(fake().idleMs, c.slept) << c.work << " + " << c.oversleep;
    }
}

TEST(FrameClock, OtherWaitsCountTheSameWay)
{
    for (int n : {0, 1, 25}) {
        fakeReset();
        fake().clock = 500;
        frameStart();
        frameWait(n);
        EXPECT_EQ(frameClock.lastRead - frameClock.stamp, (uint32_t)n + 1) << n;
    }
}

}  // namespace
