// The hero never collides as a rectangle: each probe samples a few pixels of
// his 16 x 26 box against the map. Divisions truncate toward zero, so every
// y from -15 to 15 lies in row 0.
#include "player/player.h"
#include "core/world.h"
#include "world/level.h"

static int cellAt(const GameState& gs, int row, int column) { return mapCell(gs.level, row, column); }

int probeRight(const GameState& gs)
{
    if (gs.scrollX + HERO_SCREEN_X > 6223) return 0;  // the level's right end
    int c = (gs.scrollX + 158) / 16;
    if (isHeroSolid(cellAt(gs, gs.heroY / 16, c))) return 0;
    if (isHeroSolid(cellAt(gs, (gs.heroY + 25) / 16, c))) return 0;
    if (isHeroSolid(cellAt(gs, (gs.heroY + 15) / 16, c))) return 0;
    return 1;
}

int probeLeft(const GameState& gs)
{
    int c = (gs.scrollX + 145) / 16;
    if (isHeroSolid(cellAt(gs, (gs.heroY + 25) / 16, c))) return 0;
    if (isHeroSolid(cellAt(gs, gs.heroY / 16, c))) return 0;
    if (isHeroSolid(cellAt(gs, (gs.heroY + 15) / 16, c))) return 0;
    return 1;
}

int probeUp(const GameState& gs)
{
    int r = (gs.heroY - 1) / 16;
    if (r < 0) return 1;
    if (isHeroSolid(cellAt(gs, r, (gs.scrollX + 146) / 16))) return 0;
    if (isHeroSolid(cellAt(gs, r, (gs.scrollX + 157) / 16))) return 0;
    // The hook holds the hero down while it comes for him and lifts him.
    if ((gs.craneState == CRANE_DOWN || gs.craneState == CRANE_LIFT) && gs.heroY <= gs.hookY + HOOK_GRIP) return 0;
    return 1;
}

// A one-way tile is ground only when the feet rest exactly on its top edge;
// a hero whose lowest row is already inside one (after jumping up through
// it) drops on through.
int probeDown(const GameState& gs)
{
    int rb = (gs.heroY + 26) / 16;
    int rf = (gs.heroY + 25) / 16;
    if (rb < 0) return 1;
    const int columns[2] = {(gs.scrollX + 157) / 16, (gs.scrollX + 146) / 16};
    for (int c : columns) {
        int below = cellAt(gs, rb, c);
        int feet = cellAt(gs, rf, c);
        if (below == TILE_EMPTY || isHeroSolid(below) || isOneWay(below)) {
            if (isOneWay(feet)) return 1;
            if (below != TILE_EMPTY) return 0;
        }
    }
    return 1;
}

int probeDeadly(int inAir, int heroX, int heroY, int level)
{
    if (inAir != 0) return 0;
    int r = (heroY + 10) / 16;
    return mapCell(level, r, (heroX + 4) / 16) == TILE_DEADLY || mapCell(level, r, (heroX + 12) / 16) == TILE_DEADLY;
}

int probeLadder(const GameState& gs)
{
    int r = (gs.heroY + 17) / 16;
    if (r < 0 || r >= LEVEL_ROWS) return 0;
    int cl = (gs.heroX + 2) / 16;
    if (cl < 0 || cl >= LEVEL_COLUMNS) return 0;
    if (isLadder(cellAt(gs, r, cl))) return 1;
    if (isLadder(cellAt(gs, r, (gs.heroX + 13) / 16))) return 1;
    return 0;
}

// Only the inner 11 x 11 pixels of a coin tile count.
int probeCoin(const GameState& gs, int x, int y)
{
    if (x < 0 || y < 0) return 0;
    int r = y / 16, c = x / 16;
    if (cellAt(gs, r, c) != TILE_COIN) return 0;
    return x >= 16 * c + 3 && x <= 16 * c + 13 && y >= 16 * r + 3 && y <= 16 * r + 13;
}

int findPlatformUnderHero(const GameState& gs, const PlatformTable& table)
{
    for (int n = 0; n < table.count && n < PLATFORM_SLOTS; n++) {
        int w = platformWidth(table, n);
        if (gs.heroX + 11 < table.x[n] || gs.heroX + 3 > table.x[n] + w) continue;
        // Resting on the top, or sunk one pixel into it.
        if (gs.heroY + 26 == table.y[n] || gs.heroY + 25 == table.y[n]) return n;
    }
    return 99;
}
