// A fresh game on the fake platform for the screens outside play: sound
// names loaded, the title already seen, and a guard that ends a screen
// which waits for a press the test never queued, instead of hanging.
#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>
#include "support/fixture.h"
#include "core/input.h"

struct FrontFixture : public GameFixture {
    void SetUp() override;
    void TearDown() override;

    // Button-down events, read one per screen frame.
    void presses(std::initializer_list<int> buttons);
    // Called when a screen reads the buttons and nothing is queued.
    static std::function<void()> onIdle;
    // Set when a screen went on waiting far longer than any test needs;
    // the guard then closes it (and asks the menu to quit).
    static bool starved;

    // Runs the test in a fresh folder of its own; TearDown removes the
    // folders again.
    void enterTempDir(const char* tag);
    std::vector<std::string> folders;

    // (x, y) of every blit of a sprite slot, or of a tile image.
    std::vector<std::pair<int, int>> spriteBlits(int slot) const;
    // The log cut after every flip: entry k holds frame k's calls.
    std::vector<std::vector<FakeCall>> framesOfLog() const;
    // Texts drawn in one frame.
    static std::vector<FakeCall> textsOf(const std::vector<FakeCall>& frame);
    int flips() const { return fake().flips; }
};

void writeFile(const std::string& name, const std::string& content);
// The file's bytes, or "<missing>".
std::string readFile(const std::string& name);
bool exists(const std::string& name);
// The names in the current folder other than "scr", in order, each followed
// by a space: what a save left behind.
std::string strayFiles();
