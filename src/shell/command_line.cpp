/*
 * Turns the program's arguments into one action, prints the usage line, the help or the version,
 * and carries the program through its start to the outer loop. parseCommandLine only records what
 * each argument asked for; startProgram then acts on it in a set order. A bad option or --version
 * ends before any settings are read, --write-config ends before the file is loaded, and --help
 * comes after loading, so it lists the keys in force. runProgram is what main calls, and it
 * answers the exit status.
 */
#include "shell/command_line.h"
#include <cstring>
#include "shell/settings.h"
#include "shell/play_loop.h"
#include "shell/startup.h"
#include "core/world.h"
#include "platform/platform.h"

#ifndef KAVRIN_VERSION
#define KAVRIN_VERSION "unknown"
#endif

void parseCommandLine(int argc, char* const* argv, CommandLine& out)
{
    // The defaults are play, the screen mode left to the settings (-1), sound on and no bad
    // option, so an empty argument list starts the game as the settings say.
    out = CommandLine{COMMAND_PLAY, -1, 1, nullptr};
    // The actions are gathered as flags and chosen after the loop, so their order on the line does
    // not matter: a bad option wins over --help, --help over --version, and --version over
    // --write-config.
    bool help = false, version = false, write = false;
    // Starts at 1 to skip argv[0], the program's name.
    for (int i = 1; i < argc; i++) {
        const char* arg = argv[i];
        if (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0)
            help = true;
        else if (strcmp(arg, "--version") == 0)
            version = true;
        else if (strcmp(arg, "--window") == 0)
            out.fullScreen = 0;
        else if (strcmp(arg, "--fullscreen") == 0)
            out.fullScreen = 1;
        else if (strcmp(arg, "--nosound") == 0)
            out.sound = 0;
        else if (strcmp(arg, "--write-config") == 0)
            write = true;
        else if (!out.badOption)
            out.badOption = arg;
    }
    // A mistyped option is reported even beside --help: the player may not
    // have meant what the rest of the line does.
    if (out.badOption)
        out.action = COMMAND_BAD;
    else if (help)
        out.action = COMMAND_HELP;
    else if (version)
        out.action = COMMAND_VERSION;
    else if (write)
        out.action = COMMAND_WRITE_CONFIG;
}

void printUsageLine(FILE* out, const char* badOption)
{
    fprintf(out,
            "kavrin: unknown option \"%s\"; usage: kavrin [--help] [--version] [--window | --fullscreen] [--nosound] "
            "[--write-config]\n",
            badOption);
}

void printHelp(FILE* out, const Settings& s, const char* settingsFile)
{
    fputs(
        "usage: kavrin [OPTION]...\n"
        "Kavrin, a side-scrolling platform game.\n"
        "\n"
        "  --window        start in a window\n"
        "  --fullscreen    start in full screen\n"
        "  --nosound       play without sound (the audio device is not opened)\n"
        "  --write-config  write a settings file with the defaults, to edit\n"
        "  --version       print the version and end\n"
        "  --help          print this help and end\n"
        "\n",
        out);
    // A null path, as when no settings file is read, leaves this line out.
    if (settingsFile) fprintf(out, "Settings file: %s\n\n", settingsFile);
    fputs("Keys (Alt+Return switches between full screen and a window):\n", out);
    // One line per button gives its name, the keys bound to it as settingsKeyList writes them, and
    // its meaning; the widths 13 and 24 line the columns up for shorter entries.
    for (int b = 0; b < SETTINGS_BUTTON_COUNT; b++) {
        char keys[256];
        settingsKeyList(s, b, keys, sizeof keys);
        fprintf(out, "  %-13s  %-24s %s\n", SETTINGS_BUTTONS[b].name, keys, SETTINGS_BUTTONS[b].meaning);
    }
}

int startProgram(int argc, char** argv, World& world, bool readSettingsFile, int& status)
{
    // Starts at 0 so that --version and --help end the program with success.
    status = 0;
    CommandLine line;
    parseCommandLine(argc, argv, line);
    if (line.action == COMMAND_BAD) {
        printUsageLine(stderr, line.badOption);
        // Status 2 marks a usage error, apart from the 1 of a --write-config that has nowhere to
        // write.
        status = 2;
        return 0;
    }
    if (line.action == COMMAND_VERSION) {
        printf("kavrin %s\n", KAVRIN_VERSION);
        return 0;
    }
    Settings settings;
    // The defaults come first, so every setting has a value even when no settings path exists.
    defaultSettings(settings);
    char path[4096];
    bool havePath = readSettingsFile && settingsPath(path, sizeof path);
    // This ends before loading, so the file written holds the defaults, and the exit status is
    // what writeDefaultSettings answers.
    if (line.action == COMMAND_WRITE_CONFIG) {
        if (havePath) {
            status = writeDefaultSettings(path);
            return 0;
        }
        if (readSettingsFile)
            fputs("kavrin: neither XDG_CONFIG_HOME nor HOME is set: there is no place for a settings file\n", stderr);
        else
            fputs("kavrin: this build has fixed buttons and reads no settings file\n", stderr);
        status = 1;
        return 0;
    }
    if (havePath) loadSettings(path, settings);
    if (line.action == COMMAND_HELP) {
        printHelp(stdout, settings, havePath ? path : nullptr);
        return 0;
    }
    if (readSettingsFile) {
        KeyBinding keys[MAX_KEY_BINDINGS];
        setKeyBindings(keys, settingsKeyBindings(settings, keys, MAX_KEY_BINDINGS));
    }
    // --window or --fullscreen wins over the file; only -1 falls back to it. For example, --window
    // with fullScreen 1 in the file starts in a window.
    platformSetScreenMode(line.fullScreen >= 0 ? line.fullScreen : settings.fullScreen, settings.windowScale);
    // A nonzero answer from startUp becomes the exit status and ends the program before the volume
    // is set.
    status = startUp(world, line.sound != 0);
    if (status != 0) return 0;
    platformSetVolume(settings.musicVolume, settings.effectsVolume);
    return 1;
}

int runProgram(int argc, char** argv, World& world, bool readSettingsFile)
{
    int status;
    if (!startProgram(argc, argv, world, readSettingsFile, status)) return status;
    runOuterLoop(world);
    // Reached once the outer loop leaves through the menu's quit entry.
    platformShutdown();
    return 0;
}
