// Launch pads: a hero standing fully on a pad who holds down sinks into it,
// rises back out and is shot upward with a very long jump.
#include "player/player.h"
#include "shell/game_state.h"
#include "shell/frame_clock.h"
#include "world/level.h"
#include "world/tile_drawing.h"
#include "objects/objects.h"
#include "frontend/frontend.h"
#include "platform/platform.h"
#include "sound/sound.h"

int launchTest(const GameState& gs)
{
    if (gs.craneState >= 1 && gs.craneState <= 3) return 0;
    if (gs.canDown == 1) return 0;
    int g = (gs.heroY + 17) / 16 + 1;
    // One pixel outside the hero's box on either side must still be pad.
    return mapCell(gs.level, g, (gs.scrollX + 143) / 16) == TILE_PAD_LEFT &&
           mapCell(gs.level, g, (gs.scrollX + 160) / 16) == TILE_PAD_RIGHT;
}

static void launchFrame(GameState& gs, PlatformTable& platforms, FallingBlockTable& blocks,
                        EnemyTable& enemies, ProjectileTable& projectiles, CannonTable& cannons,
                        bool sinking)
{
    frameStart();
    gs.frameTick += 1;
    if (gs.frameTick == 20) gs.frameTick = 0;
    if (sinking) {
        // The enemies' counter runs, but the level's clock does not count.
        enemies.animTick += 1;
        if (enemies.animTick == 50) enemies.animTick = 0;
    }
    drawTileWindow(gs, gs.frameTick);
    scanAhead(cannons, gs, enemies);
    if (gs.checkpointCol != 0) drawFlag(gs);
    if (sinking) {
        drawPlatforms(platforms, gs.scrollX);
        updateEnemies(gs, enemies, blocks, platforms, cannons, projectiles);
        drawPlatforms(platforms, gs.scrollX);
        movePlatforms(platforms);
        drawHero(gs);
        updateFallingBlocks(blocks, gs.level, gs.scrollX);
    } else {
        drawPlatforms(platforms, gs.scrollX);
        updateEnemies(gs, enemies, blocks, platforms, cannons, projectiles);
        drawHero(gs);
        updateFallingBlocks(blocks, gs.level, gs.scrollX);
        drawPlatforms(platforms, gs.scrollX);
        movePlatforms(platforms);
    }
    updateProjectiles(cannons, gs, projectiles);
    drawPadTiles(gs);
    if (gs.craneState > 0) craneStep(gs);
    drawOverlayTiles(gs);
    drawHud(gs);
    platformFlip();
    clearScreen(gs);
    frameWait(10);
}

void launchHero(GameState& gs, PlatformTable& platforms, FallingBlockTable& blocks,
                EnemyTable& enemies, ProjectileTable& projectiles, CannonTable& cannons)
{
    int h0 = gs.heroY;
    while (gs.heroY <= h0 + 19) {
        launchFrame(gs, platforms, blocks, enemies, projectiles, cannons, true);
        gs.heroY += 1;
    }
    while (gs.heroY >= h0 + 1) {
        launchFrame(gs, platforms, blocks, enemies, projectiles, cannons, false);
        gs.heroY -= 1;
    }
    playSound(SOUND_LAUNCH);
    gs.jumpTick = 80;
}
