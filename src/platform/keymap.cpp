// Desktop keys produce the console's button numbers, so the game sees one set
// of buttons whether it runs on the handheld or on a keyboard. The player's
// settings may replace the table at start-up.
#include <SDL/SDL.h>
#include <cctype>
#include <cstring>
#include "platform/platform.h"

// clang-format off
static const KeyBinding DEFAULT_KEYS[] = {
    {SDLK_UP, BUTTON_UP},         {SDLK_LEFT, BUTTON_LEFT},    {SDLK_DOWN, BUTTON_DOWN},  {SDLK_RIGHT, BUTTON_RIGHT},
    {SDLK_RETURN, BUTTON_START},   {SDLK_KP_ENTER, BUTTON_START},
    {SDLK_TAB, BUTTON_SELECT},
    {SDLK_LSHIFT, BUTTON_L},      {SDLK_z, BUTTON_L},
    {SDLK_SPACE, BUTTON_R},       {SDLK_x, BUTTON_R},
    {SDLK_1, BUTTON_A},           {SDLK_2, BUTTON_B},          {SDLK_3, BUTTON_X},        {SDLK_4, BUTTON_Y},
    {SDLK_ESCAPE, BUTTON_GIVE_UP},
    {SDLK_p, BUTTON_PAUSE},       {SDLK_PAUSE, BUTTON_PAUSE},
};
// clang-format on
enum { DEFAULT_KEY_COUNT = sizeof DEFAULT_KEYS / sizeof DEFAULT_KEYS[0] };

static KeyBinding keyTable[MAX_KEY_BINDINGS];
static int keyCount = -1;  // -1: the defaults, not yet copied

static void useDefaultsIfUnset()
{
    if (keyCount >= 0) return;
    memcpy(keyTable, DEFAULT_KEYS, sizeof DEFAULT_KEYS);
    keyCount = DEFAULT_KEY_COUNT;
}

int defaultKeyBindings(KeyBinding* out, int max)
{
    int n = DEFAULT_KEY_COUNT < max ? DEFAULT_KEY_COUNT : max;
    if (n > 0) memcpy(out, DEFAULT_KEYS, n * sizeof(KeyBinding));
    return n;
}

void setKeyBindings(const KeyBinding* bindings, int count)
{
    keyCount = 0;
    for (int i = 0; i < count && keyCount < MAX_KEY_BINDINGS; i++) {
        const KeyBinding& b = bindings[i];
        // A key serves one button; a button number outside the event map's
        // table would be dropped there anyway.
        if (b.key <= 0 || b.key >= SDLK_LAST || b.button < 0 || b.button >= 32 || keySlot(b.key) >= 0) continue;
        keyTable[keyCount++] = b;
    }
}

int keyBindings(KeyBinding* out, int max)
{
    useDefaultsIfUnset();
    int n = keyCount < max ? keyCount : max;
    if (n > 0) memcpy(out, keyTable, n * sizeof(KeyBinding));
    return n;
}

int buttonForKey(int sdlKey)
{
    int slot = keySlot(sdlKey);
    return slot < 0 ? -1 : keyTable[slot].button;
}

int keySlot(int sdlKey)
{
    useDefaultsIfUnset();
    for (int i = 0; i < keyCount; i++)
        if (keyTable[i].key == sdlKey) return i;
    return -1;
}

// SDL's own names ("left shift", "page up", "[4]" on the keypad). The
// settings file separates keys by spaces, so an underscore stands for a
// space there; letters may come in either case.
static bool sameKeyName(const char* sdlName, const char* name)
{
    for (;; sdlName++, name++) {
        char a = *sdlName, b = *name;
        if (b == '_' && a == ' ') b = ' ';
        if (tolower((unsigned char)a) != tolower((unsigned char)b)) return false;
        if (a == 0) return true;
    }
}

int keyForName(const char* name)
{
    if (!name || !*name) return 0;
    for (int k = 1; k < SDLK_LAST; k++) {
        const char* sdlName = SDL_GetKeyName((SDLKey)k);
        if (sdlName && strcmp(sdlName, "unknown key") != 0 && sameKeyName(sdlName, name)) return k;
    }
    return 0;
}

void keyName(int key, char* out, int size)
{
    if (size <= 0) return;
    const char* sdlName = key > 0 && key < SDLK_LAST ? SDL_GetKeyName((SDLKey)key) : nullptr;
    if (!sdlName || strcmp(sdlName, "unknown key") == 0) sdlName = "?";
    int i = 0;
    for (; sdlName[i] && i < size - 1; i++) out[i] = sdlName[i] == ' ' ? '_' : sdlName[i];
    out[i] = 0;
}
