// The settings file: the bytes are kavrin.conf, read as start-up reads it.
// Whatever the bytes, every setting stays in its range and the key table
// holds only keys SDL knows, each for one button.
#include <cstdlib>
#include <cstring>
#include "fuzz_support.h"
#include "platform/platform.h"
#include "shell/settings.h"

static void readReport(int line, const char* message, void*)
{
    // A report is one bounded line.
    if (line < 1 || strlen(message) > 1024 || strchr(message, '\n')) abort();
}

KAVRIN_FUZZ_TARGET(settings)
{
    Settings s;
    defaultSettings(s);
    parseSettings((const char*)data, size, s, readReport, nullptr);
    if (s.fullScreen < 0 || s.fullScreen > 1 || s.musicVolume < 0 || s.musicVolume > MAX_VOLUME ||
        s.effectsVolume < 0 || s.effectsVolume > MAX_VOLUME || s.windowScale < 0 || s.windowScale > MAX_WINDOW_SCALE)
        abort();
    KeyBinding keys[MAX_KEY_BINDINGS];
    int n = settingsKeyBindings(s, keys, MAX_KEY_BINDINGS);
    for (int i = 0; i < n; i++) {
        char name[64];
        keyName(keys[i].key, name, sizeof name);
        if (keyForName(name) != keys[i].key) abort();
        for (int j = 0; j < i; j++)
            if (keys[j].key == keys[i].key) abort();
    }
    for (int b = 0; b < SETTINGS_BUTTON_COUNT; b++) {
        char list[256];
        settingsKeyList(s, b, list, sizeof list);
    }
    return 0;
}
