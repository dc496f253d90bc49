#include "shell/frame_clock.h"
#include "platform/platform.h"

FrameClock frameClock;

void frameStart()
{
    frameClock.stamp = platformTicks();
    frameClock.lastRead = 0;
}

// A busy wait on the millisecond clock, as on the handheld: no sleep, no
// timer thread. The unsigned difference survives the clock wrapping.
void frameWait(int milliseconds)
{
    do {
        frameClock.lastRead = platformTicks();
    } while ((uint32_t)(frameClock.lastRead - frameClock.stamp) <= (uint32_t)milliseconds);
}
