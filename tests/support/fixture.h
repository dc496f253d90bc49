// Shared test fixtures: a fresh World on the fake platform, with tiny maps
// written straight into the level table.
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "platform/fake_platform.h"
#include "core/world.h"
#include "shell/resets.h"
#include "core/resources.h"
#include "world/level.h"

// A World whose game has been reset by newGame with no level files present
// (all maps empty), level 1, on the fake platform with an empty log.
struct GameFixture : public ::testing::Test {
    World* world = nullptr;
    GameState* gs = nullptr;

    void SetUp() override;
    void TearDown() override;

    // Fills a rectangle of cells of the current level.
    void fill(int row0, int col0, int row1, int col1, int code, int level = 0);
    void put(int row, int col, int code, int level = 0);
    // A floor of code 1 in rows 11 and 12 over the whole level.
    void floor(int level = 0);
    // Places the hero standing with his feet on the top of `groundRow`,
    // his left edge at world x `worldX`.
    void standAt(int worldX, int groundRow);
    // Events for the next frame.
    void press(int button) { fakePush(EVENT_BUTTON_DOWN, button); }
    void release(int button) { fakePush(EVENT_BUTTON_UP, button); }
    // Runs play frames.
    void frames(int n);
    // Calls of one kind in the fake log.
    std::vector<FakeCall> calls(FakeCallKind kind) const;
    int soundPlays(int slot) const;
};

// Gives every image slot a distinct tiny image (tile n filled with palette
// index n + 1, sprite n likewise), so blits can be told apart, and installs
// a small test font whose 94 glyphs are 3 pixels wide.
void installTestImages();
SDL_Surface* makeTestFont();
// Runs `body` in a child process and answers the status it ends with (0
// when `body` returns), or -1 when it was killed or did not end within
// `seconds`: a read that waits for ever fails its test instead of hanging it.
int statusOfChild(int seconds, const std::function<void()>& body);
// A fresh folder under /tmp, and a shared empty one to run in.
std::string makeTempDir(const char* tag);
void chdirToEmpty();
