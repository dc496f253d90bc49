// Drawing the game's texts onto the screen with the game's font.
#pragma once

void drawText(int x, int y, const char* text);
