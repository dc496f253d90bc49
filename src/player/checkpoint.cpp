// Checkpoints: bought once per level; after a lost life the crane hook
// carries the hero back to the flag (objects/sequences.cpp).
#include "player/player.h"
#include "core/game_state.h"
#include "core/resources.h"
#include "world/level.h"
#include "platform/platform.h"

void setCheckpoint(GameState& gs)
{
    int c = (gs.scrollX + 152) / 16;
    int s = (gs.heroY + 17) / 16;
    gs.checkpointSet = 1;
    gs.checkpointCol = c;
    gs.checkpointFlagY = gs.heroY;
    for (int r = s + 1; r <= 12; r++) {
        int code = mapCell(gs.level, r, c);
        // One-way ledges lie within the ground codes; buttons and ladders do not.
        if (code != 0 && isEnemySolid(code)) {
            gs.checkpointRow = r - 1;
            payPoints(gs, 2000);
            formatScore(gs);
            return;
        }
    }
    // Over a pit the flag falls away and is never returned to.
    gs.checkpointRow = 0;
    payPoints(gs, 2500);
    formatScore(gs);
}

void checkpointFlagFall(GameState& gs)
{
    if (gs.checkpointSet == 1 && gs.checkpointFlagY != gs.checkpointRow * 16) gs.checkpointFlagY += 1;
}

void drawFlag(const GameState& gs)
{
    platformBlit(SpriteImages[IMAGE_FLAG], gs.checkpointCol * 16 - gs.scrollX, gs.checkpointFlagY - 10);
}
