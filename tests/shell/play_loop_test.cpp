// One frame of play: its drawing order, the level's clock, the time warning,
// death, the exit, the extra life and the ways play ends.
#include <string>
#include <vector>
#include "support/fixture.h"
#include "core/frame_clock.h"
#include "core/input.h"
#include "platform/platform.h"
#include "shell/play_loop.h"
#include "objects/objects.h"
#include "core/resources.h"
#include "sound/sound.h"

namespace {

// The score screens wait for Start or L; answer them at once.
int pressStart() { return MENU_SELECT; }

struct PlayLoop : GameFixture {
    void SetUp() override
    {
        GameFixture::SetUp();
        menuButtonOverride = pressStart;
        floor();
        standAt(200, 11);  // scrollX 56, heroY 150
    }
    void TearDown() override { menuButtonOverride = nullptr; }

    // The log's sound and music calls, as short words in order.
    std::vector<std::string> soundTrail() const
    {
        std::vector<std::string> out;
        for (const FakeCall& c : fake().log) {
            switch (c.kind) {
            case CALL_HALT: out.push_back("halt"); break;
            case CALL_FADE: out.push_back("fade" + std::to_string(c.value)); break;
            case CALL_CHUNK: out.push_back("chunk" + std::to_string(c.value) + "/" + std::to_string(c.loops)); break;
            case CALL_MUSIC: out.push_back("music" + std::to_string(c.value) + "/" + std::to_string(c.loops)); break;
            default: break;
            }
        }
        return out;
    }
    // Play frames; a lost life reloads a level file that these tests do not
    // write, and the loader's message is not wanted in the test output.
    void run(int n)
    {
        testing::internal::CaptureStdout();
        frames(n);
        testing::internal::GetCapturedStdout();
    }
    int musicCalls() const { return (int)calls(CALL_MUSIC).size(); }
    static bool isSprite(const FakeCall& c, int lo, int hi)
    {
        for (int n = lo; n <= hi; n++)
            if (SpriteImages[n] && c.image == SpriteImages[n]) return true;
        return false;
    }
    static int tileCode(const FakeCall& c)
    {
        for (int n = 0; n < TILE_IMAGE_SLOTS; n++)
            if (TileImages[n] && c.image == TileImages[n]) return n;
        return -1;
    }
};

// What each call of one play frame draws, as one letter per group:
// T tile window, F flag, P platforms, E enemies, H hero, B falling blocks,
// R projectiles, O overlay tiles, K hook, U heads-up display, X flip, C fill.
TEST_F(PlayLoop, OneFrameDrawsInItsOrder)
{
    put(10, 12, 80);
    put(4, 15, 81);
    put(9, 5, 37);
    put(6, 3, 4);
    gs->checkpointCol = 16;
    gs->checkpointRow = 10;
    gs->checkpointSet = 1;
    gs->checkpointFlagY = 150;
    gs->backColour = 66;
    // A moving platform over the hero's head and an enemy ahead of him.
    fill(5, 13, 5, 17, 200);
    buildPlatforms(world->platforms, 1);
    spawnEnemy(world->enemies, 18, 10, 150);
    run(1);
    std::string order;
    for (const FakeCall& c : fake().log) {
        char letter = 0;
        int code = tileCode(c);
        if (c.kind == CALL_FLIP)
            letter = 'X';
        else if (c.kind == CALL_FILL) {
            letter = 'C';
            EXPECT_EQ(c.value, 66);
        } else if (c.kind == CALL_TEXT)
            letter = 'U';
        else if (c.kind != CALL_BLIT)
            continue;
        else if (code == 80 || code == 81 || code == 33 || code == 34 || code == 40 || code == 41)
            letter = 'O';
        else if (code == 22)
            letter = 'P';
        else if (code == 5 && c.y != (c.y / 16) * 16)
            letter = 'B';
        else if (code >= 0)
            letter = 'T';
        else if (isSprite(c, 144, 144))
            letter = 'F';
        else if (isSprite(c, 150, 167))
            letter = 'E';
        else if (c.x == 144 && c.y == gs->heroY && isSprite(c, 100, 138))
            letter = 'H';
        else if (isSprite(c, 139, 139))
            letter = 'R';
        else if (c.x == 136 && isSprite(c, 126, 126))
            letter = 'K';
        else if (isSprite(c, 100, 146))
            letter = 'U';
        else
            letter = '?';
        if (order.empty() || order.back() != letter) order += letter;
    }
    EXPECT_EQ(order, "TFPEHOUXC");
    // The window drew the block, the ground and the coin; the overlay the
    // two foreground tiles at their screen places.
    std::vector<FakeCall> blits = calls(CALL_BLIT);
    int overlay = 0;
    for (const FakeCall& c : blits)
        if (tileCode(c) == 80) {
            overlay++;
            EXPECT_EQ(c.x, 12 * 16 - 56);
            EXPECT_EQ(c.y, 160);
        } else if (tileCode(c) == 81) {
            overlay++;
            EXPECT_EQ(c.x, 15 * 16 - 56);
        }
    EXPECT_EQ(overlay, 2);
    EXPECT_EQ(fake().flips, 1);
}

TEST_F(PlayLoop, OneTimeUnitEveryFiftyFrames)
{
    strcpy(gs->timeText, "old");
    run(49);
    EXPECT_EQ(gs->timeLeft, 200);
    EXPECT_STREQ(gs->timeText, "old");
    run(1);
    EXPECT_EQ(gs->timeLeft, 199);
    EXPECT_STREQ(gs->timeText, "199");
    EXPECT_EQ(world->enemies.animTick, 0);
    run(100);
    EXPECT_EQ(gs->timeLeft, 197);
    EXPECT_EQ(gs->lives, 5);
    // Each frame lasts at least 11 ms of the clock.
    uint32_t before = fake().clock;
    run(10);
    EXPECT_GE(fake().clock - before, 110u);
}

TEST_F(PlayLoop, RunningOutOfTimeKills)
{
    gs->timeLeft = 2;
    world->enemies.animTick = 49;
    run(1);
    EXPECT_EQ(gs->timeLeft, 1);
    EXPECT_EQ(gs->lives, 5);
    world->enemies.animTick = 49;
    run(1);
    // The last unit ran out: the same frame's death reset gives 200 again.
    EXPECT_EQ(gs->lives, 4);
    EXPECT_EQ(gs->timeLeft, 200);
    EXPECT_EQ(soundPlays(SOUND_DEATH), 1);
}

TEST_F(PlayLoop, TimeWarningTicksOnceMoreEveryFrameBelowForty)
{
    gs->timeLeft = 40;
    run(49);
    EXPECT_EQ(soundPlays(SOUND_TICK), 0);
    run(1);
    EXPECT_EQ(gs->timeLeft, 39);
    EXPECT_EQ(soundPlays(SOUND_TICK), 1);
    run(4);
    EXPECT_EQ(soundPlays(SOUND_TICK), 5);
    for (const FakeCall& c : calls(CALL_CHUNK)) {
        if (c.value == SOUND_TICK) {
            EXPECT_EQ(c.loops, -1);
        }
    }
}

TEST_F(PlayLoop, FallingOutOfTheLevelKillsAtHeroY175)
{
    struct Case {
        int heroY;
        bool dies;
    };
    const Case cases[] = {{174, false}, {175, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heroY);
        SetUp();
        fill(11, 0, 11, 399, 0);  // ground in row 12 only
        gs->heroY = c.heroY;
        run(1);
        EXPECT_EQ(gs->lives, c.dies ? 4 : 5);
        EXPECT_EQ(gs->heroY, c.dies ? 10 : c.heroY);
        EXPECT_EQ(soundPlays(SOUND_DEATH), c.dies ? 1 : 0);
    }
}

TEST_F(PlayLoop, DeathFadesTheMusicThenRestartsTheLevelsTrack)
{
    gs->level = 9;
    floor(9);
    gs->hit = 1;
    run(1);
    std::vector<std::string> trail = soundTrail();
    std::vector<std::string> expected = {"halt", "fade3000", "chunk9/0", "music7/-1"};
    EXPECT_EQ(trail, expected);
    // The sounds start after this frame's flip and before the death
    // animation's; the music only after the animation.
    const std::vector<FakeCall>& log = fake().log;
    size_t halt = 0, music = 0, lastFlip = 0;
    for (size_t i = 0; i < log.size(); i++) {
        if (log[i].kind == CALL_HALT) halt = i;
        if (log[i].kind == CALL_MUSIC) music = i;
        if (log[i].kind == CALL_FLIP) lastFlip = i;
    }
    EXPECT_EQ(log[halt - 2].kind, CALL_FLIP);  // flip, clear, then the death
    EXPECT_EQ(log[halt - 1].kind, CALL_FILL);
    EXPECT_GT(music, lastFlip);
    EXPECT_GT(fake().flips, 30);
    EXPECT_EQ(gs->lives, 4);
    EXPECT_EQ(gs->playing, 1);
}

TEST_F(PlayLoop, DeathOnTheLastLifeEndsTheGameWithoutMusic)
{
    gs->lives = 0;
    gs->hit = 1;
    run(1);
    std::vector<std::string> trail = soundTrail();
    ASSERT_GE(trail.size(), 3u);
    EXPECT_EQ(trail[0], "halt");
    EXPECT_EQ(trail[1], "fade3000");
    EXPECT_EQ(trail[2], "chunk9/0");
    EXPECT_EQ(musicCalls(), 0);
    EXPECT_EQ(gs->lives, -1);
    EXPECT_EQ(gs->playing, 0);
}

TEST_F(PlayLoop, SixLivesThenTheGameIsOver)
{
    std::vector<int> lives;
    while (gs->playing == 1 && lives.size() < 10) {
        gs->hit = 1;
        run(1);
        lives.push_back(gs->lives);
    }
    EXPECT_EQ(lives, (std::vector<int>{4, 3, 2, 1, 0, -1}));
    EXPECT_EQ(soundPlays(SOUND_DEATH), 6);
    EXPECT_EQ(musicCalls(), 5);
}

TEST_F(PlayLoop, ExitOnlyUnderTheMiddleOfTheFeet)
{
    // The 9 in column 20 spans world x 320..335; the middle of the feet is
    // scrollX + 152.
    struct Case {
        int middle;
        bool exits;
    };
    // clang-format off
    const Case cases[] = {
        {320, true}, {335, true}, {327, true},
        {319, false},   // the right foot is on the 9, the middle is not
        {336, false},   // the left foot is on the 9
        {500, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.middle);
        SetUp();
        put(11, 20, 9);
        standAt(c.middle - 8, 11);
        run(1);
        EXPECT_EQ(gs->level, c.exits ? 2 : 1);
        EXPECT_EQ(soundPlays(SOUND_LEVEL_FINISHED), c.exits ? 1 : 0);
        if (c.exits) {
            std::vector<std::string> trail = soundTrail();
            ASSERT_GE(trail.size(), 4u);
            EXPECT_EQ(trail[0], "halt");
            EXPECT_EQ(trail[1], "fade3000");
            EXPECT_EQ(trail[2], "chunk11/0");
            EXPECT_EQ(trail.back(), "music4/-1");  // level 2's track
            EXPECT_EQ(musicCalls(), 1);
            EXPECT_EQ(gs->scrollX, 0);
            EXPECT_EQ(gs->heroY, 10);
            EXPECT_EQ(gs->timeLeft, 200);
        }
    }
}

TEST_F(PlayLoop, JumpingOverTheExitDoesNotEndTheLevel)
{
    put(11, 20, 9);
    standAt(320 - 8, 11);
    gs->heroY = 100;  // in the air over the exit
    run(1);
    EXPECT_EQ(gs->level, 1);
}

TEST_F(PlayLoop, NoExitOnTheLastLevel)
{
    gs->level = 20;
    floor(20);
    put(11, 20, 9, 20);
    standAt(320, 11);
    run(3);
    EXPECT_EQ(gs->level, 20);
    EXPECT_EQ(soundPlays(SOUND_LEVEL_FINISHED), 0);
    EXPECT_EQ(gs->playing, 1);
}

TEST_F(PlayLoop, ExtraLifeAtFiveThousandWithoutCarryOver)
{
    struct Case {
        int points;
        int lives;
        int pointsAfter;
    };
    const Case cases[] = {{4999, 5, 4999}, {5000, 6, 0}, {5010, 6, 0}, {9999, 6, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        SetUp();
        gs->extraLifePoints = c.points;
        run(1);
        EXPECT_EQ(gs->lives, c.lives);
        EXPECT_EQ(gs->extraLifePoints, c.pointsAfter);
        EXPECT_EQ(gs->livesText, std::to_string(c.lives));
    }
    // A coin of 20 taken 10 points short: one life, and the 10 points over
    // are lost.
    SetUp();
    put(9, 13, 37);  // under the hero's top right corner
    gs->extraLifePoints = 4990;
    run(1);
    EXPECT_EQ(gs->coins, 1);
    EXPECT_EQ(gs->lives, 6);
    EXPECT_EQ(gs->extraLifePoints, 0);
    EXPECT_EQ(gs->score, 20);
    EXPECT_EQ(calls(CALL_CHUNK).size(), 1u);  // the coin's sound, none for the life
}

TEST_F(PlayLoop, GiveUpButtonEndsTheGameThroughGameOver)
{
    gs->lives = 3;
    press(BUTTON_GIVE_UP);
    run(1);
    EXPECT_EQ(gs->lives, -1);
    EXPECT_EQ(gs->playing, 0);
    std::vector<std::string> trail = soundTrail();
    ASSERT_GE(trail.size(), 3u);
    EXPECT_EQ(trail[0], "halt");
    EXPECT_EQ(trail[2], "chunk9/0");
    EXPECT_EQ(musicCalls(), 0);
    // The game-over screen came after the death animation.
    bool gameOverShown = false;
    for (const FakeCall& c : calls(CALL_BLIT))
        if (isSprite(c, 177, 177)) gameOverShown = true;
    EXPECT_TRUE(gameOverShown);
}

TEST_F(PlayLoop, QuitEventEndsPlayAfterTheFrameCompletes)
{
    put(10, 12, 80);
    gs->extraLifePoints = 5000;
    fakePush(EVENT_QUIT);
    run(1);
    EXPECT_EQ(gs->playing, 0);
    // The rest of the frame ran: overlay, display, flip, clear, the extra
    // life and the wait.
    bool overlay = false;
    for (const FakeCall& c : calls(CALL_BLIT))
        if (tileCode(c) == 80) overlay = true;
    EXPECT_TRUE(overlay);
    EXPECT_FALSE(calls(CALL_TEXT).empty());
    EXPECT_EQ(fake().flips, 1);
    EXPECT_EQ(fake().log.back().kind, CALL_FILL);
    EXPECT_EQ(gs->lives, 6);
    EXPECT_GT(frameClock.lastRead - frameClock.stamp, 10u);
}

}  // namespace
