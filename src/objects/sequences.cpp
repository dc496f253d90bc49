// The scripted sequences: frames that run inside one frame of play and
// draw the level their own way while the buttons are not read. The launch
// from a pad and the crane's return to the checkpoint are here; the boss's
// defeat and the death use the same frame.
#include "objects/objects.h"
#include "core/frame_clock.h"
#include "core/resources.h"
#include "world/tile_drawing.h"
#include "player/player.h"
#include "frontend/frontend.h"
#include "platform/platform.h"
#include "sound/sound.h"

void runSequenceFrame(World& world, const SequenceFrame& frame)
{
    GameState& gs = world.gs;
    frameStart();
    advanceFrameTick(gs);
    if (frame.enemiesClock) advanceAnimTick(world.enemies);
    if (frame.flipFirst) {
        platformFlip();
        clearScreen(gs);
    }
    drawTileWindow(gs, gs.frameTick);
    frame.drawLevel(world, frame.arg);
    if (frame.projectiles) {
        updateProjectiles(world.cannons, gs, world.projectiles);
        drawPadTiles(gs);
    }
    if (frame.crane && gs.craneState > CRANE_IDLE) craneStep(gs);
    drawOverlayTiles(gs);
    if (frame.drawOverForeground) frame.drawOverForeground(world, frame.arg);
    drawHud(gs);
    if (!frame.flipFirst) {
        platformFlip();
        clearScreen(gs);
    }
    frameWait(10);
}

// The level behind the hero as a play frame has it, up to the enemies.
static void drawLevelAndEnemies(World& world)
{
    GameState& gs = world.gs;
    scanAhead(world.cannons, gs, world.enemies);
    if (gs.checkpointCol != 0) drawFlag(gs);
    drawPlatforms(world.platforms, gs.scrollX);
    updateEnemies(world);
}

// While the hero sinks into the pad the platforms are drawn twice, the
// second time over the enemies.
static void drawSinking(World& world, int)
{
    GameState& gs = world.gs;
    drawLevelAndEnemies(world);
    drawPlatforms(world.platforms, gs.scrollX);
    movePlatforms(world.platforms);
    drawHero(gs);
    updateFallingBlocks(world.blocks, gs.level, gs.scrollX);
}

// While he rises back out the second drawing of the platforms comes after
// him, so they cover him.
static void drawRising(World& world, int)
{
    GameState& gs = world.gs;
    drawLevelAndEnemies(world);
    drawHero(gs);
    updateFallingBlocks(world.blocks, gs.level, gs.scrollX);
    drawPlatforms(world.platforms, gs.scrollX);
    movePlatforms(world.platforms);
}

void launchHero(World& world)
{
    GameState& gs = world.gs;
    // The enemies' counter runs while he sinks, but the level's clock does
    // not count; while he rises it stands.
    const SequenceFrame sinking = {true, false, drawSinking, true, true, nullptr, 0};
    const SequenceFrame rising = {false, false, drawRising, true, true, nullptr, 0};
    int h0 = gs.heroY;
    while (gs.heroY <= h0 + 19) {
        runSequenceFrame(world, sinking);
        gs.heroY += 1;
    }
    while (gs.heroY >= h0 + 1) {
        runSequenceFrame(world, rising);
        gs.heroY -= 1;
    }
    playSound(SOUND_LAUNCH);
    gs.jumpTick = 80;
}

static void drawReturning(World& world, int)
{
    GameState& gs = world.gs;
    drawLevelAndEnemies(world);
    drawPlatforms(world.platforms, gs.scrollX);
    movePlatforms(world.platforms);
    platformBlit(SpriteImages[IMAGE_HERO_STANDING], HERO_SCREEN_X, gs.heroY);
    updateFallingBlocks(world.blocks, gs.level, gs.scrollX);
}

// The hook over the foreground; arg 0: it sinks 2 pixels a frame with him.
static void drawReturnHook(World& world, int glide)
{
    GameState& gs = world.gs;
    if (!glide) gs.hookY += 2;
    platformBlit(SpriteImages[IMAGE_HOOK], HERO_SCREEN_X - 8, gs.hookY);
}

void returnToCheckpoint(World& world)
{
    GameState& gs = world.gs;
    if (gs.lives != -1) {
        const SequenceFrame glide = {true, false, drawReturning, true, false, drawReturnHook, 1};
        const SequenceFrame descend = {true, false, drawReturning, true, false, drawReturnHook, 0};
        gs.craneState = CRANE_RETURN;
        // The glide stops where walking could reach: the tile window past
        // the level's right end shows empty columns in any case.
        while (gs.scrollX <= gs.checkpointCol * 16 - HERO_SCREEN_X && gs.scrollX < 6080) {
            gs.hurtTimer = 50;
            gs.hookY = gs.heroY - HOOK_GRIP;
            runSequenceFrame(world, glide);
            gs.scrollX += 10;
        }
        while (gs.heroY <= gs.checkpointRow * 16 - 16) {
            gs.hurtTimer = 50;
            runSequenceFrame(world, descend);
            gs.heroY += 2;
        }
        // The descent starts at y 10, so a flag resting in row 1 would leave
        // him with his feet inside the ground; set him on it instead. Lower
        // flags end 4 pixels above their ground and he falls the rest.
        int standing = gs.checkpointRow * 16 - 10;
        if (gs.heroY > standing) gs.heroY = standing;
        gs.craneState = CRANE_UP;
    }
    gs.speed = 0;
    gs.speedStep = 0;
}
