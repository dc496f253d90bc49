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
#include <vector>
#include "platform/web/web_platform.h"
#include "platform/platform.h"
#include "core/input.h"
#include "core/resources.h"
#include "core/world.h"
#include "shell/resets.h"
#include "shell/play_loop.h"
#include "shell/startup.h"

static World world;
static long currentFrame = 0;
static std::map<long, std::string> shots;
static std::string answer;

static int pressStart() { return MENU_SELECT; }

static void takeShot()
{
    auto it = shots.find(currentFrame);
    if (it != shots.end()) it->second = webScreenChecksum();
}

// Lines "FRAME +B" and "FRAME -B"; the route files are the tests' own, so a
// line that is not one is skipped rather than explained.
static std::map<long, std::vector<InputEvent>> readRoute(const char* path)
{
    std::map<long, std::vector<InputEvent>> route;
    FILE* f = fopen(path, "r");
    if (!f) return route;
    char line[256];
    while (fgets(line, sizeof line, f)) {
        long frame;
        char sign;
        int button;
        if (line[0] == '#' || sscanf(line, "%ld %c%d", &frame, &sign, &button) != 3) continue;
        if (sign != '+' && sign != '-') continue;
        route[frame].push_back(InputEvent{sign == '+' ? EVENT_BUTTON_DOWN : EVENT_BUTTON_UP, button});
    }
    fclose(f);
    return route;
}

// Plays the level's route up to the last frame asked for, or until play ends,
// and answers "FRAME CHECKSUM" lines for the frames asked for (a space-
// separated list), then "frames N" and "playing P". A give-up frame after
// the route (0: none) ends the game there, through the game-over screen.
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
    std::map<long, std::vector<InputEvent>> route = readRoute(routePath);

    initVideo();
    loadFont();
    openAudioDevice();
    newGame(world);
    menuButtonOverride = pressStart;
    playFlipHook = takeShot;
    for (int l = 1; l < level; l++) nextLevel(world, false);
    startPlay(world);
    long played = 0;
    while (played < last && world.gs.playing == 1) {
        currentFrame = played + 1;
        auto it = route.find(currentFrame);
        if (it != route.end())
            for (const InputEvent& e : it->second) webPushEvent(e.type, e.button);
        if (currentFrame == giveUpFrame) webPushEvent(EVENT_BUTTON_DOWN, 27);
        playFrame(world);
        played++;
    }
    answer.clear();
    for (const auto& s : shots) answer += std::to_string(s.first) + " " + s.second + "\n";
    answer += "frames " + std::to_string(played) + "\nplaying " + std::to_string(world.gs.playing) + "\nscore " +
              std::to_string(world.gs.score) + "\n";
    return answer.c_str();
}
