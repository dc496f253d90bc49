// The boss: paces at random, can only be hurt by landing on it, takes three
// such hits, then sinks out of the world and opens the exit under the hero.
#include <cstdlib>
#include "objects/objects.h"
#include "core/game_state.h"
#include "world/level.h"
#include "player/player.h"
#include "frontend/frontend.h"
#include "platform/platform.h"
#include "platform/game_random.h"
#include "sound/sound.h"

void bossStep(World& world, int e)
{
    GameState& gs = world.gs;
    EnemyTable& table = world.enemies;
    if (table.bossTimer == 0) {
        table.bossTimer = gameRandom() % 161 + 40;
        table.direction[e] = gameRandom() % 2 == 0 ? 2 : 1;
    }
    if (table.bossTimer > 0) table.bossTimer -= 1;
    turnAtWalls(gs, table, e);
    table.x[e] += table.direction[e] == 1 ? -1 : 1;
    if (enemyCanFall(gs, table, e) == 1) table.y[e] += 2;
    if (abs(gs.scrollX - table.x[e] + 152) <= 39 && gs.hurtTimer == 0) resolveContact(world, e);
    if (table.bossHurt > 0) table.bossHurt -= 1;
}

void bossBonus(GameState& gs)
{
    // The camera jumps near the level's right end, where the exit waits.
    gs.scrollX = 6001;
    gainPoints(gs, 4000);
    formatScore(gs);
}

void hitBoss(World& world, int e)
{
    GameState& gs = world.gs;
    EnemyTable& table = world.enemies;
    if (table.bossHurt == 0) {
        table.bossHealth -= 1;
        table.bossHurt = 150;
        // The hero is thrown back to the left.
        gs.speedStep -= 4;
        gs.speed -= 30;
        if (table.bossHealth == 0) {
            table.dying[e] = 1;
            defeatBoss(world, e);
        }
    }
    gs.jumpTick += 16;
}

// The beaten boss sinks through the ground under the hero's feet.
static void drawBossSinking(World& world, int e)
{
    GameState& gs = world.gs;
    drawEnemy(gs, world.enemies, world.enemies.type[e], e);
    drawHero(gs);
    updateFallingBlocks(world.blocks, gs.level, gs.scrollX);
}

void defeatBoss(World& world, int e)
{
    GameState& gs = world.gs;
    EnemyTable& table = world.enemies;
    playSound(SOUND_BOSS_DEFEATED);
    const SequenceFrame sinking = {true, false, drawBossSinking, true, false, nullptr, e};
    while (table.y[e] <= 300) {
        runSequenceFrame(world, sinking);
        table.y[e] += 1;
    }
    int c = (gs.scrollX + 152) / 16;
    for (int column = c - 1; column <= c + 1; column++) setMapCell(gs.level, 12, column, TILE_EXIT);
    if (gs.level >= 20) {
        playEnding();
        showGameOver(gs);
        gs.playing = 0;
    }
    table.bossHealth = 3;
}
