/*
 * Reads recorded routes, text files of "FRAME +B" or "FRAME -B" lines, into inputs sorted by
 * frame, and replays them into a World frame by frame. readRoute parses each line with
 * readRouteLine and rejects the whole file at the first bad or overlong line. playRoute pushes
 * each frame's inputs through the hooks before that frame is played, so it needs the frame order
 * that readRoute leaves. startRouteGame brings a new game to the start of a given level.
 */
#include "route/route.h"
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include "platform/platform.h"
#include "core/input.h"
#include "core/world.h"
#include "shell/pause.h"
#include "shell/play_loop.h"
#include "shell/resets.h"

// Answers 0 for a blank or '#' line. Answers -1 unless the line is exactly two words: a frame of
// up to nine digits that is at least 1, then '+' or '-' with one to three digits. For example,
// "120 +11" gives frame 120, a press and button 11.
int readRouteLine(const std::string& line, long& frame, bool& press, int& button)
{
    size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos || line[start] == '#') return 0;
    std::istringstream words(line);
    std::string frameWord, buttonWord, rest;
    words >> frameWord >> buttonWord;
    // A successful `words >> rest` means a third word, which makes the line bad.
    bool ok = !frameWord.empty() && buttonWord.size() >= 2 && !(words >> rest) &&
              (buttonWord[0] == '+' || buttonWord[0] == '-') &&
              frameWord.find_first_not_of("0123456789") == std::string::npos &&
              buttonWord.find_first_not_of("0123456789", 1) == std::string::npos && frameWord.size() <= 9 &&
              buttonWord.size() <= 4;
    frame = ok ? atol(frameWord.c_str()) : 0;
    if (!ok || frame < 1) return -1;
    press = buttonWord[0] == '+';
    button = atoi(buttonWord.c_str() + 1);
    return 1;
}

namespace {

// Reads one line without its line end into `line`. Answers 1 for a line,
// 0 at the end, -1 for a line past the limit or a read error.
int readLimitedLine(FILE* in, std::string& line)
{
    line.clear();
    int c;
    while ((c = getc(in)) != EOF && c != '\n') {
        // The limit is checked before the push, so a line of exactly ROUTE_LINE_LIMIT characters
        // is still kept.
        if (line.size() >= ROUTE_LINE_LIMIT) return -1;
        line.push_back((char)c);
    }
    if (ferror(in)) return -1;
    // A last line without a line end still answers 1; only EOF with nothing read answers 0.
    return c == EOF && line.empty() ? 0 : 1;
}

std::string cannotRead(const std::string& path) { return "cannot read input file " + path + ": " + strerror(errno); }

}  // namespace

std::string readRoute(const std::string& path, Route& route)
{
    // The route is reset before reading, and again on an error, so a caller never sees part of a
    // file.
    route = Route();
    FILE* in = fopen(path.c_str(), "r");
    if (!in) return cannotRead(path);
    std::string line, error;
    int lineNumber = 0;
    for (;;) {
        int got = readLimitedLine(in, line);
        if (got == 0) break;
        lineNumber++;
        if (got < 0) {
            if (ferror(in))
                error = cannotRead(path);
            else
                error = path + " line " + std::to_string(lineNumber) + " is longer than " +
                        std::to_string((int)ROUTE_LINE_LIMIT) + " characters";
            break;
        }
        long frame;
        bool press;
        int button;
        int read = readRouteLine(line, frame, press, button);
        if (read == 0) continue;
        if (read < 0) {
            error = path + " line " + std::to_string(lineNumber) + " is not \"FRAME +B\" or \"FRAME -B\": " + line;
            break;
        }
        // The last field is the input's place in the file, which later sorts use to break ties
        // within one frame.
        route.inputs.push_back(
            RouteInput{frame, press ? EVENT_BUTTON_DOWN : EVENT_BUTTON_UP, button, (int)route.inputs.size()});
        route.lastFrame = std::max(route.lastFrame, frame);
    }
    fclose(in);
    if (!error.empty()) {
        route = Route();
        return error;
    }
    // The stable sort keeps the inputs of one frame in file order.
    std::stable_sort(route.inputs.begin(), route.inputs.end(),
                     [](const RouteInput& a, const RouteInput& b) { return a.frame < b.frame; });
    return "";
}

void startRouteGame(World& world, int level)
{
    newGame(world);
    menuButtonOverride = []() { return (int)MENU_SELECT; };
    for (int l = 1; l < level; l++) nextLevel(world, false);
    startPlay(world);
}

long playRoute(World& world, const std::vector<RouteInput>& inputs, long firstFrame, long lastFrame,
               const RouteHooks& hooks)
{
    size_t next = 0;
    while (next < inputs.size() && inputs[next].frame < firstFrame) next++;
    long frame = firstFrame;
    // The loop ends as soon as the game leaves play; an afterFrame answer of false returns that
    // frame at once.
    for (; frame <= lastFrame && world.gs.playing == 1; frame++) {
        for (; next < inputs.size() && inputs[next].frame == frame; next++)
            hooks.push(inputs[next].type, inputs[next].button);
        if (hooks.beforeFrame) hooks.beforeFrame(frame);
        if (hooks.playOne)
            hooks.playOne(frame);
        else
            playFrame(world);
        if (hooks.afterFrame && !hooks.afterFrame(frame)) return frame;
        if (pauseRequested && world.gs.playing == 1) {
            if (hooks.pause) {
                hooks.pause(frame);
            } else {
                hooks.push(EVENT_BUTTON_DOWN, BUTTON_PAUSE);
                runPause(world.gs);
            }
        }
        // pauseRequested is cleared after every frame, so a request made as play ends is dropped.
        pauseRequested = 0;
    }
    // After the loop, frame is one past the last frame played; when no frame is played this is
    // firstFrame - 1.
    return frame - 1;
}
