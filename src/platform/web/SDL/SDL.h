// The part of SDL 1.2 that the game's code still calls, for the browser,
// where no SDL 1.2 serves: 8-bit surfaces with palettes, colour keys,
// rectangle fills, blits with SDL's clipping rules, BMP files and the events
// the desktop's event mapping reads. Names, numbers and record layouts are
// SDL 1.2's own, so the same sources build against either.
#pragma once
#include <cstdint>
#include <cstdio>
#include "SDL/SDL_keysym.h"

typedef uint8_t Uint8;
typedef int8_t Sint8;
typedef uint16_t Uint16;
typedef int16_t Sint16;
typedef uint32_t Uint32;
typedef int32_t Sint32;

enum {
    SDL_SWSURFACE = 0x00000000,
    SDL_SRCCOLORKEY = 0x00001000,
    SDL_RLEACCEL = 0x00004000,
    SDL_PREALLOC = 0x01000000,
    SDL_FULLSCREEN = 0x80000000u
};

struct SDL_Rect {
    Sint16 x, y;
    Uint16 w, h;
};

struct SDL_Color {
    Uint8 r, g, b, unused;
};

struct SDL_Palette {
    int ncolors;
    SDL_Color* colors;
};

struct SDL_PixelFormat {
    SDL_Palette* palette;
    Uint8 BitsPerPixel;
    Uint8 BytesPerPixel;
    Uint8 Rloss, Gloss, Bloss, Aloss;
    Uint8 Rshift, Gshift, Bshift, Ashift;
    Uint32 Rmask, Gmask, Bmask, Amask;
    Uint32 colorkey;
    Uint8 alpha;
};

struct SDL_Surface {
    Uint32 flags;
    SDL_PixelFormat* format;
    int w, h;
    Uint16 pitch;
    void* pixels;
    int offset;
    void* hwdata;
    SDL_Rect clip_rect;
    Uint32 unused1;
    Uint32 locked;
    void* map;
    unsigned int format_version;
    int refcount;
};

// Software surfaces never need a lock.
#define SDL_MUSTLOCK(surface) 0

SDL_Surface* SDL_CreateRGBSurface(Uint32 flags, int width, int height, int depth, Uint32 Rmask, Uint32 Gmask,
                                  Uint32 Bmask, Uint32 Amask);
SDL_Surface* SDL_CreateRGBSurfaceFrom(void* pixels, int width, int height, int depth, int pitch, Uint32 Rmask,
                                      Uint32 Gmask, Uint32 Bmask, Uint32 Amask);
void SDL_FreeSurface(SDL_Surface* surface);
int SDL_LockSurface(SDL_Surface* surface);
void SDL_UnlockSurface(SDL_Surface* surface);
int SDL_SetColors(SDL_Surface* surface, SDL_Color* colors, int firstcolor, int ncolors);
Uint32 SDL_MapRGB(const SDL_PixelFormat* format, Uint8 r, Uint8 g, Uint8 b);
int SDL_SetColorKey(SDL_Surface* surface, Uint32 flag, Uint32 key);
SDL_Surface* SDL_ConvertSurface(SDL_Surface* src, SDL_PixelFormat* fmt, Uint32 flags);
int SDL_FillRect(SDL_Surface* dst, SDL_Rect* dstrect, Uint32 color);
// SDL_BlitSurface clips the source rectangle to the source and the target to
// the target's clip rectangle, and writes the drawn area back into dstrect;
// SDL_LowerBlit takes rectangles already clipped.
int SDL_UpperBlit(SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect);
int SDL_LowerBlit(SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect);
#define SDL_BlitSurface SDL_UpperBlit

// File streams: a stdio file underneath.
struct SDL_RWops {
    FILE* file;
    int autoclose;
};
enum { RW_SEEK_SET = 0, RW_SEEK_CUR = 1, RW_SEEK_END = 2 };
typedef enum { SDL_FALSE = 0, SDL_TRUE = 1 } SDL_bool;
SDL_RWops* SDL_RWFromFile(const char* file, const char* mode);
// A stream over a file the caller opened; closed with the stream when autoclose is set.
SDL_RWops* SDL_RWFromFP(FILE* file, int autoclose);
int SDL_RWread(SDL_RWops* context, void* ptr, int size, int maxnum);
int SDL_RWwrite(SDL_RWops* context, const void* ptr, int size, int num);
int SDL_RWseek(SDL_RWops* context, int offset, int whence);
int SDL_RWclose(SDL_RWops* context);

// Uncompressed BMP files of 8 bits a pixel with their palette, the game's
// only kind; anything else answers null with SDL_GetError saying why.
SDL_Surface* SDL_LoadBMP_RW(SDL_RWops* src, int freesrc);
#define SDL_LoadBMP(file) SDL_LoadBMP_RW(SDL_RWFromFile(file, "rb"), 1)
const char* SDL_GetError();

// Events: only the kinds the event mapping reads.
enum {
    SDL_NOEVENT = 0,
    SDL_ACTIVEEVENT,
    SDL_KEYDOWN,
    SDL_KEYUP,
    SDL_MOUSEMOTION,
    SDL_MOUSEBUTTONDOWN,
    SDL_MOUSEBUTTONUP,
    SDL_JOYAXISMOTION,
    SDL_JOYBALLMOTION,
    SDL_JOYHATMOTION,
    SDL_JOYBUTTONDOWN,
    SDL_JOYBUTTONUP,
    SDL_QUIT
};

enum { SDL_HAT_CENTERED = 0x00, SDL_HAT_UP = 0x01, SDL_HAT_RIGHT = 0x02, SDL_HAT_DOWN = 0x04, SDL_HAT_LEFT = 0x08 };

enum { SDL_APPMOUSEFOCUS = 0x01, SDL_APPINPUTFOCUS = 0x02, SDL_APPACTIVE = 0x04 };

// SDL 1.2's name of a key ("left shift", "[4]" for the keypad's 4),
// "unknown key" for a number without one.
const char* SDL_GetKeyName(SDLKey key);

struct SDL_keysym {
    Uint8 scancode;
    SDLKey sym;
    SDLMod mod;
    Uint16 unicode;
};

struct SDL_ActiveEvent {
    Uint8 type, gain, state;
};
struct SDL_KeyboardEvent {
    Uint8 type, which, state;
    SDL_keysym keysym;
};
struct SDL_JoyAxisEvent {
    Uint8 type, which, axis;
    Sint16 value;
};
struct SDL_JoyHatEvent {
    Uint8 type, which, hat, value;
};
struct SDL_JoyButtonEvent {
    Uint8 type, which, button, state;
};

union SDL_Event {
    Uint8 type;
    SDL_ActiveEvent active;
    SDL_KeyboardEvent key;
    SDL_JoyAxisEvent jaxis;
    SDL_JoyHatEvent jhat;
    SDL_JoyButtonEvent jbutton;
};
