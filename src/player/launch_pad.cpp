// Launch pads: a hero standing fully on a pad who holds down sinks into it,
// rises back out and is shot upward with a very long jump (the sinking and
// rising run in objects/sequences.cpp).
#include "player/player.h"
#include "core/game_state.h"
#include "world/level.h"

int launchTest(const GameState& gs)
{
    if (gs.craneState >= CRANE_DOWN && gs.craneState <= CRANE_LOWER) return 0;
    if (gs.canDown == 1) return 0;
    int g = (gs.heroY + 17) / 16 + 1;
    // One pixel outside the hero's box on either side must still be pad.
    return mapCell(gs.level, g, (gs.scrollX + 143) / 16) == TILE_PAD_LEFT &&
           mapCell(gs.level, g, (gs.scrollX + 160) / 16) == TILE_PAD_RIGHT;
}
