// Buttons in play (held flags and one-shot actions) and in the menus, from
// the joystick and from the desktop keys that stand in for it.
#include <SDL/SDL_keysym.h>
#include <cstring>
#include <vector>
#include "support/fixture.h"
#include "core/input.h"
#include "shell/input.h"
#include "platform/platform.h"
#include "sound/sound.h"

namespace {

// Each test starts from the same grounded hero standing at 400,11, so the jump, select and climb
// tests below share one position.
struct Input : GameFixture {
    void SetUp() override
    {
        GameFixture::SetUp();
        // Cleared before every test so no earlier setting of it stays in place here.
        menuButtonOverride = nullptr;
        // Standing on the ground, coins and points to pay with.
        gs->canDown = 0;
        gs->coins = 5;
        gs->score = 5000;
        standAt(400, 11);
    }
    // quitRequested is global and outlives the fixture, so it is reset here to keep a quit in one
    // test from reaching the next.
    void TearDown() override { quitRequested = false; }
};

// A desktop key, the joystick button it stands for, and a pointer to the GameState flag both must
// set; buttons 10 and 11 each have two keys.
struct Held {
    int key;
    int button;
    uint8_t GameState::*flag;
};
// clang-format off
const Held HELD[] = {
    {SDLK_UP, 0, &GameState::heldUp},
    {SDLK_LEFT, 2, &GameState::heldLeft},
    {SDLK_DOWN, 4, &GameState::heldDown},
    {SDLK_RIGHT, 6, &GameState::heldRight},
    {SDLK_LSHIFT, 10, &GameState::heldRun},
    {SDLK_z, 10, &GameState::heldRun},
    {SDLK_SPACE, 11, &GameState::heldJump},
    {SDLK_x, 11, &GameState::heldJump},
};
// clang-format on

TEST_F(Input, PressSetsAndReleaseClearsTheHeldFlag)
{
    for (const Held& h : HELD) {
        for (bool key : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "button " << h.button << (key ? " by key" : " by joystick"));
            // Cleared first so that a 1 afterwards can only come from this press.
            gs->*h.flag = 0;
            if (key)
                fakePushKey(h.key, true);
            else
                press(h.button);
            // readPlayEvents drains the queued events into the state; calling it between press and
            // release gives each its own frame.
            readPlayEvents(*gs);
            EXPECT_EQ(gs->*h.flag, 1);
            // A press and its release in the same frame leave the flag off.
            if (key)
                fakePushKey(h.key, false);
            else
                release(h.button);
            readPlayEvents(*gs);
            EXPECT_EQ(gs->*h.flag, 0);
        }
    }
}

// Every key does to the game exactly what its button does.
TEST_F(Input, KeysActLikeTheirButtons)
{
    struct Key {
        int key, button;
    };
    // Besides the held buttons, the table covers the one-shot ones (8, 9, 12 to 15 and 27), whose
    // effects show only in the state and the call log.
    const Key keys[] = {
        {SDLK_UP, 0},  {SDLK_LEFT, 2},    {SDLK_DOWN, 4}, {SDLK_RIGHT, 6},  {SDLK_RETURN, 8},
        {SDLK_TAB, 9}, {SDLK_LSHIFT, 10}, {SDLK_z, 10},   {SDLK_SPACE, 11}, {SDLK_x, 11},
        {SDLK_1, 12},  {SDLK_2, 13},      {SDLK_3, 14},   {SDLK_4, 15},     {SDLK_ESCAPE, 27},
    };
    GameState start;
    // A raw copy, so each key's two runs start from identical bytes and can be compared byte for
    // byte with memcmp.
    memcpy(&start, gs, sizeof start);
    for (const Key& k : keys) {
        SCOPED_TRACE(::testing::Message() << "button " << k.button);
        EXPECT_EQ(buttonForKey(k.key), k.button);
        // Two presses and a release, so that the armour buttons' pairs and
        // the held flags both show.
        memcpy(gs, &start, sizeof start);
        // fakeReset before each run so each call log holds only that run's calls and the two logs
        // line up index by index.
        fakeReset();
        press(k.button);
        press(k.button);
        release(k.button);
        readPlayEvents(*gs);
        GameState byButton;
        memcpy(&byButton, gs, sizeof byButton);
        std::vector<FakeCall> buttonLog = fake().log;

        memcpy(gs, &start, sizeof start);
        fakeReset();
        fakePushKey(k.key, true);
        fakePushKey(k.key, true);
        fakePushKey(k.key, false);
        readPlayEvents(*gs);
        // The key run must match the button run in the whole state, and in the kind and value of
        // every call.
        EXPECT_EQ(memcmp(&byButton, gs, sizeof(GameState)), 0);
        ASSERT_EQ(fake().log.size(), buttonLog.size());
        for (size_t i = 0; i < buttonLog.size(); i++) {
            EXPECT_EQ(fake().log[i].kind, buttonLog[i].kind);
            EXPECT_EQ(fake().log[i].value, buttonLog[i].value);
        }
    }
    // Keys without a button are ignored.
    EXPECT_EQ(buttonForKey(SDLK_q), -1);
    memcpy(gs, &start, sizeof start);
    fakeReset();
    // F1 is pressed too, beside the unmapped q, and neither may touch the state or make a call.
    fakePushKey(SDLK_q, true);
    fakePushKey(SDLK_F1, true);
    readPlayEvents(*gs);
    EXPECT_EQ(memcmp(&start, gs, sizeof(GameState)), 0);
    EXPECT_TRUE(fake().log.empty());
}

TEST_F(Input, UnusedButtonsDoNothing)
{
    GameState start;
    memcpy(&start, gs, sizeof start);
    // Odd numbers between the used buttons, ones past them, 99 and -1 all have to fall through
    // without effect.
    for (int button : {1, 3, 5, 7, 16, 17, 18, 19, 26, 29, 99, -1}) {
        press(button);
        release(button);
    }
    fakePush(EVENT_OTHER);
    readPlayEvents(*gs);
    EXPECT_EQ(memcmp(&start, gs, sizeof(GameState)), 0);
    EXPECT_TRUE(fake().log.empty());
    // Up-left in play beside a ladder: nothing starts walking or climbing;
    // up does start the climb.
    floor();
    fill(8, 25, 10, 25, 23);
    frames(1);
    int y = gs->heroY;
    // Button 1 is pressed and never released; five frames later neither the scroll nor the height
    // has moved.
    press(1);
    frames(5);
    EXPECT_EQ(gs->scrollX, start.scrollX);
    EXPECT_EQ(gs->heroY, y);
    EXPECT_EQ(gs->climbing, 0);
    // Up is pressed while button 1 is still held, and the climb starts and lifts the hero.
    press(BUTTON_UP);
    frames(5);
    EXPECT_EQ(gs->climbing, 1);
    EXPECT_LT(gs->heroY, y);
}

TEST_F(Input, JumpButtonStartsAJumpOnlyFromTheGroundButAlwaysSounds)
{
    struct Case {
        uint8_t canDown, climbing;
        int jumpTick, jumpAfter;
    };
    // A jump starts, setting jumpTick to 8, only when canDown, climbing and jumpTick are all 0;
    // otherwise jumpTick keeps its value, as in 5 staying 5.
    const Case cases[] = {
        {0, 0, 0, 8},  // standing: the jump starts
        {1, 0, 0, 0},  // in the air
        {0, 1, 0, 0},  // on a ladder
        {0, 0, 5, 5},  // already rising
        {1, 0, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "canDown " << (int)c.canDown << " climbing " << (int)c.climbing << " jumpTick " << c.jumpTick);
        fakeReset();
        gs->canDown = c.canDown;
        gs->climbing = c.climbing;
        gs->jumpTick = c.jumpTick;
        gs->heldJump = 0;
        press(BUTTON_R);
        readPlayEvents(*gs);
        EXPECT_EQ(gs->jumpTick, c.jumpAfter);
        EXPECT_EQ(gs->heldJump, 1);
        // Every case, started jump or not, makes exactly one call: chunk 1, not looped.
        ASSERT_EQ(fake().log.size(), 1u);
        EXPECT_EQ(fake().log[0].kind, CALL_CHUNK);
        EXPECT_EQ(fake().log[0].value, 1);
        EXPECT_EQ(fake().log[0].loops, 0);
    }
    // Naming chunk 1 lets the sound count confirm the play by file name, here from the air.
    fake().chunkNames[1] = "sprung.wav";
    fakeReset();
    gs->canDown = 1;
    press(BUTTON_R);
    readPlayEvents(*gs);
    EXPECT_EQ(fake().soundCounts["sprung.wav"], 1);
}

TEST_F(Input, SelectWithACheckpointSetOnlySounds)
{
    gs->checkpointSet = 1;
    gs->checkpointCol = 30;
    gs->checkpointRow = 10;
    GameState start;
    memcpy(&start, gs, sizeof start);
    press(BUTTON_SELECT);
    readPlayEvents(*gs);
    // With a checkpoint already set, select changes no byte of the state and only plays chunk 17.
    EXPECT_EQ(memcmp(&start, gs, sizeof(GameState)), 0);
    ASSERT_EQ(fake().log.size(), 1u);
    EXPECT_EQ(fake().log[0].kind, CALL_CHUNK);
    EXPECT_EQ(fake().log[0].value, 17);
    EXPECT_EQ(fake().log[0].loops, 0);
}

TEST_F(Input, SelectWithoutACheckpointSetsOneAndSounds)
{
    floor();
    press(BUTTON_SELECT);
    readPlayEvents(*gs);
    EXPECT_EQ(gs->checkpointSet, 1);
    EXPECT_EQ(soundPlays(17), 1);
}

TEST_F(Input, GiveUpButtonEndsTheGameThroughTheLastLife)
{
    // By key and by button alike, three lives drop to 0 with hit set and play ended.
    for (bool key : {false, true}) {
        gs->playing = 1;
        gs->hit = 0;
        gs->lives = 3;
        if (key)
            fakePushKey(SDLK_ESCAPE, true);
        else
            press(BUTTON_GIVE_UP);
        readPlayEvents(*gs);
        EXPECT_EQ(gs->playing, 0);
        EXPECT_EQ(gs->hit, 1);
        EXPECT_EQ(gs->lives, 0);
    }
}

TEST_F(Input, QuitEventEndsPlayAndTheQueueIsDrained)
{
    // The quit comes first, yet the left press behind it is still read: the reader drains the
    // whole queue rather than stopping at quit.
    fakePush(EVENT_QUIT);
    press(BUTTON_LEFT);
    readPlayEvents(*gs);
    EXPECT_EQ(gs->playing, 0);
    EXPECT_EQ(gs->heldLeft, 1);
    EXPECT_TRUE(fake().events.empty());
}

TEST_F(Input, MenuReaderAnswersOnePressPerCall)
{
    // Releases, unknown events and other buttons are dropped on the way.
    release(8);
    fakePush(EVENT_OTHER);
    press(2);
    press(8);
    press(11);
    press(9);
    release(0);
    press(0);
    press(4);
    press(6);
    press(10);
    press(12);
    press(27);
    // Tracing the queue: the release, the other event and button 2 are dropped before 8 answers
    // select, leaving nine events; then 11, 9 and the release of 0 go before 0 answers previous, 4
    // answers next, and 6, 10 and 12 are dropped before 27 answers leave, emptying the queue.
    EXPECT_EQ(readMenuButton(), MENU_SELECT);
    // What stands behind the answered press is still queued.
    EXPECT_EQ(fake().events.size(), 9u);
    EXPECT_EQ(readMenuButton(), MENU_PREVIOUS);
    EXPECT_EQ(readMenuButton(), MENU_NEXT);
    EXPECT_EQ(readMenuButton(), MENU_LEAVE);
    EXPECT_EQ(readMenuButton(), MENU_NONE);
    EXPECT_TRUE(fake().events.empty());
    // An empty queue keeps answering none.
    EXPECT_EQ(readMenuButton(), MENU_NONE);
    // The keys give the same answers.
    fakePushKey(SDLK_RETURN, true);
    fakePushKey(SDLK_RETURN, false);
    fakePushKey(SDLK_UP, true);
    fakePushKey(SDLK_DOWN, true);
    fakePushKey(SDLK_ESCAPE, true);
    fakePushKey(SDLK_LSHIFT, true);
    // The key run mirrors the buttons: the release of return is dropped, and left shift (button
    // 10) is dropped into none.
    EXPECT_EQ(readMenuButton(), MENU_SELECT);
    EXPECT_EQ(readMenuButton(), MENU_PREVIOUS);
    EXPECT_EQ(readMenuButton(), MENU_NEXT);
    EXPECT_EQ(readMenuButton(), MENU_LEAVE);
    EXPECT_EQ(readMenuButton(), MENU_NONE);
    // The menus read no play state.
    EXPECT_EQ(gs->heldUp, 0);
}

}  // namespace
