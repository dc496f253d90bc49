// A gamepad in the game-controller layout, and the desktop keys, as the
// console's button numbers: real SDL events through the platform's mapping.
#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "platform/event_map.h"
#include "platform/fake_platform.h"
#include "core/input.h"
#include "shell/input.h"
#include "support/fixture.h"

namespace {

// Builds a press or release of a button on joystick 0, with type and state agreeing; the
// zero-initialised event leaves every other field at 0.
SDL_Event padButton(int button, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    e.jbutton.which = 0;
    e.jbutton.button = (Uint8)button;
    e.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// The value is cast to Sint16, so the tests keep it within -32768..32767; an axis past that range
// would wrap rather than saturate.
SDL_Event padAxis(int axis, int value)
{
    SDL_Event e{};
    e.type = SDL_JOYAXISMOTION;
    e.jaxis.axis = (Uint8)axis;
    e.jaxis.value = (Sint16)value;
    return e;
}

// The value is an SDL_HAT_* bitmask, so one event can hold two directions at once, as
// SDL_HAT_RIGHTUP does in HatMovesLikeTheDpad.
SDL_Event padHat(int value)
{
    SDL_Event e{};
    e.type = SDL_JOYHATMOTION;
    e.jhat.hat = 0;
    e.jhat.value = (Uint8)value;
    return e;
}

// Modifiers ride on the key event itself, so the Alt+Return tests can give Alt in mod without any
// separate Alt key event before it.
SDL_Event key(SDLKey sym, bool down, int mod = KMOD_NONE)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = (SDLMod)mod;
    return e;
}

// "+6" for a press of 6, "-6" for its release, "full" for the screen toggle.
struct Mapper {
    // The state lives as long as the Mapper, so one Mapper must see a whole sequence: whether a
    // stick direction or a button held from several places is still down depends on earlier
    // events.
    EventMapState st{};
    // Defaults to the game-controller layout; HandheldNumbersPassUntouched switches it to
    // PAD_CONSOLE.
    PadLayout layout = PAD_GAME_CONTROLLER;
    std::vector<std::string> operator()(const SDL_Event& e)
    {
        // One SDL event can map to several game events: a hat going from RIGHT to LEFTDOWN gives
        // three, "-6", "+2" and "+4".
        InputEvent out[MAX_MAPPED_EVENTS];
        int n = mapEvent(st, e, layout, out);
        std::vector<std::string> r;
        for (int i = 0; i < n; i++) {
            // Any other type becomes "?", so an unexpected event type shows up in a comparison
            // instead of vanishing.
            if (out[i].type == EVENT_BUTTON_DOWN)
                r.push_back("+" + std::to_string(out[i].button));
            else if (out[i].type == EVENT_BUTTON_UP)
                r.push_back("-" + std::to_string(out[i].button));
            else if (out[i].type == EVENT_TOGGLE_FULLSCREEN)
                r.push_back("full");
            else if (out[i].type == EVENT_QUIT)
                r.push_back("quit");
            else
                r.push_back("?");
        }
        return r;
    }
    // Everything a sequence of events gives, in order.
    std::vector<std::string> all(const std::vector<SDL_Event>& events)
    {
        // Concatenates each event's results in event order, so tests can check the order of
        // presses and releases across events.
        std::vector<std::string> r;
        for (const SDL_Event& e : events)
            for (const std::string& s : (*this)(e)) r.push_back(s);
        return r;
    }
};

using Seq = std::vector<std::string>;

TEST(PadMapping, EachButtonGivesItsConsoleNumber)
{
    struct Case {
        int pad, console;
        const char* name;
    };
    // clang-format off
    const Case cases[] = {
        {0, 15, "south: bottom armour"}, {1, 13, "east: right armour"},
        {2, 12, "west: left armour"},    {3, 14, "north: top armour"},
        {4, 9, "Back: Select"},          {6, 8, "Start"},
        {5, 27, "Guide: give up"},
        {9, 10, "left shoulder: L"},     {10, 11, "right shoulder: R"},
        {11, 0, "d-pad up"},             {12, 4, "d-pad down"},
        {13, 2, "d-pad left"},           {14, 6, "d-pad right"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mapper map;
        // Each mapped pad button gives exactly one console event on press and one on release, with
        // nothing extra.
        EXPECT_EQ(map(padButton(c.pad, true)), Seq{"+" + std::to_string(c.console)});
        EXPECT_EQ(map(padButton(c.pad, false)), Seq{"-" + std::to_string(c.console)});
    }
    // The stick clicks and the extra buttons mean nothing to the game.
    Mapper map;
    // 255 is the largest button number a Uint8 can carry.
    for (int pad : {7, 8, 15, 16, 20, 21, 255}) {
        SCOPED_TRACE(pad);
        EXPECT_TRUE(map(padButton(pad, true)).empty());
        EXPECT_TRUE(map(padButton(pad, false)).empty());
    }
}

TEST(PadMapping, StickSweptAcrossTheDeadZoneAndBackPressesAndReleasesOnce)
{
    struct Case {
        int axis, sign;
        const char* button;
    };
    const Case cases[] = {{0, 1, "6"}, {0, -1, "2"}, {1, 1, "4"}, {1, -1, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "axis " << c.axis << " sign " << c.sign);
        Mapper map;
        // Out past half, jittering at the edge, back to the middle, jittering
        // again short of the press.
        const int sweep[] = {0,     4000,  9000,  15000, 16383, 16384, 15000, 13000, 16500, 12500,
                             32767, 14000, 12000, 11999, 13000, 16000, 12500, 3000,  0};
        // Each output is tagged with the axis magnitude that caused it, so the expected list pins
        // the exact crossing points.
        Seq got;
        for (int v : sweep)
            for (const std::string& s : map(padAxis(c.axis, c.sign * v))) got.push_back(s + "@" + std::to_string(v));
        // A press only at 16384 (half of 32768) and a release only at 11999: values from 12000 to
        // 16383 keep whatever state came before, so the jitter at 15000/16500 or at 13000/16000
        // gives nothing.
        EXPECT_EQ(got, (Seq{std::string("+") + c.button + "@16384", std::string("-") + c.button + "@11999"}));
    }
}

TEST(PadMapping, StickFlungToTheOtherSideReleasesBeforeItPresses)
{
    Mapper map;
    // -32768 is reached in a single event, so the mapping must release 6 and press 2 in the same
    // call, release first.
    EXPECT_EQ(map(padAxis(0, 32767)), Seq{"+6"});
    EXPECT_EQ(map(padAxis(0, -32768)), (Seq{"-6", "+2"}));
    EXPECT_EQ(map(padAxis(0, 0)), Seq{"-2"});
}

TEST(PadMapping, DiagonalHoldsTwoDirections)
{
    Mapper map;
    // Each axis keeps its own direction, so a diagonal holds two buttons and each is released by
    // its own axis.
    EXPECT_EQ(map.all({padAxis(0, 30000), padAxis(1, -30000)}), (Seq{"+6", "+0"}));
    EXPECT_EQ(map.all({padAxis(1, 0), padAxis(0, 0)}), (Seq{"-0", "-6"}));
    // Right stick and unknown axes move nothing.
    EXPECT_TRUE(map.all({padAxis(2, 32767), padAxis(3, -32768), padAxis(6, 32767)}).empty());
}

// A trigger presses at 8192 and releases only below 4096: 4096 keeps it held, 4095 lets go.
TEST(PadMapping, TriggerPulledAndLetGoPressesAndReleasesOnce)
{
    // In the game-controller layout triggers rest at 0; a plain joystick
    // axis rests at -32768.
    struct Case {
        int axis;
        const char* button;
        std::vector<int> values;
    };
    const Case cases[] = {
        {4, "10", {0, 3000, 8191, 8192, 20000, 32767, 6000, 9000, 4096, 4095, 0, 7000, 0}},
        {5, "11", {0, 3000, 8191, 8192, 20000, 32767, 6000, 9000, 4096, 4095, 0, 7000, 0}},
        {4, "10", {-32768, -20000, 0, 8192, 32767, 4096, 4095, -32768}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "axis " << c.axis << " from " << c.values[0]);
        Mapper map;
        Seq got;
        for (int v : c.values)
            for (const std::string& s : map(padAxis(c.axis, v))) got.push_back(s + "@" + std::to_string(v));
        // The third case starts at -32768 and passes 0 without any output, so a plain-joystick
        // resting value is never a press.
        EXPECT_EQ(got, (Seq{std::string("+") + c.button + "@8192", std::string("-") + c.button + "@4095"}));
    }
}

// One button held from two places is pressed once and released when the
// last of them lets go, whichever order they come in.
TEST(PadMapping, ButtonHeldFromTwoPlacesReleasesOnce)
{
    // Each case runs a fresh Mapper, so held sources from one case do not leak into the next.
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        Seq expected;
    };
    // clang-format off
    const Case cases[] = {
        {"d-pad then stick, d-pad let go first",
         {padButton(13, true), padAxis(0, -30000), padButton(13, false), padAxis(0, 0)}, {"+2", "-2"}},
        {"stick then d-pad, stick let go first",
         {padAxis(0, -30000), padButton(13, true), padAxis(0, 0), padButton(13, false)}, {"+2", "-2"}},
        {"shoulder and trigger",
         {padButton(9, true), padAxis(4, 32767), padButton(9, false), padAxis(4, 0)}, {"+10", "-10"}},
        {"key and d-pad",
         {key(SDLK_LEFT, true), padButton(13, true), key(SDLK_LEFT, false), padButton(13, false)}, {"+2", "-2"}},
        {"two keys for one button",
         {key(SDLK_z, true), key(SDLK_LSHIFT, true), key(SDLK_z, false), key(SDLK_LSHIFT, false)}, {"+10", "-10"}},
        {"hat and d-pad button",
         {padHat(SDL_HAT_UP), padButton(11, true), padHat(SDL_HAT_CENTERED), padButton(11, false)}, {"+0", "-0"}},
        {"a release from a place that never pressed",
         {padButton(14, false), padAxis(0, 0), key(SDLK_RIGHT, false), padButton(14, true), padButton(14, false)},
         {"+6", "-6"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mapper map;
        EXPECT_EQ(map.all(c.events), c.expected);
    }
}

TEST(PadMapping, HatMovesLikeTheDpad)
{
    Mapper map;
    // Only the directions that change produce events: RIGHTUP to RIGHT releases up alone.
    EXPECT_EQ(map(padHat(SDL_HAT_RIGHTUP)), (Seq{"+0", "+6"}));
    EXPECT_EQ(map(padHat(SDL_HAT_RIGHT)), Seq{"-0"});
    // Releases come before presses within one hat change.
    EXPECT_EQ(map(padHat(SDL_HAT_LEFTDOWN)), (Seq{"-6", "+2", "+4"}));
    EXPECT_EQ(map(padHat(SDL_HAT_CENTERED)), (Seq{"-2", "-4"}));
}

TEST(PadMapping, HandheldNumbersPassUntouched)
{
    Mapper map;
    // In the console layout a button number is passed through as the console number, while stick,
    // trigger and hat give nothing.
    map.layout = PAD_CONSOLE;
    for (int b : {0, 1, 7, 11, 13, 15, 18}) {
        SCOPED_TRACE(b);
        EXPECT_EQ(map(padButton(b, true)), Seq{"+" + std::to_string(b)});
        EXPECT_EQ(map(padButton(b, false)), Seq{"-" + std::to_string(b)});
    }
    EXPECT_TRUE(map.all({padAxis(0, 32767), padAxis(4, 32767), padHat(SDL_HAT_UP)}).empty());
    // The keys still work there.
    EXPECT_EQ(map.all({key(SDLK_SPACE, true), key(SDLK_SPACE, false)}), (Seq{"+11", "-11"}));
}

TEST(DesktopKeys, AltReturnTogglesTheScreenAndIsNoStart)
{
    Mapper map;
    // Alt counts whether left or right, and Num Lock alongside it does not cancel it.
    for (int mod : {int(KMOD_LALT), int(KMOD_RALT), KMOD_LALT | KMOD_NUM}) {
        SCOPED_TRACE(mod);
        // Return with Alt gives only "full"; neither its release nor Alt's release produces a
        // Start event.
        EXPECT_EQ(map.all({key(SDLK_LALT, true, mod), key(SDLK_RETURN, true, mod), key(SDLK_RETURN, false, mod),
                           key(SDLK_LALT, false)}),
                  Seq{"full"});
        // Alt let go before Return: the release still is no Start.
        EXPECT_EQ(map.all({key(SDLK_KP_ENTER, true, mod), key(SDLK_KP_ENTER, false)}), Seq{"full"});
    }
    // Without Alt, Return is Start; with Num Lock alone too.
    EXPECT_EQ(map.all({key(SDLK_RETURN, true), key(SDLK_RETURN, false)}), (Seq{"+8", "-8"}));
    // Num Lock without Alt leaves Return as Start, button 8.
    EXPECT_EQ(map.all({key(SDLK_RETURN, true, KMOD_NUM), key(SDLK_RETURN, false, KMOD_NUM)}), (Seq{"+8", "-8"}));
    // Other keys with Alt keep their buttons.
    EXPECT_EQ(map.all({key(SDLK_SPACE, true, KMOD_LALT), key(SDLK_SPACE, false, KMOD_LALT)}), (Seq{"+11", "-11"}));
}

TEST(DesktopKeys, QuitAndUnknownEvents)
{
    Mapper map;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL_QUIT maps to quit; q and F1 have no button and give nothing.
    EXPECT_EQ(map(quit), Seq{"quit"});
    EXPECT_TRUE(map.all({key(SDLK_q, true), key(SDLK_q, false), key(SDLK_F1, true)}).empty());
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    EXPECT_TRUE(map(motion).empty());
}

TEST(GameControllerHint, SetUnlessThePlayerChose)
{
    // The value before the test is saved and restored at the end, so the environment other tests
    // see is unchanged.
    const char* name = "SDL12COMPAT_USE_GAME_CONTROLLERS";
    const char* before = getenv(name);
    std::string saved = before ? before : "";
    unsetenv(name);
    // With the variable unset, the request sets it to "1".
    requestGameControllerLayout();
    ASSERT_NE(getenv(name), nullptr);
    EXPECT_STREQ(getenv(name), "1");
    setenv(name, "0", 1);
    // A value the player has already set, here "0", is left as it is.
    requestGameControllerLayout();
    EXPECT_STREQ(getenv(name), "0");
    if (before)
        setenv(name, saved.c_str(), 1);
    else
        unsetenv(name);
}

TEST(WindowScale, LargestWholeMultipleThatFits)
{
    struct Case {
        int w, h, scale;
    };
    const Case cases[] = {{1280, 800, 3}, {1366, 768, 3}, {1920, 1080, 4}, {2560, 1440, 6}, {3840, 2160, 10},
                          {1024, 768, 2}, {640, 400, 1},  {320, 200, 1},   {0, 0, 1}};
    // Even a 0x0 display gives 1, so in these cases the scale never drops below 1.
    for (const Case& c : cases) EXPECT_EQ(windowScale(c.w, c.h), c.scale) << c.w << "x" << c.h;
}

// The play loop's event step and the menu reader see the pad's buttons.
struct PadInGame : GameFixture {
    // The hero stands still on the ground with canDown cleared, so the play-loop tests see only
    // what the pushed pad events change.
    void SetUp() override
    {
        GameFixture::SetUp();
        menuButtonOverride = nullptr;
        gs->canDown = 0;
        standAt(400, 11);
    }
};

TEST_F(PadInGame, DpadAndStickWalkUntilBothLetGo)
{
    // Both the d-pad and the stick hold right; heldRight must survive the d-pad release and drop
    // only when the stick returns to 100, inside the dead zone.
    fakePushSdlEvent(padButton(14, true));
    fakePushSdlEvent(padAxis(0, 25000));
    readPlayEvents(*gs);
    EXPECT_EQ(gs->heldRight, 1);
    fakePushSdlEvent(padButton(14, false));
    readPlayEvents(*gs);
    EXPECT_EQ(gs->heldRight, 1);
    fakePushSdlEvent(padAxis(0, 100));
    readPlayEvents(*gs);
    EXPECT_EQ(gs->heldRight, 0);
}

// A player with only a pad can give up a level: Guide is Escape.
TEST_F(PadInGame, GuideGivesUpTheGame)
{
    // Pad button 5 maps to console 27 in PadMapping; here it ends the game: playing 0, lives 0 and
    // hit set.
    gs->lives = 3;
    gs->playing = 1;
    fakePushSdlEvent(padButton(5, true));
    fakePushSdlEvent(padButton(5, false));
    readPlayEvents(*gs);
    EXPECT_EQ(gs->playing, 0);
    EXPECT_EQ(gs->lives, 0);
    EXPECT_EQ(gs->hit, 1);
}

TEST_F(PadInGame, MenuReaderTakesPadAndStick)
{
    const struct {
        SDL_Event e;
        int menu;
    } cases[] = {
        {padButton(6, true), MENU_SELECT}, {padAxis(1, 30000), MENU_NEXT},  {padAxis(1, -30000), MENU_PREVIOUS},
        {padButton(9, true), MENU_LEAVE},  {padAxis(4, 32767), MENU_LEAVE}, {padButton(11, true), MENU_PREVIOUS},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty queue and expects one menu result and then MENU_NONE, so
        // no event may be read twice; trigger axis 4 gives MENU_LEAVE like shoulder 9, since both
        // map to button 10.
        fakeReset();
        fakePushSdlEvent(c.e);
        EXPECT_EQ(readMenuButton(), c.menu);
        EXPECT_EQ(readMenuButton(), MENU_NONE);
    }
    // Alt+Return on the title or a page selects nothing.
    fakeReset();
    // With Alt this is the screen toggle, not Start, so the menu reader returns nothing for the
    // press or the release.
    fakePushSdlEvent(key(SDLK_RETURN, true, KMOD_LALT));
    fakePushSdlEvent(key(SDLK_RETURN, false, KMOD_LALT));
    EXPECT_EQ(readMenuButton(), MENU_NONE);
}

}  // namespace
