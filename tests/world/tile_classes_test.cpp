// The tile classes: the table of attributes answers, for every code a map
// cell can hold, what the rules were written as before the table, range by
// range.
#include <gtest/gtest.h>
#include "world/level.h"

namespace {

// The classes as the rules state them, one expression each.
bool heroSolid(int c)
{
    return (c >= 1 && c <= 5) || (c >= 9 && c <= 20) || c == 25 || c == 26 || (c >= 29 && c <= 36) || c == 40 ||
           c == 41;
}
bool oneWay(int c) { return c >= 6 && c <= 8; }
bool enemySolid(int c) { return (c >= 1 && c <= 20) || (c >= 29 && c <= 36) || c == 40 || c == 41; }
bool ladder(int c) { return c == 23 || c == 24; }
bool cannon(int c) { return c == 33 || c == 34 || c == 40 || c == 41; }
bool pathMarker(int c) { return c >= 200 && c <= 203; }
bool foreground(int c) { return cannon(c) || c == 80 || c == 81; }
bool pad(int c) { return c >= 29 && c <= 32; }

TEST(TileClasses, EveryCodeAMapCellCanHoldHasTheClassesOfItsRules)
{
    // Cells hold words of up to four digits; the negative and the largest
    // codes have no class.
    for (int c = -1; c <= 65535; c++) {
        ASSERT_EQ(isHeroSolid(c) != 0, heroSolid(c)) << c;
        ASSERT_EQ(isOneWay(c) != 0, oneWay(c)) << c;
        ASSERT_EQ(isEnemySolid(c) != 0, enemySolid(c)) << c;
        ASSERT_EQ(isLadder(c) != 0, ladder(c)) << c;
        ASSERT_EQ(isCannon(c) != 0, cannon(c)) << c;
        ASSERT_EQ(isPathMarker(c) != 0, pathMarker(c)) << c;
        ASSERT_EQ(isForeground(c) != 0, foreground(c)) << c;
        ASSERT_EQ(isPadTile(c) != 0, pad(c)) << c;
    }
}

}  // namespace
