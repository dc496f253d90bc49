// The player's settings file: the keys of every button, how the game starts
// and how loud it plays. Plain text, one "name = value" a line, "#" begins a
// comment. Read once at start-up; the game never writes it on its own.
#pragma once
#include <cstddef>
#include <cstdio>

// The buttons a key can be set for, by the names the file uses.
struct SettingsButton {
    const char* name;
    int button;           // the console's button number
    const char* meaning;  // for the help text and the written file
};
enum { SETTINGS_BUTTON_COUNT = 14, MAX_KEYS_PER_BUTTON = 4 };
extern const SettingsButton SETTINGS_BUTTONS[SETTINGS_BUTTON_COUNT];

enum { MAX_VOLUME = 10, MAX_WINDOW_SCALE = 10 };
struct Settings {
    int fullScreen;     // 1: start in full screen, 0: in a window
    int musicVolume;    // 0..10
    int effectsVolume;  // 0..10
    int windowScale;    // 0: the largest that fits the desktop, else 1..10
    // Keys by SETTINGS_BUTTONS index, 0 ends a list.
    int keys[SETTINGS_BUTTON_COUNT][MAX_KEYS_PER_BUTTON];
    int keysLine[SETTINGS_BUTTON_COUNT];  // the line that set them, 0: defaults
};

void defaultSettings(Settings& s);

// A bad line is reported with its number and skipped; the rest applies.
typedef void (*SettingsReport)(int line, const char* message, void* context);
// Reads at most `length` bytes of text; never more than that, and NUL bytes
// are nothing special.
void parseSettings(const char* text, size_t length, Settings& s, SettingsReport report, void* context);

struct KeyBinding;
// The key table for the platform layer (at most MAX_KEY_BINDINGS entries).
int settingsKeyBindings(const Settings& s, KeyBinding* out, int max);
// "space x", the keys of one button as the file names them.
void settingsKeyList(const Settings& s, int index, char* out, size_t size);

// ${XDG_CONFIG_HOME:-$HOME/.config}/kavrin/kavrin.conf; 0 when neither is
// set (or the path would not fit).
int settingsPath(char* out, size_t size);
// A missing file gives the defaults silently; an unreadable or bad one says
// so on stderr. Only the first MAX_SETTINGS_BYTES are read.
enum { MAX_SETTINGS_BYTES = 65536 };
void loadSettings(const char* path, Settings& s);
// The settings as a file with comments, for a player to edit.
void printSettings(FILE* out, const Settings& s);
// Writes that file, making its folder; never over an existing file.
// Answers 0, or 1 after a message on stderr.
int writeDefaultSettings(const char* path);
