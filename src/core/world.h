// The records the play loop owns for the whole run of the program: the game
// state and the five tables of level objects. Each table is a record of
// parallel arrays indexed by slot; a new object takes the first free slot and
// objects never move between slots.
#pragma once
#include <cstdint>
#include "core/game_state.h"

enum { PLATFORM_SLOTS = 30 };

// A slot is in use while its index is below count.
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

// A slot is in use while its index is below count.
struct FallingBlockTable {
    int32_t phase[1000];
    int32_t timer[1000];
    int32_t x[1000];
    int32_t y[1000];
    int32_t row[1000];
    int32_t column[1000];
    int32_t count;
};

// A slot is in use while active is 1. The table also holds animTick, the
// 0..49 frame counter that paces the level's clock, and the boss's words.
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

// A slot is in use while active is 1 (so for projectiles too).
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

// Everything the play loop owns for the whole run of the program.
struct World {
    GameState gs;
    CannonTable cannons;
    ProjectileTable projectiles;
    EnemyTable enemies;
    PlatformTable platforms;
    FallingBlockTable blocks;
};

// A platform's width in pixels from its size code.
int platformWidth(const PlatformTable& table, int n);

// One frame further in the enemies' 50-frame cycle; answers 1 when it starts
// again (the play loop counts a unit of the level's time then).
int advanceAnimTick(EnemyTable& table);
