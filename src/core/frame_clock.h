// Every screen runs at one pace: stamp the frame, work, flip, then wait until
// more than the given milliseconds have passed since the stamp.
#pragma once
#include <cstdint>

struct FrameClock {
    uint32_t stamp;
    uint32_t lastRead;
};

extern FrameClock frameClock;

void frameStart();
void frameWait(int milliseconds);
