// Checkpoints: bought once per level; after a lost life the crane hook
// carries the hero back to the flag.
#include "player/player.h"
#include "core/world.h"
#include "core/frame_clock.h"
#include "core/resources.h"
#include "world/level.h"
#include "world/tile_drawing.h"
#include "objects/objects.h"
#include "frontend/frontend.h"
#include "platform/platform.h"

enum { IMAGE_FLAG = 144, IMAGE_HOOK = 126, IMAGE_HERO_STANDING = 100 };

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
    if (gs.checkpointSet == 1 && gs.checkpointFlagY != gs.checkpointRow * 16)
        gs.checkpointFlagY += 1;
}

void drawFlag(const GameState& gs)
{
    platformBlit(SpriteImages[IMAGE_FLAG], gs.checkpointCol * 16 - gs.scrollX, gs.checkpointFlagY - 10);
}

static void returnFrame(World& world, bool glide)
{
    GameState& gs = world.gs;
    PlatformTable& platforms = world.platforms;
    EnemyTable& enemies = world.enemies;
    frameStart();
    gs.frameTick += 1;
    if (gs.frameTick == 20) gs.frameTick = 0;
    gs.hurtTimer = 50;
    enemies.animTick += 1;
    if (enemies.animTick == 50) enemies.animTick = 0;
    if (glide) gs.hookY = gs.heroY - 190;
    drawTileWindow(gs, gs.frameTick);
    scanAhead(world.cannons, gs, enemies);
    if (gs.checkpointCol != 0) drawFlag(gs);
    drawPlatforms(platforms, gs.scrollX);
    updateEnemies(world);
    drawPlatforms(platforms, gs.scrollX);
    movePlatforms(platforms);
    platformBlit(SpriteImages[IMAGE_HERO_STANDING], 144, gs.heroY);
    updateFallingBlocks(world.blocks, gs.level, gs.scrollX);
    updateProjectiles(world.cannons, gs, world.projectiles);
    drawPadTiles(gs);
    drawOverlayTiles(gs);
    if (!glide) gs.hookY += 2;
    platformBlit(SpriteImages[IMAGE_HOOK], 136, gs.hookY);
    drawHud(gs);
    platformFlip();
    clearScreen(gs);
    frameWait(10);
}

void returnToCheckpoint(World& world)
{
    GameState& gs = world.gs;
    if (gs.lives != -1) {
        gs.craneState = 5;
        // The glide stops where walking could reach: the tile window past
        // the level's right end shows empty columns in any case.
        while (gs.scrollX <= gs.checkpointCol * 16 - 144 && gs.scrollX < 6080) {
            returnFrame(world, true);
            gs.scrollX += 10;
        }
        while (gs.heroY <= gs.checkpointRow * 16 - 16) {
            returnFrame(world, false);
            gs.heroY += 2;
        }
        // The descent starts at y 10, so a flag resting in row 1 would leave
        // him with his feet inside the ground; set him on it instead. Lower
        // flags end 4 pixels above their ground and he falls the rest.
        int standing = gs.checkpointRow * 16 - 10;
        if (gs.heroY > standing) gs.heroY = standing;
        gs.craneState = 4;
    }
    gs.speed = 0;
    gs.speedStep = 0;
}
