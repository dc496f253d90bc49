/*
 * Helpers over the level's object tables.
 */
#include "core/world.h"

int platformWidth(const PlatformTable& table, int n)
{
    switch (table.sizeCode[n]) {
    case 1: return 48;
    case 2: return 80;
    default: return 16;
    }
}

int advanceAnimTick(EnemyTable& table)
{
    table.animTick += 1;
    // Starting from 0, every 50th call wraps the counter back to 0 and answers 1.
    if (table.animTick != 50) return 0;
    table.animTick = 0;
    return 1;
}
