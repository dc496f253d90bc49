// Coins buy armour; armour pieces absorb hits side by side.
#include <cstdlib>
#include "player/player.h"
#include "core/game_state.h"
#include "core/world.h"
#include "world/level.h"
#include "sound/sound.h"

// The hero's sample points as offsets from (scrollX, heroY): right edge top,
// middle, bottom; left edge bottom, middle, top; centre top and bottom.
static const int COIN_SAMPLES[8][2] = {
    {159, 0}, {159, 15}, {159, 25}, {144, 25}, {144, 15}, {144, 0}, {152, 0}, {152, 25},
};

void collectCoins(GameState& gs)
{
    for (const auto& sample : COIN_SAMPLES) {
        int x = gs.scrollX + sample[0];
        int y = gs.heroY + sample[1];
        if (probeCoin(gs, x, y)) takeCoin(gs, y / 16, x / 16);
    }
    if (gs.coins == 20) buyArmour(gs);
}

void takeCoin(GameState& gs, int row, int column)
{
    // With 20 coins held (every side full) further coins stay in the map.
    if (gs.coins == 20) return;
    if (row < 0 || row >= LEVEL_ROWS || column < 0 || column >= LEVEL_COLUMNS) return;
    setMapCell(gs.level, row, column, TILE_EMPTY);
    gs.takenCoins[row * LEVEL_COLUMNS + column] = 1;
    gs.coins += 1;
    gainPoints(gs, 20);
    formatScore(gs);
    playSound(SOUND_COIN);
}

void buyArmour(GameState& gs)
{
    int side = 0;
    for (int s = SIDE_LEFT; s <= SIDE_BOTTOM && !side; s++)
        if (gs.armour[s] == 0) side = s;
    for (int s = SIDE_LEFT; s <= SIDE_BOTTOM && !side; s++)
        if (gs.armour[s] == 1) side = s;
    if (!side) return;
    gs.coins -= 20;
    gs.armour[side] += 1;
}

static bool validSide(int side) { return side >= SIDE_LEFT && side <= SIDE_BOTTOM; }

void armourButton(GameState& gs, int side)
{
    if (!validSide(side)) return;
    if (gs.armourPending == 0) {
        gs.armourPending = 1;
        gs.armourFrom = side;
        if (gs.armour[side] == 0) gs.armourPending = 0;  // nothing to take
        return;
    }
    gs.armourPending = 0;
    gs.armourTo = side;
    // A hit between the two presses may have taken the first side's last
    // piece: then there is nothing to move, and no side goes below 0.
    if (side != gs.armourFrom && gs.armour[side] < 2 && validSide(gs.armourFrom) && gs.armour[gs.armourFrom] > 0) {
        gs.armour[gs.armourFrom] -= 1;
        gs.armour[side] += 1;
        payPoints(gs, 10);
        formatScore(gs);
    }
}

void projectileHit(GameState& gs, const ProjectileTable& projectiles, int p)
{
    int px = projectiles.x[p];
    int py = projectiles.y[p];
    int dx = abs(gs.scrollX + HERO_SCREEN_X - px);
    if (dx > 11) return;
    int dy = abs(gs.heroY + 5 - py);
    if (dy > 18) return;
    gs.hurtTimer = 150;
    int side;
    if (dx > 8)
        side = gs.heroX < px ? SIDE_RIGHT : SIDE_LEFT;
    else
        side = py + 8 < gs.heroY + 13 ? SIDE_TOP : SIDE_BOTTOM;
    if (gs.armour[side] == 0)
        gs.hit = 1;
    else
        gs.armour[side] -= 1;
    payPoints(gs, 50);
    formatScore(gs);
    playSound(SOUND_HURT);
}
