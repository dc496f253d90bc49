/*
 * Stands in for the real platform layer in tests: each call the game makes is appended to a log
 * while recording is on, pictures are drawn with the same drawing code onto a 320 x 200 8-bit
 * surface, and input, time and sound are kept in the one shared FakePlatform record. Tests queue
 * input with the push functions, which platformPollEvent hands out in order, and read the log, the
 * counters and the screen's pixels afterwards. fakeReset puts that record back between tests,
 * though it leaves the clock running.
 */
#include <SDL/SDL.h>
#include <cstdio>
#include "platform/fake_platform.h"
#include "platform/event_map.h"
#include "platform/bmp_header.h"
#include "platform/sdl_drawing.h"

// The one record every fake call reads and writes; fake() hands tests a reference to it.
static FakePlatform state;
static SDL_Surface* screen = nullptr;

FakePlatform& fake() { return state; }

// Gives a surface the game's 256 screen colours, so a palette index means the same colour on every
// surface this layer makes.
static void setPalette(SDL_Surface* s)
{
    SDL_Color colours[256];
    screenPaletteColours(colours);
    SDL_SetColors(s, colours, 0, 256);
}

static void record(const FakeCall& call)
{
    if (state.recording) state.log.push_back(call);
}

int platformInitVideo()
{
    // The screen is made on the first call only; later calls keep its pixels and answer 0 again.
    if (!screen) {
        screen = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 200, 8, 0, 0, 0, 0);
        setPalette(screen);
        setDrawingScreen(screen);
    }
    return 0;
}

SDL_Surface* platformScreen()
{
    platformInitVideo();
    return screen;
}

void fakeReset()
{
    state.log.clear();
    state.events.clear();
    resetEventMap(state.eventMap);
    state.soundCounts.clear();
    state.musicCounts.clear();
    state.flips = 0;
    state.idleCalls = 0;
    state.idleMs = 0;
    state.oversleep = 0;
    state.audioFails = false;
    state.audioOpen = false;
    state.musicVolume = state.effectsVolume = 10;
    state.fullScreen = 1;
    state.windowScale = 0;
    state.recording = true;
    state.drawing = true;
    resetImageBudget();
    // The screen survives a reset; only its pixels are cleared to index 0, and only once it
    // exists.
    if (screen) SDL_FillRect(screen, nullptr, 0);
}

SDL_Surface* platformLoadFontImage(const char* name)
{
    SDL_Surface* image = loadBmpWithinLimits(name);
    // The name is kept per surface, so each later blit of it is logged with the file it came from.
    if (image) state.imageNames[image] = name;
    return image;
}

SDL_Surface* fakeMakeImage(int w, int h, int index)
{
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0);
    setPalette(s);
    SDL_FillRect(s, nullptr, (Uint32)index);
    return s;
}

SDL_Surface* platformSetWhiteKey(SDL_Surface* image)
{
    SDL_Surface* prepared = prepareWhiteKeyed(image);
    auto it = state.imageNames.find(image);
    // A prepared copy takes over the original's name; the name is copied out before the erase,
    // which would leave it pointing at freed memory.
    if (prepared != image && it != state.imageNames.end()) {
        std::string name = it->second;
        state.imageNames.erase(it);
        state.imageNames[prepared] = name;
    }
    return prepared;
}

void platformHideCursor() {}

__attribute__((noinline)) static void recordBlit(SDL_Surface* image, int x, int y)
{
    FakeCall call{CALL_BLIT, image, x, y, 0, 0, ""};
    auto it = state.imageNames.find(image);
    if (it != state.imageNames.end()) call.text = it->second;
    state.log.push_back(call);
}

void platformBlit(SDL_Surface* image, int x, int y)
{
    if (!image) return;
    // The bench counts this layer's work as the frame's: with the log off it
    // adds nothing to what the real layer does.
    if (state.recording) recordBlit(image, x, y);
    // Uses the screen directly when it exists, and otherwise lets platformScreen make it first.
    if (state.drawing) blitWhole(image, x, y, screen ? screen : platformScreen());
}

void platformFill(uint32_t colour)
{
    record(FakeCall{CALL_FILL, nullptr, 0, 0, (int)colour, 0, ""});
    if (state.drawing) fillWhole(platformScreen(), colour);
}

void platformFlip()
{
    state.flips++;
    record(FakeCall{CALL_FLIP, nullptr, 0, 0, 0, 0, ""});
}

uint32_t platformMapRGB(int r, int g, int b)
{
    return SDL_MapRGB(platformScreen()->format, (Uint8)r, (Uint8)g, (Uint8)b);
}

// Each call moves time on by one millisecond, so two reads in a row never answer the same value.
uint32_t platformTicks() { return ++state.clock; }

void platformIdle(uint32_t milliseconds)
{
    state.idleCalls++;
    // Oversleep stands for a late wake-up: idling 16 ms with oversleep 2 adds 18 to both idleMs
    // and the clock.
    state.idleMs += milliseconds + state.oversleep;
    state.clock += milliseconds + state.oversleep;
}

int platformPollEvent(InputEvent* event)
{
    if (state.events.empty()) return 0;
    *event = state.events.front();
    state.events.pop_front();
    return 1;
}

void fakePush(int type, int button) { state.events.push_back(InputEvent{type, button}); }

void fakePushKey(int sdlKey, bool down)
{
    int button = buttonForKey(sdlKey);
    // A key with no console button still reaches the queue, as EVENT_OTHER.
    if (button < 0)
        fakePush(EVENT_OTHER);
    else
        fakePush(down ? EVENT_BUTTON_DOWN : EVENT_BUTTON_UP, button);
}

void fakePushSdlEvent(const SDL_Event& e)
{
    InputEvent mapped[MAX_MAPPED_EVENTS];
    // Always the game-controller layout, through the same mapping and held state the real layer
    // uses; the state lasts until fakeReset.
    int n = mapEvent(state.eventMap, e, PAD_GAME_CONTROLLER, mapped);
    for (int i = 0; i < n; i++) state.events.push_back(mapped[i]);
}

int platformOpenAudio()
{
    state.audioOpen = !state.audioFails;
    return state.audioFails ? -1 : 0;
}

void platformSetVolume(int music, int effects)
{
    state.musicVolume = music;
    state.effectsVolume = effects;
}

void platformPauseSound() { record(FakeCall{CALL_PAUSE_SOUND, nullptr, 0, 0, 0, 0, ""}); }
void platformResumeSound() { record(FakeCall{CALL_RESUME_SOUND, nullptr, 0, 0, 0, 0, ""}); }

void platformSetScreenMode(int fullScreen, int windowScale)
{
    state.fullScreen = fullScreen;
    state.windowScale = windowScale;
}

static KeptPicture keptPicture;
void platformKeepPicture() { keepPicture(platformScreen(), keptPicture); }
void platformSwapPicture() { swapPicture(platformScreen(), keptPicture); }

void platformLoadMusic(int slot, const char* name)
{
    if (slot >= 1 && slot <= 7) state.trackNames[slot] = name;
}

void platformLoadChunk(int slot, const char* name)
{
    if (slot >= 1 && slot <= 18) state.chunkNames[slot] = name;
}

void platformPlayChunk(int slot, int loops)
{
    record(FakeCall{CALL_CHUNK, nullptr, 0, 0, slot, loops, ""});
    // The call is logged for any slot, but counted by name only for slots 1 to 18; the onChunk
    // hook is called for any slot.
    if (slot >= 1 && slot <= 18) state.soundCounts[state.chunkNames[slot]]++;
    if (state.onChunk) state.onChunk(slot);
}

void platformPlayMusic(int slot, int loops)
{
    record(FakeCall{CALL_MUSIC, nullptr, 0, 0, slot, loops, ""});
    if (slot >= 1 && slot <= 7) state.musicCounts[state.trackNames[slot]]++;
}

void platformFadeOutMusic(int ms) { record(FakeCall{CALL_FADE, nullptr, 0, 0, ms, 0, ""}); }
void platformHaltChannels() { record(FakeCall{CALL_HALT, nullptr, 0, 0, 0, 0, ""}); }
void platformShutdown() {}

void platformNoteText(int x, int y, const char* text)
{
    record(FakeCall{CALL_TEXT, nullptr, x, y, 0, 0, text ? text : ""});
}

bool fakeSaveScreen(const char* path) { return SDL_SaveBMP(platformScreen(), path) == 0; }

int fakeScreenPixel(int x, int y)
{
    SDL_Surface* s = platformScreen();
    // Answers the palette index at (x, y), counting y rows of pitch bytes, not of 320.
    return ((Uint8*)s->pixels)[y * s->pitch + x];
}
