/*
 * Draws the visible part of the level map into screen positions shifted by the scroll.
 * drawTileWindow blits plain tiles and two-frame coins at once, and queues foreground tiles in the
 * game state's overlay list. drawOverlayTiles blits that list later, so it must follow
 * drawTileWindow in the frame.
 */
#include "world/tile_drawing.h"
#include "world/level.h"
#include "core/game_state.h"
#include "core/resources.h"
#include "platform/platform.h"

// The overlay list is numbered from 1; slot 0 is never used.
enum { OVERLAY_LIMIT = 264 };

void drawTileWindow(GameState& gs, int tick)
{
    // Emptied each call so the list holds only this frame's foreground tiles.
    gs.overlayCount = 0;
    // Window spans two columns left to twenty right, e.g. scrollX 40 gives first 2, columns 0..22.
    int first = gs.scrollX / 16;
    for (int row = 0; row < LEVEL_ROWS; row++) {
        for (int column = first - 2; column <= first + 20; column++) {
            int code = mapCell(gs.level, row, column);
            if (code == TILE_EMPTY || isPathMarker(code)) continue;
            int x = column * 16 - gs.scrollX;
            int y = row * 16;
            if (code == TILE_COIN) {
                // 11 frames of every 20 on the first image, 9 on the second.
                platformBlit(TileImages[tick <= 10 ? TILE_COIN_FRAME_A : TILE_COIN_FRAME_B], x, y);
            } else if (isForeground(code)) {
                // Foreground tiles beyond the limit are dropped, not drawn.
                if (gs.overlayCount < OVERLAY_LIMIT) {
                    // Incremented before storing, so entries fill slots 1..OVERLAY_LIMIT.
                    gs.overlayCount++;
                    gs.overlayX[gs.overlayCount] = x;
                    gs.overlayY[gs.overlayCount] = y;
                    gs.overlayTile[gs.overlayCount] = code;
                }
            } else if (code < TILE_IMAGE_SLOTS) {
                platformBlit(TileImages[code], x, y);
            }
        }
    }
}

void drawOverlayTiles(const GameState& gs)
{
    for (int i = 1; i <= gs.overlayCount && i <= OVERLAY_LIMIT; i++) {
        int code = gs.overlayTile[i];
        if (code >= 0 && code < TILE_IMAGE_SLOTS) platformBlit(TileImages[code], gs.overlayX[i], gs.overlayY[i]);
    }
}

void drawPadTiles(const GameState& gs)
{
    for (int row = 0; row < LEVEL_ROWS; row++)
        for (int column = 0; column < LEVEL_COLUMNS; column++) {
            int code = mapCell(gs.level, row, column);
            // Scans every column, not just the visible window.
            if (isPadTile(code)) platformBlit(TileImages[code], column * 16 - gs.scrollX, row * 16);
        }
}

void clearScreen(const GameState& gs) { platformFill(gs.backColour); }
