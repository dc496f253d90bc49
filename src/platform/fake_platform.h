// The fake platform for tests and headless tools. Images are loaded and
// blitted for real (onto an in-memory 8-bit screen), the clock is virtual and
// advances by one millisecond each time it is read (and by the time asked
// for, plus any oversleep set, when the game idles), input comes from a queue
// that the test fills, and every drawing and sound call is recorded.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>
#include "platform/platform.h"
#include "platform/event_map.h"

union SDL_Event;

enum FakeCallKind {
    CALL_BLIT,
    CALL_FILL,
    CALL_FLIP,
    CALL_TEXT,
    CALL_CHUNK,
    CALL_MUSIC,
    CALL_FADE,
    CALL_HALT,
    CALL_PAUSE_SOUND,
    CALL_RESUME_SOUND
};

struct FakeCall {
    FakeCallKind kind;
    SDL_Surface* image;  // CALL_BLIT
    int x, y;            // CALL_BLIT, CALL_TEXT
    int value;           // chunk/track slot, fill colour, fade ms
    int loops;           // CALL_CHUNK, CALL_MUSIC
    std::string text;    // CALL_TEXT: the text; CALL_BLIT: image file name
};

struct FakePlatform {
    std::vector<FakeCall> log;
    bool recording = true;   // keep the call log (tools switch it off)
    bool drawing = true;     // draw into the in-memory screen (a tool
                             // that needs only the rules switches it off)
    uint32_t clock = 0;      // the virtual millisecond clock
    uint32_t oversleep = 0;  // how much later than asked platformIdle returns
    int idleCalls = 0;       // platformIdle calls, and the virtual time they took
    uint32_t idleMs = 0;
    std::deque<InputEvent> events;
    bool audioFails = false;                   // platformOpenAudio reports failure
    bool audioOpen = false;                    // platformOpenAudio was called and answered 0
    int musicVolume = 10, effectsVolume = 10;  // as platformSetVolume set them
    int fullScreen = 1, windowScale = 0;       // as platformSetScreenMode set them
    std::map<SDL_Surface*, std::string> imageNames;
    std::string chunkNames[19];
    std::string trackNames[8];
    std::map<std::string, int> soundCounts;  // effect file name -> plays
    std::map<std::string, int> musicCounts;  // track file name -> starts
    int flips = 0;
    EventMapState eventMap{};  // what fakePushSdlEvent's pad and keys hold
    // Called after every effect played, with its slot: a tool that needs no
    // more once the hero dies or leaves the level can stop there.
    void (*onChunk)(int slot) = nullptr;
};

FakePlatform& fake();
// Clears the log, the queue, the counters and the screen; keeps loaded images.
void fakeReset();
void fakePush(int type, int button = -1);
// A desktop key press or release, mapped as the real platform maps it.
void fakePushKey(int sdlKey, bool down);
// An SDL event as the desktop build turns it into buttons (keys and a pad
// in the game-controller layout), with the fake's own record of what is held.
void fakePushSdlEvent(const SDL_Event& e);
// Makes a tiny image of the given size filled with one palette index, for
// tests that need distinguishable images without files.
SDL_Surface* fakeMakeImage(int w, int h, int index);
// Saves the in-memory screen as an 8-bit BMP.
bool fakeSaveScreen(const char* path);
// Palette index of a screen pixel.
int fakeScreenPixel(int x, int y);
