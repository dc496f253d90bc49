// A music track: the bytes are a track file, loaded by the game's real
// platform layer through SDL_mixer's music loading (MIDI through FluidSynth
// with the launcher's soundfont; other formats by their first bytes) and
// played for a few buffers: FluidSynth reads a track only as it renders it.
//
// As with the WAV target, the libraries are not instrumented; the target is
// there to see a crash in them.
#include <SDL/SDL_mixer.h>
#include "fuzz_support.h"
#include "platform/platform.h"
#include "sdl_audio.h"

static bool musicStopped() { return !Mix_PlayingMusic(); }

KAVRIN_FUZZ_TARGET(midi)
{
    fuzzOpenRealAudio();
    // The layer loads a track when it first plays, and again only under a
    // new name (letting the earlier track go): the inputs take two names in
    // turn.
    static int turn = 0;
    const char* name = turn++ % 2 ? "musik2.mid" : "musik1.mid";
    fuzzWriteFile(name, data, size);
    platformLoadMusic(1, name);
    platformPlayMusic(1, 0);
    fuzzWaitForMixing(8, musicStopped, 500);
    Mix_HaltMusic();
    return 0;
}
