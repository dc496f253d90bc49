#include "sdl_audio.h"
#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include "fuzz_support.h"
#include "platform/platform.h"

static std::atomic<int> buffersMixed{0};

// The sound libraries keep some memory of every track and sound they load
// until the end, which is theirs and not the game's to mend, so the leak
// check is off for these targets. A small quarantine keeps the memory of a
// long run from climbing to the fuzzer's limit: the synthesizer's soundfont
// is loaded again with every track.
extern "C" const char* __asan_default_options() { return "detect_leaks=0:quarantine_size_mb=32"; }

// The mixer's thread must stop before the libraries' own clean-up at exit
// takes its state away.
static void closeAudio()
{
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_Quit();
}

static void countBuffer(void*, Uint8*, int) { buffersMixed++; }

void fuzzOpenRealAudio()
{
    static bool open = false;
    if (open) return;
    open = true;
    fuzzEnterScratchFolder();
    // The disk driver without its pause between buffers: the mixer thread
    // renders as fast as it can, and the bytes go nowhere.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    static const char* const fonts[] = {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                                        "/usr/share/sounds/sf2/FluidR3_GM.sf2"};
    for (const char* font : fonts)
        if (access(font, R_OK) == 0) {
            setenv("SDL_SOUNDFONTS", font, 0);
            break;
        }
    if (platformOpenAudio() != 0) {
        fprintf(stderr, "fuzz: cannot open the audio device: %s\n", SDL_GetError());
        abort();
    }
    Mix_SetPostMix(countBuffer, nullptr);
    atexit(closeAudio);
}

void fuzzWaitForMixing(int buffers, bool (*done)(), unsigned limitMs)
{
    int start = buffersMixed;
    Uint32 began = SDL_GetTicks();
    while (buffersMixed - start < buffers && !(done && done()) && SDL_GetTicks() - began < limitMs) SDL_Delay(1);
}
