// The three resets: newGame before every visit to the menu, nextLevel when
// a level is finished, loseLife when the hero dies (with its animation).
#pragma once

struct World;

void newGame(World& world);
// showScreen is false only for tools that skip to a level without its screen.
void nextLevel(World& world, bool showScreen = true);
// nameBuffer is the caller's buffer of at least 8 bytes for the level file's name.
void loseLife(World& world, char* nameBuffer);
