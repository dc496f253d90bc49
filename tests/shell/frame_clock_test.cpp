// The frame clock: a busy wait until more than n ms have passed since the
// stamp. The fake clock moves one millisecond per reading, so the readings
// show exactly when the wait gives up.
#include "support/fixture.h"
#include "shell/frame_clock.h"

namespace {

TEST(FrameClock, WaitEndsAtTheFirstReadingMoreThanTenMillisecondsAfterTheStamp)
{
    struct Case { uint32_t clockAtStart; uint32_t work; uint32_t lastRead; };
    const Case cases[] = {
        {1000, 0, 1012},          // stamp 1001: returns at 1012, 11 ms later
        {1000, 3, 1012},          // 3 ms of work change nothing
        {1000, 9, 1012},
        {1000, 10, 1012},         // clock 1011 after the work: one reading, 1012
        {1000, 50, 1052},         // a long frame returns after one reading
        {0xFFFFFFF0u, 0, 0xFFFFFFF0u + 12},   // across the wrap of the clock
        {0xFFFFFFFAu, 0, 0xFFFFFFFAu + 12},
    };
    for (const Case& c : cases) {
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

TEST(FrameClock, OtherWaitsCountTheSameWay)
{
    for (int n : {0, 1, 25}) {
        fake().clock = 500;
        frameStart();
        frameWait(n);
        EXPECT_EQ(frameClock.lastRead - frameClock.stamp, (uint32_t)n + 1) << n;
    }
}

}  // namespace
