// The spine of the game: the outer loop between menu and play, and one frame
// of play in its fixed order.
#pragma once

struct World;

void playFrame(World& world);
// One frame of play, then the pause it asked for, if play goes on.
void playFrameAndPause(World& world);
// Starts play as the menu's start entry does.
void startPlay(World& world);
// Menu, play, menu ... until the menu's quit entry.
void runOuterLoop(World& world);
// Called right after a play frame flips the screen (tools save pictures).
extern void (*playFlipHook)();
