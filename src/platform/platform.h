// The one door between the game and the machine: screen, images, clock,
// input events and sound. The game proper never includes SDL; it hands image
// handles (SDL_Surface*) back to these functions only. Two implementations
// exist: sdl_platform.cpp (the real game) and fake_platform.cpp (tests and
// tools: virtual clock, recorded calls, an in-memory 8-bit screen).
#pragma once
#include <cstdint>

struct SDL_Surface;

// Event kinds carry SDL's own numbers for joystick button down/up and quit,
// and for the active event when it says the window lost the keyboard or was
// minimised.
enum { EVENT_FOCUS_LOST = 1, EVENT_BUTTON_DOWN = 10, EVENT_BUTTON_UP = 11, EVENT_QUIT = 12, EVENT_OTHER = 99 };

// The console's buttons, as joystick 0 reports them; the desktop's keys and
// gamepads are mapped onto the same numbers here.
enum Button {
    BUTTON_UP = 0,
    BUTTON_LEFT = 2,
    BUTTON_DOWN = 4,
    BUTTON_RIGHT = 6,
    BUTTON_START = 8,
    BUTTON_SELECT = 9,
    BUTTON_L = 10,
    BUTTON_R = 11,
    BUTTON_A = 12,
    BUTTON_B = 13,
    BUTTON_X = 14,
    BUTTON_Y = 15,
    BUTTON_GIVE_UP = 27,
    // No console control either: the desktop's pause key. Start pauses too,
    // since play has no other use for it.
    BUTTON_PAUSE = 28
};

struct InputEvent {
    int type;    // one of the EVENT_ values
    int button;  // the console's button number for button events
};

// Video: SDL_Init, the video mode, joystick 0. Answers 0 when the screen
// opened; otherwise one line on stderr has said why, and -1.
int platformInitVideo();
SDL_Surface* platformScreen();
// Loads a BMP file; null (and one line on stderr naming the file) when it is
// missing or unreadable.
SDL_Surface* platformLoadImage(const char* name);
// Font image: loaded the same way, but silently (the font has its own message).
SDL_Surface* platformLoadFontImage(const char* name);
// Makes pure white transparent in a loaded image and prepares it for quick
// drawing; answers the image to draw from now on (it may be a new one: the
// old handle is then gone). A null image answers null.
[[nodiscard]] SDL_Surface* platformSetWhiteKey(SDL_Surface* image);
void platformHideCursor();

// Drawing onto the screen. A null image draws nothing.
void platformBlit(SDL_Surface* image, int x, int y);
void platformFill(uint32_t colour);
void platformFlip();
uint32_t platformMapRGB(int r, int g, int b);

// The millisecond clock.
uint32_t platformTicks();
// Gives the processor away for about this many milliseconds while a frame
// waits for its edge: the desktop sleeps, the browser yields to the page,
// and the handheld does nothing, so its frame wait stays a busy loop. It may
// come back late; the frame wait reads the clock again either way.
void platformIdle(uint32_t milliseconds);

// Takes the next waiting input event; 0 when none waits.
int platformPollEvent(InputEvent* event);

// Sound. Slots: chunks 1..18, tracks 1..7.
int platformOpenAudio();  // 0 when the device opened
// Names a slot's track; the track is loaded when it first plays.
void platformLoadMusic(int slot, const char* name);
void platformLoadChunk(int slot, const char* name);
void platformPlayChunk(int slot, int loops);
void platformPlayMusic(int slot, int loops);
void platformFadeOutMusic(int ms);
void platformHaltChannels();
// Loudness of the music and of the effects, 0..10; 10 is the mixer's full
// volume, which is where it starts.
void platformSetVolume(int music, int effects);
// Music and every effect stop where they are, and later go on from there.
void platformPauseSound();
void platformResumeSound();

// How the screen opens, chosen before platformInitVideo: full screen, or a
// window of the given multiple of 320 x 200 (0: the largest that fits).
void platformSetScreenMode(int fullScreen, int windowScale);
// A copy of the screen kept aside (the pause shows the last play picture
// while the screen already holds the next frame's start), and the two
// trading places.
void platformKeepPicture();
void platformSwapPicture();

void platformShutdown();

// Called for every text the game draws, so the fake can record it.
void platformNoteText(int x, int y, const char* text);

// The desktop keys: which SDL key symbol gives which of the console's
// button numbers. The table starts with the game's own keys; the player's
// settings may replace it before the first event is read.
struct KeyBinding {
    int key;     // SDL key symbol
    int button;  // the console's button number, 0..31
};
enum { MAX_KEY_BINDINGS = 60 };
int defaultKeyBindings(KeyBinding* out, int max);
// Takes the bindings in order; a key named twice keeps its first button.
void setKeyBindings(const KeyBinding* bindings, int count);
int keyBindings(KeyBinding* out, int max);
// The console's button for a desktop key (SDL key symbol), -1 for none.
int buttonForKey(int sdlKey);
// Where the key stands in the key table (0 .. MAX_KEY_BINDINGS - 1), -1 for
// a key without a button.
int keySlot(int sdlKey);
// A key's symbol from its SDL name, with "_" for a space ("left_shift"),
// 0 for no such key; and the other way round, into out (always ended).
int keyForName(const char* name);
void keyName(int key, char* out, int size);
