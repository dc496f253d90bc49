// The real sound library for the targets that feed it outside bytes: the
// mixer opened once, headless, mixing as fast as it can into nothing, and a
// count of the buffers it has mixed, to wait on.
#pragma once

// Opens the mixer through the game's platform layer (aborts when it cannot)
// with the soundfont the launcher would choose; once per process.
void fuzzOpenRealAudio();
// Waits until the mixer has mixed `buffers` more buffers, `done` answers
// true, or `limitMs` milliseconds have gone.
void fuzzWaitForMixing(int buffers, bool (*done)(), unsigned limitMs);
