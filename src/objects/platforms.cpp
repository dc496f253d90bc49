// Moving platforms: built from marker runs in the map, one pixel per frame.
#include "objects/objects.h"
#include "core/game_state.h"
#include "core/resources.h"
#include "world/level.h"
#include "platform/platform.h"

void clearPlatforms(PlatformTable& table)
{
    // The loop is bounded by PLATFORM_SLOTS as well as count.
    for (int n = 0; n < table.count && n < PLATFORM_SLOTS; n++) {
        table.x[n] = table.y[n] = 0;
        table.startX[n] = table.startY[n] = 0;
        table.endX[n] = table.endY[n] = 0;
    }
    table.count = 0;
}

// A marker cell: the later size cells of a run win over the earlier ones.
static void applyMarker(PlatformTable& table, int n, int code)
{
    // The size code is the offset from TILE_PATH_SIZE1, so TILE_PATH_SIZE1 gives 0; drawPlatforms
    // turns 1 into 3 segments, 2 into 5, anything else into 1.
    if (code >= TILE_PATH_SIZE1 && code <= TILE_PATH_SIZE5) table.sizeCode[n] = code - TILE_PATH_SIZE1;
}

static void buildHorizontal(PlatformTable& table, int n, int level, int r, int c)
{
    table.horizontal[n] = 1;
    if (mapCell(level, r, c + 1) == TILE_PATH_START) table.x[n] = 16 * c + 16;
    // Each marker of the run is erased as it is passed, so the column scan in buildPlatforms does
    // not take it for the head of a new path.
    for (int k = 1; c + k < LEVEL_COLUMNS; k++) {
        int code = mapCell(level, r, c + k);
        if (isPathMarker(code)) {
            applyMarker(table, n, code);
            if (code == TILE_PATH_START) table.x[n] = 16 * (c + k);
            setMapCell(level, r, c + k, TILE_EMPTY);
            // endX is the right edge of the last marker cell, since movePlatforms compares it with
            // x plus the platform's width: a run from column 10 to 14 gives 240.
            table.endX[n] = 16 * (c + k) + 16;
            table.endY[n] = 16 * r;
        }
        // The walk stops at the first cell after the run that is not a marker.
        if (!isPathMarker(mapCell(level, r, c + k + 1))) break;
    }
}

static void buildVertical(PlatformTable& table, int n, int level, int r, int c)
{
    table.horizontal[n] = 0;
    // endY below is the top of the last marker cell, not its bottom, because movePlatforms
    // compares it with y itself.
    if (mapCell(level, r + 1, c) == TILE_PATH_START) table.y[n] = 16 * r + 16;
    for (int k = 1; r + k < LEVEL_ROWS; k++) {
        int code = mapCell(level, r + k, c);
        if (isPathMarker(code)) {
            applyMarker(table, n, code);
            if (code == TILE_PATH_START) table.y[n] = 16 * (r + k);
            setMapCell(level, r + k, c, TILE_EMPTY);
            table.endX[n] = 16 * c;
            table.endY[n] = 16 * (r + k);
        }
        // The last row ends a run even when it holds a marker.
        if (r + k == LEVEL_ROWS - 1 || !isPathMarker(mapCell(level, r + k + 1, c))) break;
    }
}

void buildPlatforms(PlatformTable& table, int level)
{
    // A zero x or y marks a position that no start marker has set; the last loop then puts the
    // platform at its path's head.
    for (int n = 0; n < PLATFORM_SLOTS; n++) table.x[n] = table.y[n] = 0;
    for (int c = 0; c < LEVEL_COLUMNS; c++) {
        for (int r = 0; r < LEVEL_ROWS; r++) {
            int code = mapCell(level, r, c);
            if (!isPathMarker(code)) continue;
            setMapCell(level, r, c, TILE_EMPTY);
            // A level with more than 30 paths loses the further ones; their
            // markers are erased all the same.
            if (table.count >= PLATFORM_SLOTS) continue;
            int n = table.count;
            table.startX[n] = 16 * c;
            table.startY[n] = 16 * r;
            applyMarker(table, n, code);
            // A path is horizontal when the cell to its right is a marker, even if the one below
            // is too; a lone marker is erased but makes no platform, and count stays as it was, so
            // its slot is reused.
            if (c < LEVEL_COLUMNS - 1 && isPathMarker(mapCell(level, r, c + 1))) {
                buildHorizontal(table, n, level, r, c);
                table.count++;
            } else if (r < LEVEL_ROWS - 1 && isPathMarker(mapCell(level, r + 1, c))) {
                buildVertical(table, n, level, r, c);
                table.count++;
            }
        }
    }
    for (int n = 0; n < table.count; n++) {
        // The motion codes are 2 right, 1 left, 4 down, 3 up, so every platform first moves away
        // from its start.
        table.motion[n] = table.horizontal[n] == 1 ? 2 : 4;
        if (table.x[n] == 0) table.x[n] = table.startX[n];
        if (table.y[n] == 0) table.y[n] = table.startY[n];
    }
}

// The turns are equality tests: at the far end a platform turns and already
// moves back in the same frame; at the start it turns and stands for a frame.
void movePlatforms(PlatformTable& table)
{
    for (int n = 0; n < table.count && n < PLATFORM_SLOTS; n++) {
        if (table.horizontal[n] == 1) {
            int w = platformWidth(table, n);
            if (table.motion[n] == 2) {
                // With endX 240 and width 48, the platform turns when x reaches 192.
                if (table.x[n] + w == table.endX[n])
                    table.motion[n] = 1;
                else
                    table.x[n] += 1;
            }
            if (table.motion[n] == 1) {
                if (table.x[n] == table.startX[n])
                    table.motion[n] = 2;
                else
                    table.x[n] -= 1;
            }
        } else {
            if (table.motion[n] == 4) {
                if (table.y[n] == table.endY[n])
                    table.motion[n] = 3;
                else
                    table.y[n] += 1;
            }
            if (table.motion[n] == 3) {
                if (table.y[n] == table.startY[n])
                    table.motion[n] = 4;
                else
                    table.y[n] -= 1;
            }
        }
    }
}

void carryHero(GameState& gs, const PlatformTable& table)
{
    int p = gs.platformIndex;
    // An index outside the table leaves the hero alone.
    if (p < 0 || p >= PLATFORM_SLOTS) return;
    if (table.horizontal[p] == 1) {
        // The hero keeps his place on screen, so a horizontal platform carries him by moving the
        // scroll, and only where the way is open.
        if (table.motion[p] == 1 && gs.canLeft == 1) gs.scrollX -= 1;
        // Skips the frame in which the platform turned at its start.
        if (table.motion[p] == 2 && table.x[p] != table.startX[p] && gs.canRight == 1) gs.scrollX += 1;
    } else {
        // On a vertical platform the hero is held 26 pixels above its top, whichever way it moves.
        gs.heroY = table.y[p] - 26;
    }
}

void drawPlatforms(const PlatformTable& table, int scrollX)
{
    for (int n = 0; n < table.count && n < PLATFORM_SLOTS; n++) {
        // Each segment is one 16-pixel tile drawn to the right of the last.
        int segments = table.sizeCode[n] == 1 ? 3 : table.sizeCode[n] == 2 ? 5 : 1;
        for (int s = 0; s < segments; s++)
            platformBlit(TileImages[TILE_PLATFORM_SEGMENT], table.x[n] - scrollX + 16 * s, table.y[n]);
    }
}
