// The settings file: a table of good and bad lines, the keys reaching the
// game through the real event path, and the file itself (absent, written,
// never overwritten).
#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <algorithm>
#include <cstdlib>
#include <unistd.h>
#include <cstring>
#include <string>
#include <vector>
#include "platform/fake_platform.h"
#include "shell/command_line.h"
#include "core/input.h"
#include "shell/input.h"
#include "shell/settings.h"
#include "support/fixture.h"

namespace {

// One problem reported by parseSettings: the 1-based line it was found on and the message text.
struct Report {
    int line;
    std::string message;
};

// Reporter callback in the form parseSettings takes. The context pointer is the vector of reports
// that parse passes in.
void collect(int line, const char* message, void* context)
{
    static_cast<std::vector<Report>*>(context)->push_back(Report{line, message});
}

// Hands parseSettings the text's bytes with an explicit length, so embedded NUL bytes reach the
// parser. Returns what was reported; the settings are changed in place.
std::vector<Report> parse(const std::string& text, Settings& s)
{
    std::vector<Report> reports;
    parseSettings(text.data(), text.size(), s, collect, &reports);
    return reports;
}

// Position of a button in SETTINGS_BUTTONS, found by exact name, or -1 if no button has that name.
int index(const char* name)
{
    for (int b = 0; b < SETTINGS_BUTTON_COUNT; b++)
        if (strcmp(SETTINGS_BUTTONS[b].name, name) == 0) return b;
    return -1;
}

// The keys bound to a button as settingsKeyList writes them: names separated by single spaces,
// such as "space x", or empty when none.
std::string keys(const Settings& s, const char* name)
{
    char text[256];
    settingsKeyList(s, index(name), text, sizeof text);
    return text;
}

TEST(Settings, TheDefaultsAreTheGamesOwnKeys)
{
    Settings s;
    defaultSettings(s);
    EXPECT_EQ(s.fullScreen, 1);
    EXPECT_EQ(s.musicVolume, 10);
    EXPECT_EQ(s.effectsVolume, 10);
    EXPECT_EQ(s.windowScale, 0);
    EXPECT_EQ(keys(s, "start"), "return enter");
    EXPECT_EQ(keys(s, "run"), "left_shift z");
    EXPECT_EQ(keys(s, "jump"), "space x");
    EXPECT_EQ(keys(s, "pause"), "p pause");
    EXPECT_EQ(keys(s, "give_up"), "escape");
    // The bindings made from the defaults are the platform's own table.
    KeyBinding fromSettings[MAX_KEY_BINDINGS], builtIn[MAX_KEY_BINDINGS];
    // The counts must match. Then each binding made from the settings must have the same key and
    // button pair somewhere in the built-in table, in any order.
    int n = settingsKeyBindings(s, fromSettings, MAX_KEY_BINDINGS);
    ASSERT_EQ(n, defaultKeyBindings(builtIn, MAX_KEY_BINDINGS));
    for (int i = 0; i < n; i++) {
        bool found = false;
        for (int j = 0; j < n; j++)
            found = found || (fromSettings[i].key == builtIn[j].key && fromSettings[i].button == builtIn[j].button);
        EXPECT_TRUE(found) << "key " << fromSettings[i].key;
    }
}

// Each line alone on top of the defaults: what it changes, or that it is
// reported and changes nothing.
struct LineCase {
    const char* line;
    bool good;
    const char* check;     // a setting to look at
    const char* expected;  // its value afterwards
};

// Turns a setting into text for comparison. The four scalar names are checked first; any other
// name is taken as a button and gives its key list.
std::string look(const Settings& s, const char* what)
{
    if (strcmp(what, "fullscreen") == 0) return std::to_string(s.fullScreen);
    if (strcmp(what, "music") == 0) return std::to_string(s.musicVolume);
    if (strcmp(what, "effects") == 0) return std::to_string(s.effectsVolume);
    if (strcmp(what, "scale") == 0) return std::to_string(s.windowScale);
    return keys(s, what);
}

TEST(Settings, ATableOfGoodAndBadLines)
{
    // Good lines show the rules: names ignore case and surrounding spaces and tabs, key names are
    // stored in lower case, a repeated key counts once, a trailing # comment and a \r are dropped,
    // and auto is the scale 0. A literal scale of 0, a sixth-value scale of 11, a volume outside 0
    // to 10, an unknown key name, a fifth key, or a line without = is rejected as a whole.
    const LineCase cases[] = {
        {"jump = space x", true, "jump", "space x"},
        {"jump = w", true, "jump", "w"},
        {"  JUMP\t=\tW  ", true, "jump", "w"},
        {"run = left_shift right_shift", true, "run", "left_shift right_shift"},
        {"run = Left_Shift", true, "run", "left_shift"},
        {"up = [8] w", true, "up", "[8] w"},
        {"up = w w w", true, "up", "w"},
        {"pause = f1   # the old habit", true, "pause", "f1"},
        {"fullscreen = no", true, "fullscreen", "0"},
        {"fullscreen = YES", true, "fullscreen", "1"},
        {"music_volume = 0", true, "music", "0"},
        {"music_volume = 7\r", true, "music", "7"},
        {"effects_volume = 10", true, "effects", "10"},
        {"window_scale = 3", true, "scale", "3"},
        {"window_scale = auto", true, "scale", "0"},
        {"# jump = w", true, "jump", "space x"},
        {"   ", true, "jump", "space x"},
        // Bad: reported, nothing changes.
        {"jump = spacebar", false, "jump", "space x"},
        {"jump = w spacebar", false, "jump", "space x"},
        {"jump =", false, "jump", "space x"},
        {"jump = a b c d e", false, "jump", "space x"},
        {"jump space", false, "jump", "space x"},
        {"leap = space", false, "jump", "space x"},
        {"= space", false, "jump", "space x"},
        {"music_volume = 11", false, "music", "10"},
        {"music_volume = -1", false, "music", "10"},
        {"music_volume = 5.5", false, "music", "10"},
        {"music_volume =", false, "music", "10"},
        {"effects_volume = 99999999999999999999", false, "effects", "10"},
        {"window_scale = 0", false, "scale", "0"},
        {"window_scale = 11", false, "scale", "0"},
        {"fullscreen = maybe", false, "fullscreen", "1"},
        {"fullscreen", false, "fullscreen", "1"},
    };
    // Each line is parsed on its own into fresh defaults, so a rejected line must leave exactly
    // the default value.
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        Settings s;
        defaultSettings(s);
        std::vector<Report> reports = parse(c.line, s);
        if (c.good) {
            // The streamed message is only evaluated when the expectation fails, that is when
            // reports is not empty, so reports[0] exists whenever it is read.
            EXPECT_TRUE(reports.empty()) << reports[0].message;
        } else {
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_EQ(reports[0].line, 1);
            EXPECT_NE(reports[0].message.find("skipped"), std::string::npos) << reports[0].message;
        }
        EXPECT_EQ(look(s, c.check), c.expected);
    }
}

TEST(Settings, ABadLineIsSkippedAndTheRestApplies)
{
    Settings s;
    defaultSettings(s);
    std::vector<Report> reports = parse(
        "# my keys\n"
        "jump = w\n"
        "music_volume = 12\n"
        "\n"
        "nonsense here\n"
        "effects_volume = 3\n"
        "run = q",  // no line end at the end of the file
        s);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].line, 3);
    EXPECT_EQ(reports[1].line, 5);
    EXPECT_EQ(keys(s, "jump"), "w");
    EXPECT_EQ(s.musicVolume, 10);
    EXPECT_EQ(s.effectsVolume, 3);
    EXPECT_EQ(keys(s, "run"), "q");
}

TEST(Settings, AKeyServesOneButtonTheLastLineThatNamesIt)
{
    Settings s;
    defaultSettings(s);
    // z leaves run quietly: the defaults are not the player's own lines.
    EXPECT_TRUE(parse("jump = z", s).empty());
    EXPECT_EQ(keys(s, "jump"), "z");
    EXPECT_EQ(keys(s, "run"), "left_shift");
    // Taken from a line of the file, it is said.
    std::vector<Report> reports = parse("run = q\ncheckpoint = q tab", s);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].line, 2);
    EXPECT_NE(reports[0].message.find("line 1"), std::string::npos) << reports[0].message;
    EXPECT_EQ(keys(s, "run"), "");
    EXPECT_EQ(keys(s, "checkpoint"), "q tab");
}

TEST(Settings, LongLinesAndNulBytesAreBadLinesNotOverruns)
{
    Settings s;
    defaultSettings(s);
    std::string text = "jump = " + std::string(5000, 'x') + "\n";
    text += std::string("music_volume = 4\0\n", 18);
    text += "effects_volume = 2\n";
    std::vector<Report> reports = parse(text, s);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].line, 1);
    EXPECT_EQ(reports[1].line, 2);
    EXPECT_EQ(s.musicVolume, 10);
    EXPECT_EQ(s.effectsVolume, 2);
    // The reader stops at the length it is given, wherever that falls.
    const char cut[] = "effects_volume = 7";
    // 17 bytes stop just before the 7, leaving "effects_volume = " with no value. The line is
    // rejected and the volume stays 2. Null reporter and context are accepted here.
    parseSettings(cut, 17, s, nullptr, nullptr);
    EXPECT_EQ(s.effectsVolume, 2);
}

// The file the game writes is read back as the defaults, without a word.
TEST(Settings, TheWrittenFileReadsBackAsTheDefaults)
{
    std::string dir = makeTempDir("settings");
    // Neither deeper nor kavrin exists yet. The fopen below succeeding shows the write creates the
    // directories on the way.
    std::string path = dir + "/deeper/kavrin/kavrin.conf";
    testing::internal::CaptureStdout();
    ASSERT_EQ(writeDefaultSettings(path.c_str()), 0);
    testing::internal::GetCapturedStdout();
    FILE* f = fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    fclose(f);
    Settings fromFile, defaults;
    defaultSettings(defaults);
    defaultSettings(fromFile);
    // These two are moved off the defaults before parsing, so matching the defaults afterwards
    // shows the file sets them back.
    fromFile.musicVolume = 3;
    fromFile.fullScreen = 0;
    std::vector<Report> reports = parse(text, fromFile);
    EXPECT_TRUE(reports.empty()) << reports[0].line << ": " << reports[0].message;
    // Every key line is a player's line now, but the keys are the same.
    memset(fromFile.keysLine, 0, sizeof fromFile.keysLine);
    EXPECT_EQ(memcmp(&fromFile, &defaults, sizeof defaults), 0);
    // Setting names in the written file are padded so every = falls in the same column.
    EXPECT_NE(text.find("jump          = space x"), std::string::npos) << text;

    // A second write leaves the player's file alone.
    FILE* edit = fopen(path.c_str(), "w");
    fputs("jump = w\n", edit);
    fclose(edit);
    testing::internal::CaptureStderr();
    // With a file already present, the write returns 1 and says so on standard error. The
    // loadSettings below shows the player's jump = w is still there.
    EXPECT_EQ(writeDefaultSettings(path.c_str()), 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("already exists"), std::string::npos);
    Settings again;
    defaultSettings(again);
    loadSettings(path.c_str(), again);
    EXPECT_EQ(keys(again, "jump"), "w");
}

TEST(Settings, AMissingFileMeansTheDefaultsSilently)
{
    std::string dir = makeTempDir("nosettings");
    Settings s, defaults;
    defaultSettings(s);
    defaultSettings(defaults);
    testing::internal::CaptureStderr();
    // The path's directory does not exist at all. No message is printed, and the settings stay
    // byte for byte the defaults.
    loadSettings((dir + "/kavrin/kavrin.conf").c_str(), s);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(memcmp(&s, &defaults, sizeof s), 0);
    // A folder where the file should be is reported, and still the defaults.
    mkdir((dir + "/kavrin").c_str(), 0755);
    // A directory made under the file's name makes reading fail. That is reported on standard
    // error, and the settings are still not touched.
    mkdir((dir + "/kavrin/kavrin.conf").c_str(), 0755);
    testing::internal::CaptureStderr();
    loadSettings((dir + "/kavrin/kavrin.conf").c_str(), s);
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(memcmp(&s, &defaults, sizeof s), 0);
}

TEST(Settings, ThePathFollowsTheXdgRules)
{
    // Both variables are copied into strings before any setenv, because setenv may invalidate
    // strings returned by getenv. savedConfig is only used afterwards to tell whether the variable
    // was set.
    std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
    const char* savedConfig = getenv("XDG_CONFIG_HOME");
    std::string config = savedConfig ? savedConfig : "";
    char path[256];
    setenv("HOME", "/home/ann", 1);
    unsetenv("XDG_CONFIG_HOME");
    ASSERT_TRUE(settingsPath(path, sizeof path));
    EXPECT_STREQ(path, "/home/ann/.config/kavrin/kavrin.conf");
    setenv("XDG_CONFIG_HOME", "/etc/ann", 1);
    ASSERT_TRUE(settingsPath(path, sizeof path));
    EXPECT_STREQ(path, "/etc/ann/kavrin/kavrin.conf");
    // A relative one is ignored, as the rules ask.
    setenv("XDG_CONFIG_HOME", "conf", 1);
    ASSERT_TRUE(settingsPath(path, sizeof path));
    EXPECT_STREQ(path, "/home/ann/.config/kavrin/kavrin.conf");
    unsetenv("HOME");
    EXPECT_FALSE(settingsPath(path, sizeof path));
    // A 300-character HOME cannot fit the 256-byte buffer with the rest of the path, so
    // settingsPath reports failure.
    setenv("HOME", std::string(300, 'a').c_str(), 1);
    EXPECT_FALSE(settingsPath(path, sizeof path));
    setenv("HOME", savedHome.c_str(), 1);
    if (savedConfig)
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

// setKeyBindings changes the key map used by every later test. TearDown puts the bindings made
// from the defaults back before the fixture's own teardown.
struct SettingsKeys : GameFixture {
    void TearDown() override
    {
        Settings defaults;
        defaultSettings(defaults);
        KeyBinding table[MAX_KEY_BINDINGS];
        setKeyBindings(table, settingsKeyBindings(defaults, table, MAX_KEY_BINDINGS));
        GameFixture::TearDown();
    }
};

// Builds a key press or release with only its type and key symbol set. Every other field is
// zeroed.
SDL_Event keyEvent(int key, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = (SDLKey)key;
    return e;
}

// The player's keys reach the game through the same mapping the real
// platform uses; a key taken from a button no longer moves it.
TEST_F(SettingsKeys, RemappedKeysReachTheGame)
{
    Settings s;
    defaultSettings(s);
    ASSERT_TRUE(parse("right = d\njump = w space\nrun = right_shift", s).empty());
    KeyBinding table[MAX_KEY_BINDINGS];
    setKeyBindings(table, settingsKeyBindings(s, table, MAX_KEY_BINDINGS));
    // canDown is cleared before the events. With that, the jump key's press starts a jump, and
    // jumpTick reads 8.
    gs->canDown = 0;
    fakePushSdlEvent(keyEvent(SDLK_d, true));
    fakePushSdlEvent(keyEvent(SDLK_RSHIFT, true));
    fakePushSdlEvent(keyEvent(SDLK_w, true));
    // readPlayEvents reads the queued key events through the bindings set above and updates the
    // held flags.
    readPlayEvents(*gs);
    EXPECT_EQ(gs->heldRight, 1);
    EXPECT_EQ(gs->heldRun, 1);
    EXPECT_EQ(gs->heldJump, 1);
    EXPECT_EQ(gs->jumpTick, 8);
    // The old keys of those buttons do nothing now.
    gs->heldRight = gs->heldRun = 0;
    fakePushSdlEvent(keyEvent(SDLK_RIGHT, true));
    fakePushSdlEvent(keyEvent(SDLK_LSHIFT, true));
    readPlayEvents(*gs);
    EXPECT_EQ(gs->heldRight, 0);
    EXPECT_EQ(gs->heldRun, 0);
    // Space and w both hold jump: it lets go with the last of them.
    fakePushSdlEvent(keyEvent(SDLK_SPACE, true));
    fakePushSdlEvent(keyEvent(SDLK_w, false));
    readPlayEvents(*gs);
    EXPECT_EQ(gs->heldJump, 1);
    // The release of w alone left jump held while space was still down. Only the release of the
    // last key holding it lets jump go.
    fakePushSdlEvent(keyEvent(SDLK_SPACE, false));
    readPlayEvents(*gs);
    EXPECT_EQ(gs->heldJump, 0);
    // The menus read the new keys too.
    ASSERT_TRUE(parse("start = k", s).empty());
    setKeyBindings(table, settingsKeyBindings(s, table, MAX_KEY_BINDINGS));
    // Clearing the override makes readMenuButton read real events. Return, no longer bound to
    // start, gives nothing, so the two presses yield one MENU_SELECT and then MENU_NONE.
    menuButtonOverride = nullptr;
    fakePushSdlEvent(keyEvent(SDLK_RETURN, true));
    fakePushSdlEvent(keyEvent(SDLK_k, true));
    EXPECT_EQ(readMenuButton(), MENU_SELECT);
    EXPECT_EQ(readMenuButton(), MENU_NONE);
}

// Every button with four keys fills the table without running out of the
// event map's room for keys held at once.
TEST_F(SettingsKeys, FourKeysForEveryButtonFitTheTable)
{
    Settings s;
    defaultSettings(s);
    const char* letters = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string text;
    int next = 0;
    for (int b = 0; b < SETTINGS_BUTTON_COUNT; b++) {
        text += SETTINGS_BUTTONS[b].name;
        text += " =";
        for (int k = 0; k < 4; k++) {
            // 56 keys: letters, digits, F keys and a few more.
            static const char* more[] = {"home", "end", "insert", "delete", "page_up"};
            // next 0 to 35 takes a letter or digit, 36 to 50 takes f1 to f15, and 51 to 55 takes
            // the five names in more. 56 keys at four per button means 14 buttons.
            std::string name = next < 36   ? std::string(1, letters[next])
                               : next < 51 ? "f" + std::to_string(next - 35)
                                           : std::string(more[next - 51]);
            text += " " + name;
            next++;
        }
        text += "\n";
    }
    ASSERT_TRUE(parse(text, s).empty());
    KeyBinding table[MAX_KEY_BINDINGS];
    int n = settingsKeyBindings(s, table, MAX_KEY_BINDINGS);
    ASSERT_EQ(n, 56);
    setKeyBindings(table, n);
    // Hold every one of them, then let all go: each button is pressed once
    // and released once.
    for (int i = 0; i < n; i++) fakePushSdlEvent(keyEvent(table[i].key, true));
    for (int i = 0; i < n; i++) fakePushSdlEvent(keyEvent(table[i].key, false));
    int downs[32] = {0}, ups[32] = {0};
    // The fake's event list holds the button events the key map produced. The ASSERT keeps each
    // index inside the 32-entry counters.
    for (const InputEvent& e : fake().events) {
        ASSERT_TRUE(e.button >= 0 && e.button < 32);
        (e.type == EVENT_BUTTON_DOWN ? downs : ups)[e.button]++;
    }
    for (int b = 0; b < SETTINGS_BUTTON_COUNT; b++) {
        // Four keys held together still give one press and one release of their button, the same
        // count-per-key behaviour the space and w check shows.
        EXPECT_EQ(downs[SETTINGS_BUTTONS[b].button], 1) << SETTINGS_BUTTONS[b].name;
        EXPECT_EQ(ups[SETTINGS_BUTTONS[b].button], 1) << SETTINGS_BUTTONS[b].name;
    }
}

// fullScreen -1 means neither option was given, and the later of --window and --fullscreen wins.
// --help wins over --version. An unknown option, a plain word, an option with =value, or any bad
// option after --help makes the action COMMAND_BAD and sets badOption.
TEST(CommandLine, OptionsAndTheirActions)
{
    struct Case {
        std::vector<const char*> args;
        int action, fullScreen, sound;
    };
    const Case cases[] = {
        {{}, COMMAND_PLAY, -1, 1},
        {{"--window"}, COMMAND_PLAY, 0, 1},
        {{"--fullscreen"}, COMMAND_PLAY, 1, 1},
        {{"--window", "--fullscreen"}, COMMAND_PLAY, 1, 1},
        {{"--nosound", "--window"}, COMMAND_PLAY, 0, 0},
        {{"--help"}, COMMAND_HELP, -1, 1},
        {{"--window", "--help"}, COMMAND_HELP, 0, 1},
        {{"--version"}, COMMAND_VERSION, -1, 1},
        {{"--help", "--version"}, COMMAND_HELP, -1, 1},
        {{"--write-config"}, COMMAND_WRITE_CONFIG, -1, 1},
        {{"--nosund"}, COMMAND_BAD, -1, 1},
        {{"--help", "-x"}, COMMAND_BAD, -1, 1},
        {{"level3"}, COMMAND_BAD, -1, 1},
        {{"--window=yes"}, COMMAND_BAD, -1, 1},
    };
    for (const Case& c : cases) {
        // argv holds the program name, the test's arguments and a final null pointer. The count
        // passed leaves out that null.
        std::vector<char*> argv{(char*)"kavrin"};
        for (const char* a : c.args) argv.push_back((char*)a);
        argv.push_back(nullptr);
        CommandLine line;
        parseCommandLine((int)argv.size() - 1, argv.data(), line);
        std::string all;
        for (const char* a : c.args) all += std::string(a) + " ";
        SCOPED_TRACE(all);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.fullScreen, c.fullScreen);
        EXPECT_EQ(line.sound, c.sound);
        if (c.action == COMMAND_BAD) {
            EXPECT_NE(line.badOption, nullptr);
        }
    }
}

TEST(CommandLine, TheHelpListsTheKeysInForce)
{
    Settings s;
    defaultSettings(s);
    std::vector<Report> reports;
    // 8 is the length of "jump = w", so the whole line is read.
    parseSettings("jump = w", 8, s, collect, &reports);
    char* text = nullptr;
    size_t size = 0;
    // open_memstream collects the help in a buffer that grows as needed. After fclose, text and
    // size describe it, and the caller frees it.
    FILE* out = open_memstream(&text, &size);
    printHelp(out, s, "/home/ann/.config/kavrin/kavrin.conf");
    fclose(out);
    std::string help(text, size);
    free(text);
    EXPECT_NE(help.find("--nosound"), std::string::npos);
    EXPECT_NE(help.find("/home/ann/.config/kavrin/kavrin.conf"), std::string::npos);
    size_t jump = help.find("  jump ");
    ASSERT_NE(jump, std::string::npos);
    // Looks only at the jump line, from "  jump " up to its newline: space must be gone from it
    // and w listed.
    EXPECT_EQ(help.substr(jump, help.find('\n', jump) - jump).find("space"), std::string::npos);
    EXPECT_NE(help.substr(jump, help.find('\n', jump) - jump).find(" w "), std::string::npos);
}

}  // namespace

namespace {

// The whole start of the program on the fake platform, in the built game's
// folder, with a settings folder of the test's own.
struct ProgramStart : SettingsKeys {
    std::string config;
    std::string savedConfig;
    bool hadConfig = false;
    void SetUp() override
    {
        SettingsKeys::SetUp();
        // The caller's XDG_CONFIG_HOME is saved and then pointed at a fresh temporary directory,
        // so each start reads only the settings the test writes. TearDown puts it back.
        const char* c = getenv("XDG_CONFIG_HOME");
        hadConfig = c != nullptr;
        if (c) savedConfig = c;
        config = makeTempDir("config");
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        ASSERT_EQ(chdir(GAME_DIR), 0);
    }
    void TearDown() override
    {
        if (hadConfig)
            setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        SettingsKeys::TearDown();
    }
    void writeSettings(const char* text)
    {
        mkdir((config + "/kavrin").c_str(), 0755);
        FILE* f = fopen((config + "/kavrin/kavrin.conf").c_str(), "w");
        fputs(text, f);
        fclose(f);
    }
    // Runs the program's start with a program name and the given options. fakeReset first clears
    // the fake platform, so what is checked afterwards comes from this start alone.
    int start(std::vector<const char*> args, int& status)
    {
        std::vector<char*> argv{(char*)"kavrin"};
        for (const char* a : args) argv.push_back((char*)a);
        argv.push_back(nullptr);
        fakeReset();
        return startProgram((int)argv.size() - 1, argv.data(), *world, true, status);
    }
};

TEST_F(ProgramStart, WithoutASettingsFileTheGameStartsAsItAlwaysDid)
{
    int status;
    // A return of 1 with status 0 means the start went through and play would follow. A return of
    // 0 means the program ends with the given status.
    ASSERT_EQ(start({}, status), 1);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(fake().fullScreen, 1);
    EXPECT_EQ(fake().windowScale, 0);
    EXPECT_EQ(fake().musicVolume, 10);
    EXPECT_EQ(fake().effectsVolume, 10);
    EXPECT_TRUE(fake().audioOpen);
    EXPECT_EQ(buttonForKey(SDLK_SPACE), 11);
    EXPECT_EQ(buttonForKey(SDLK_RETURN), 8);
}

TEST_F(ProgramStart, TheSettingsFileAndTheOptionsApply)
{
    writeSettings("fullscreen = no\nwindow_scale = 2\nmusic_volume = 3\neffects_volume = 7\njump = w\n");
    int status;
    ASSERT_EQ(start({}, status), 1);
    EXPECT_EQ(fake().fullScreen, 0);
    EXPECT_EQ(fake().windowScale, 2);
    EXPECT_EQ(fake().musicVolume, 3);
    EXPECT_EQ(fake().effectsVolume, 7);
    EXPECT_EQ(buttonForKey(SDLK_w), 11);
    // space is no longer bound to anything once jump = w replaces jump's keys. buttonForKey gives
    // -1 for an unbound key.
    EXPECT_EQ(buttonForKey(SDLK_SPACE), -1);
    // The options win over the file for one start.
    ASSERT_EQ(start({"--fullscreen"}, status), 1);
    EXPECT_EQ(fake().fullScreen, 1);
    // Without sound the device is never opened, and nothing is loaded.
    ASSERT_EQ(start({"--nosound", "--window"}, status), 1);
    EXPECT_FALSE(fake().audioOpen);
    EXPECT_EQ(fake().fullScreen, 0);
}

TEST_F(ProgramStart, AMissingAudioDeviceIsFatalAndNamesTheWayOut)
{
    int status;
    // startProgram is called directly, not through start, because start's fakeReset would clear
    // the audioFails flag set here.
    fakeReset();
    fake().audioFails = true;
    std::vector<char*> argv{(char*)"kavrin", nullptr};
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(startProgram(1, argv.data(), *world, true, status), 0);
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out, "Unable to open audio!\n");
    EXPECT_NE(err.find("--nosound"), std::string::npos) << err;
    // --nosound gets past it.
    fake().audioFails = true;
    std::vector<char*> quiet{(char*)"kavrin", (char*)"--nosound", nullptr};
    EXPECT_EQ(startProgram(2, quiet.data(), *world, true, status), 1);
    EXPECT_EQ(status, 0);
}

TEST_F(ProgramStart, OptionsThatEndTheProgramAtOnce)
{
    int status;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // A bad option ends the program with status 2. Standard output is empty, and standard error
    // has one line containing the usage.
    EXPECT_EQ(start({"--nosund"}, status), 0);
    EXPECT_EQ(status, 2);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("usage: kavrin"), std::string::npos) << err;

    testing::internal::CaptureStdout();
    EXPECT_EQ(start({"--version"}, status), 0);
    EXPECT_EQ(status, 0);
    // rfind with a start position of 0 only matches at the beginning, so this checks that the
    // output begins with "kavrin 1.".
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("kavrin 1.", 0), 0u);

    // --write-config writes the file once; the game then reads it silently.
    testing::internal::CaptureStdout();
    EXPECT_EQ(start({"--write-config"}, status), 0);
    EXPECT_EQ(status, 0);
    testing::internal::GetCapturedStdout();
    struct stat st;
    EXPECT_EQ(stat((config + "/kavrin/kavrin.conf").c_str(), &st), 0);
    testing::internal::CaptureStderr();
    // The file from the write above is already there, so this second write ends with status 1.
    EXPECT_EQ(start({"--write-config"}, status), 0);
    EXPECT_EQ(status, 1);
    testing::internal::GetCapturedStderr();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(start({"--help"}, status), 0);
    EXPECT_EQ(status, 0);
    std::string help = testing::internal::GetCapturedStdout();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The help is built from the file just written, which holds the default run keys, and it
    // prints nothing on standard error.
    EXPECT_NE(help.find("left_shift z"), std::string::npos) << help;
}

}  // namespace
