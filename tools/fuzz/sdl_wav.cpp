// A sound effect: the bytes are "boing.wav", loaded by the game's real
// platform layer through SDL_mixer's chunk loading (which also takes AIFF,
// VOC and Ogg Vorbis by their first bytes) and converted to the mixer's
// format, then played until the mixer has mixed it in.
//
// The libraries are not instrumented: libFuzzer sees no coverage inside
// them, so this target is there to see a crash in them, with the dictionary
// to make its guesses well-formed enough to get far.
#include <SDL/SDL_mixer.h>
#include "fuzz_support.h"
#include "platform/platform.h"
#include "sdl_audio.h"

KAVRIN_FUZZ_TARGET(wav)
{
    fuzzOpenRealAudio();
    fuzzWriteFile("boing.wav", data, size);
    // A slot loaded again lets its earlier chunk go.
    platformLoadChunk(1, "boing.wav");
    platformPlayChunk(1, 0);
    fuzzWaitForMixing(2, nullptr, 200);
    platformHaltChannels();
    return 0;
}
