// Every level can be finished: the recorded route kept beside each level map
// (data/levels/routes/NN.route) is replayed by the headless runner on the
// built game, and must reach the exit (the boss, in the last level) without
// losing a life. A map edit that closes a path, or a change of the movement
// numbers that shortens a jump, breaks the route of that level here.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include "route/route.h"

namespace {

// The routes live in the source tree, beside the maps. Not found from
// __FILE__: a compiler cache may make that path relative to the build folder,
// and other tests change the working folder.
std::string routesDir() { return std::string(KAVRIN_SOURCE_DIR) + "/data/levels/routes"; }

struct Replay {
    int status = -1;
    std::map<std::string, int> summary;  // "deaths" -> 0, "sound boss_tot.wav" -> 1, ...
    int firstFrameElsewhere = 0;         // first traced frame on another level, or 0
    int lifeLostAt = 0;                  // first frame whose lives are below the frame before, or 0
    std::string tail;                    // the summary, for failure messages
    int number(const std::string& name) const
    {
        auto it = summary.find(name);
        return it == summary.end() ? -999 : it->second;
    }
};

// The runner is given a little more than the last frame the route names,
// since after the exit it goes on playing the next level, and a player who
// stands still there long enough loses a life that is not the route's fault.
Replay replay(int level)
{
    char name[16];
    snprintf(name, sizeof name, "/%02d.route", level);
    std::string route = routesDir() + name;
    Replay r;
    if (access(route.c_str(), F_OK) != 0) {
        r.tail = "no route at " + route;
        return r;
    }
    Route read;
    std::string error = readRoute(route, read);
    if (!error.empty() || read.inputs.empty()) {
        r.tail = error.empty() ? route + " holds no inputs" : error;
        return r;
    }
    long last = read.lastFrame;
    std::string cmd = KAVRIN_RUN "'" KAVRIN_SIM "' --dir '" GAME_DIR "' --level " + std::to_string(level) +
                      " --input '" + route + "' --trace --frames " + std::to_string(last + 300) + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char line[512];
    int prevLives = -1;
    while (fgets(line, sizeof line, p)) {
        int frame, lvl, lives, v[19];
        // frame level scrollX heroY ... score lives coins hurtTimer
        if (sscanf(line, "%d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d", &frame, &lvl, &v[0],
                   &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11], &v[12], &v[13],
                   &v[14], &v[15], &v[16], &lives, &v[17], &v[18]) == 22) {
            if (lvl != level && r.firstFrameElsewhere == 0) r.firstFrameElsewhere = frame;
            if (r.firstFrameElsewhere == 0 && prevLives >= 0 && lives < prevLives && r.lifeLostAt == 0)
                r.lifeLostAt = frame;
            prevLives = lives;
            continue;
        }
        r.tail += line;
        std::string l(line);
        if (!l.empty() && l.back() == '\n') l.pop_back();
        size_t space = l.rfind(' ');
        if (space != std::string::npos) r.summary[l.substr(0, space)] = atoi(l.c_str() + space + 1);
    }
    int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

class LevelRoute : public ::testing::TestWithParam<int> {};

TEST_P(LevelRoute, FinishesTheLevelWithoutLosingALife)
{
    int level = GetParam();
    Replay r = replay(level);
    if (r.status == -1 && r.tail.rfind("no route", 0) == 0) GTEST_SKIP() << r.tail << ": no route recorded yet";
    ASSERT_EQ(r.status, 0) << r.tail;
    EXPECT_EQ(r.lifeLostAt, 0) << "a life was lost at frame " << r.lifeLostAt << "\n" << r.tail;
    EXPECT_GT(r.firstFrameElsewhere, 0) << "the level was not left\n" << r.tail;
    EXPECT_GE(r.number("exits"), 1) << r.tail;
    EXPECT_EQ(r.number("level"), level + 1) << r.tail;
}

INSTANTIATE_TEST_SUITE_P(Levels1To19, LevelRoute, ::testing::Range(1, 20),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

// Three landings on the boss defeat it; the exit it leaves behind ends the
// game, and the ending sequence follows.
TEST(BossRoute, BeatsTheBossAndEndsTheGame)
{
    Replay r = replay(20);
    if (r.status == -1 && r.tail.rfind("no route", 0) == 0) GTEST_SKIP() << r.tail << ": no route recorded yet";
    ASSERT_EQ(r.status, 0) << r.tail;
    EXPECT_EQ(r.lifeLostAt, 0) << "a life was lost at frame " << r.lifeLostAt << "\n" << r.tail;
    EXPECT_EQ(r.number("deaths"), 0) << r.tail;
    EXPECT_EQ(r.number("sound boss_tot.wav"), 1) << r.tail;
    EXPECT_EQ(r.number("sound gamefinish.wav"), 1) << r.tail;
    EXPECT_EQ(r.number("playing"), 0) << r.tail;
}

}  // namespace
