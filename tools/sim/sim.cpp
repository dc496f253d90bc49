// kavrin-sim: the game's headless runner. Runs the real game code with no
// window, no sound device and no waiting: the fake platform's virtual clock,
// sounds and music recorded, pictures drawn for real into an in-memory 8-bit
// screen. Scripted buttons come from a file; a trace line per play frame and
// a summary at the end tell what happened.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>
#include "route/route.h"
#include "platform/fake_platform.h"
#include "core/world.h"
#include "shell/play_loop.h"
#include "core/resources.h"
#include "shell/startup.h"

static World world;
static long currentFrame = 0;
static std::map<long, std::string> shots;

static void usage()
{
    fprintf(stderr,
            "usage: kavrin-sim [--dir DIR] [--level N] [--frames N] [--input FILE] [--seed S] [--trace] "
            "[--armour] [--shot N FILE]...\n");
    exit(2);
}

static long number(const char* text, const char* what)
{
    char* end = nullptr;
    long value = strtol(text, &end, 10);
    if (!text[0] || *end) {
        fprintf(stderr, "kavrin-sim: %s is not a number: %s\n", what, text);
        exit(2);
    }
    return value;
}

static void saveShot()
{
    auto it = shots.find(currentFrame);
    if (it != shots.end() && !fakeSaveScreen(it->second.c_str()))
        fprintf(stderr, "kavrin-sim: cannot write %s\n", it->second.c_str());
}

// The game's own messages to the standard output have no line end (a
// missing level file's, a missing "scr"'s). Standard output passes through
// here so the runner knows whether its last line is still open, and starts
// its own lines on a fresh one: the message stays as it is, every trace
// line stays whole.
static int lastByteOut = '\n';

static ssize_t passOut(void*, const char* bytes, size_t size)
{
    size_t done = 0;
    while (done < size) {
        ssize_t n = write(STDOUT_FILENO, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return done > 0 ? (ssize_t)done : -1;
        done += (size_t)n;
    }
    if (size > 0) lastByteOut = (unsigned char)bytes[size - 1];
    return (ssize_t)size;
}

static void watchStandardOutput()
{
    cookie_io_functions_t io = {nullptr, passOut, nullptr, nullptr};
    FILE* watched = fopencookie(nullptr, "w", io);
    if (!watched) return;
    setvbuf(watched, nullptr, isatty(STDOUT_FILENO) ? _IOLBF : _IOFBF, BUFSIZ);
    stdout = watched;
}

static void startLine()
{
    fflush(stdout);
    if (lastByteOut != '\n') putchar('\n');
}

// With --armour every line goes on with the armour of the left, right, top
// and bottom side; without it the line keeps its 22 numbers.
static bool tracingArmour = false;

static void trace(const GameState& gs)
{
    startLine();
    printf("%ld %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d", currentFrame, gs.level, gs.scrollX,
           gs.heroY, gs.speed, gs.speedStep, gs.jumpTick, gs.jumpHold, gs.fallTick, gs.fallSpeed, gs.canDown, gs.canUp,
           gs.canLeft, gs.canRight, gs.climbing, gs.pose, gs.walkTick, gs.timeLeft, gs.score, gs.lives, gs.coins,
           gs.hurtTimer);
    if (tracingArmour) printf(" %d %d %d %d", gs.armour[1], gs.armour[2], gs.armour[3], gs.armour[4]);
    printf("\n");
}

int main(int argc, char** argv)
{
    watchStandardOutput();
    std::string dir;
    long level = 1, maxFrames = 10000;
    const char* inputFile = nullptr;
    bool tracing = false;
    randomSeedOverride = 1;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        auto value = [&](const char* what) {
            if (i + 1 >= argc) usage();
            (void)what;
            return argv[++i];
        };
        if (arg == "--dir")
            dir = value("dir");
        else if (arg == "--level")
            level = number(value("level"), "--level");
        else if (arg == "--frames")
            maxFrames = number(value("frames"), "--frames");
        else if (arg == "--input")
            inputFile = value("input");
        else if (arg == "--seed")
            randomSeedOverride = number(value("seed"), "--seed");
        else if (arg == "--trace")
            tracing = true;
        else if (arg == "--armour")
            tracingArmour = true;
        else if (arg == "--shot") {
            long frame = number(value("shot"), "--shot");
            shots[frame] = value("shot file");
        } else
            usage();
    }
    if (level < 1 || level > 20) {
        fprintf(stderr, "kavrin-sim: --level must be 1..20\n");
        return 2;
    }
    if (randomSeedOverride < 0) {
        fprintf(stderr, "kavrin-sim: --seed must not be negative\n");
        return 2;
    }
    Route script;
    if (inputFile) {
        std::string error = readRoute(inputFile, script);
        if (!error.empty()) {
            fprintf(stderr, "kavrin-sim: %s\n", error.c_str());
            return 2;
        }
    }
    if (dir.empty()) {
        // The folder the runner stands in, as the game's own folder.
        std::string self = argv[0];
        size_t slash = self.rfind('/');
        dir = slash == std::string::npos ? "." : self.substr(0, slash);
    }
    if (chdir(dir.c_str()) != 0) {
        fprintf(stderr, "kavrin-sim: cannot enter %s\n", dir.c_str());
        return 2;
    }

    fake().recording = false;
    initVideo();
    if (!loadFont()) fprintf(stderr, "kavrin-sim: no usable font; texts are not drawn\n");
    openAudioDevice();
    playFlipHook = saveShot;
    startRouteGame(world, (int)level);
    RouteHooks hooks;
    hooks.push = fakePush;
    hooks.beforeFrame = [](long frame) { currentFrame = frame; };
    hooks.afterFrame = [&](long) {
        if (tracing) trace(world.gs);
        return true;
    };
    long played = playRoute(world, script.inputs, 1, maxFrames, hooks);
    startLine();

    const GameState& gs = world.gs;
    auto count = [](const std::map<std::string, int>& m, const char* name) {
        auto it = m.find(name);
        return it == m.end() ? 0 : it->second;
    };
    printf("frames %ld\n", played);
    printf("level %d\n", gs.level);
    printf("score %d\n", gs.score);
    printf("lives %d\n", gs.lives);
    printf("timeLeft %d\n", gs.timeLeft);
    printf("scrollX %d\n", gs.scrollX);
    printf("heroY %d\n", gs.heroY);
    printf("coins %d\n", gs.coins);
    printf("armour %d %d %d %d\n", gs.armour[1], gs.armour[2], gs.armour[3], gs.armour[4]);
    printf("gear %d\n", gs.gear);
    printf("playing %d\n", gs.playing);
    printf("deaths %d\n", count(fake().soundCounts, "tot.wav"));
    printf("exits %d\n", count(fake().soundCounts, "levelfinish.wav"));
    for (const auto& s : fake().soundCounts) printf("sound %s %d\n", s.first.c_str(), s.second);
    for (const auto& m : fake().musicCounts) printf("music %s %d\n", m.first.c_str(), m.second);
    return 0;
}
