// The program's command line: what the player asked for, the help text and
// the whole run of the program from main().
#pragma once
#include <cstdio>

struct Settings;
struct World;

enum CommandAction { COMMAND_PLAY, COMMAND_HELP, COMMAND_VERSION, COMMAND_WRITE_CONFIG, COMMAND_BAD };

struct CommandLine {
    int action;             // a CommandAction
    int fullScreen;         // -1: as the settings say; 0 window, 1 full screen
    int sound;              // 0 with --nosound
    const char* badOption;  // the first argument not understood
};

void parseCommandLine(int argc, char* const* argv, CommandLine& out);
// The one line an unknown option gets, on stderr.
void printUsageLine(FILE* out, const char* badOption);
// The help: the options, the settings file and the keys in force.
void printHelp(FILE* out, const Settings& s, const char* settingsFile);

// Everything main() does; answers the exit status. The handheld build has
// fixed buttons and reads no settings file.
int runProgram(int argc, char** argv, World& world, bool readSettingsFile);
// Its first part: the options, the settings and start-up. Answers 1 when
// the game is ready for the menu; 0 when the program ends here, with the
// exit status in `status` (after --help, say, or a failed start-up).
int startProgram(int argc, char** argv, World& world, bool readSettingsFile, int& status);
