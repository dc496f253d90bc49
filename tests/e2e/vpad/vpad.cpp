// A virtual gamepad for the real game, loaded into it with LD_PRELOAD. It
// plugs an SDL 2 virtual game controller in just before the game's own
// SDL_Init (so the pad is there when the game opens joystick 0) and moves
// its buttons and axes from a script, frame by frame. It never brings up
// SDL 2's game-controller subsystem: whether the pad reaches the game is
// the game's own doing.
//
// KAVRIN_VPAD_SCRIPT names the script, one step a line, in order:
//   SEGMENT FRAME b BUTTON VALUE    a game-controller button (SDL 2's numbers)
//   SEGMENT FRAME a AXIS VALUE      an axis; the triggers rest at -32768
//   SEGMENT FRAME p 0 0             let the game read what is set so far
// A segment begins at each call of Mix_PlayMusic: the first is the menu's,
// the second the start of play, then one per level, and the menu's again
// after a game. FRAME counts the game's frames from 1 within the segment: a
// frame ends where the game finds no more input waiting. A step is made
// just before the game looks for input in its frame. The pad reports only
// where it stands when the game looks, so a release and a press of the same
// button in one frame need a "p" between them: the game then reads them one
// after the other within the frame, as a keyboard would give them.
// KAVRIN_VPAD_LOG, when set, names a file that gets a line per step.
// KAVRIN_VPAD_SHOT="SEGMENT FRAME FILE" writes the picture the game shows
// in that frame to FILE: its 320 x 200 palette indexes, bottom row first, as
// an 8-bit BMP stores them.
#include <SDL/SDL.h>
#include <dlfcn.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

struct Step {
    int segment, frame;
    char kind;
    int index, value;
};

Step steps[20000];
int stepCount = 0, nextStep = 0;
int segment = 0, frames = 0;
void* pad = nullptr;
int (*setButton)(void*, int, uint8_t) = nullptr;
int (*setAxis)(void*, int, int16_t) = nullptr;
FILE* logFile = nullptr;
int shotSegment = -1, shotFrame = -1;
char shotFile[4096];

void note(const char* what, int a, int b)
{
    if (!logFile) return;
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    fprintf(logFile, "%ld.%03ld segment %d frame %d: %s %d %d\n", (long)now.tv_sec, now.tv_nsec / 1000000, segment,
            frames + 1, what, a, b);
    fflush(logFile);
}

void readScript()
{
    const char* path = getenv("KAVRIN_VPAD_SCRIPT");
    const char* logPath = getenv("KAVRIN_VPAD_LOG");
    if (logPath) logFile = fopen(logPath, "w");
    const char* shot = getenv("KAVRIN_VPAD_SHOT");
    if (shot && sscanf(shot, "%d %d %4095s", &shotSegment, &shotFrame, shotFile) != 3) shotSegment = -1;
    FILE* f = path ? fopen(path, "r") : nullptr;
    if (!f) {
        note("no script", 0, 0);
        return;
    }
    char line[128];
    while (stepCount < (int)(sizeof steps / sizeof steps[0]) && fgets(line, sizeof line, f)) {
        Step s;
        if (sscanf(line, "%d %d %c %d %d", &s.segment, &s.frame, &s.kind, &s.index, &s.value) == 5)
            steps[stepCount++] = s;
    }
    fclose(f);
}

void attach()
{
    void* sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_NOW);
    if (!sdl2) {
        note("no SDL 2", 0, 0);
        return;
    }
    auto initSubSystem = (int (*)(uint32_t))dlsym(sdl2, "SDL_InitSubSystem");
    auto attachVirtual = (int (*)(int, int, int, int))dlsym(sdl2, "SDL_JoystickAttachVirtual");
    auto open = (void* (*)(int))dlsym(sdl2, "SDL_JoystickOpen");
    setButton = (int (*)(void*, int, uint8_t))dlsym(sdl2, "SDL_JoystickSetVirtualButton");
    setAxis = (int (*)(void*, int, int16_t))dlsym(sdl2, "SDL_JoystickSetVirtualAxis");
    if (!initSubSystem || !attachVirtual || !open || !setButton || !setAxis) return;
    // SDL 2's joystick subsystem only (SDL_INIT_JOYSTICK), which the compat
    // library starts anyway for the game's SDL_Init.
    if (initSubSystem(0x00000200u) != 0) return;
    // A game controller (type 1) with the usual 6 axes, 15 buttons and a hat.
    int index = attachVirtual(1, 6, 15, 1);
    pad = index >= 0 ? open(index) : nullptr;
    if (pad) {
        setAxis(pad, 4, -32768);
        setAxis(pad, 5, -32768);
    }
    note(pad ? "attached" : "attach failed", index, 0);
}

// Makes the steps that are due, up to the next "p"; answers whether it
// stopped at one.
bool applyDue()
{
    while (nextStep < stepCount) {
        const Step& s = steps[nextStep];
        if (s.segment > segment || (s.segment == segment && s.frame > frames + 1)) return false;
        nextStep++;
        if (s.kind == 'p') return true;
        if (!pad) continue;
        if (s.kind == 'b')
            setButton(pad, s.index, (uint8_t)s.value);
        else if (s.kind == 'a')
            setAxis(pad, s.index, (int16_t)s.value);
        note(s.kind == 'b' ? "button" : "axis", s.index, s.value);
    }
    return false;
}

template <typename F>
F next(const char* name)
{
    return (F)dlsym(RTLD_NEXT, name);
}

}  // namespace

extern "C" int SDL_Init(Uint32 flags)
{
    static auto real = next<int (*)(Uint32)>("SDL_Init");
    if (!pad) {
        readScript();
        attach();
    }
    return real(flags);
}

extern "C" int SDL_PollEvent(SDL_Event* event)
{
    static auto real = next<int (*)(SDL_Event*)>("SDL_PollEvent");
    for (;;) {
        bool more = applyDue();
        // Polling pumps SDL 2, which reads the pad then and there.
        if (real(event)) return 1;
        // Nothing came of a step before a "p": go on within the frame.
        if (!more) break;
    }
    frames++;
    return 0;
}

extern "C" int Mix_PlayMusic(void* music, int loops)
{
    static auto real = next<int (*)(void*, int)>("Mix_PlayMusic");
    segment++;
    frames = 0;
    note("music", loops, 0);
    return real(music, loops);
}

extern "C" int SDL_Flip(SDL_Surface* screen)
{
    static auto real = next<int (*)(SDL_Surface*)>("SDL_Flip");
    // The flip of a frame comes after its look for input, which counted it.
    if (segment == shotSegment && frames == shotFrame && screen && screen->format->BitsPerPixel == 8) {
        shotSegment = -1;
        FILE* f = fopen(shotFile, "wb");
        if (f) {
            SDL_LockSurface(screen);
            for (int y = screen->h - 1; y >= 0; y--)
                fwrite((const Uint8*)screen->pixels + y * screen->pitch, 1, screen->w, f);
            SDL_UnlockSurface(screen);
            fclose(f);
        }
        note("picture", shotFrame, 0);
    }
    return real(screen);
}
