#include "core/frame_clock.h"
#include "platform/platform.h"

FrameClock frameClock;

void frameStart()
{
    frameClock.stamp = platformTicks();
    frameClock.lastRead = 0;
}

// The wait ends at the first reading of the millisecond clock more than the
// given time after the stamp, as the handheld's busy loop ends it. Until the
// last millisecond before that edge the processor is given away (a sleep on
// the desktop; nothing on the handheld, whose wait stays the busy loop), and
// only that last stretch polls: a frame still starts at the very tick it
// would start at busy, without a core spent on reading the clock. A sleep
// that comes back late just ends the wait at the next reading. The unsigned
// difference survives the clock wrapping.
void frameWait(int milliseconds)
{
    for (;;) {
        frameClock.lastRead = platformTicks();
        uint32_t passed = frameClock.lastRead - frameClock.stamp;
        if (passed > (uint32_t)milliseconds) return;
        // The edge is the tick at which passed becomes milliseconds + 1;
        // the clock truncates, so up to a millisecond of the current tick
        // may already be gone: sleeping to the tick before the edge never
        // sleeps past it.
        uint32_t toEdge = (uint32_t)milliseconds + 1 - passed;
        if (toEdge > 1) platformIdle(toEdge - 1);
    }
}
