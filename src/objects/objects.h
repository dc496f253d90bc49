// The level objects: moving platforms, crumbling blocks, enemies with the
// boss, cannons and their projectiles. Each table is a record of parallel
// arrays indexed by slot; objects never move between slots.
#pragma once
#include <cstdint>

struct GameState;

struct PlatformTable {
    int32_t horizontal[30];
    int32_t sizeCode[30];
    int32_t x[30];
    int32_t y[30];
    int32_t motion[30];
    int32_t startX[30];
    int32_t startY[30];
    int32_t endX[30];
    int32_t endY[30];
    int32_t count;
};

struct FallingBlockTable {
    int32_t phase[1000];
    int32_t timer[1000];
    int32_t x[1000];
    int32_t y[1000];
    int32_t row[1000];
    int32_t column[1000];
    int32_t count;
};

struct EnemyTable {
    uint8_t active[25];
    int32_t x[25];
    int32_t y[25];
    int32_t direction[25];
    int32_t type[25];
    int32_t dying[25];
    int32_t animTick;
    int32_t arcX[25];
    int32_t arcY[25];
    int32_t bossTimer;
    int32_t bossHealth;
    int32_t bossHurt;
};

struct CannonTable {
    uint8_t active[50];
    int32_t row[50];
    int32_t column[50];
    int32_t timer[50];
    int32_t kind[50];
};

struct ProjectileTable {
    uint8_t active[300];
    int32_t x[300];
    int32_t y[300];
    int32_t direction[300];
};

// Moving platforms.
int platformWidth(const PlatformTable& table, int n);
void clearPlatforms(PlatformTable& table);
void buildPlatforms(PlatformTable& table, int level);
int findPlatformUnderHero(const GameState& gs, const PlatformTable& table);
void movePlatforms(PlatformTable& table);
void carryHero(GameState& gs, const PlatformTable& table);
void drawPlatforms(const PlatformTable& table, int scrollX);

// Falling blocks.
void clearFallingBlocks(FallingBlockTable& table);
void crumbleUnderHero(GameState& gs, FallingBlockTable& table);
void crumbleUnderEnemy(int e, const EnemyTable& enemies, GameState& gs, FallingBlockTable& table);
void updateFallingBlocks(FallingBlockTable& table, int level, int scrollX);

// Enemies.
void clearEnemies(EnemyTable& table);
void spawnEnemiesAhead(GameState& gs, EnemyTable& table);
void spawnEnemy(EnemyTable& table, int column, int row, int type);
void updateEnemies(GameState& gs, EnemyTable& table, FallingBlockTable& blocks,
                   PlatformTable& platforms, CannonTable& cannons, ProjectileTable& projectiles);
int enemyCanGoLeft(const GameState& gs, const EnemyTable& table, int e);
int enemyCanGoRight(const GameState& gs, const EnemyTable& table, int e);
int enemyCanFall(const GameState& gs, const EnemyTable& table, int e);
int classifyContact(const GameState& gs, const EnemyTable& table, int e);
void resolveContact(GameState& gs, EnemyTable& table, int e, FallingBlockTable& blocks,
                    PlatformTable& platforms, CannonTable& cannons, ProjectileTable& projectiles);
void knockOut(EnemyTable& table, int e);
int arcHeight(const EnemyTable& table, int e);
void drawEnemy(const GameState& gs, const EnemyTable& table, int type, int e);
void hurtHero(GameState& gs, int side);

// The boss.
void bossStep(GameState& gs, EnemyTable& table, int e, FallingBlockTable& blocks,
              PlatformTable& platforms, CannonTable& cannons, ProjectileTable& projectiles);
void bossBonus(GameState& gs, EnemyTable& table, int e);
void hitBoss(GameState& gs, EnemyTable& table, int e, FallingBlockTable& blocks,
             PlatformTable& platforms, CannonTable& cannons, ProjectileTable& projectiles);
void defeatBoss(int e, GameState& gs, EnemyTable& table, FallingBlockTable& blocks,
                ProjectileTable& projectiles, CannonTable& cannons);

// Cannons and projectiles.
void clearCannons(CannonTable& table);
void clearProjectiles(ProjectileTable& table);
void scanAhead(CannonTable& cannons, GameState& gs, EnemyTable& enemies);
void registerCannon(CannonTable& cannons, const GameState& gs, int column, int row);
void countDownCannons(CannonTable& cannons);
void updateProjectiles(CannonTable& cannons, GameState& gs, ProjectileTable& projectiles);
void fireCannon(CannonTable& cannons, ProjectileTable& projectiles, int i, int heroCol, int heroRow);
void deflectProjectile(const GameState& gs, ProjectileTable& projectiles, int p);
void drawProjectile(const GameState& gs, const ProjectileTable& projectiles, int p);
