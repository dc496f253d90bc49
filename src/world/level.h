// The level files, the in-memory tile maps and what every tile code means.
#pragma once
#include <cstdint>

struct GameState;

enum { LEVEL_ROWS = 13, LEVEL_COLUMNS = 400, LEVEL_CELLS = LEVEL_ROWS * LEVEL_COLUMNS, LEVEL_COUNT = 20 };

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
    return level >= 0 && level <= LEVEL_COUNT && row >= 0 && row < LEVEL_ROWS && column >= 0 && column < LEVEL_COLUMNS;
}
inline int mapCell(int level, int row, int column)
{
    if (!insideMap(level, row, column)) return 0;
    return LevelMaps[level * LEVEL_CELLS + row * LEVEL_COLUMNS + column];
}
// Writes outside the map are ignored.
void setMapCell(int level, int row, int column, int code);

// Tile classes: what each code is to the hero, the enemies, the crane and
// the drawing, as one table of attributes.
enum {
    TILE_CLASS_HERO_SOLID = 1,   // blocks the hero from every side
    TILE_CLASS_ONE_WAY = 2,      // ground only from above
    TILE_CLASS_ENEMY_SOLID = 4,  // blocks enemies (and catches checkpoint flags)
    TILE_CLASS_LADDER = 8,
    TILE_CLASS_CANNON = 16,
    TILE_CLASS_PATH_MARKER = 32,  // a moving platform's path
    TILE_CLASS_FOREGROUND = 64,   // drawn again after the hero
    TILE_CLASS_PAD = 128          // a piece of a launch pad
};
struct TileClassRun {
    int first, last;
    uint8_t classes;
};
// Every code not named here has no class. The crane buttons stop the hero
// but not the enemies, and the one-way ledges the enemies but not the hero.
constexpr TileClassRun TILE_CLASS_RUNS[] = {
    {1, 5, TILE_CLASS_HERO_SOLID | TILE_CLASS_ENEMY_SOLID},
    {TILE_ONE_WAY_FIRST, TILE_ONE_WAY_LAST, TILE_CLASS_ONE_WAY | TILE_CLASS_ENEMY_SOLID},
    {9, 20, TILE_CLASS_HERO_SOLID | TILE_CLASS_ENEMY_SOLID},
    {TILE_LADDER, TILE_LADDER_TOP, TILE_CLASS_LADDER},
    {TILE_CRANE_BUTTON_GEAR1, TILE_CRANE_BUTTON_GEAR2, TILE_CLASS_HERO_SOLID},
    {TILE_PAD_PIECE_LEFT, TILE_PAD_PIECE_RIGHT, TILE_CLASS_HERO_SOLID | TILE_CLASS_ENEMY_SOLID | TILE_CLASS_PAD},
    {TILE_CANNON_RANDOM_H, TILE_CANNON_RANDOM_V,
     TILE_CLASS_HERO_SOLID | TILE_CLASS_ENEMY_SOLID | TILE_CLASS_CANNON | TILE_CLASS_FOREGROUND},
    {TILE_DEFLECT_UP, TILE_DEFLECT_DOWN, TILE_CLASS_HERO_SOLID | TILE_CLASS_ENEMY_SOLID},
    {TILE_CANNON_STEADY_H, TILE_CANNON_STEADY_V,
     TILE_CLASS_HERO_SOLID | TILE_CLASS_ENEMY_SOLID | TILE_CLASS_CANNON | TILE_CLASS_FOREGROUND},
    {TILE_FOREGROUND_FIRST, TILE_FOREGROUND_LAST, TILE_CLASS_FOREGROUND},
    {TILE_PATH_SIZE1, TILE_PATH_START, TILE_CLASS_PATH_MARKER},
};
// The runs laid out by code, so a class test is one look-up.
struct TileClassTable {
    uint8_t of[256];
};
constexpr TileClassTable makeTileClassTable()
{
    TileClassTable table{};
    for (const TileClassRun& run : TILE_CLASS_RUNS)
        for (int code = run.first; code <= run.last; code++) table.of[code] |= run.classes;
    return table;
}
inline constexpr TileClassTable TILE_CLASSES = makeTileClassTable();
inline int tileClasses(int code) { return code >= 0 && code < 256 ? TILE_CLASSES.of[code] : 0; }

inline int isHeroSolid(int code) { return (tileClasses(code) & TILE_CLASS_HERO_SOLID) != 0; }
inline int isOneWay(int code) { return (tileClasses(code) & TILE_CLASS_ONE_WAY) != 0; }
inline int isEnemySolid(int code) { return (tileClasses(code) & TILE_CLASS_ENEMY_SOLID) != 0; }
inline int isLadder(int code) { return (tileClasses(code) & TILE_CLASS_LADDER) != 0; }
inline int isCannon(int code) { return (tileClasses(code) & TILE_CLASS_CANNON) != 0; }
inline int isPathMarker(int code) { return (tileClasses(code) & TILE_CLASS_PATH_MARKER) != 0; }
inline int isForeground(int code) { return (tileClasses(code) & TILE_CLASS_FOREGROUND) != 0; }
inline int isPadTile(int code) { return (tileClasses(code) & TILE_CLASS_PAD) != 0; }

void loadLevel(const char* name, int level);
void setBackColour(GameState& gs);
void restoreTakenCoins(GameState& gs);
