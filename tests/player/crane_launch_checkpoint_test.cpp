// The crane hook from the press of a button to the gear it hands out, the
// launch pad, and a checkpoint bought and returned to after a lost life.
#include <unistd.h>
#include <filesystem>
#include "support/fixture.h"
#include "support/level_file_writer.h"
#include "platform/platform.h"
#include "player/player.h"
#include "sound/sound.h"
#include "core/resources.h"

namespace {

struct Hero : GameFixture {
    void SetUp() override
    {
        GameFixture::SetUp();
        floor();
        standAt(200, 11);  // left edge column 12, right edge column 13
    }
    // Frames until `done` holds; answers how many ran.
    template <class F>
    int framesUntil(F done, int limit = 2000)
    {
        int n = 0;
        while (!done() && n < limit) frames(1), n++;
        return n;
    }
    void quietFrames(int n)
    {
        testing::internal::CaptureStdout();
        frames(n);
        testing::internal::GetCapturedStdout();
    }
};

TEST_F(Hero, CraneFromThePressToTheGear)
{
    put(11, 12, 25);
    put(12, 12, 2);
    frames(1);
    EXPECT_EQ(gs->craneState, 1);
    EXPECT_EQ(gs->score, -200);
    EXPECT_EQ(soundPlays(SOUND_BUTTON), 1);
    EXPECT_EQ(soundPlays(SOUND_CRANE), 1);
    EXPECT_EQ(gs->hookY, -199) << "the first hook step runs in the press frame";
    EXPECT_EQ(mapCell(1, 11, 12), 0);
    frames(13);
    EXPECT_EQ(mapCell(1, 11, 12), 0);
    frames(1);
    EXPECT_EQ(mapCell(1, 11, 12), 27) << "pressed in the 15th frame";
    EXPECT_EQ(mapCell(1, 12, 12), 12);
    // The grip (190 below the hook's top) reaches his top y 150 at hookY -40.
    EXPECT_EQ(15 + framesUntil([&] { return gs->craneState != 1; }), 160);
    EXPECT_EQ(gs->hookY, -40);
    EXPECT_EQ(soundPlays(SOUND_CRANE), 2);
    // Lifted 190 pixels, out of sight; the gear is handed over at the top.
    EXPECT_EQ(framesUntil([&] { return gs->craneState != 2; }), 190);
    EXPECT_EQ(gs->heroY, -40);
    EXPECT_EQ(gs->craneState, 3);
    EXPECT_EQ(gs->gear, 1);
    // Lowered until he stands again, then the empty hook goes up.
    EXPECT_EQ(framesUntil([&] { return gs->craneState != 3; }), 191);
    EXPECT_EQ(gs->heroY, 150);
    EXPECT_EQ(soundPlays(SOUND_CRANE), 3);
    EXPECT_EQ(framesUntil([&] { return gs->craneState != 4; }), 190);
    EXPECT_EQ(gs->craneState, 0);
    EXPECT_EQ(gs->hookY, -230);
    EXPECT_EQ(gs->score, -200);
    EXPECT_EQ(gs->gear, 1);
}

TEST_F(Hero, CraneButtonTwoGivesTheOtherGearAndIgnoresAHeroInTheAir)
{
    put(11, 13, 26);
    put(12, 13, 2);
    gs->heroY = 120;  // falling onto it: pressed only once he stands
    frames(1);
    EXPECT_EQ(gs->craneState, 0);
    framesUntil([&] { return gs->craneState != 0; }, 100);
    EXPECT_EQ(gs->heroY, 150);
    EXPECT_EQ(gs->craneCol, 13) << "found under his right edge column";
    EXPECT_EQ(gs->craneKind, 2);
    framesUntil([&] { return gs->craneState == 0; });
    EXPECT_EQ(gs->gear, 2);
    EXPECT_EQ(mapCell(1, 11, 13), 28);
    EXPECT_EQ(mapCell(1, 12, 13), 11);
}

TEST_F(Hero, LaunchPadNeedsBothEdgesOnThePad)
{
    put(11, 12, 30);  // x 192..207
    put(11, 13, 31);  // x 208..223
    struct Case {
        int heroX, canDown, craneState, expected;
    };
    // clang-format off
    const Case cases[] = {
        {192, 0, 0, 0}, {193, 0, 0, 1}, {207, 0, 0, 1}, {208, 0, 0, 0},
        {200, 1, 0, 0}, {200, 0, 1, 0}, {200, 0, 2, 0}, {200, 0, 3, 0}, {200, 0, 4, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        gs->scrollX = c.heroX - 144;
        gs->canDown = c.canDown;
        gs->craneState = c.craneState;
        EXPECT_EQ(launchTest(*gs), c.expected) << c.heroX << " " << (int)c.canDown << " " << c.craneState;
    }
}

TEST_F(Hero, LaunchSinksRisesAndShoots)
{
    put(11, 12, 30);
    put(11, 13, 31);
    press(BUTTON_DOWN);
    frames(1);
    int flipsBefore = fake().flips;
    frames(1);
    EXPECT_EQ(fake().flips - flipsBefore, 41) << "40 frames of the sequence and the play frame";
    EXPECT_EQ(soundPlays(SOUND_LAUNCH), 1);
    EXPECT_EQ(gs->jumpTick, 79);
    EXPECT_EQ(gs->heroY, 145) << "back at 150, then the first rise of 5";
    EXPECT_EQ(gs->timeLeft, 200);
    EXPECT_EQ(world->enemies.animTick, 22) << "2 play frames and 20 sinking frames";
    frames(1);
    EXPECT_EQ(gs->heroY, 140);
}

struct Checkpoint : Hero {
    std::string dir;
    void SetUp() override
    {
        Hero::SetUp();
        dir = makeTempDir("checkpoint");
        writeLevelFile(dir, 1);  // the floor: a lost life reads it again
        ASSERT_EQ(chdir(dir.c_str()), 0);
        standAt(600, 11);
    }
    void TearDown() override
    {
        chdirToEmpty();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

TEST_F(Checkpoint, BoughtThenReturnedToAfterALostLife)
{
    press(BUTTON_SELECT);
    frames(1);
    EXPECT_EQ(gs->checkpointSet, 1);
    EXPECT_EQ(gs->checkpointCol, 38);
    EXPECT_EQ(gs->checkpointRow, 10);
    EXPECT_EQ(gs->score, -2000);
    EXPECT_EQ(gs->extraLifePoints, 0);
    EXPECT_EQ(soundPlays(SOUND_CHECKPOINT), 1);
    // The flag falls from his height to the top of his body row, its first
    // pixel in the frame of the press.
    EXPECT_EQ(gs->checkpointFlagY, 151);
    EXPECT_EQ(framesUntil([&] { return gs->checkpointFlagY == 160; }, 50), 9);
    press(BUTTON_SELECT);
    frames(5);
    EXPECT_EQ(soundPlays(SOUND_CHECKPOINT), 2);
    EXPECT_EQ(gs->score, -2000) << "one checkpoint per level";

    gs->speed = 12;
    gs->hit = 1;
    int flipsBefore = fake().flips;
    quietFrames(1);
    EXPECT_EQ(gs->lives, 4);
    EXPECT_EQ(gs->score, -3000);
    // Glide: 0, 10, ... 460 (47 frames), ending 1 to 10 right of the flag's
    // column; descent from 10 in steps of 2 to 146 (68 frames).
    EXPECT_EQ(gs->scrollX, 470);
    EXPECT_EQ(gs->heroY, 146);
    EXPECT_EQ(gs->craneState, 4);
    EXPECT_EQ(gs->hurtTimer, 49);
    EXPECT_EQ(gs->speed, 0);
    EXPECT_GE(fake().flips - flipsBefore, 47 + 68 + 1);
    frames(10);
    EXPECT_EQ(gs->heroY, 150) << "set down 4 pixels above the ground";
    // The hook held him from -180 and came down 136 with him; now it rises.
    EXPECT_EQ(gs->hookY, -44 - 10);
}

TEST_F(Checkpoint, OverAPitCostsMoreAndIsNeverReturnedTo)
{
    fill(11, 35, 12, 45, 0);
    writeLevelFile(dir, 1);
    gs->heroY = 60;  // in the air over the pit
    press(BUTTON_SELECT);
    frames(1);
    EXPECT_EQ(gs->checkpointRow, 0);
    EXPECT_EQ(gs->score, -2500);
    frames(10);
    EXPECT_GT(gs->checkpointFlagY, 60) << "the flag keeps falling";
    gs->hit = 1;
    quietFrames(1);
    EXPECT_EQ(gs->scrollX, 0) << "back at the level's start";
    EXPECT_EQ(gs->craneState, 0);
}

// Blits of a tile image whose y is not the top of a map row: the sinking
// button, drawn between two rows while it goes down.
static int sinkingButtonBlits(SDL_Surface* image)
{
    int n = 0;
    for (const FakeCall& c : fake().log)
        if (c.kind == CALL_BLIT && c.image == image && c.y % 16 != 0) n++;
    return n;
}

struct CraneAfterReset : Checkpoint {
    enum { BUTTON_COL = 45, BUTTON_X = BUTTON_COL * 16 };
    void SetUp() override
    {
        Checkpoint::SetUp();
        put(11, BUTTON_COL, 25);
        put(12, BUTTON_COL, 2);
        writeLevelFile(dir, 1);
    }
    void buyCheckpoint()
    {
        press(BUTTON_SELECT);
        frames(1);
        ASSERT_EQ(gs->checkpointRow, 10);
    }
    void pressButton()
    {
        standAt(BUTTON_X, 11);
        frames(1);
        ASSERT_EQ(gs->craneState, 1);
    }
    void die()
    {
        gs->hit = 1;
        quietFrames(1);
    }
};

TEST_F(CraneAfterReset, APressedButtonIsBackAfterTheReturnToACheckpointAndWorksAgain)
{
    buyCheckpoint();
    pressButton();
    frames(20);
    ASSERT_EQ(mapCell(1, 11, BUTTON_COL), 27);
    ASSERT_EQ(mapCell(1, 12, BUTTON_COL), 12);
    die();
    ASSERT_EQ(gs->craneState, 4) << "the return hands the empty hook back to the crane";
    EXPECT_EQ(mapCell(1, 11, BUTTON_COL), 25);
    frames(30);
    EXPECT_EQ(mapCell(1, 11, BUTTON_COL), 25) << "the reloaded button stays unpressed";
    EXPECT_EQ(mapCell(1, 12, BUTTON_COL), 2);
    framesUntil([&] { return gs->craneState == 0; }, 400);
    ASSERT_EQ(gs->craneState, 0);
    int score = gs->score;
    pressButton();
    EXPECT_EQ(gs->score, score - 200) << "the button fetches the gear again";
    frames(14);
    EXPECT_EQ(mapCell(1, 11, BUTTON_COL), 27);
}

TEST_F(CraneAfterReset, AReturnWithoutAnyPressWritesNothingIntoTheMap)
{
    buyCheckpoint();
    die();
    ASSERT_EQ(gs->craneState, 4);
    frames(30);
    EXPECT_EQ(mapCell(1, 0, 0), 0) << "no pressed button in the top-left cell";
    EXPECT_EQ(sinkingButtonBlits(TileImages[25]) + sinkingButtonBlits(TileImages[26]), 0);
    EXPECT_EQ(mapCell(1, 11, BUTTON_COL), 25);
}

TEST_F(CraneAfterReset, NoSinkingButtonIsDrawnAfterADeathOrANewGameRightAfterAPress)
{
    struct Case {
        const char* what;
        bool newGameAfter;
    };
    for (const Case c : {Case{"lost life", false}, Case{"new game", true}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        pressButton();
        frames(4);
        ASSERT_EQ(sinkingButtonBlits(TileImages[25]), 4) << "sinking while the hook comes";
        if (c.newGameAfter) {
            testing::internal::CaptureStdout();
            newGame(*world);
            testing::internal::GetCapturedStdout();
            standAt(300, 11);  // the level file gives the floor and the button
        } else {
            die();
        }
        EXPECT_EQ(gs->craneState, 0);
        fakeReset();
        quietFrames(10);
        EXPECT_EQ(sinkingButtonBlits(TileImages[25]), 0);
        EXPECT_EQ(mapCell(1, 11, BUTTON_COL), 25) << "the button is back";
    }
}

TEST_F(Checkpoint, AFlagHighInTheMapSetsTheHeroDownOnItsGroundNotInIt)
{
    struct HighFlag {
        int ledgeRow;   // the ground; the flag rests in the row above
        int returnedY;  // heroY when the return ends
        int standingY;  // heroY standing on the ledge
    };
    const HighFlag cases[] = {
        // The descent starts below a flag in row 1: set on the ground at once.
        {2, 6, 6},
        // A flag in row 2 is the usual case: 4 pixels above, then he falls.
        {3, 18, 22},
    };
    for (const HighFlag& c : cases) {
        SCOPED_TRACE("ledge in row " + std::to_string(c.ledgeRow));
        SetUp();
        fill(c.ledgeRow, 30, c.ledgeRow, 45, 1);
        writeLevelFile(dir, 1);
        standAt(600, c.ledgeRow);
        frames(1);
        ASSERT_EQ(gs->heroY, c.standingY);
        ASSERT_EQ(gs->canDown, 0);
        press(BUTTON_SELECT);
        frames(1);
        ASSERT_EQ(gs->checkpointRow, c.ledgeRow - 1);
        gs->hit = 1;
        quietFrames(1);
        ASSERT_EQ(gs->scrollX, 470);
        EXPECT_EQ(gs->heroY, c.returnedY);
        frames(10);
        EXPECT_EQ(gs->canDown, 0);
        EXPECT_EQ(gs->heroY, c.standingY) << "standing on the ledge";
        // He can walk off again at once.
        press(BUTTON_RIGHT);
        frames(10);
        EXPECT_GT(gs->scrollX, 470);
        EXPECT_EQ(gs->heroY, c.standingY);
    }
}

}  // namespace
