// The real platform layer: SDL 1.2 and SDL_mixer 1.2.
#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <cstdio>
#include "platform/platform.h"
#include "platform/palette.h"

static SDL_Surface* screen = nullptr;
static Mix_Music* tracks[8];
static Mix_Chunk* chunks[19];

void platformInitVideo()
{
    SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);
    // Full screen, double-buffered hardware surface, as on the handheld; the
    // other bits are harmless requests the library may ignore.
    screen = SDL_SetVideoMode(320, 200, 8, 0xC0004111);
    if (screen) {
        // Every image is drawn in the screen's 3-3-2 palette; make sure the
        // screen has exactly that palette so blits copy bytes unchanged.
        SDL_Color colours[256];
        for (int i = 0; i < 256; i++) {
            PaletteEntry e = paletteEntry(i);
            colours[i].r = e.r; colours[i].g = e.g; colours[i].b = e.b; colours[i].unused = 0;
        }
        SDL_SetPalette(screen, SDL_LOGPAL | SDL_PHYSPAL, colours, 0, 256);
    }
    SDL_JoystickOpen(0);
}

SDL_Surface* platformScreen() { return screen; }

SDL_Surface* platformLoadFontImage(const char* name)
{
    SDL_RWops* stream = SDL_RWFromFile(name, "rb");
    if (!stream) return nullptr;
    return SDL_LoadBMP_RW(stream, 1);
}

SDL_Surface* platformLoadImage(const char* name)
{
    SDL_Surface* image = platformLoadFontImage(name);
    if (!image) fprintf(stderr, "Missing or unreadable image: %s\n", name);
    return image;
}

void platformSetWhiteKey(SDL_Surface* image)
{
    if (!image) return;
    SDL_SetColorKey(image, SDL_SRCCOLORKEY, SDL_MapRGB(image->format, 255, 255, 255));
}

void platformHideCursor() { SDL_ShowCursor(SDL_DISABLE); }

void platformBlit(SDL_Surface* image, int x, int y)
{
    if (!image || !screen) return;
    SDL_Rect dest;
    dest.x = (Sint16)x;
    dest.y = (Sint16)y;
    SDL_BlitSurface(image, nullptr, screen, &dest);
}

void platformFill(uint32_t colour)
{
    if (screen) SDL_FillRect(screen, nullptr, colour);
}

void platformFlip()
{
    if (screen) SDL_Flip(screen);
}

uint32_t platformMapRGB(int r, int g, int b)
{
    if (!screen) return 0;
    return SDL_MapRGB(screen->format, (Uint8)r, (Uint8)g, (Uint8)b);
}

uint32_t platformTicks() { return SDL_GetTicks(); }

int platformPollEvent(InputEvent* event)
{
    SDL_Event e;
    if (!SDL_PollEvent(&e)) return 0;
    event->button = -1;
    switch (e.type) {
    case SDL_JOYBUTTONDOWN:
        event->type = EVENT_BUTTON_DOWN;
        event->button = e.jbutton.button;
        break;
    case SDL_JOYBUTTONUP:
        event->type = EVENT_BUTTON_UP;
        event->button = e.jbutton.button;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        event->button = buttonForKey(e.key.keysym.sym);
        if (event->button < 0)
            event->type = EVENT_OTHER;
        else
            event->type = e.type == SDL_KEYDOWN ? EVENT_BUTTON_DOWN : EVENT_BUTTON_UP;
        break;
    case SDL_QUIT:
        event->type = EVENT_QUIT;
        break;
    default:
        event->type = EVENT_OTHER;
        break;
    }
    return 1;
}

int platformOpenAudio()
{
    if (Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 4096) != 0) return -1;
    int frequency, channels;
    Uint16 format;
    Mix_QuerySpec(&frequency, &format, &channels);
    return 0;
}

void platformLoadMusic(int slot, const char* name)
{
    if (slot >= 1 && slot <= 7) tracks[slot] = Mix_LoadMUS(name);
}

void platformLoadChunk(int slot, const char* name)
{
    if (slot < 1 || slot > 18) return;
    SDL_RWops* stream = SDL_RWFromFile(name, "rb");
    if (stream) chunks[slot] = Mix_LoadWAV_RW(stream, 1);
}

void platformPlayChunk(int slot, int loops)
{
    if (slot >= 1 && slot <= 18 && chunks[slot]) Mix_PlayChannel(-1, chunks[slot], loops);
}

void platformPlayMusic(int slot, int loops)
{
    if (slot >= 1 && slot <= 7 && tracks[slot]) Mix_PlayMusic(tracks[slot], loops);
}

void platformFadeOutMusic(int ms) { Mix_FadeOutMusic(ms); }
void platformHaltChannels() { Mix_HaltChannel(-1); }

void platformShutdown()
{
    Mix_CloseAudio();
    SDL_Quit();
}

void platformNoteText(int, int, const char*) {}
