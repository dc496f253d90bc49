// The platform layer of the browser build: the screen goes through the
// palette into the page's canvas at every flip, the clock is the page's,
// keys and gamepads come from the page through the desktop's own event
// mapping, and sound is played by Web Audio with SDL_mixer's eight effect
// channels. The page's side of all this is page.js.
#include <emscripten.h>
#include <SDL/SDL.h>
#include <cstdio>
#include <cstring>
#include "platform/platform.h"
#include "platform/event_map.h"
#include "platform/bmp_header.h"
#include "platform/sdl_drawing.h"
#include "platform/web/web_platform.h"

// The page's side (page.js). Numbers only cross, and strings as pointers.
EM_JS(void, jsInitScreen, (), { KavrinWeb.initScreen(); });
EM_JS(void, jsPresent, (const uint32_t* rgba), { KavrinWeb.present(rgba); });
EM_JS(int, jsNextEvent, (int* out), { return KavrinWeb.nextEvent(out); });
EM_JS(int, jsHidden, (), { return KavrinWeb.hidden() ? 1 : 0; });
EM_JS(void, jsPaused, (int paused), { KavrinWeb.paused(paused); });
EM_JS(void, jsHoldSound, (int on), { KavrinWeb.audio.hold('game', !!on); });
EM_JS(void, jsOpenAudio, (), { KavrinWeb.audio.open(); });
EM_JS(void, jsLoadSound, (int kind, int slot, const char* name),
      { KavrinWeb.audio.load(kind, slot, UTF8ToString(name)); });
EM_JS(void, jsPlayChunk, (int slot, int loops), { KavrinWeb.audio.playChunk(slot, loops); });
EM_JS(void, jsPlayMusic, (int slot, int loops), { KavrinWeb.audio.playMusic(slot, loops); });
EM_JS(int, jsMusicFading, (), { return KavrinWeb.audio.fading() ? 1 : 0; });
EM_JS(void, jsFadeOutMusic, (int ms), { KavrinWeb.audio.fadeOutMusic(ms); });
EM_JS(void, jsHaltChannels, (), { KavrinWeb.audio.haltChannels(); });
EM_JS(void, jsShutdown, (), { KavrinWeb.shutdown(); });
EM_JS(void, jsNoteText, (int x, int y, const char* text), { KavrinWeb.noteText(x, y, UTF8ToString(text)); });
EM_JS(void, jsHideCursor, (), { KavrinWeb.hideCursor(); });

static SDL_Surface* screen = nullptr;
static uint32_t rgbaPalette[256];
static uint32_t rgba[320 * 200];
static EventMapState eventMap;
static InputEvent pending[64];
static int pendingCount = 0, pendingNext = 0;
static bool virtualClock = false;
static uint32_t virtualTicks = 0;
static double clockOrigin = 0;
static double lastYield = 0;

static void yieldWhenStarved();

void webUseVirtualClock() { virtualClock = true; }

void webPushEvent(int type, int button)
{
    if (pendingNext > 0 && pendingNext == pendingCount) pendingNext = pendingCount = 0;
    if (pendingCount < (int)(sizeof pending / sizeof pending[0])) pending[pendingCount++] = InputEvent{type, button};
}

int platformInitVideo()
{
    resetEventMap(eventMap);
    clockOrigin = lastYield = emscripten_get_now();
    if (screen) return 0;
    screen = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 200, 8, 0, 0, 0, 0);
    if (!screen) {
        fprintf(stderr, "Unable to open the screen: %s\n", SDL_GetError());
        return -1;
    }
    SDL_Color colours[256];
    screenPaletteColours(colours);
    // The canvas's bytes are red, green, blue, alpha: little-endian words.
    for (int i = 0; i < 256; i++)
        rgbaPalette[i] = 0xff000000u | (uint32_t)colours[i].b << 16 | (uint32_t)colours[i].g << 8 | colours[i].r;
    SDL_SetColors(screen, colours, 0, 256);
    setDrawingScreen(screen);
    jsInitScreen();
    return 0;
}

SDL_Surface* platformScreen() { return screen; }

SDL_Surface* platformLoadFontImage(const char* name) { return loadBmpWithinLimits(name); }

SDL_Surface* platformSetWhiteKey(SDL_Surface* image) { return prepareWhiteKeyed(image); }

void platformHideCursor() { jsHideCursor(); }

void platformBlit(SDL_Surface* image, int x, int y)
{
    if (!image || !screen) return;
    blitWhole(image, x, y, screen);
}

void platformFill(uint32_t colour)
{
    if (screen) fillWhole(screen, colour);
}

void platformFlip()
{
    if (!screen || virtualClock) return;
    const uint8_t* row = (const uint8_t*)screen->pixels;
    uint32_t* out = rgba;
    for (int y = 0; y < 200; y++, row += screen->pitch)
        for (int x = 0; x < 320; x++) *out++ = rgbaPalette[row[x]];
    jsPresent(rgba);
    yieldWhenStarved();
}

uint32_t platformMapRGB(int r, int g, int b)
{
    return screen ? SDL_MapRGB(screen->format, (Uint8)r, (Uint8)g, (Uint8)b) : 0;
}

uint32_t platformTicks()
{
    if (virtualClock) return ++virtualTicks;
    return (uint32_t)(emscripten_get_now() - clockOrigin);
}

// A hidden page stops the game where it stands and its sound with it; the
// frame that was waiting then simply ends late, so no frames are made up.
static void waitWhileHidden()
{
    if (!jsHidden()) return;
    jsPaused(1);
    while (jsHidden()) emscripten_sleep(100);
    jsPaused(0);
    lastYield = emscripten_get_now();
}

// The frame wait hands the time it has left to the page, which draws the
// canvas and delivers input meanwhile; the frame wait itself polls the clock
// through the last millisecond, which the browser's timers cannot keep.
void platformIdle(uint32_t milliseconds)
{
    if (virtualClock) return;
    waitWhileHidden();
    if (milliseconds >= 1) {
        emscripten_sleep(milliseconds);
        lastYield = emscripten_get_now();
    }
}

// A frame whose work left no time to hand over still lets the page in now
// and then, or the page would stop answering.
static void yieldWhenStarved()
{
    if (emscripten_get_now() - lastYield < 100) return;
    waitWhileHidden();
    emscripten_sleep(0);
    lastYield = emscripten_get_now();
}

int platformPollEvent(InputEvent* event)
{
    while (pendingNext >= pendingCount) {
        pendingCount = pendingNext = 0;
        if (virtualClock) return 0;
        int raw[3];
        if (!jsNextEvent(raw)) return 0;
        SDL_Event e;
        memset(&e, 0, sizeof e);
        e.type = (Uint8)raw[0];
        switch (raw[0]) {
        case SDL_ACTIVEEVENT:
            e.active.gain = (Uint8)raw[1];
            e.active.state = (Uint8)raw[2];
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            e.key.keysym.sym = (SDLKey)raw[1];
            e.key.keysym.mod = (SDLMod)raw[2];
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP: e.jbutton.button = (Uint8)raw[1]; break;
        case SDL_JOYAXISMOTION:
            e.jaxis.axis = (Uint8)raw[1];
            e.jaxis.value = (Sint16)raw[2];
            break;
        default: break;
        }
        pendingCount = mapEvent(eventMap, e, PAD_GAME_CONTROLLER, pending);
        // The page toggles full screen itself: only a key's own handler may.
        if (pendingCount == 1 && pending[0].type == EVENT_TOGGLE_FULLSCREEN) pendingCount = 0;
    }
    *event = pending[pendingNext++];
    return 1;
}

int platformOpenAudio()
{
    // A page without sound still plays: the game is not ended for it.
    jsOpenAudio();
    return 0;
}

// Browsers cannot play MIDI: the build renders every track to Ogg Vorbis
// under the same name.
void platformLoadMusic(int slot, const char* name)
{
    if (slot < 1 || slot > 7 || !name) return;
    char ogg[64];
    snprintf(ogg, sizeof ogg, "%s", name);
    char* dot = strrchr(ogg, '.');
    if (dot && strcmp(dot, ".mid") == 0 && (size_t)(dot - ogg) + 4 < sizeof ogg) strcpy(dot, ".ogg");
    jsLoadSound(1, slot, ogg);
}

void platformLoadChunk(int slot, const char* name)
{
    if (slot >= 1 && slot <= 18 && name) jsLoadSound(0, slot, name);
}

void platformPlayChunk(int slot, int loops)
{
    if (slot >= 1 && slot <= 18) jsPlayChunk(slot, loops);
}

// The mixer's play call waits for a running fade-out to end; the game
// counts on that pause after a death or a finished level.
void platformPlayMusic(int slot, int loops)
{
    if (slot < 1 || slot > 7) return;
    if (!virtualClock)
        while (jsMusicFading()) emscripten_sleep(20);
    jsPlayMusic(slot, loops);
}

void platformFadeOutMusic(int ms) { jsFadeOutMusic(ms); }
void platformHaltChannels() { jsHaltChannels(); }

// The page has no settings file of its own yet: it starts in the page at
// full volume.
void platformSetVolume(int, int) {}
void platformSetScreenMode(int, int) {}
// The page's audio clock stops with the sound, so effects and music go on
// where they were, as the mixer's pause does on the desktop.
void platformPauseSound() { jsHoldSound(1); }
void platformResumeSound() { jsHoldSound(0); }

static KeptPicture keptPicture;
void platformKeepPicture() { keepPicture(screen, keptPicture); }
void platformSwapPicture() { swapPicture(screen, keptPicture); }
void platformShutdown() { jsShutdown(); }

void platformNoteText(int x, int y, const char* text)
{
    if (!virtualClock && text) jsNoteText(x, y, text);
}

const char* webScreenChecksum()
{
    static char text[17];
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&](uint8_t b) { hash = (hash ^ b) * 1099511628211ull; };
    if (screen) {
        const SDL_Palette* p = screen->format->palette;
        for (int i = 0; i < 256; i++) {
            SDL_Color c = i < p->ncolors ? p->colors[i] : SDL_Color{0, 0, 0, 0};
            mix(c.r);
            mix(c.g);
            mix(c.b);
        }
        for (int y = 0; y < screen->h; y++)
            for (int x = 0; x < screen->w; x++) mix(((const uint8_t*)screen->pixels)[y * screen->pitch + x]);
    }
    snprintf(text, sizeof text, "%016llx", (unsigned long long)hash);
    return text;
}
