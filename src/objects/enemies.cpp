// Enemies: spawned from map codes 18 columns ahead of the hero, walking,
// turning at walls, falling off ledges, and hurting or being beaten by the
// hero depending on their type, his gear and the side he meets them from.
#include <cstdlib>
#include "objects/objects.h"
#include "core/game_state.h"
#include "core/resources.h"
#include "world/level.h"
#include "platform/platform.h"
#include "sound/sound.h"

enum { ENEMY_SLOTS = 25 };

enum ContactClass { CONTACT_RIGHT = 1, CONTACT_LEFT = 2, CONTACT_ABOVE = 3, CONTACT_HEAD = 4, CONTACT_NONE = 99 };

enum {
    ENEMY_BLOB = 150,      // stomp; side only with gear 2
    ENEMY_HELMET = 152,    // side; stomp only with gear 1
    ENEMY_BEETLE = 154,    // stomp with gear 1, side with gear 2
    ENEMY_HEDGEHOG = 156,  // stomp only
    ENEMY_SPIKETOP = 158,  // side only
    ENEMY_FIRE = 160,      // never
    ENEMY_GOLEM = 162,     // both ways; heavy
    ENEMY_BOSS = 165
};

void clearEnemies(EnemyTable& table)
{
    for (int e = 0; e < ENEMY_SLOTS; e++) table.active[e] = 0;
}

void spawnEnemy(EnemyTable& table, int column, int row, int type)
{
    for (int e = 0; e < ENEMY_SLOTS; e++) {
        if (table.active[e] == 1) continue;
        table.active[e] = 1;
        table.x[e] = 16 * column;
        table.y[e] = 16 * row;
        table.direction[e] = 1;
        table.dying[e] = 0;
        table.type[e] = type;
        // Every spawn resets the boss's words: an enemy coming to life
        // during the fight heals the boss.
        table.bossTimer = 0;
        table.bossHealth = 3;
        table.bossHurt = 0;
        return;
    }
}

void spawnEnemiesAhead(GameState& gs, EnemyTable& table)
{
    // Always to the right, whichever way the hero faces.
    int c = (gs.scrollX + 143) / 16 + 18;
    if (c > 399) return;
    for (int r = 0; r < LEVEL_ROWS; r++) {
        int code = mapCell(gs.level, r, c);
        if (code >= TILE_SPAWN_FIRST && code <= TILE_SPAWN_LAST) {
            spawnEnemy(table, c, r, code);
            setMapCell(gs.level, r, c, TILE_EMPTY);
        }
    }
}

static int solidFor(const GameState& gs, int row, int column) { return isEnemySolid(mapCell(gs.level, row, column)); }

int enemyCanGoLeft(const GameState& gs, const EnemyTable& table, int e)
{
    return !solidFor(gs, (table.y[e] + 8) / 16, (table.x[e] - 1) / 16);
}

int enemyCanGoRight(const GameState& gs, const EnemyTable& table, int e)
{
    return !solidFor(gs, (table.y[e] + 8) / 16, (table.x[e] + 16) / 16);
}

int enemyCanFall(const GameState& gs, const EnemyTable& table, int e)
{
    int row = (table.y[e] + 16) / 16;
    return !solidFor(gs, row, (table.x[e] + 2) / 16) && !solidFor(gs, row, (table.x[e] + 13) / 16);
}

static int sideContact(const GameState& gs, const EnemyTable& table, int e, int offset)
{
    return table.x[e] > gs.scrollX + HERO_SCREEN_X + offset ? CONTACT_RIGHT : CONTACT_LEFT;
}

int classifyContact(const GameState& gs, const EnemyTable& table, int e)
{
    int heroY = gs.heroY, y = table.y[e];
    if (table.type[e] == ENEMY_BOSS) {
        // The boss's top is 36 pixels above its foot box.
        if (heroY < y - 36) {
            int d = y - 36 - heroY;
            if (d >= 15 && d <= 24) return CONTACT_ABOVE;
            if (d <= 13) return sideContact(gs, table, e, 8);
            return CONTACT_NONE;
        }
        if (heroY < y) return sideContact(gs, table, e, 8);
        return CONTACT_HEAD;
    }
    if (heroY < y) {
        int d = y - heroY;
        if (d >= 15 && d <= 24) return CONTACT_ABOVE;
        if (d <= 13) return sideContact(gs, table, e, 0);
        return CONTACT_NONE;
    }
    return heroY - y <= 14 ? CONTACT_HEAD : CONTACT_NONE;
}

void hurtHero(GameState& gs, int side)
{
    if (gs.armour[side] > 0)
        gs.armour[side] -= 1;
    else
        gs.hit = 1;
    gs.hurtTimer = 150;
    playSound(SOUND_HURT);
}

void knockOut(EnemyTable& table, int e)
{
    table.arcX[e] = table.x[e] + 16;
    table.arcY[e] = table.y[e] - 40;
}

int arcHeight(const EnemyTable& table, int e)
{
    double dx = table.x[e] - table.arcX[e];
    return (int)(dx * 0.15 * dx + table.arcY[e]);
}

static void kill(GameState& gs, EnemyTable& table, int e, int points, int sound)
{
    table.dying[e] = 1;
    knockOut(table, e);
    gainPoints(gs, points);
    formatScore(gs);
    playSound(sound);
}

void resolveContact(World& world, int e)
{
    GameState& gs = world.gs;
    EnemyTable& table = world.enemies;
    int t = table.type[e];
    int contactClass = classifyContact(gs, table, e);
    switch (contactClass) {
    case CONTACT_ABOVE:
        if (t == ENEMY_BLOB || t == ENEMY_HEDGEHOG || t == ENEMY_GOLEM ||
            ((t == ENEMY_HELMET || t == ENEMY_BEETLE) && gs.gear == 1)) {
            kill(gs, table, e, 200, SOUND_STOMP);
            gs.jumpTick += 5;  // the hero bounces off
        } else if (t == ENEMY_BOSS) {
            hitBoss(world, e);
        } else if (t == ENEMY_HELMET || t == ENEMY_BEETLE || t == ENEMY_SPIKETOP || t == ENEMY_FIRE) {
            hurtHero(gs, SIDE_BOTTOM);
        }
        break;
    case CONTACT_HEAD: hurtHero(gs, SIDE_TOP); break;
    case CONTACT_RIGHT:
    case CONTACT_LEFT:
        if (t == ENEMY_HELMET || t == ENEMY_SPIKETOP || t == ENEMY_GOLEM ||
            ((t == ENEMY_BLOB || t == ENEMY_BEETLE) && gs.gear == 2)) {
            kill(gs, table, e, 100, SOUND_PUNCH);
        } else if (t == ENEMY_BLOB || t == ENEMY_BEETLE || t == ENEMY_HEDGEHOG || t == ENEMY_FIRE || t == ENEMY_BOSS) {
            hurtHero(gs, contactClass == CONTACT_RIGHT ? SIDE_RIGHT : SIDE_LEFT);
        }
        break;
    default: break;
    }
}

// A walker turns at a wall or an edge; one that has just turned right does
// not look right in the same frame, even when it is shut in.
void turnAtWalls(const GameState& gs, EnemyTable& table, int e)
{
    if (table.direction[e] == 1 && enemyCanGoLeft(gs, table, e) == 0) {
        table.direction[e] = 2;
        return;
    }
    if (table.direction[e] == 2 && enemyCanGoRight(gs, table, e) == 0) table.direction[e] = 1;
}

static void walkerStep(World& world, int e)
{
    GameState& gs = world.gs;
    EnemyTable& table = world.enemies;
    turnAtWalls(gs, table, e);
    int speed = table.type[e] == ENEMY_GOLEM ? 2 : 1;
    table.x[e] += table.direction[e] == 1 ? -speed : speed;
    if (enemyCanFall(gs, table, e) == 1) table.y[e] += 2;
    if (abs(gs.scrollX - table.x[e] + HERO_SCREEN_X) <= 14 && gs.hurtTimer == 0) resolveContact(world, e);
    if (table.type[e] == ENEMY_GOLEM) crumbleUnderEnemy(e, table, gs, world.blocks);
}

void drawEnemy(const GameState& gs, const EnemyTable& table, int type, int e)
{
    if (type == ENEMY_BOSS) {
        int image;
        if (table.bossHurt != 0)
            image = gs.frameTick > 9 ? 167 : 164;
        else
            image = table.animTick <= 25 ? 164 : 166;
        platformBlit(SpriteImages[image], table.x[e] - gs.scrollX - 32, table.y[e] - 36);
        return;
    }
    bool drawn = type == ENEMY_BLOB || type == ENEMY_HELMET || type == ENEMY_BEETLE || type == ENEMY_HEDGEHOG ||
                 type == ENEMY_SPIKETOP || type == ENEMY_FIRE || type == ENEMY_GOLEM;
    if (!drawn) return;
    int image = table.animTick <= 25 ? type : type + 1;
    platformBlit(SpriteImages[image], table.x[e] - gs.scrollX - 4, table.y[e] - 4);
}

void updateEnemies(World& world)
{
    GameState& gs = world.gs;
    EnemyTable& table = world.enemies;
    for (int e = 0; e < ENEMY_SLOTS; e++) {
        if (!table.active[e]) continue;
        int t = table.type[e];
        if (table.dying[e] == 0 && t <= 164) walkerStep(world, e);
        if (table.dying[e] == 0 && t == ENEMY_BOSS) bossStep(world, e);
        if (table.dying[e] == 1 && t <= 164) {
            // A knocked-out enemy always flies off to the right.
            table.x[e] += 1;
            table.y[e] = arcHeight(table, e);
        }
        if (table.dying[e] == 1 && t == ENEMY_BOSS) bossBonus(gs);
        drawEnemy(gs, table, table.type[e], e);
        int heroX = gs.scrollX + HERO_SCREEN_X;
        // The heavy enemy is not forgotten when left behind.
        if (t != ENEMY_GOLEM && (heroX - table.x[e] > 500 || table.y[e] > 191)) table.active[e] = 0;
        if (t == ENEMY_GOLEM && table.y[e] > 191) table.active[e] = 0;
    }
}
