/*
 * Keeps the player's settings: built-in defaults, a parser for the text file, and writers that
 * turn the settings back into a key table or a commented file. loadSettings reads the file into
 * one static buffer and hands it to parseSettings. parseSettings cuts it into lines for readLine,
 * which sends button names to readKeys and other names to their own branches. Every complaint goes
 * through a Reader to the SettingsReport callback. Parsing only overwrites what a line names, so
 * the Settings passed in should already hold defaultSettings' values. writeDefaultSettings prints
 * those defaults with printSettings into a new file.
 */
#include "shell/settings.h"
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "platform/platform.h"

// Indexed in the same order as Settings::keys and keysLine; the names are what the file uses,
// matched without regard to case.
const SettingsButton SETTINGS_BUTTONS[SETTINGS_BUTTON_COUNT] = {
    {"up", BUTTON_UP, "climb up; previous menu entry"},
    {"down", BUTTON_DOWN, "climb down, use a launch pad; next menu entry"},
    {"left", BUTTON_LEFT, "walk left"},
    {"right", BUTTON_RIGHT, "walk right"},
    {"start", BUTTON_START, "choose in menus; pause in play"},
    {"checkpoint", BUTTON_SELECT, "buy a checkpoint"},
    {"run", BUTTON_L, "run; leave a page"},
    {"jump", BUTTON_R, "jump"},
    {"armour_left", BUTTON_A, "move armour to the left side"},
    {"armour_right", BUTTON_B, "move armour to the right side"},
    {"armour_top", BUTTON_X, "move armour to the top"},
    {"armour_bottom", BUTTON_Y, "move armour to the bottom"},
    {"give_up", BUTTON_GIVE_UP, "give up the game"},
    {"pause", BUTTON_PAUSE, "pause and resume"},
};

void defaultSettings(Settings& s)
{
    // Zeroing gives every button an empty key list (0 ends a list) and a keysLine of 0, which
    // marks keys as defaults, so taking them later raises no note.
    memset(&s, 0, sizeof s);
    s.fullScreen = 1;
    s.musicVolume = MAX_VOLUME;
    s.effectsVolume = MAX_VOLUME;
    s.windowScale = 0;
    KeyBinding defaults[MAX_KEY_BINDINGS];
    int n = defaultKeyBindings(defaults, MAX_KEY_BINDINGS);
    // Each default binding goes into the first free slot of the button it names; a binding for a
    // button with all MAX_KEYS_PER_BUTTON slots taken is dropped.
    for (int i = 0; i < n; i++)
        for (int b = 0; b < SETTINGS_BUTTON_COUNT; b++) {
            if (SETTINGS_BUTTONS[b].button != defaults[i].button) continue;
            for (int k = 0; k < MAX_KEYS_PER_BUTTON; k++)
                if (s.keys[b][k] == 0) {
                    s.keys[b][k] = defaults[i].key;
                    break;
                }
        }
}

namespace {

// Longer lines are bad lines: no setting needs a tenth of this.
enum { MAX_LINE = 512 };

// Carries the settings being changed, the caller's report callback and its context, and the
// 1-based number of the line being read, which parseSettings advances.
struct Reader {
    Settings& s;
    SettingsReport report;
    void* context;
    int line;

    // The line is skipped.
    void bad(const char* format, const char* a = "", const char* b = "")
    {
        // Arguments come from one line of at most MAX_LINE characters, so the line plus the format
        // text fits.
        char message[MAX_LINE + 160];
        int n = snprintf(message, sizeof message, format, a, b);
        // The suffix is added only when the message fitted whole; a cut message gets none.
        if (n >= 0 && (size_t)n < sizeof message) snprintf(message + n, sizeof message - n, "; the line is skipped");
        if (report) report(line, message, context);
    }
    // The line applies; the player may not have meant all it does.
    void note(const char* format, const char* a = "", const char* b = "")
    {
        char message[MAX_LINE + 160];
        snprintf(message, sizeof message, format, a, b);
        if (report) report(line, message, context);
    }
};

// No line feed here: parseSettings has already split the text at each one, and a carriage return
// before it is trimmed as a space.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Trims spaces at both ends, in place.
char* trim(char* text)
{
    while (isSpace(*text)) text++;
    // Writes NULs into the caller's buffer and answers a pointer into it, past any leading spaces.
    size_t n = strlen(text);
    while (n > 0 && isSpace(text[n - 1])) text[--n] = 0;
    return text;
}

// Case-blind equality of whole strings: "Jump" matches "jump", but "jumps" does not, since one
// string ends first.
bool sameName(const char* a, const char* b)
{
    for (; *a && *b; a++, b++)
        if (tolower((unsigned char)*a) != tolower((unsigned char)*b)) return false;
    return *a == *b;
}

// A whole number 0..max written with digits only.
bool readNumber(const char* text, int max, int& out)
{
    // At most three digits keeps the value below 1000, so it cannot overflow; signs, spaces and an
    // empty text fail. "007" reads as 7.
    if (!*text || strlen(text) > 3) return false;
    int value = 0;
    for (const char* c = text; *c; c++) {
        if (*c < '0' || *c > '9') return false;
        value = value * 10 + (*c - '0');
    }
    if (value > max) return false;
    out = value;
    return true;
}

void readVolume(Reader& r, const char* name, const char* value, int& out)
{
    // out is written only on success, so a bad value leaves the earlier volume in place.
    if (!readNumber(value, MAX_VOLUME, out)) r.bad("%s must be a number from 0 to 10, not \"%s\"", name, value);
}

// Replaces one button's keys with the keys on the line, or changes nothing when any word is bad.
void readKeys(Reader& r, int index, char* value)
{
    const char* name = SETTINGS_BUTTONS[index].name;
    int keys[MAX_KEYS_PER_BUTTON] = {0};
    int count = 0;
    char* rest = nullptr;
    // strtok_r writes into value, which is the line buffer itself.
    for (char* word = strtok_r(value, " \t\r\v\f", &rest); word; word = strtok_r(nullptr, " \t\r\v\f", &rest)) {
        int key = keyForName(word);
        // One unknown word rejects the whole line rather than keeping the known keys.
        if (key == 0) {
            r.bad("unknown key \"%s\" (keys have SDL's names, with _ for a space: left_shift)", word);
            return;
        }
        bool twice = false;
        for (int k = 0; k < count; k++) twice = twice || keys[k] == key;
        // A repeated key is dropped before the count check, so "x x x x x" is one key and passes.
        if (twice) continue;
        if (count == MAX_KEYS_PER_BUTTON) {
            char most[8];
            snprintf(most, sizeof most, "%d", (int)MAX_KEYS_PER_BUTTON);
            r.bad("%s takes at most %s keys", name, most);
            return;
        }
        keys[count++] = key;
    }
    // An empty value would leave the button with no key, so it is refused.
    if (count == 0) {
        r.bad("%s needs at least one key", name);
        return;
    }
    Settings& s = r.s;
    // A key serves one button: the line that names it last takes it.
    for (int k = 0; k < count; k++)
        for (int other = 0; other < SETTINGS_BUTTON_COUNT; other++) {
            // The button's own list is replaced whole below, so it needs no removal.
            if (other == index) continue;
            int* list = s.keys[other];
            for (int j = 0; j < MAX_KEYS_PER_BUTTON; j++) {
                if (list[j] != keys[k]) continue;
                // Keys still at their defaults are taken silently; only keys a file line set raise
                // a note.
                if (s.keysLine[other] != 0) {
                    char keyText[64], lineText[16];
                    keyName(keys[k], keyText, sizeof keyText);
                    snprintf(lineText, sizeof lineText, "%d", s.keysLine[other]);
                    char what[96];
                    snprintf(what, sizeof what, "%s, set on line %s,", keyText, lineText);
                    r.note("%s now belongs to %s", what, name);
                }
                // Shifting the tail down keeps the list packed with its 0 end; if the key was that
                // button's only one, its list becomes empty.
                memmove(list + j, list + j + 1, (MAX_KEYS_PER_BUTTON - 1 - j) * sizeof list[0]);
                list[MAX_KEYS_PER_BUTTON - 1] = 0;
                // A list never holds a key twice, so the first match is the only one.
                break;
            }
        }
    memset(s.keys[index], 0, sizeof s.keys[index]);
    memcpy(s.keys[index], keys, count * sizeof keys[0]);
    // Records the line so that a later line taking one of these keys can name it.
    s.keysLine[index] = r.line;
}

void readLine(Reader& r, char* text)
{
    // The comment is cut before anything else, so a value can never hold a "#".
    char* hash = strchr(text, '#');
    if (hash) *hash = 0;
    text = trim(text);
    if (!*text) return;
    char* equals = strchr(text, '=');
    if (!equals) {
        r.bad("\"%s\" is not a setting: write name = value", text);
        return;
    }
    *equals = 0;
    // text is already trimmed in front; this trims the spaces before the "=".
    char* name = trim(text);
    char* value = trim(equals + 1);
    Settings& s = r.s;
    // Button names are tried before the other settings.
    for (int b = 0; b < SETTINGS_BUTTON_COUNT; b++)
        if (sameName(name, SETTINGS_BUTTONS[b].name)) {
            readKeys(r, b, value);
            return;
        }
    if (sameName(name, "fullscreen")) {
        if (sameName(value, "yes"))
            s.fullScreen = 1;
        else if (sameName(value, "no"))
            s.fullScreen = 0;
        else
            r.bad("fullscreen must be yes or no, not \"%s\"", value);
    } else if (sameName(name, "music_volume")) {
        readVolume(r, "music_volume", value, s.musicVolume);
    } else if (sameName(name, "effects_volume")) {
        readVolume(r, "effects_volume", value, s.effectsVolume);
    } else if (sameName(name, "window_scale")) {
        // readNumber accepts 0, but a scale of 0 only comes from "auto", so "0" is refused.
        int scale;
        if (sameName(value, "auto"))
            s.windowScale = 0;
        else if (readNumber(value, MAX_WINDOW_SCALE, scale) && scale >= 1)
            s.windowScale = scale;
        else
            r.bad("window_scale must be auto or a number from 1 to 10, not \"%s\"", value);
    } else {
        r.bad("unknown setting \"%s\"", name);
    }
}

}  // namespace

void parseSettings(const char* text, size_t length, Settings& s, SettingsReport report, void* context)
{
    // line starts at 0 and is increased before each line, so reports count from 1.
    Reader r{s, report, context, 0};
    char line[MAX_LINE + 1];
    size_t at = 0;
    while (at < length) {
        r.line++;
        size_t used = 0;
        bool tooLong = false, binary = false;
        // Characters past MAX_LINE are dropped but the scan still runs to the line feed, so the
        // next line starts in the right place.
        while (at < length && text[at] != '\n') {
            char c = text[at++];
            // A NUL would end the C string early and hide the rest of the line, so such a line is
            // refused.
            if (c == 0) binary = true;
            if (used < MAX_LINE)
                line[used++] = c;
            else
                tooLong = true;
        }
        // A last line with no line feed is still read; text ending in a line feed adds no empty
        // extra line.
        if (at < length) at++;  // the line end
        line[used] = 0;
        if (tooLong)
            r.bad("the line is longer than %s characters", "512");
        else if (binary)
            r.bad("the line holds a NUL byte%s", "");
        else
            readLine(r, line);
    }
}

// Walks the buttons in table order, each list up to its 0; once max entries are filled, every
// later key is left out.
int settingsKeyBindings(const Settings& s, KeyBinding* out, int max)
{
    int n = 0;
    for (int b = 0; b < SETTINGS_BUTTON_COUNT; b++)
        for (int k = 0; k < MAX_KEYS_PER_BUTTON && s.keys[b][k] != 0 && n < max; k++)
            out[n++] = KeyBinding{s.keys[b][k], SETTINGS_BUTTONS[b].button};
    return n;
}

void settingsKeyList(const Settings& s, int index, char* out, size_t size)
{
    // With any room at all, out is always a terminated string; an index outside the table gives
    // "".
    if (size == 0) return;
    out[0] = 0;
    if (index < 0 || index >= SETTINGS_BUTTON_COUNT) return;
    size_t used = 0;
    for (int k = 0; k < MAX_KEYS_PER_BUTTON && s.keys[index][k] != 0; k++) {
        char name[64];
        keyName(s.keys[index][k], name, sizeof name);
        int n = snprintf(out + used, size - used, "%s%s", k ? " " : "", name);
        // snprintf has already written as much as fitted, so a name that does not fit ends the
        // list cut short.
        if (n < 0 || (size_t)n >= size - used) break;
        used += (size_t)n;
    }
}

int settingsPath(char* out, size_t size)
{
    // A relative XDG_CONFIG_HOME is to be ignored, as the XDG rules say.
    const char* config = getenv("XDG_CONFIG_HOME");
    // With HOME=/home/p and no XDG_CONFIG_HOME, the path is "/home/p/.config/kavrin/kavrin.conf".
    // An empty XDG_CONFIG_HOME also falls through to HOME.
    const char* home = getenv("HOME");
    int n;
    if (config && config[0] == '/')
        n = snprintf(out, size, "%s/kavrin/kavrin.conf", config);
    else if (home && home[0])
        n = snprintf(out, size, "%s/.config/kavrin/kavrin.conf", home);
    else
        return 0;
    // Answers 1 only when the whole path fitted in out.
    return n > 0 && (size_t)n < size;
}

static void reportToStderr(int line, const char* message, void* path)
{
    // context is the file's path, so messages read "path:line: message".
    fprintf(stderr, "%s:%d: %s\n", (const char*)path, line, message);
}

void loadSettings(const char* path, Settings& s)
{
    FILE* f = fopen(path, "rb");
    if (!f) {
        // A missing file or missing folder is the normal case and stays silent; other failures are
        // told, and s is left untouched.
        if (errno != ENOENT && errno != ENOTDIR)
            fprintf(stderr, "%s: %s; the game uses its own settings\n", path, strerror(errno));
        return;
    }
    // Static, so 64 KiB never sits on the stack. Reading one byte more than the limit shows
    // whether the file is longer.
    static char text[MAX_SETTINGS_BYTES + 1];
    size_t length = fread(text, 1, sizeof text, f);
    bool failed = ferror(f) != 0;
    fclose(f);
    if (failed) {
        fprintf(stderr, "%s: cannot be read; the game uses its own settings\n", path);
        return;
    }
    if (length > MAX_SETTINGS_BYTES) {
        length = MAX_SETTINGS_BYTES;
        // The cut line is not read at all, rather than half of it.
        while (length > 0 && text[length - 1] != '\n') length--;
        fprintf(stderr, "%s: only the first %d bytes are read\n", path, (int)MAX_SETTINGS_BYTES);
    }
    parseSettings(text, length, s, reportToStderr, (void*)path);
}

void printSettings(FILE* out, const Settings& s)
{
    fprintf(out,
            "# Kavrin's settings. One \"name = value\" a line; \"#\" begins a comment.\n"
            "# A line that is left out, or commented out, keeps the game's own value.\n"
            "\n"
            "# Start in full screen (yes) or in a window (no). Alt+Return switches\n"
            "# while the game runs; --window and --fullscreen choose for one start.\n"
            "fullscreen = %s\n"
            "\n"
            "# The window's size as a multiple of 320 x 200, or auto for the largest\n"
            "# that fits the desktop.\n",
            s.fullScreen ? "yes" : "no");
    if (s.windowScale == 0)
        fprintf(out, "window_scale = auto\n");
    else
        fprintf(out, "window_scale = %d\n", s.windowScale);
    fprintf(out,
            "\n"
            "# Loudness from 0 (silent) to 10 (full).\n"
            "music_volume = %d\n"
            "effects_volume = %d\n"
            "\n"
            "# Keys, up to %d for each button, by SDL's key names with _ for a space\n"
            "# (left_shift, page_up, [4] for 4 on the keypad). A key serves one button.\n"
            "# A gamepad keeps its own buttons.\n",
            s.musicVolume, s.effectsVolume, (int)MAX_KEYS_PER_BUTTON);
    for (int b = 0; b < SETTINGS_BUTTON_COUNT; b++) {
        char keys[256];
        settingsKeyList(s, b, keys, sizeof keys);
        // The longest name, "armour_bottom", is 13 characters, so every "=" lines up; readLine
        // drops the "#" text on reading.
        fprintf(out, "%-13s = %-20s # %s\n", SETTINGS_BUTTONS[b].name, keys, SETTINGS_BUTTONS[b].meaning);
    }
}

// Makes every missing folder above the file, as mkdir -p would.
static bool makeFolders(const char* path)
{
    // The path is copied because the loop writes NULs into it to cut it at each slash.
    char folder[4096];
    size_t n = strlen(path);
    if (n >= sizeof folder) return false;
    memcpy(folder, path, n + 1);
    char* slash = strrchr(folder, '/');
    // A bare file name or a file right under "/" needs no folder.
    if (!slash || slash == folder) return true;
    *slash = 0;
    for (char* c = folder + 1; *c; c++) {
        if (*c != '/') continue;
        *c = 0;
        // Folders that already exist give EEXIST and count as made.
        if (mkdir(folder, 0755) != 0 && errno != EEXIST) return false;
        *c = '/';
    }
    return mkdir(folder, 0755) == 0 || errno == EEXIST;
}

int writeDefaultSettings(const char* path)
{
    if (!makeFolders(path)) {
        fprintf(stderr, "kavrin: cannot make the folder for %s: %s\n", path, strerror(errno));
        return 1;
    }
    // O_EXCL: a file the player may have edited is never overwritten.
    int fd = open(path, O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) {
        if (errno == EEXIST)
            fprintf(stderr, "kavrin: %s already exists; it is left as it is (remove it first to get a new one)\n",
                    path);
        else
            fprintf(stderr, "kavrin: cannot write %s: %s\n", path, strerror(errno));
        return 1;
    }
    FILE* f = fdopen(fd, "w");
    // The file already exists empty at this point, so it is removed, or the next run would find
    // it.
    if (!f) {
        close(fd);
        unlink(path);
        fprintf(stderr, "kavrin: cannot write %s\n", path);
        return 1;
    }
    Settings defaults;
    defaultSettings(defaults);
    printSettings(f, defaults);
    // An error flagged during writing or one found by fclose's final flush both count as failure.
    bool failed = ferror(f) != 0;
    if (fclose(f) != 0) failed = true;
    if (failed) {
        // No half-written file that the next start would read.
        unlink(path);
        fprintf(stderr, "kavrin: cannot write %s\n", path);
        return 1;
    }
    // Answers 0 for success and 1 after a message, as an exit status.
    printf("Wrote %s\n", path);
    return 0;
}
