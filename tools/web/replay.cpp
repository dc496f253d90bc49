// The browser build's replay of a recorded route, for the page's checks: the
// headless runner's run (kavrin-sim), inside the page, drawing with the
// browser build's own drawing code. The clock is virtual, as in the runner,
// so the same frames show the same pictures.
#include <emscripten.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include "platform/web/web_platform.h"
#include "platform/platform.h"
#include "core/resources.h"
#include "core/world.h"
#include "shell/play_loop.h"
#include "shell/startup.h"
#include "route/route.h"

static World world;
static long currentFrame = 0;
static std::map<long, std::string> shots;
static std::string answer;

static void takeShot()
{
    auto it = shots.find(currentFrame);
    if (it != shots.end()) it->second = webScreenChecksum();
}

// Plays the level's route up to the last frame asked for, or until play ends,
// and answers "FRAME CHECKSUM" lines for the frames asked for (a space-
// separated list), then "frames N" and "playing P"; "error: ..." when the
// route cannot be read. A give-up frame after the route (0: none) ends the
// game there, through the game-over screen.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kavrinReplay(int level, const char* routePath, const char* frames,
                                                         int giveUpFrame)
{
    if (level < 1 || level > 20) return "error: level must be 1..20";
    webUseVirtualClock();
    randomSeedOverride = 1;
    shots.clear();
    long last = 0;
    for (const char* p = frames; p && *p;) {
        char* end;
        long frame = strtol(p, &end, 10);
        if (end == p) break;
        shots[frame] = "?";
        if (frame > last) last = frame;
        p = end;
    }
    if (giveUpFrame > last) last = giveUpFrame;
    Route route;
    std::string error = readRoute(routePath ? routePath : "", route);
    if (!error.empty()) {
        answer = "error: " + error;
        return answer.c_str();
    }

    initVideo();
    loadFont();
    openAudioDevice();
    playFlipHook = takeShot;
    startRouteGame(world, level);
    RouteHooks hooks;
    hooks.push = webPushEvent;
    hooks.beforeFrame = [giveUpFrame](long frame) {
        currentFrame = frame;
        if (frame == giveUpFrame) webPushEvent(EVENT_BUTTON_DOWN, BUTTON_GIVE_UP);
    };
    long played = playRoute(world, route.inputs, 1, last, hooks);
    answer.clear();
    for (const auto& s : shots) answer += std::to_string(s.first) + " " + s.second + "\n";
    answer += "frames " + std::to_string(played) + "\nplaying " + std::to_string(world.gs.playing) + "\nscore " +
              std::to_string(world.gs.score) + "\n";
    return answer.c_str();
}
