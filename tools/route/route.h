// Recorded routes: buttons pressed and let go on numbered frames of play,
// kept beside each level (data/levels/routes/NN.route) and given to the
// headless runner as its input script. One reader and one loop serve the
// runner, the play test, the browser's replay and the tests, so a route
// means the same frames everywhere.
//
// A line "FRAME +B" presses button B in frame FRAME (from 1), "FRAME -B"
// lets it go; blank lines and lines whose first word starts with # hold
// nothing.
#pragma once
#include <functional>
#include <string>
#include <vector>

struct World;

struct RouteInput {
    long frame;  // from 1
    int type;    // EVENT_BUTTON_DOWN or EVENT_BUTTON_UP
    int button;
    int order;  // place among the file's inputs
};

struct Route {
    // By frame; the inputs of one frame in the file's order.
    std::vector<RouteInput> inputs;
    long lastFrame = 0;  // the last frame that holds an input, 0 for none
};

// "FRAME +B" needs 14 characters, a comment may take more. A longer line (a
// file with no line ends, /dev/zero) is an error, not something to hold in
// memory.
enum { ROUTE_LINE_LIMIT = 4096 };

// Answers 1 for an input (frame, press, button set), 0 for a line that holds
// nothing and -1 for a line that is neither.
int readRouteLine(const std::string& line, long& frame, bool& press, int& button);

// Reads the route file at `path` into `route`. Answers "" when it is read,
// else why not, naming the file and the line: "PATH line 3 is not ...",
// "PATH line 1 is longer than 4096 characters", "cannot read input file
// PATH: No such file or directory". A route with no inputs is read.
std::string readRoute(const std::string& path, Route& route);

// Starts a game on `level` as every replay of a route does: a new game,
// every screen outside play answered with Start, the levels before it
// passed without their score screen, play started. The random seed is the
// caller's (randomSeedOverride).
void startRouteGame(World& world, int level);

// What a replay does around each frame of play. Only `push` is needed.
struct RouteHooks {
    // Puts one event in the platform's queue: fakePush on the fake platform,
    // webPushEvent in the browser.
    void (*push)(int type, int button) = nullptr;
    // After the frame's inputs are pushed, before it is played.
    std::function<void(long frame)> beforeFrame;
    // Plays the frame; playFrame when not set.
    std::function<void(long frame)> playOne;
    // After the frame; answering false ends the replay there.
    std::function<bool(long frame)> afterFrame;
    // A pause asked for by the frame (the pause button, Start, the window
    // losing the keyboard), while play goes on. When not set, no one resumes
    // it: it ends at once, after the events queued behind the press have had
    // their effect on it.
    std::function<void(long frame)> pause;
};

// Plays frames `firstFrame` to `lastFrame` (the game holds the frames before
// `firstFrame` already) while play goes on, pushing each frame's inputs
// before it. Answers the last frame played, firstFrame - 1 when none.
long playRoute(World& world, const std::vector<RouteInput>& inputs, long firstFrame, long lastFrame,
               const RouteHooks& hooks);
