// The level objects: moving platforms, crumbling blocks, enemies with the
// boss, cannons and their projectiles, and the scripted sequences that run
// whole frames of them. Their tables are in core/world.h.
#pragma once
#include "core/world.h"

// Moving platforms.
void clearPlatforms(PlatformTable& table);
void buildPlatforms(PlatformTable& table, int level);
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
void updateEnemies(World& world);
int enemyCanGoLeft(const GameState& gs, const EnemyTable& table, int e);
int enemyCanGoRight(const GameState& gs, const EnemyTable& table, int e);
int enemyCanFall(const GameState& gs, const EnemyTable& table, int e);
void turnAtWalls(const GameState& gs, EnemyTable& table, int e);
int classifyContact(const GameState& gs, const EnemyTable& table, int e);
void resolveContact(World& world, int e);
void knockOut(EnemyTable& table, int e);
int arcHeight(const EnemyTable& table, int e);
void drawEnemy(const GameState& gs, const EnemyTable& table, int type, int e);
void hurtHero(GameState& gs, int side);

// The boss.
void bossStep(World& world, int e);
void bossBonus(GameState& gs);
void hitBoss(World& world, int e);
void defeatBoss(World& world, int e);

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

// The scripted sequences (the death, the launch, the return to the
// checkpoint, the boss's defeat) run their own frames inside one frame of
// play. Every such frame keeps the play frame's pace and tile animation,
// and ends with the foreground tiles and the HUD; the parts in between are
// the sequence's own.
struct SequenceFrame {
    bool enemiesClock;                         // the enemies' shared counter runs
    bool flipFirst;                            // the flip opens the frame, so it shows what the previous one drew
    void (*drawLevel)(World& world, int arg);  // after the tile window
    bool projectiles;                          // the projectiles move and the pad tiles are drawn
    bool crane;                                // the crane hook works
    void (*drawOverForeground)(World& world, int arg);  // after the foreground tiles, or none
    int arg;                                            // handed to both
};
void runSequenceFrame(World& world, const SequenceFrame& frame);
void launchHero(World& world);
void returnToCheckpoint(World& world);
