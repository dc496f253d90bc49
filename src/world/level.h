// The level files, the in-memory tile maps and what every tile code means.
#pragma once
#include <cstdint>

struct GameState;

enum {
    LEVEL_ROWS = 13,
    LEVEL_COLUMNS = 400,
    LEVEL_CELLS = LEVEL_ROWS * LEVEL_COLUMNS,
    LEVEL_COUNT = 20
};

// Tile codes with a meaning of their own.
enum {
    TILE_EMPTY = 0,
    TILE_CRANE_BASE = 2,
    TILE_CRUMBLING = 5,
    TILE_ONE_WAY_FIRST = 6,
    TILE_ONE_WAY_LAST = 8,
    TILE_EXIT = 9,
    TILE_CRANE_BASE_GEAR2 = 11,
    TILE_CRANE_BASE_GEAR1 = 12,
    TILE_DEADLY = 21,
    TILE_PLATFORM_SEGMENT = 22,
    TILE_LADDER = 23,
    TILE_LADDER_TOP = 24,
    TILE_CRANE_BUTTON_GEAR1 = 25,
    TILE_CRANE_BUTTON_GEAR2 = 26,
    TILE_CRANE_PRESSED_GEAR1 = 27,
    TILE_CRANE_PRESSED_GEAR2 = 28,
    TILE_PAD_PIECE_LEFT = 29,
    TILE_PAD_LEFT = 30,
    TILE_PAD_RIGHT = 31,
    TILE_PAD_PIECE_RIGHT = 32,
    TILE_CANNON_RANDOM_H = 33,
    TILE_CANNON_RANDOM_V = 34,
    TILE_DEFLECT_UP = 35,
    TILE_DEFLECT_DOWN = 36,
    TILE_COIN = 37,
    TILE_COIN_FRAME_A = 38,
    TILE_COIN_FRAME_B = 39,
    TILE_CANNON_STEADY_H = 40,
    TILE_CANNON_STEADY_V = 41,
    TILE_FOREGROUND_FIRST = 80,
    TILE_FOREGROUND_LAST = 81,
    TILE_SPAWN_FIRST = 150,
    TILE_BOSS = 165,
    TILE_SPAWN_LAST = 179,
    TILE_PATH_SIZE1 = 200,
    TILE_PATH_SIZE3 = 201,
    TILE_PATH_SIZE5 = 202,
    TILE_PATH_START = 203
};

// [level 0..20][row 0..12][column 0..399]; level 0 is never used.
extern uint16_t LevelMaps[(LEVEL_COUNT + 1) * LEVEL_CELLS];

// Every map read goes through here: outside the map there are no cells, and
// the answer is 0 (empty). Inline, since the tile window alone reads some
// three hundred cells a frame.
inline bool insideMap(int level, int row, int column)
{
    return level >= 0 && level <= LEVEL_COUNT && row >= 0 && row < LEVEL_ROWS &&
           column >= 0 && column < LEVEL_COLUMNS;
}
inline int mapCell(int level, int row, int column)
{
    if (!insideMap(level, row, column)) return 0;
    return LevelMaps[level * LEVEL_CELLS + row * LEVEL_COLUMNS + column];
}
// Writes outside the map are ignored.
void setMapCell(int level, int row, int column, int code);

// Tile classes.
int isHeroSolid(int code);      // blocks the hero from every side
int isOneWay(int code);         // ground only from above
int isEnemySolid(int code);     // blocks enemies (and catches checkpoint flags)
int isLadder(int code);
inline int isCannon(int code)
{
    return code == TILE_CANNON_RANDOM_H || code == TILE_CANNON_RANDOM_V || code == TILE_CANNON_STEADY_H ||
           code == TILE_CANNON_STEADY_V;
}
inline int isPathMarker(int code) { return code >= TILE_PATH_SIZE1 && code <= TILE_PATH_START; }
// Drawn after the hero.
inline int isForeground(int code)
{
    return isCannon(code) || code == TILE_FOREGROUND_FIRST || code == TILE_FOREGROUND_LAST;
}
int isPadTile(int code);

void loadLevel(const char* name, int level);
void setBackColour(GameState& gs);
void restoreTakenCoins(GameState& gs);
