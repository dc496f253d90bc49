// Drawing the visible window of the current level's map.
#pragma once

struct GameState;

void drawTileWindow(GameState& gs, int tick);
void drawOverlayTiles(const GameState& gs);
void drawPadTiles(const GameState& gs);
void clearScreen(const GameState& gs);
