// The real platform layer with a gamepad that SDL 2 (under the compat
// library) presents as a virtual game controller: the layout hint must be in
// place before SDL_Init, and the pad's buttons, stick and triggers must reach
// the game as the console's numbers. Built as its own program, since it
// links the real layer instead of the fake; every test runs in its own
// process.
#include <SDL/SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "platform/platform.h"

namespace {

const char* HINT = "SDL12COMPAT_USE_GAME_CONTROLLERS";

// The few SDL 2 calls that make and move a virtual pad.
struct VirtualPad {
    void* sdl2 = nullptr;
    void* pad = nullptr;
    int (*setButton)(void*, int, Uint8) = nullptr;
    int (*setAxis)(void*, int, Sint16) = nullptr;

    // False when this SDL 2 has no virtual joysticks.
    bool attach()
    {
        sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_GLOBAL);
        if (!sdl2) return false;
        auto init = (int (*)(Uint32))dlsym(sdl2, "SDL_InitSubSystem");
        auto attachVirtual = (int (*)(int, int, int, int))dlsym(sdl2, "SDL_JoystickAttachVirtual");
        auto open = (void* (*)(int))dlsym(sdl2, "SDL_JoystickOpen");
        setButton = (int (*)(void*, int, Uint8))dlsym(sdl2, "SDL_JoystickSetVirtualButton");
        setAxis = (int (*)(void*, int, Sint16))dlsym(sdl2, "SDL_JoystickSetVirtualAxis");
        if (!init || !attachVirtual || !open || !setButton || !setAxis) return false;
        // SDL 2's joystick and game-controller subsystems.
        if (init(0x00000200u | 0x00002000u) != 0) return false;
        // A game controller with the usual 6 axes, 15 buttons and a hat.
        int index = attachVirtual(1, 6, 15, 1);
        if (index < 0) return false;
        pad = open(index);
        return pad != nullptr;
    }
};

// Everything the platform layer hands the game until SDL's queue is empty.
// Polling pumps SDL 2, which reads the virtual pad then and there; a second
// round makes sure nothing trails.
std::vector<std::string> drain()
{
    std::vector<std::string> got;
    for (int round = 0; round < 2; round++) {
        InputEvent e;
        while (platformPollEvent(&e)) {
            if (e.type == EVENT_BUTTON_DOWN) got.push_back("+" + std::to_string(e.button));
            else if (e.type == EVENT_BUTTON_UP) got.push_back("-" + std::to_string(e.button));
            else got.push_back("?" + std::to_string(e.type));
        }
    }
    return got;
}

using Seq = std::vector<std::string>;

struct RealPad : ::testing::Test {
    VirtualPad vpad;
    void SetUp() override
    {
        // Without a focused window SDL 2 drops a pad's input.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        if (!vpad.attach()) GTEST_SKIP() << "SDL 2 offers no virtual game controller here";
    }
    void TearDown() override { SDL_Quit(); }
};

TEST_F(RealPad, LayoutIsAskedForBeforeInitAndTheButtonsArriveAsTheConsoles)
{
    unsetenv(HINT);
    platformInitVideo();
    ASSERT_NE(getenv(HINT), nullptr);
    EXPECT_STREQ(getenv(HINT), "1");
    // The game-controller layout has no hats and more than 15 buttons; the
    // raw pad would show 15 buttons and its hat.
    SDL_Joystick* joystick = SDL_JoystickOpen(0);
    ASSERT_NE(joystick, nullptr);
    EXPECT_GT(SDL_JoystickNumButtons(joystick), 15);
    EXPECT_EQ(SDL_JoystickNumHats(joystick), 0);
    drain();

    // Start, then the d-pad and the stick holding left together.
    vpad.setButton(vpad.pad, 6, 1);
    EXPECT_EQ(drain(), Seq{"+8"});
    vpad.setButton(vpad.pad, 6, 0);
    EXPECT_EQ(drain(), Seq{"-8"});
    vpad.setButton(vpad.pad, 13, 1);
    vpad.setAxis(vpad.pad, 0, -30000);
    EXPECT_EQ(drain(), Seq{"+2"});
    vpad.setButton(vpad.pad, 13, 0);
    EXPECT_EQ(drain(), Seq{});
    vpad.setAxis(vpad.pad, 0, 0);
    EXPECT_EQ(drain(), Seq{"-2"});
    // The right trigger is R. The virtual pad's trigger rests at the bottom
    // of its range; the layout shows it from 0 up.
    vpad.setAxis(vpad.pad, 5, 32767);
    EXPECT_EQ(drain(), Seq{"+11"});
    vpad.setAxis(vpad.pad, 5, -32768);
    EXPECT_EQ(drain(), Seq{"-11"});
    // West is the left side's armour button. (The virtual pad reports only
    // where its buttons are at each update, so every change is read alone.)
    vpad.setButton(vpad.pad, 2, 1);
    EXPECT_EQ(drain(), Seq{"+12"});
    vpad.setButton(vpad.pad, 2, 0);
    EXPECT_EQ(drain(), Seq{"-12"});
}

TEST_F(RealPad, PlayersOwnChoiceOfLayoutIsKept)
{
    setenv(HINT, "0", 1);
    platformInitVideo();
    EXPECT_STREQ(getenv(HINT), "0");
    SDL_Joystick* joystick = SDL_JoystickOpen(0);
    ASSERT_NE(joystick, nullptr);
    EXPECT_EQ(SDL_JoystickNumButtons(joystick), 15);
    EXPECT_EQ(SDL_JoystickNumHats(joystick), 1);
}

}  // namespace
