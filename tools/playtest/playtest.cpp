// kavrin-playtest: how hard is each level for a person? Replays the level's
// recorded route (data/levels/routes/NN.route) in-process on the fake
// platform and measures what a player would feel:
//
//   - seconds to the exit and the time units left there;
//   - input changes per second, on average and in the busiest second;
//   - every input's window: that one press or release moved earlier and
//     later, frame by frame, all others unchanged, counting the shifts that
//     still reach the exit without losing a life, plus the recorded frame (a
//     shift onto the same button's neighbouring input or before frame 1
//     counts as working: the player could not do it otherwise);
//   - with how many of the seeds 1..20 the route finishes (random cannons);
//   - for every launch pad the route uses, whether steering right or left for
//     0..120 frames of the blind flight lands the hero where he survives;
//   - lives lost, coins taken and hits taken on the route itself.
//
// The windows need thousands of replays, so a replay starts from a saved
// game at the frame where it departs from the route instead of frame 1, and
// stops early when it has become the route's own game again. The saved game
// is every record the play frame changes: the World, the level's map, the
// random generator. The work is shared by worker processes.
#include <csetjmp>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "route/route.h"
#include "platform/fake_platform.h"
#include "platform/game_random.h"
#include "core/frame_clock.h"
#include "core/input.h"
#include "core/resources.h"
#include "core/world.h"
#include "shell/play_loop.h"
#include "shell/resets.h"
#include "shell/startup.h"
#include "sound/sound.h"
#include "world/level.h"

namespace {

// ---------------------------------------------------------------- the bands

struct Band {
    double maxRate;  // input changes per second over the whole route
    int maxBusiest;  // input changes in any one second
    int minUnitsLeft;
    int minWindow;  // frames
    int minSeeds;   // of 20
};

Band bandFor(int level)
{
    if (level <= 5) return {2.0, 6, 100, 8, 20};
    if (level <= 10) return {2.5, 6, 80, 6, 19};
    if (level <= 15) return {3.0, 6, 70, 5, 18};
    return {3.0, 6, 60, 4, 18};
}

const int SEEDS = 20;
// Windows are searched up to this many frames either way: past that an
// input is easy, and the search only costs time.
const int WINDOW_SIDE_LIMIT = 20;
const int WINDOW_LIMIT = 2 * WINDOW_SIDE_LIMIT + 1;
// A route with more input changes than this is a machine's (a person makes
// a few hundred in a level): its rate already leaves every band, and its
// windows would take thousands of replays, so they are not searched.
const int WINDOW_SEARCH_MOST_INPUTS = 400;
const int STEER_LIMIT = 120, STEER_STEP = 10;
// After a blind landing the hero must live this long with nothing held.
const int SURVIVE_FRAMES = 200;
// One frame lasts 11 ms.
const double FRAME_SECONDS = 0.011;
const int FRAMES_PER_SECOND = 91;
// Saved games are kept every this many frames of the route.
const int SNAP_EVERY = 8;

// ---------------------------------------------------------------- the route

using Input = RouteInput;

struct LevelRoute {
    Route route;
    std::string error;
};

LevelRoute readLevelRoute(const std::string& path)
{
    LevelRoute r;
    r.error = readRoute(path, r.route);
    if (r.error.empty() && r.route.inputs.empty()) r.error = path + " holds no inputs";
    return r;
}

const char* buttonName(int button)
{
    switch (button) {
    case 0: return "up";
    case 2: return "left";
    case 4: return "down";
    case 6: return "right";
    case 9: return "checkpoint";
    case 10: return "run";
    case 11: return "jump";
    default: return "button";
    }
}

std::string inputName(const Input& input)
{
    return std::string(input.type == EVENT_BUTTON_DOWN ? "+" : "-") + buttonName(input.button);
}

// ---------------------------------------------------------------- saved games

// The cannons and the boss draw from the game's own generator; a saved game
// carries its state.

World world;
int currentLevel = 1;

struct Saved {
    World world;
    uint16_t map[LEVEL_CELLS];
    GameRandomState random;
};

void save(Saved& s)
{
    memcpy(&s.world, &world, sizeof world);
    memcpy(s.map, &LevelMaps[currentLevel * LEVEL_CELLS], sizeof s.map);
    saveGameRandom(s.random);
}

void restore(const Saved& s)
{
    memcpy(&world, &s.world, sizeof world);
    memcpy(&LevelMaps[currentLevel * LEVEL_CELLS], s.map, sizeof s.map);
    restoreGameRandom(s.random);
    fake().events.clear();
}

bool sameGame(const Saved& s)
{
    if (memcmp(&s.world, &world, sizeof world) != 0) return false;
    if (memcmp(s.map, &LevelMaps[currentLevel * LEVEL_CELLS], sizeof s.map) != 0) return false;
    GameRandomState now;
    saveGameRandom(now);
    return memcmp(&now, &s.random, sizeof now) == 0;
}

int soundCount(const char* name)
{
    auto it = fake().soundCounts.find(name);
    return it == fake().soundCounts.end() ? 0 : it->second;
}

// ---------------------------------------------------------------- one replay

enum Outcome { FINISHED, LIFE_LOST, NOT_FINISHED };

// A replay ends with the sound of its end: the death, the exit, the boss's
// defeat (the last level's end). The sound's hook jumps straight out of the
// frame, which spares the death animation, the score screen and the ending.
// No replay goes on from there: the next one starts from a saved game.
jmp_buf frameExit;
bool frameExitArmed = false;
int frameEnd = 0;

void stopAtTheEnd(int slot)
{
    if (!frameExitArmed) return;
    if (slot == SOUND_DEATH)
        frameEnd = LIFE_LOST;
    else if (slot == SOUND_LEVEL_FINISHED || slot == SOUND_BOSS_DEFEATED)
        frameEnd = FINISHED;
    else
        return;
    frameExitArmed = false;
    longjmp(frameExit, 1);
}

const int FRAME_GOES_ON = -1;

// One play frame: FINISHED or LIFE_LOST when it ended the level either way.
int playOneFrame()
{
    if (setjmp(frameExit) != 0) return frameEnd;
    frameExitArmed = true;
    playFrame(world);
    frameExitArmed = false;
    return world.gs.playing == 1 ? FRAME_GOES_ON : NOT_FINISHED;
}

struct Baseline;

struct Replay {
    Outcome outcome = NOT_FINISHED;
    long endFrame = 0;  // the frame that left the level or lost a life
    int unitsLeft = 0;
    bool converged = false;  // became the route's own game: its outcome
};

// Plays frames after `from` (the saved game holds the game after that many
// frames) with the given inputs until the level is left, a life is lost or
// `until` passes. With a baseline, stops as soon as the game equals the
// route's own at a saved frame past `sameAfter`.
Replay play(const Saved& from, long fromFrame, const std::vector<Input>& inputs, long until,
            const Baseline* baseline = nullptr, long sameAfter = 0);

struct Baseline {
    std::vector<Saved> saved;    // saved[i]: after frame i * SNAP_EVERY
    std::vector<int> column;     // the hero's column after each frame
    std::vector<long> launches;  // frames in which a launch ran
    Replay result;
    int coins = 0, hits = 0;
};

// Frames fromFrame + 1 to `until` of `inputs`, each played by playOneFrame;
// `after` gets the frame, how it ended (FRAME_GOES_ON when play goes on) and
// the time units left before it, and answers whether to go on.
void replayFrames(const std::vector<Input>& inputs, long fromFrame, long until,
                  const std::function<bool(long frame, int end, int unitsBefore)>& after)
{
    int end = FRAME_GOES_ON, unitsBefore = 0;
    RouteHooks hooks;
    hooks.push = fakePush;
    hooks.beforeFrame = [&](long) { unitsBefore = world.gs.timeLeft; };
    hooks.playOne = [&](long) { end = playOneFrame(); };
    hooks.afterFrame = [&](long frame) { return after(frame, end, unitsBefore); };
    playRoute(world, inputs, fromFrame + 1, until, hooks);
}

Replay play(const Saved& from, long fromFrame, const std::vector<Input>& inputs, long until, const Baseline* baseline,
            long sameAfter)
{
    restore(from);
    fake().soundCounts.clear();
    Replay r;
    replayFrames(inputs, fromFrame, until, [&](long frame, int end, int unitsBefore) {
        if (end != FRAME_GOES_ON) {
            r.outcome = (Outcome)end;
            r.endFrame = frame;
            r.unitsLeft = unitsBefore;
            return false;
        }
        if (baseline && frame > sameAfter && frame % SNAP_EVERY == 0) {
            size_t i = (size_t)(frame / SNAP_EVERY);
            if (i < baseline->saved.size() && sameGame(baseline->saved[i])) {
                r = baseline->result;
                r.converged = true;
                return false;
            }
        }
        return true;
    });
    return r;
}

Saved levelStart;

// The route as recorded, with a saved game every few frames, the hero's
// column on every frame and the frames of the launches.
Baseline recordBaseline(const Route& route, long until)
{
    Baseline b;
    restore(levelStart);
    fake().soundCounts.clear();
    b.saved.emplace_back();
    save(b.saved.back());
    b.column.push_back((world.gs.scrollX + 152) / 16);
    int launches = soundCount("kanone.wav");
    replayFrames(route.inputs, 0, until, [&](long frame, int end, int unitsBefore) {
        if (soundCount("kanone.wav") > launches) b.launches.push_back(frame);
        launches = soundCount("kanone.wav");
        b.column.push_back((world.gs.scrollX + 152) / 16);
        if (end != FRAME_GOES_ON) {
            b.result.outcome = (Outcome)end;
            b.result.endFrame = frame;
            b.result.unitsLeft = end == FINISHED ? unitsBefore : 0;
            return false;
        }
        if (frame % SNAP_EVERY == 0) {
            b.saved.emplace_back();
            save(b.saved.back());
        }
        return true;
    });
    b.coins = soundCount("coins.wav");
    b.hits = soundCount("treffer.wav");
    return b;
}

// The game after `frame` frames of the route, from the nearest saved game.
void gameAfter(const Baseline& b, const Route& route, long frame, Saved& out)
{
    size_t i = std::min((size_t)(frame / SNAP_EVERY), b.saved.size() - 1);
    restore(b.saved[i]);
    replayFrames(route.inputs, (long)i * SNAP_EVERY, frame, [](long, int, int) { return true; });
    save(out);
}

// ---------------------------------------------------------------- the jobs

enum JobKind { JOB_WINDOW, JOB_SEED, JOB_STEER };

struct Job {
    JobKind kind;
    int index;      // input (window), seed, launch
    int direction;  // -1 earlier, +1 later (window); 0 none, 2 left, 6 right (steer)
    int frames;     // steering time
};

// Consecutive working shifts of one input in one direction, up to the limit.
int windowSide(const Baseline& b, const Route& route, int index, int direction)
{
    const Input& input = route.inputs[index];
    long neighbour = direction < 0 ? 0 : -1;
    for (int j = index + direction; j >= 0 && j < (int)route.inputs.size(); j += direction)
        if (route.inputs[j].button == input.button) {
            neighbour = route.inputs[j].frame;
            break;
        }
    long until = b.result.endFrame + 300;
    for (int shift = 1; shift <= WINDOW_SIDE_LIMIT; shift++) {
        long frame = input.frame + direction * shift;
        if (direction < 0 && (frame < 1 || frame <= neighbour)) return WINDOW_SIDE_LIMIT;
        if (direction > 0 && neighbour >= 0 && frame >= neighbour) return WINDOW_SIDE_LIMIT;
        std::vector<Input> moved = route.inputs;
        moved[index].frame = frame;
        std::stable_sort(moved.begin(), moved.end(), [](const Input& a, const Input& c) {
            return a.frame != c.frame ? a.frame < c.frame : a.order < c.order;
        });
        long departs = std::min(frame, input.frame) - 1;
        size_t i = std::min((size_t)(departs / SNAP_EVERY), b.saved.size() - 1);
        Replay r = play(b.saved[i], (long)i * SNAP_EVERY, moved, until, &b, std::max(frame, input.frame));
        if (r.outcome != FINISHED) return shift - 1;
    }
    return WINDOW_SIDE_LIMIT;
}

int seedRun(const Route& route, int seed)
{
    restore(levelStart);
    seedGameRandom((unsigned)seed);
    Saved start;
    save(start);
    Replay r = play(start, 0, route.inputs, route.lastFrame + 300);
    return r.outcome == FINISHED ? 1 : 0;
}

// Blind after a launch: every held button is let go at once, then the
// hero is steered one way for the given frames or until he lands, then he
// stands. 1 when he lives through the landing and the next 200 frames.
int steerRun(const Baseline& b, const Route& route, long launchFrame, int direction, int frames)
{
    Saved at;
    gameAfter(b, route, launchFrame, at);
    restore(at);
    fake().soundCounts.clear();
    const int buttons[] = {0, 2, 4, 6, 10, 11};
    GameState& gs = world.gs;
    const uint8_t* held[] = {&gs.heldUp, &gs.heldLeft, &gs.heldDown, &gs.heldRight, &gs.heldRun, &gs.heldJump};
    for (int k = 0; k < 6; k++)
        if (*held[k]) fakePush(EVENT_BUTTON_UP, buttons[k]);
    if (direction && frames > 0) fakePush(EVENT_BUTTON_DOWN, direction);
    bool steering = direction && frames > 0;
    long landed = -1;
    for (long f = 1; f <= 2000; f++) {
        int end = playOneFrame();
        if (end != FRAME_GOES_ON) return end == FINISHED ? 1 : 0;
        bool standing = f > 1 && gs.jumpTick == 0 && gs.canDown == 0;
        if (landed < 0 && standing) landed = f;
        if (steering && (f >= frames || landed >= 0)) {
            fakePush(EVENT_BUTTON_UP, direction);
            steering = false;
        }
        if (landed >= 0 && f >= landed + SURVIVE_FRAMES) return 1;
    }
    return 0;
}

// ---------------------------------------------------------------- one level

struct LevelReport {
    int level = 0;
    std::string error;
    bool finished = false;
    bool windowsSearched = false;
    double seconds = 0;
    int unitsLeft = 0;
    int changes = 0;
    double rate = 0;
    int busiest = 0;
    int tightest = 0;
    long tightestFrame = 0;
    int tightestColumn = 0;
    std::string tightestInput;
    double medianWindow = 0;
    int seedsFinished = 0;
    int launches = 0;
    int steerings = 0;
    int unsafeSteerings = 0;
    std::string unsafeText;
    std::string windowList;  // every input's window, for --windows
    int livesLost = 0;
    int coins = 0;
    int hits = 0;
};

std::string routePath(const std::string& routesDir, int level)
{
    char name[16];
    snprintf(name, sizeof name, "/%02d.route", level);
    return routesDir + name;
}

void startLevel(int level)
{
    currentLevel = level;
    randomSeedOverride = 1;
    newGame(world);
    for (int l = 1; l < level; l++) nextLevel(world, false);
    startPlay(world);
    fake().events.clear();
    save(levelStart);
}

// Runs the jobs in `workers` processes; each answers one int per job.
std::vector<int> runJobs(const std::vector<Job>& jobs, int workers, int (*work)(const Job&, const void*),
                         const void* context)
{
    std::vector<int> answers(jobs.size(), 0);
    if (jobs.empty()) return answers;
    size_t bytes = sizeof(long) + jobs.size() * sizeof(int);
    void* shared = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED || workers <= 1) {
        if (shared != MAP_FAILED) munmap(shared, bytes);
        for (size_t i = 0; i < jobs.size(); i++) answers[i] = work(jobs[i], context);
        return answers;
    }
    long* nextJob = (long*)shared;
    int* results = (int*)((char*)shared + sizeof(long));
    *nextJob = 0;
    for (size_t i = 0; i < jobs.size(); i++) results[i] = -1;
    fflush(stdout);
    fflush(stderr);
    std::vector<pid_t> children;
    for (int w = 0; w < workers; w++) {
        pid_t pid = fork();
        if (pid == 0) {
            for (;;) {
                long i = __atomic_fetch_add(nextJob, 1, __ATOMIC_SEQ_CST);
                if (i >= (long)jobs.size()) break;
                results[i] = work(jobs[(size_t)i], context);
            }
            _exit(0);
        }
        if (pid > 0) children.push_back(pid);
    }
    bool failed = children.empty();
    for (pid_t pid : children) {
        int status = 0;
        if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = true;
    }
    for (size_t i = 0; i < jobs.size(); i++) {
        // A worker that died leaves its jobs undone: they are done here.
        answers[i] = results[i] >= 0 && !failed ? results[i] : work(jobs[i], context);
    }
    munmap(shared, bytes);
    return answers;
}

struct Context {
    const Baseline* baseline;
    const Route* route;
};

int doJob(const Job& job, const void* raw)
{
    const Context& c = *(const Context*)raw;
    switch (job.kind) {
    case JOB_WINDOW: return windowSide(*c.baseline, *c.route, job.index, job.direction);
    case JOB_SEED: return seedRun(*c.route, job.index);
    case JOB_STEER:
        return steerRun(*c.baseline, *c.route, c.baseline->launches[(size_t)job.index], job.direction, job.frames);
    }
    return 0;
}

std::string windowText(double w)
{
    char text[32];
    if (w >= WINDOW_LIMIT)
        snprintf(text, sizeof text, "%d+", WINDOW_LIMIT);
    else if (w == (int)w)
        snprintf(text, sizeof text, "%d", (int)w);
    else
        snprintf(text, sizeof text, "%.1f", w);
    return text;
}

LevelReport measure(int level, const std::string& routesDir, int workers)
{
    LevelReport rep;
    rep.level = level;
    LevelRoute read = readLevelRoute(routePath(routesDir, level));
    if (!read.error.empty()) {
        rep.error = read.error;
        return rep;
    }
    const Route& route = read.route;
    startLevel(level);
    Baseline b = recordBaseline(route, route.lastFrame + 300);
    rep.coins = b.coins;
    rep.hits = b.hits;
    rep.livesLost = b.result.outcome == LIFE_LOST ? 1 : 0;
    rep.finished = b.result.outcome == FINISHED;
    long end = b.result.outcome == NOT_FINISHED ? route.lastFrame + 300 : b.result.endFrame;
    rep.seconds = end * FRAME_SECONDS;
    rep.unitsLeft = rep.finished ? b.result.unitsLeft : 0;

    // Inputs up to the frame that ends the level.
    std::vector<int> used;
    for (size_t i = 0; i < route.inputs.size(); i++)
        if (route.inputs[i].frame <= end) used.push_back((int)i);
    rep.changes = (int)used.size();
    rep.rate = rep.seconds > 0 ? rep.changes / rep.seconds : 0;
    for (size_t i = 0; i < used.size(); i++) {
        int n = 0;
        long from = route.inputs[(size_t)used[i]].frame;
        for (size_t j = i; j < used.size() && route.inputs[(size_t)used[j]].frame < from + FRAMES_PER_SECOND; j++) n++;
        rep.busiest = std::max(rep.busiest, n);
    }

    // Whole replays first, so that the workers end together.
    std::vector<Job> jobs;
    for (int seed = 1; seed <= SEEDS; seed++) jobs.push_back({JOB_SEED, seed, 0, 0});
    rep.windowsSearched = rep.finished && (int)used.size() <= WINDOW_SEARCH_MOST_INPUTS;
    if (rep.windowsSearched) {
        for (int i : used) {
            jobs.push_back({JOB_WINDOW, i, -1, 0});
            jobs.push_back({JOB_WINDOW, i, +1, 0});
        }
    }
    rep.launches = (int)b.launches.size();
    for (size_t l = 0; l < b.launches.size(); l++) {
        jobs.push_back({JOB_STEER, (int)l, 0, 0});
        for (int t = STEER_STEP; t <= STEER_LIMIT; t += STEER_STEP) {
            jobs.push_back({JOB_STEER, (int)l, 6, t});
            jobs.push_back({JOB_STEER, (int)l, 2, t});
        }
    }
    Context context{&b, &route};
    std::vector<int> answers = runJobs(jobs, workers, doJob, &context);

    std::vector<int> windows;
    for (size_t j = 0; j < jobs.size(); j++) {
        const Job& job = jobs[j];
        if (job.kind == JOB_WINDOW && job.direction < 0) {
            int window = answers[j] + answers[j + 1] + 1;
            windows.push_back(window);
            const Input& input = route.inputs[(size_t)job.index];
            char line[96];
            snprintf(line, sizeof line, "    frame %5ld %-7s column %3d: %2d earlier, %2d later, window %s\n",
                     input.frame, inputName(input).c_str(),
                     b.column[(size_t)std::min<long>(input.frame - 1, (long)b.column.size() - 1)], answers[j],
                     answers[j + 1], windowText(window).c_str());
            rep.windowList += line;
            if (windows.size() == 1 || window < rep.tightest) {
                rep.tightest = window;
                rep.tightestFrame = input.frame;
                rep.tightestColumn = b.column[(size_t)std::min<long>(input.frame - 1, (long)b.column.size() - 1)];
                rep.tightestInput = inputName(input);
            }
        } else if (job.kind == JOB_SEED) {
            rep.seedsFinished += answers[j];
        } else if (job.kind == JOB_STEER) {
            rep.steerings++;
            if (!answers[j]) {
                rep.unsafeSteerings++;
                char text[64];
                snprintf(text, sizeof text, "%s%s %d frames after the launch at %ld",
                         rep.unsafeText.empty() ? "" : "; ",
                         job.direction == 6   ? "right"
                         : job.direction == 2 ? "left"
                                              : "no steering",
                         job.frames, b.launches[(size_t)job.index]);
                rep.unsafeText += text;
            }
        }
    }
    if (!windows.empty()) {
        std::sort(windows.begin(), windows.end());
        size_t n = windows.size();
        rep.medianWindow = n % 2 ? windows[n / 2] : (windows[n / 2 - 1] + windows[n / 2]) / 2.0;
    }
    return rep;
}

// ---------------------------------------------------------------- reports

std::vector<std::string> bandFailures(const LevelReport& r)
{
    std::vector<std::string> out;
    Band band = bandFor(r.level);
    char text[160];
    if (!r.error.empty()) {
        out.push_back(r.error);
        return out;
    }
    if (!r.finished || r.livesLost) out.push_back("the route does not reach the exit without losing a life");
    if (r.rate > band.maxRate + 1e-9) {
        snprintf(text, sizeof text, "%.2f input changes per second, more than %.1f", r.rate, band.maxRate);
        out.push_back(text);
    }
    if (r.busiest > band.maxBusiest) {
        snprintf(text, sizeof text, "%d input changes in one second, more than %d", r.busiest, band.maxBusiest);
        out.push_back(text);
    }
    if (r.unitsLeft < band.minUnitsLeft) {
        snprintf(text, sizeof text, "%d time units left, fewer than %d", r.unitsLeft, band.minUnitsLeft);
        out.push_back(text);
    }
    if (r.finished && !r.windowsSearched) {
        snprintf(text, sizeof text, "%d input changes: windows not searched", r.changes);
        out.push_back(text);
    }
    if (r.windowsSearched && r.tightest < band.minWindow) {
        snprintf(text, sizeof text, "a window of %d frames (%s at frame %ld, column %d), less than %d", r.tightest,
                 r.tightestInput.c_str(), r.tightestFrame, r.tightestColumn, band.minWindow);
        out.push_back(text);
    }
    if (r.seedsFinished < band.minSeeds) {
        snprintf(text, sizeof text, "finishes with %d of %d seeds, fewer than %d", r.seedsFinished, SEEDS,
                 band.minSeeds);
        out.push_back(text);
    }
    if (r.unsafeSteerings > 0) out.push_back("unsafe landings after a launch: " + r.unsafeText);
    return out;
}

bool showWindows = false;

void printPlain(FILE* out, const LevelReport& r)
{
    fprintf(out, "level %d\n", r.level);
    if (!r.error.empty()) {
        fprintf(out, "  error: %s\n", r.error.c_str());
        return;
    }
    fprintf(out, "  finished          %s\n", r.finished ? "yes" : "no");
    fprintf(out, "  seconds           %.1f\n", r.seconds);
    fprintf(out, "  units left        %d\n", r.unitsLeft);
    fprintf(out, "  input changes     %d: %.2f a second, %d in the busiest second\n", r.changes, r.rate, r.busiest);
    if (r.finished && !r.windowsSearched)
        fprintf(out, "  windows           not searched: more than %d input changes\n", WINDOW_SEARCH_MOST_INPUTS);
    if (r.windowsSearched) {
        fprintf(out, "  tightest window   %s frames: %s at frame %ld, column %d\n", windowText(r.tightest).c_str(),
                r.tightestInput.c_str(), r.tightestFrame, r.tightestColumn);
        fprintf(out, "  median window     %s frames\n", windowText(r.medianWindow).c_str());
    }
    fprintf(out, "  seeds finished    %d of %d\n", r.seedsFinished, SEEDS);
    fprintf(out, "  launch steerings  %d unsafe of %d (%d launches)%s%s\n", r.unsafeSteerings, r.steerings, r.launches,
            r.unsafeText.empty() ? "" : ": ", r.unsafeText.c_str());
    fprintf(out, "  lives lost        %d\n", r.livesLost);
    fprintf(out, "  coins taken       %d\n", r.coins);
    fprintf(out, "  hits taken        %d\n", r.hits);
    if (showWindows && !r.windowList.empty())
        fprintf(out, "  windows, in frames either way (up to %d):\n%s", WINDOW_SIDE_LIMIT, r.windowList.c_str());
}

void printMarkdownHead(FILE* out)
{
    fprintf(out,
            "| level | seconds | units left | input changes a second (busiest second) | tightest window, frames "
            "(input at frame, column) | median window | seeds finished of 20 | unsafe launch steerings | lives lost | "
            "coins taken | hits taken |\n");
    fprintf(out, "|---|---|---|---|---|---|---|---|---|---|---|\n");
}

void printMarkdown(FILE* out, const LevelReport& r)
{
    if (!r.error.empty()) {
        fprintf(out, "| %d | %s |  |  |  |  |  |  |  |  |  |\n", r.level, r.error.c_str());
        return;
    }
    std::string tightest = "-", median = "-";
    if (r.finished && !r.windowsSearched) tightest = median = "not searched";
    if (r.windowsSearched) {
        char text[96];
        snprintf(text, sizeof text, "%s (%s at %ld, column %d)", windowText(r.tightest).c_str(),
                 r.tightestInput.c_str(), r.tightestFrame, r.tightestColumn);
        tightest = text;
        median = windowText(r.medianWindow);
    }
    fprintf(out, "| %d | %.1f | %d | %.2f (%d) | %s | %s | %d | %d of %d | %d | %d | %d |\n", r.level, r.seconds,
            r.unitsLeft, r.rate, r.busiest, tightest.c_str(), median.c_str(), r.seedsFinished, r.unsafeSteerings,
            r.steerings, r.livesLost, r.coins, r.hits);
}

void usage()
{
    fprintf(stderr,
            "usage: kavrin-playtest [--dir GAME_DIR] [--routes DIR] [--level N]... [--markdown] [--check] [--windows] "
            "[--jobs N]\n"
            "  Replays each level's route and measures it; --check exits 1 when a level leaves its band;\n"
            "  --windows lists every input's window.\n");
    exit(2);
}

}  // namespace

int main(int argc, char** argv)
{
    std::string dir, routesDir;
    std::vector<int> levels;
    bool markdown = false, check = false;
    int workers = 2;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage();
            return argv[++i];
        };
        auto number = [&](const std::string& text) {
            char* end = nullptr;
            long n = strtol(text.c_str(), &end, 10);
            if (text.empty() || *end) usage();
            return n;
        };
        if (arg == "--dir")
            dir = value();
        else if (arg == "--routes")
            routesDir = value();
        else if (arg == "--level") {
            long n = number(value());
            if (n < 1 || n > 20) {
                fprintf(stderr, "kavrin-playtest: --level must be 1..20\n");
                return 2;
            }
            levels.push_back((int)n);
        } else if (arg == "--markdown")
            markdown = true;
        else if (arg == "--check")
            check = true;
        else if (arg == "--windows")
            showWindows = true;
        else if (arg == "--jobs") {
            long n = number(value());
            if (n < 1 || n > 64) usage();
            workers = (int)n;
        } else
            usage();
    }
    if (levels.empty())
        for (int l = 1; l <= 20; l++) levels.push_back(l);
    if (dir.empty()) {
        std::string self = argv[0];
        size_t slash = self.rfind('/');
        dir = slash == std::string::npos ? "." : self.substr(0, slash);
    }
    if (routesDir.empty()) {
#ifdef KAVRIN_ROUTES_DIR
        routesDir = KAVRIN_ROUTES_DIR;
#else
        routesDir = "routes";
#endif
    }
    if (routesDir[0] != '/') {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd)) routesDir = std::string(cwd) + "/" + routesDir;
    }
    if (chdir(dir.c_str()) != 0) {
        fprintf(stderr, "kavrin-playtest: cannot enter %s\n", dir.c_str());
        return 2;
    }

    // The game's own messages (a missing file) go to the error stream, so
    // the table stays clean.
    fflush(stdout);
    int tableFd = dup(STDOUT_FILENO);
    FILE* table = tableFd >= 0 ? fdopen(tableFd, "w") : nullptr;
    if (!table || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return 2;

    fake().recording = false;
    // The rules never read the screen: the replays draw nothing.
    fake().drawing = false;
    fake().onChunk = stopAtTheEnd;
    initVideo();
    loadFont();
    openAudioDevice();
    menuButtonOverride = []() { return (int)MENU_SELECT; };

    if (markdown) printMarkdownHead(table);
    fflush(table);
    bool allInBand = true;
    for (int level : levels) {
        LevelReport r = measure(level, routesDir, workers);
        if (markdown)
            printMarkdown(table, r);
        else
            printPlain(table, r);
        if (check) {
            std::vector<std::string> failures = bandFailures(r);
            for (const std::string& f : failures) fprintf(table, "level %d leaves its band: %s\n", level, f.c_str());
            if (!failures.empty()) allInBand = false;
        }
        fflush(table);
    }
    return check && !allInBand ? 1 : 0;
}
