// The three resets that give the game state a defined state: a new game,
// the next level and a lost life. They call into every subsystem, so they
// sit apart from the record's helpers, which the subsystems call.
#include <cstdio>
#include <cstring>
#include "shell/resets.h"
#include "core/world.h"
#include "world/level.h"
#include "player/player.h"
#include "objects/objects.h"
#include "frontend/frontend.h"

static void loadAllLevels()
{
    char name[8];
    for (int level = 1; level <= LEVEL_COUNT; level++) {
        snprintf(name, sizeof name, "%d", level);
        loadLevel(name, level);
    }
}

static void setArmourStart(GameState& gs)
{
    gs.armour[SIDE_TOP] = 1;
    gs.armour[SIDE_BOTTOM] = 1;
    gs.armour[SIDE_LEFT] = 2;
    gs.armour[SIDE_RIGHT] = 2;
}

static void releaseHeldButtons(GameState& gs)
{
    // The jump button's flag is left alone: a release lost during a screen
    // would otherwise be invented.
    gs.heldUp = gs.heldLeft = gs.heldDown = gs.heldRight = gs.heldRun = 0;
}

void newGame(World& world)
{
    GameState& gs = world.gs;
    PlatformTable& platforms = world.platforms;
    EnemyTable& enemies = world.enemies;
    loadAllLevels();
    platforms.count = 0;
    gs.extraLifePoints = 0;
    gs.level = 1;
    gs.walkTick = 0;
    gs.scrollX = 0;
    gs.heroY = 10;
    gs.jumpTick = 0;
    gs.fallTick = 0;
    gs.frameTick = 0;
    gs.pose = 2;
    gs.speed = 0;
    gs.speedStep = 0;
    gs.playing = 1;
    gs.fallSpeed = 0;
    putCraneAtRest(gs);
    gs.coins = 0;
    gs.prevScrollX = 0;
    gs.canUp = gs.canDown = gs.canLeft = gs.canRight = 1;
    gs.hit = 0;
    gs.jumpLimit = 24;
    gs.onLadder = 0;
    gs.climbing = 0;
    gs.climbTick = 0;
    gs.gear = 0;
    gs.hurtTimer = 0;
    gs.armourPending = 0;
    clearCannons(world.cannons);
    clearProjectiles(world.projectiles);
    clearEnemies(enemies);
    clearFallingBlocks(world.blocks);
    memset(gs.takenCoins, 0, sizeof gs.takenCoins);
    setArmourStart(gs);
    gs.facing = 2;
    gs.lastDir = 2;
    gs.checkpointCol = gs.checkpointRow = gs.checkpointFlagY = 0;
    gs.checkpointSet = 0;
    releaseHeldButtons(gs);
    gs.timeLeft = 200;
    gs.score = 0;
    gs.lives = 5;
    enemies.bossHealth = 3;
    setBackColour(gs);
    enemies.animTick = 0;
    formatLives(gs);
    formatScore(gs);
    formatLevel(gs);
    clearPlatforms(platforms);
    buildPlatforms(platforms, 1);
}

void nextLevel(World& world, bool showScreen)
{
    GameState& gs = world.gs;
    PlatformTable& platforms = world.platforms;
    platforms.count = 0;
    clearPlatforms(platforms);
    clearEnemies(world.enemies);
    gs.level += 1;
    gs.scrollX = 0;
    gs.heroY = 10;
    gs.walkTick = 0;
    gs.speed = 0;
    gs.speedStep = 0;
    gs.jumpTick = 0;
    gs.fallTick = 0;
    gs.frameTick = 0;
    gs.pose = 2;
    gs.facing = 2;
    gs.hit = 0;
    gs.onLadder = 0;
    gs.armourPending = 0;
    buildPlatforms(platforms, gs.level);
    gs.checkpointCol = 0;
    gs.checkpointRow = 0;
    gs.checkpointSet = 0;
    gs.hurtTimer = 0;
    clearFallingBlocks(world.blocks);
    gs.canUp = gs.canDown = gs.canLeft = gs.canRight = 1;
    clearCannons(world.cannons);
    clearProjectiles(world.projectiles);
    memset(gs.takenCoins, 0, sizeof gs.takenCoins);
    seedRandom();
    setBackColour(gs);
    formatLives(gs);
    // The screen counts the finished level's time into the score; the new
    // level's time is set only afterwards.
    if (showScreen) showLevelFinished(gs);
    gs.timeLeft = 200;
    formatLevel(gs);
    releaseHeldButtons(gs);
}

// The death animation shows the hero alone over the level. Its flip comes
// first, so each frame shows what the previous one drew.
static void drawDyingHero(World& world, int) { drawHero(world.gs); }

void loseLife(World& world, char* nameBuffer)
{
    GameState& gs = world.gs;
    clearEnemies(world.enemies);
    gs.pose = 3;
    gs.hurtTimer = 350;
    const SequenceFrame dying = {false, true, drawDyingHero, false, false, nullptr, 0};
    int target = gs.heroY - 65;
    while (gs.heroY >= target) {
        runSequenceFrame(world, dying);
        gs.heroY -= 2;
    }
    gs.pose = 4;
    while (gs.heroY <= 220) {
        runSequenceFrame(world, dying);
        gs.heroY += 2;
    }
    gs.lives -= 1;
    payPoints(gs, 1000);
    formatScore(gs);
    gs.scrollX = 0;
    gs.heroY = 10;
    gs.walkTick = 0;
    gs.jumpTick = 0;
    gs.fallTick = 0;
    gs.pose = 2;
    gs.facing = 2;
    gs.lastDir = 2;
    gs.hit = 0;
    gs.onLadder = 0;
    gs.gear = 0;
    setArmourStart(gs);
    gs.armourPending = 0;
    gs.hurtTimer = 0;
    putCraneAtRest(gs);
    snprintf(nameBuffer, 8, "%d", gs.level);
    loadLevel(nameBuffer, gs.level);
    restoreTakenCoins(gs);
    clearFallingBlocks(world.blocks);
    clearCannons(world.cannons);
    clearProjectiles(world.projectiles);
    setBackColour(gs);
    formatLives(gs);
    if (gs.checkpointRow != 0 && gs.checkpointSet == 1) returnToCheckpoint(world);
    gs.timeLeft = 200;
}
