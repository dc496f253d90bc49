// Launch pads: a hero standing fully on a pad who holds down sinks into it,
// rises back out and is shot upward with a very long jump.
#include "player/player.h"
#include "core/world.h"
#include "core/frame_clock.h"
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

static void launchFrame(World& world, bool sinking)
{
    GameState& gs = world.gs;
    PlatformTable& platforms = world.platforms;
    EnemyTable& enemies = world.enemies;
    frameStart();
    gs.frameTick += 1;
    if (gs.frameTick == 20) gs.frameTick = 0;
    if (sinking) {
        // The enemies' counter runs, but the level's clock does not count.
        enemies.animTick += 1;
        if (enemies.animTick == 50) enemies.animTick = 0;
    }
    drawTileWindow(gs, gs.frameTick);
    scanAhead(world.cannons, gs, enemies);
    if (gs.checkpointCol != 0) drawFlag(gs);
    if (sinking) {
        drawPlatforms(platforms, gs.scrollX);
        updateEnemies(world);
        drawPlatforms(platforms, gs.scrollX);
        movePlatforms(platforms);
        drawHero(gs);
        updateFallingBlocks(world.blocks, gs.level, gs.scrollX);
    } else {
        drawPlatforms(platforms, gs.scrollX);
        updateEnemies(world);
        drawHero(gs);
        updateFallingBlocks(world.blocks, gs.level, gs.scrollX);
        drawPlatforms(platforms, gs.scrollX);
        movePlatforms(platforms);
    }
    updateProjectiles(world.cannons, gs, world.projectiles);
    drawPadTiles(gs);
    if (gs.craneState > 0) craneStep(gs);
    drawOverlayTiles(gs);
    drawHud(gs);
    platformFlip();
    clearScreen(gs);
    frameWait(10);
}

void launchHero(World& world)
{
    GameState& gs = world.gs;
    int h0 = gs.heroY;
    while (gs.heroY <= h0 + 19) {
        launchFrame(world, true);
        gs.heroY += 1;
    }
    while (gs.heroY >= h0 + 1) {
        launchFrame(world, false);
        gs.heroY -= 1;
    }
    playSound(SOUND_LAUNCH);
    gs.jumpTick = 80;
}
