// The real platform layer: SDL 1.2 and SDL_mixer 1.2.
#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include "platform/platform.h"
#include "platform/event_map.h"
#include "platform/bmp_header.h"
#include "platform/data_file.h"
#include "platform/sdl_drawing.h"

// The surface the game draws on, and the one the video mode gave: the same
// but on the handheld, whose frame buffer memory is not cached. Reading it
// back (every keyed row of the blitter reads the target) would cost far more
// than writing, so there the game draws into a shadow screen in ordinary
// memory, and each flip copies it to the frame buffer in whole rows, only
// writing.
static SDL_Surface* screen = nullptr;
static SDL_Surface* display = nullptr;
static int desktopWidth = 0, desktopHeight = 0;
static EventMapState eventMap;
// Events from one SDL event wait here until the game takes them one by one.
static InputEvent pending[MAX_MAPPED_EVENTS];
static int pendingCount = 0, pendingNext = 0;

#ifdef KAVRIN_HANDHELD
static const PadLayout PAD_LAYOUT = PAD_CONSOLE;
#else
static const PadLayout PAD_LAYOUT = PAD_GAME_CONTROLLER;
#endif
// Each track is loaded when it first plays: every load parses the whole
// soundfont again, which made seven loads most of the time to the title.
static Mix_Music* tracks[8];
static std::string trackNames[8];
static bool trackTried[8];
static Mix_Chunk* chunks[19];
// Without a device (--nosound) the mixer is never touched.
static bool audioOpen = false;
static bool startFullScreen = true;
static int chosenScale = 0;
static KeptPicture keptPicture;

void platformSetScreenMode(int fullScreen, int windowScale)
{
    startFullScreen = fullScreen != 0;
    chosenScale = windowScale;
}

static void sizeWindow();

// The pointer is the game's only while the game fills the screen: in a
// window a click must reach the other windows and the window's own close
// button. (Left to itself the compat library keeps the full screen's grab
// after the switch to a window.)
static void grabPointerInFullScreen()
{
    SDL_WM_GrabInput((display->flags & SDL_FULLSCREEN) ? SDL_GRAB_ON : SDL_GRAB_OFF);
}

// Asked for the game-controller layout, the compat library forwards a pad
// only as SDL 2's game-controller events, and SDL 2 makes those only while
// its game-controller subsystem is up, which the compat library never
// starts: without this every pad is silent. Skipped quietly where SDL 1.2
// is not running on SDL 2 (the handheld) or the player chose the raw layout.
static void startGameControllers()
{
    const char* layout = getenv("SDL12COMPAT_USE_GAME_CONTROLLERS");
    if (!layout || atoi(layout) == 0) return;
    void* sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (!sdl2) return;
    int (*initSubSystem)(Uint32) = (int (*)(Uint32))dlsym(sdl2, "SDL_InitSubSystem");
    // SDL 2's SDL_INIT_GAMECONTROLLER.
    if (initSubSystem) initSubSystem(0x00002000u);
    dlclose(sdl2);
}

#ifndef KAVRIN_HANDHELD
// The window's icon: the hero standing, centred on a 32 px square with
// white see-through, the same picture the desktop's icons are made from
// (packaging/install.cmake), so the window, the dock and the menu agree.
// SDL wants it before the video mode; without the file the window keeps
// the desktop's default icon. The mask is for an SDL that ignores alpha.
static void setWindowIcon()
{
    const int SIDE = 32;
    static Uint8 mask[SIDE * SIDE / 8];
    SDL_Surface* picture = loadBmpWithinLimits("100.bmp");
    if (!picture) return;
    SDL_Surface* icon = nullptr;
    if (picture->w <= SIDE && picture->h <= SIDE)
        icon = SDL_CreateRGBSurface(SDL_SWSURFACE, SIDE, SIDE, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
    SDL_Surface* rgb = icon ? SDL_ConvertSurface(picture, icon->format, SDL_SWSURFACE) : nullptr;
    if (rgb) {
        memset(icon->pixels, 0, (size_t)icon->pitch * SIDE);
        memset(mask, 0, sizeof mask);
        int left = (SIDE - rgb->w) / 2, top = (SIDE - rgb->h) / 2;
        for (int y = 0; y < rgb->h; y++) {
            const Uint32* from = (const Uint32*)((const Uint8*)rgb->pixels + y * rgb->pitch);
            Uint32* to = (Uint32*)((Uint8*)icon->pixels + (top + y) * icon->pitch) + left;
            for (int x = 0; x < rgb->w; x++) {
                Uint32 colour = from[x] & 0x00FFFFFF;
                if (colour == 0x00FFFFFF) continue;
                to[x] = colour | 0xFF000000;
                mask[(top + y) * SIDE / 8 + (left + x) / 8] |= (Uint8)(0x80 >> ((left + x) % 8));
            }
        }
        SDL_WM_SetIcon(icon, mask);
        SDL_FreeSurface(rgb);
    }
    if (icon) SDL_FreeSurface(icon);
    SDL_FreeSurface(picture);
}
#endif

int platformInitVideo()
{
    if (PAD_LAYOUT == PAD_GAME_CONTROLLER) requestGameControllerLayout();
    resetEventMap(eventMap);
    resetImageBudget();
    SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);
    if (PAD_LAYOUT == PAD_GAME_CONTROLLER) startGameControllers();
    // Before the mode is set this is the desktop's size: the window's scale
    // is chosen from it.
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (info) {
        desktopWidth = info->current_w;
        desktopHeight = info->current_h;
    }
    SDL_WM_SetCaption("Kavrin", "Kavrin");
#ifndef KAVRIN_HANDHELD
    setWindowIcon();
#endif
    // Full screen, double-buffered hardware surface, as on the handheld; the
    // other bits are harmless requests the library may ignore.
    Uint32 flags = 0xC0004111;
    if (!startFullScreen) flags &= ~(Uint32)SDL_FULLSCREEN;
    display = screen = SDL_SetVideoMode(320, 200, 8, flags);
    // Without a screen there is nothing to play on, and the font and the
    // images could not be prepared for it: end here, as the font does.
    if (!screen) {
        fprintf(stderr, "Unable to open the screen: %s\n", SDL_GetError());
        return -1;
    }
    // Every image is drawn in the screen's 3-3-2 palette; make sure the
    // screen has exactly that palette so blits copy bytes unchanged.
    SDL_Color colours[256];
    screenPaletteColours(colours);
    SDL_SetPalette(screen, SDL_LOGPAL | SDL_PHYSPAL, colours, 0, 256);
#ifdef KAVRIN_HANDHELD
    SDL_Surface* shadow = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 200, 8, 0, 0, 0, 0);
    if (shadow) {
        SDL_SetPalette(shadow, SDL_LOGPAL, colours, 0, 256);
        screen = shadow;
    }
#endif
    setDrawingScreen(screen);
    grabPointerInFullScreen();
    if (!startFullScreen) sizeWindow();
    SDL_JoystickOpen(0);
    return 0;
}

SDL_Surface* platformScreen() { return screen; }

SDL_Surface* platformLoadFontImage(const char* name) { return loadBmpWithinLimits(name); }

SDL_Surface* platformSetWhiteKey(SDL_Surface* image) { return prepareWhiteKeyed(image); }

void platformHideCursor() { SDL_ShowCursor(SDL_DISABLE); }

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
    if (!screen) return;
    if (screen != display) SDL_BlitSurface(screen, nullptr, display, nullptr);
    SDL_Flip(display);
}

uint32_t platformMapRGB(int r, int g, int b)
{
    if (!screen) return 0;
    return SDL_MapRGB(screen->format, (Uint8)r, (Uint8)g, (Uint8)b);
}

uint32_t platformTicks() { return SDL_GetTicks(); }

#ifdef KAVRIN_HANDHELD
void platformIdle(uint32_t) {}
#else
void platformIdle(uint32_t milliseconds) { SDL_Delay(milliseconds); }
#endif

// The compat library keeps the screen surface when it toggles, so the
// pointer the game holds stays valid. Its window would be 320 x 200; it is
// made larger through the SDL 2 underneath, which scales the picture with
// the method the run command chose. Without that library the window simply
// stays small.
static void sizeWindow()
{
    void* (*getWindow)() = (void* (*)())dlsym(RTLD_DEFAULT, "SDL12COMPAT_GetWindow");
    void* sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (!getWindow || !sdl2) return;
    void (*setSize)(void*, int, int) = (void (*)(void*, int, int))dlsym(sdl2, "SDL_SetWindowSize");
    void (*setPosition)(void*, int, int) = (void (*)(void*, int, int))dlsym(sdl2, "SDL_SetWindowPosition");
    void* window = getWindow();
    if (window && setSize) {
        int scale = chosenScale > 0 ? chosenScale : windowScale(desktopWidth, desktopHeight);
        setSize(window, 320 * scale, 200 * scale);
        // SDL 2's "centred" position.
        if (setPosition) setPosition(window, 0x2FFF0000, 0x2FFF0000);
    }
    dlclose(sdl2);
}

static void toggleFullScreen()
{
    if (!display || !SDL_WM_ToggleFullScreen(display)) return;
    grabPointerInFullScreen();
    if (display->flags & SDL_FULLSCREEN) return;
    sizeWindow();
}

static uint32_t toggledAt = 0;
static bool toggled = false;
enum { TOGGLE_SETTLE_MS = 1000 };

int platformPollEvent(InputEvent* event)
{
    while (pendingNext >= pendingCount) {
        SDL_Event e;
        if (!SDL_PollEvent(&e)) return 0;
        pendingCount = mapEvent(eventMap, e, PAD_LAYOUT, pending);
        pendingNext = 0;
        if (pendingCount == 1 && pending[0].type == EVENT_TOGGLE_FULLSCREEN) {
            if (PAD_LAYOUT == PAD_GAME_CONTROLLER) {
                toggleFullScreen();
                toggledAt = SDL_GetTicks();
                toggled = true;
            }
            pendingCount = 0;
        }
        // The window is unmapped for a moment while it changes, and may
        // report the keyboard lost: that is no reason to pause the game.
        if (pendingCount == 1 && pending[0].type == EVENT_FOCUS_LOST && toggled &&
            SDL_GetTicks() - toggledAt < TOGGLE_SETTLE_MS)
            pendingCount = 0;
    }
    *event = pending[pendingNext++];
    return 1;
}

int platformOpenAudio()
{
    if (Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 4096) != 0) return -1;
    audioOpen = true;
    int frequency, channels;
    Uint16 format;
    Mix_QuerySpec(&frequency, &format, &channels);
    return 0;
}

void platformLoadMusic(int slot, const char* name)
{
    if (slot < 1 || slot > 7 || !name || trackNames[slot] == name) return;
    trackNames[slot] = name;
    trackTried[slot] = false;
    // A slot named again lets its earlier track go.
    if (tracks[slot]) Mix_FreeMusic(tracks[slot]);
    tracks[slot] = nullptr;
}

void platformLoadChunk(int slot, const char* name)
{
    if (slot < 1 || slot > 18) return;
    if (chunks[slot]) Mix_FreeChunk(chunks[slot]);
    chunks[slot] = nullptr;
    FILE* file = openDataFile(name);
    if (!file) return;
    SDL_RWops* stream = SDL_RWFromFP(file, SDL_TRUE);
    if (!stream) {
        fclose(file);
        return;
    }
    chunks[slot] = Mix_LoadWAV_RW(stream, 1);
}

void platformPlayChunk(int slot, int loops)
{
    if (slot >= 1 && slot <= 18 && chunks[slot]) Mix_PlayChannel(-1, chunks[slot], loops);
}

// Whether the track started last was asked to play without end.
static bool musicWithoutEnd = false;

// SDL_mixer 1.2 loops a MIDI track by having FluidSynth play it once and,
// after FluidSynth's player says it has stopped, starting that player
// again. The restarted player stays silent for seconds before it plays
// (4.3 s at every loop in the menu, longer in a fast render), although
// every track ends exactly on its last bar with every note released. So a
// track that is to play without end is looped by FluidSynth's player
// itself, which goes on at the end-of-track event with no pause: SDL_mixer
// hands its player a loop count through this function, and the game, whose
// program exports it, answers it in FluidSynth's place. Fades and halts go
// on as before. Where SDL_mixer plays MIDI some other way this is never
// called.
extern "C" __attribute__((visibility("default"))) int fluid_player_set_loop(void* player, int loop)
{
    static int (*next)(void*, int) = (int (*)(void*, int))dlsym(RTLD_NEXT, "fluid_player_set_loop");
    if (!next) return -1;
    return next(player, musicWithoutEnd ? -1 : loop);
}

// A track that will not load stays silent, and is not tried again.
void platformPlayMusic(int slot, int loops)
{
    if (slot < 1 || slot > 7) return;
    if (!trackTried[slot]) {
        trackTried[slot] = true;
        // The mixer opens the track by its name; it is given only a name
        // that is a regular file, so its own open cannot wait on a named pipe.
        FILE* file = openDataFile(trackNames[slot].c_str());
        if (file) {
            fclose(file);
            tracks[slot] = Mix_LoadMUS(trackNames[slot].c_str());
        }
    }
    if (!tracks[slot]) return;
    musicWithoutEnd = loops < 0;
    Mix_PlayMusic(tracks[slot], loops);
}

void platformFadeOutMusic(int ms)
{
    if (audioOpen) Mix_FadeOutMusic(ms);
}

void platformHaltChannels()
{
    if (audioOpen) Mix_HaltChannel(-1);
}

void platformSetVolume(int music, int effects)
{
    if (!audioOpen) return;
    Mix_VolumeMusic(music * MIX_MAX_VOLUME / 10);
    Mix_Volume(-1, effects * MIX_MAX_VOLUME / 10);
}

void platformPauseSound()
{
    if (!audioOpen) return;
    Mix_PauseMusic();
    Mix_Pause(-1);
}

void platformResumeSound()
{
    if (!audioOpen) return;
    Mix_ResumeMusic();
    Mix_Resume(-1);
}

void platformKeepPicture() { keepPicture(screen, keptPicture); }
void platformSwapPicture() { swapPicture(screen, keptPicture); }

void platformShutdown()
{
    if (audioOpen) Mix_CloseAudio();
    SDL_Quit();
}

void platformNoteText(int, int, const char*) {}
