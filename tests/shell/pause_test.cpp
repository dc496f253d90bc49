// The pause: whatever its length, nothing of play moves on; the last play
// picture stays with "PAUSED" over it; music and effects stand still; and
// what the player does during it reaches play only as releases, so no
// button is stuck afterwards and no press sneaks in.
#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include "support/fixture.h"
#include "route/route.h"
#include "core/input.h"
#include "shell/input.h"
#include "shell/pause.h"
#include "shell/play_loop.h"
#include "sound/sound.h"

namespace {

std::vector<uint8_t> pictureAtFlip;
void keepPictureAtFlip()
{
    SDL_Surface* s = platformScreen();
    pictureAtFlip.assign((uint8_t*)s->pixels, (uint8_t*)s->pixels + s->pitch * s->h);
}

std::vector<uint8_t> screenNow()
{
    SDL_Surface* s = platformScreen();
    return std::vector<uint8_t>((uint8_t*)s->pixels, (uint8_t*)s->pixels + s->pitch * s->h);
}

// What the pause frames do, set by each test.
std::map<int, std::vector<InputEvent>> duringPause;
int longestPause = 0;
void pushDuringPause(int frame)
{
    longestPause = frame;
    auto it = duringPause.find(frame);
    if (it == duringPause.end()) return;
    for (const InputEvent& e : it->second) fakePush(e.type, e.button);
}

struct Pause : GameFixture {
    void SetUp() override
    {
        GameFixture::SetUp();
        pauseRequested = 0;
        duringPause.clear();
        longestPause = 0;
        pauseFrameHook = pushDuringPause;
        playFlipHook = keepPictureAtFlip;
        menuButtonOverride = nullptr;
    }
    void TearDown() override
    {
        pauseFrameHook = nullptr;
        playFlipHook = nullptr;
        pauseRequested = 0;
        GameFixture::TearDown();
    }
    std::vector<FakeCallKind> kinds() const
    {
        std::vector<FakeCallKind> k;
        for (const FakeCall& c : fake().log) k.push_back(c.kind);
        return k;
    }
};

// One frame of play as a trace: the whole World after it, the picture it
// flipped and every call it made.
struct FrameTrace {
    std::vector<uint8_t> world;
    std::vector<uint8_t> picture;
    std::vector<std::string> calls;
    bool operator==(const FrameTrace& o) const { return world == o.world && picture == o.picture && calls == o.calls; }
};

// Level 1's recorded route for `frames` frames, with the pause button
// pressed before frame `pauseAt` (0: never) and pressed again in pause
// frame `length`.
std::vector<FrameTrace> playLevelOne(World& world, int frames, int pauseAt, int length)
{
    static Route route;
    static const std::string error = readRoute(std::string(KAVRIN_SOURCE_DIR) + "/data/levels/routes/01.route", route);
    EXPECT_EQ(error, "");
    EXPECT_FALSE(route.inputs.empty());
    EXPECT_EQ(chdir(GAME_DIR), 0);
    // Zero-filled, as at the program's start: newGame leaves some fields.
    memset(&world, 0, sizeof world);
    testing::internal::CaptureStdout();
    startRouteGame(world, 1);
    testing::internal::GetCapturedStdout();
    seedRandom();
    fakeReset();
    duringPause.clear();
    if (pauseAt)
        duringPause[length] = {InputEvent{EVENT_BUTTON_UP, BUTTON_PAUSE}, InputEvent{EVENT_BUTTON_DOWN, BUTTON_PAUSE}};
    std::vector<FrameTrace> trace;
    std::vector<long> pausedAfter;
    RouteHooks hooks;
    hooks.push = fakePush;
    hooks.beforeFrame = [&](long frame) {
        if (frame == pauseAt) fakePush(EVENT_BUTTON_DOWN, BUTTON_PAUSE);
        fake().log.clear();
    };
    hooks.afterFrame = [&](long) {
        FrameTrace t;
        t.world.assign((uint8_t*)&world, (uint8_t*)&world + sizeof world);
        t.picture = pictureAtFlip;
        for (const FakeCall& c : fake().log) {
            char text[160];
            snprintf(text, sizeof text, "%d %p %d %d %d %d %s", (int)c.kind, (void*)c.image, c.x, c.y, c.value, c.loops,
                     c.text.c_str());
            t.calls.push_back(text);
        }
        trace.push_back(t);
        return true;
    };
    hooks.pause = [&](long frame) {
        pausedAfter.push_back(frame);
        std::vector<uint8_t> before = screenNow();
        runPause(world.gs);
        EXPECT_EQ(longestPause, length);
        // The next frame starts on the screen the frame left.
        EXPECT_TRUE(screenNow() == before);
    };
    playRoute(world, route.inputs, 1, frames, hooks);
    EXPECT_EQ(pausedAfter, pauseAt ? std::vector<long>{pauseAt} : std::vector<long>{});
    return trace;
}

TEST_F(Pause, APauseOfAnyLengthLeavesTheRestOfTheRouteUnchanged)
{
    const int frames = 260;
    std::vector<FrameTrace> straight = playLevelOne(*world, frames, 0, 0);
    // Before the first frame, in the middle of the route with buttons held,
    // and a long one.
    struct Case {
        int at, length;
    };
    for (const Case& c : {Case{1, 1}, Case{150, 2}, Case{150, 37}, Case{183, 600}}) {
        SCOPED_TRACE(::testing::Message() << "pause before frame " << c.at << " for " << c.length << " frames");
        std::vector<FrameTrace> paused = playLevelOne(*world, frames, c.at, c.length);
        ASSERT_EQ(paused.size(), straight.size());
        for (int f = 0; f < frames; f++) {
            SCOPED_TRACE(::testing::Message() << "frame " << f + 1);
            ASSERT_TRUE(paused[f].world == straight[f].world);
            ASSERT_TRUE(paused[f].picture == straight[f].picture);
            ASSERT_EQ(paused[f].calls, straight[f].calls);
        }
    }
}

TEST_F(Pause, LosingTheKeyboardPausesUntilThePlayerResumes)
{
    floor();
    standAt(400, 11);
    startTrack(1);
    fakePush(EVENT_FOCUS_LOST);
    // Behind the news in the same frame: a jump, which waits for the
    // pause and is dropped there.
    press(BUTTON_R);
    frames(1);
    ASSERT_EQ(pauseRequested, 1);
    std::vector<uint8_t> endOfFrame = screenNow();
    fake().log.clear();
    // The window coming back, and focus lost again, resume nothing.
    duringPause[10] = {InputEvent{EVENT_FOCUS_LOST, -1}, InputEvent{EVENT_OTHER, -1}};
    duringPause[40] = {InputEvent{EVENT_BUTTON_DOWN, BUTTON_START}};
    runPause(*gs);
    EXPECT_EQ(longestPause, 40);
    EXPECT_EQ(gs->jumpTick, 0);
    EXPECT_EQ(soundPlays(SOUND_JUMP), 0);
    std::vector<FakeCallKind> k = kinds();
    ASSERT_FALSE(k.empty());
    EXPECT_EQ(k.front(), CALL_PAUSE_SOUND);
    EXPECT_EQ(k.back(), CALL_RESUME_SOUND);
    std::vector<FakeCall> texts = calls(CALL_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "PAUSED");
    EXPECT_GE(calls(CALL_FLIP).size(), 40u);
    EXPECT_TRUE(calls(CALL_BLIT).empty());
    EXPECT_TRUE(screenNow() == endOfFrame);
    EXPECT_EQ(pauseRequested, 0);
}

TEST_F(Pause, ThePausedScreenIsTheLastPictureWithPausedOverIt)
{
    floor();
    standAt(400, 11);
    press(BUTTON_PAUSE);
    frames(1);
    ASSERT_EQ(pauseRequested, 1);
    std::vector<uint8_t> picture = pictureAtFlip;
    std::vector<uint8_t> shown;
    duringPause[2] = {InputEvent{EVENT_BUTTON_DOWN, BUTTON_PAUSE}};
    fake().log.clear();
    beginPause(*gs);
    shown = screenNow();
    while (pauseFrame(*gs)) {}
    endPause(*gs);
    // Everything but the text's band is the play picture.
    SDL_Surface* s = platformScreen();
    int differ = 0, outside = 0;
    for (int y = 0; y < s->h; y++)
        for (int x = 0; x < s->w; x++) {
            if (shown[y * s->pitch + x] == picture[y * s->pitch + x]) continue;
            differ++;
            if (y < 95 || y >= 105) outside++;
        }
    EXPECT_EQ(outside, 0) << differ;
    std::vector<FakeCall> texts = calls(CALL_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "PAUSED");
}

TEST_F(Pause, AButtonLetGoDuringThePauseIsLetGoInTheGame)
{
    floor();
    standAt(400, 11);
    press(BUTTON_RIGHT);
    press(BUTTON_L);
    press(BUTTON_PAUSE);
    frames(1);
    ASSERT_EQ(gs->heldRight, 1);
    ASSERT_EQ(pauseRequested, 1);
    // Right is let go, L stays held; up and an armour button are pressed,
    // and give-up: none of those presses reaches the game.
    int lives = gs->lives;
    duringPause[3] = {InputEvent{EVENT_BUTTON_UP, BUTTON_RIGHT}, InputEvent{EVENT_BUTTON_DOWN, BUTTON_UP},
                      InputEvent{EVENT_BUTTON_DOWN, BUTTON_A}, InputEvent{EVENT_BUTTON_DOWN, BUTTON_GIVE_UP}};
    duringPause[9] = {InputEvent{EVENT_BUTTON_DOWN, BUTTON_PAUSE}};
    GameState before;
    memcpy(&before, gs, sizeof before);
    runPause(*gs);
    EXPECT_EQ(gs->heldRight, 0);
    EXPECT_EQ(gs->heldRun, 1);
    EXPECT_EQ(gs->heldUp, 0);
    EXPECT_EQ(gs->playing, 1);
    EXPECT_EQ(gs->lives, lives);
    // Apart from the released button, the game is as it was.
    before.heldRight = 0;
    EXPECT_EQ(memcmp(&before, gs, sizeof before), 0);
    // Play goes on without walking right.
    int scroll = gs->scrollX;
    frames(30);
    EXPECT_EQ(gs->scrollX, scroll);
}

TEST_F(Pause, ClosingTheWindowDuringThePauseEndsPlay)
{
    press(BUTTON_START);
    frames(1);
    ASSERT_EQ(pauseRequested, 1);
    duringPause[5] = {InputEvent{EVENT_QUIT, -1}};
    fake().log.clear();
    runPause(*gs);
    EXPECT_EQ(gs->playing, 0);
    EXPECT_EQ(kinds().back(), CALL_RESUME_SOUND);
}

}  // namespace
