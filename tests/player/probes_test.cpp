// The hero's collision probes, one table of cases per probe. Every case
// starts from an empty level and places only the cells it names.
#include <vector>
#include "support/fixture.h"
#include "player/player.h"

namespace {

struct Cell {
    int row, column, code;
};

// craneState 0 and hookY -230 are the values the crane ends at after a full cycle, so the hook
// plays no part unless a case sets them.
struct ProbeCase {
    const char* what;
    int scrollX;  // the hero's left edge is scrollX + 144
    int heroY;
    std::vector<Cell> cells;
    int expected;
    int craneState = 0;
    int hookY = -230;
};

struct Probes : GameFixture {
    void place(const ProbeCase& c)
    {
        // Rows 0..12 of every column are emptied first, so no cell from an earlier case stays
        // under the next one.
        fill(0, 0, 12, LEVEL_COLUMNS - 1, 0);
        for (const Cell& cell : c.cells) put(cell.row, cell.column, cell.code);
        gs->scrollX = c.scrollX;
        // heroX is kept equal to scrollX + 144 so a probe reading either field sees the same left
        // edge.
        gs->heroX = c.scrollX + 144;
        gs->heroY = c.heroY;
        gs->craneState = c.craneState;
        gs->hookY = c.hookY;
    }
    void check(const std::vector<ProbeCase>& cases, int (*probe)(const GameState&))
    {
        for (const ProbeCase& c : cases) {
            place(c);
            EXPECT_EQ(probe(*gs), c.expected) << c.what;
        }
    }
};

// Worked x: scrollX 66 gives left edge 210, x offset 14 is 224, column 14; at scrollX 65 offset 14
// is 223 in column 13 and only offset 15 reaches column 14. At heroY 140 rows 8, 9 and 10 are
// read, rows 7 and 11 are not.
TEST_F(Probes, Right)
{
    // clang-format off
    check({
              {"free at the level's right end scroll 6080", 6080, 150, {}, 0},
              {"free one pixel before the end", 6079, 150, {}, 1},
              {"wall in the column of x offset 14", 66, 150, {{10, 14, 1}}, 0},
              {"wall only under x offset 15: not sampled", 65, 150, {{10, 14, 1}}, 1},
              {"head row", 56, 140, {{8, 13, 1}}, 0},
              {"middle row only: (heroY + 15) / 16", 56, 140, {{9, 13, 1}}, 0},
              {"feet row", 56, 140, {{10, 13, 1}}, 0},
              {"row under the feet is not sampled", 56, 140, {{11, 13, 1}}, 1},
              {"row over the head is not sampled", 56, 140, {{7, 13, 1}}, 1},
              {"one-way tiles do not block", 56, 150, {{10, 13, 7}}, 1},
              {"ladders, coins, deadly tiles do not block", 56, 150, {{9, 13, 23}, {10, 13, 37}}, 1},
              {"deadly tile does not block", 56, 150, {{10, 13, 21}}, 1},
              {"crane button blocks", 56, 150, {{10, 13, 25}}, 0},
              {"cannon blocks", 56, 150, {{9, 13, 40}}, 0},
          },
        // clang-format on
        probeRight);
}

// Worked x: scrollX 63 gives left edge 207, so offset 1 is 208 in column 13 while offset 0 stays
// in column 12. Codes 2, 3 and 4 block like 1.
TEST_F(Probes, Left)
{
    // clang-format off
    check({
              {"wall in the column of x offset 1", 63, 150, {{10, 13, 1}}, 0},
              {"wall only under x offset 0: not sampled", 63, 150, {{10, 12, 1}}, 1},
              {"head row", 56, 140, {{8, 12, 2}}, 0},
              {"middle row", 56, 140, {{9, 12, 3}}, 0},
              {"feet row", 56, 140, {{10, 12, 4}}, 0},
              {"row under the feet", 56, 140, {{11, 12, 1}}, 1},
              {"one-way tile", 56, 150, {{10, 12, 8}}, 1},
              {"no edge rule on the left", -140, 150, {}, 1},
          },
        // clang-format on
        probeLeft);
}

// C++ division truncates toward zero: heroY -14 reads (-15) / 16 = 0, while -15 gives -16 / 16 =
// -1, off the map, and answers free. With hookY -90 the grip sits 190 lower at 100, which blocks a
// hero whose top is 100 in states 1 and 2 but not one at 101; states 3 and 4 never block.
TEST_F(Probes, Up)
{
    // clang-format off
    check({
              {"row (heroY - 1) / 16 at x offset 2", 56, 150, {{9, 12, 1}}, 0},
              {"row (heroY - 1) / 16 at x offset 13", 56, 150, {{9, 13, 1}}, 0},
              {"x offset 1 only: not sampled", 62, 150, {{9, 12, 1}}, 1},
              {"one-way tile above", 56, 150, {{9, 12, 6}}, 1},
              {"heroY 16 reads row 0", 56, 16, {{0, 12, 1}}, 0},
              {"heroY 17 reads row 1", 56, 17, {{0, 12, 1}}, 1},
              {"heroY -14 still reads row 0", 56, -14, {{0, 12, 1}}, 0},
              {"heroY -15 answers without reading", 56, -15, {{0, 12, 1}}, 1},
              {"hook coming down, grip at his top", 56, 100, {}, 0, 1, -90},
              {"hook coming down, grip above his top", 56, 101, {}, 1, 1, -90},
              {"hook lifting him", 56, 100, {}, 0, 2, -90},
              {"hook lowering him: free", 56, 100, {}, 1, 3, -90},
              {"hook going up: free", 56, 100, {}, 1, 4, -90},
          },
        // clang-format on
        probeUp);
}

// One-way tiles 6, 7 and 8 hold him only when his feet are exactly on the tile's top; at heroY 151
// he is inside it. The two feet are not symmetric: a right foot inside a one-way tile frees him
// even over solid under the left, but not the other way round.
TEST_F(Probes, Down)
{
    // clang-format off
    check({
              {"empty below", 56, 150, {}, 1},
              {"solid under the right foot", 56, 150, {{11, 13, 1}}, 0},
              {"solid under the left foot", 56, 150, {{11, 12, 1}}, 0},
              {"feet exactly on a tile 7", 56, 150, {{11, 12, 7}, {11, 13, 7}}, 0},
              {"one pixel into a tile 7", 56, 151, {{11, 12, 7}, {11, 13, 7}}, 1},
              {"tiles 6 and 8 hold him too", 56, 150, {{11, 12, 6}, {11, 13, 8}}, 0},
              {"right foot inside a one-way tile wins over solid under the left", 56, 151,
               {{11, 12, 1}, {11, 13, 7}}, 1},
              {"left foot inside a one-way tile, right on solid", 56, 151, {{11, 12, 7}, {11, 13, 1}}, 0},
              {"crane button 25", 56, 150, {{11, 13, 25}}, 0},
              {"crane button 26", 56, 150, {{11, 12, 26}}, 0},
              {"launch pad 30", 56, 150, {{11, 12, 30}}, 0},
              {"launch pad 31", 56, 150, {{11, 13, 31}}, 0},
              {"ladders are not ground", 56, 150, {{11, 12, 23}, {11, 13, 24}}, 1},
              {"coins are not ground", 56, 150, {{11, 12, 37}, {11, 13, 37}}, 1},
              {"deadly tiles are not ground", 56, 150, {{11, 12, 21}, {11, 13, 21}}, 1},
              {"every y from -15 to 15 is row 0", 56, -41, {{0, 12, 1}}, 0},
              {"row under the feet above the map", 56, -42, {{0, 12, 1}}, 1},
          },
        // clang-format on
        probeDown);
}

// Rows are (heroY + 17) / 16: 150 reads row 10, -32 reads (-15) / 16 = 0, -33 reads -1 and 191
// reads 13, both outside the map and answering 0. Columns: scrollX 62 puts offset 1 at 207 in
// column 12 and offset 2 at 208 in empty column 13; scrollX -162 puts offset 2 at -16, column -1,
// and the probe answers 0 without trying offset 13.
TEST_F(Probes, Ladder)
{
    // clang-format off
    check({
              {"ladder at x offset 2", 56, 150, {{10, 12, 23}}, 1},
              {"ladder top at x offset 13", 56, 150, {{10, 13, 24}}, 1},
              {"ladder only under x offset 1", 62, 150, {{10, 12, 23}}, 0},
              {"ladder under x offset 13 in the next column", 67, 150, {{10, 14, 23}}, 1},
              {"row (heroY + 17) / 16", 56, 150, {{9, 12, 23}}, 0},
              {"row above the map", 56, -33, {{0, 12, 23}}, 0},
              {"row 0 from heroY -32", 56, -32, {{0, 12, 23}}, 1},
              {"row below the map", 56, 191, {{12, 12, 23}}, 0},
              {"left column off the map's left: no look at the right one", -162, 150, {{10, 0, 23}}, 0},
              {"left column 0", -161, 150, {{10, 0, 23}}, 1},
              {"left column 400", 6398 - 144, 150, {}, 0},
              {"coin is no ladder", 56, 150, {{10, 12, 37}}, 0},
          },
        // clang-format on
        probeLadder);
}

// The tile covers x 192..207 and y 160..175. Offsets 4 and 12 are read: heroX 179 gives 183 and
// 191, both column 11; 204 gives 208 and 216, both column 13. Row (heroY + 10) / 16: 149 gives 9,
// 150 and 165 give 10, 166 gives 11.
TEST_F(Probes, DeadlyOnlyForAStandingHero)
{
    struct Case {
        int inAir, heroX, heroY, expected;
        const char* what;
    };
    const Case cases[] = {
        {0, 200, 150, 1, "standing with the upper middle in the tile"},
        {1, 200, 150, 0, "in the air"},
        {0, 188, 150, 1, "x offset 4 in the tile's first column"},
        {0, 179, 150, 0, "x offsets 4 and 12 both left of the tile"},
        {0, 180, 150, 1, "x offset 12 in the tile"},
        {0, 203, 150, 1, "x offset 4 in the tile's last column"},
        {0, 204, 150, 0, "both offsets right of the tile"},
        {0, 200, 149, 0, "row (heroY + 10) / 16 above the tile"},
        {0, 200, 165, 1, "row (heroY + 10) / 16 at the tile's bottom"},
        {0, 200, 166, 0, "row (heroY + 10) / 16 below the tile"},
    };
    put(10, 12, 21);
    for (const Case& c : cases) EXPECT_EQ(probeDeadly(c.inAir, c.heroX, c.heroY, 1), c.expected) << c.what;
    // The tile lives only in level 1's map, so asking about level 2 finds nothing there.
    EXPECT_EQ(probeDeadly(0, 200, 150, 2), 0) << "another level's map";
}

TEST_F(Probes, CoinOnlyInItsInner11By11Square)
{
    // The cell spans x 160..175 and y 80..95; only offsets 3 to 13, 11 pixels each way, count as
    // touching the coin.
    put(5, 10, 37);  // x 160..175, y 80..95
    put(0, 0, 37);
    for (int offset = 0; offset < 16; offset++) {
        bool inner = offset >= 3 && offset <= 13;
        EXPECT_EQ(probeCoin(*gs, 160 + offset, 88), inner ? 1 : 0) << "x offset " << offset;
        EXPECT_EQ(probeCoin(*gs, 168, 80 + offset), inner ? 1 : 0) << "y offset " << offset;
    }
    EXPECT_EQ(probeCoin(*gs, 168, 88 + 16), 0) << "the cell below holds no coin";
    // Negative coordinates answer 0 even though truncation would put -5 in column or row 0, where
    // a coin sits; (5, 5) at offset 5 inside that cell finds it.
    EXPECT_EQ(probeCoin(*gs, -5, 5), 0);
    EXPECT_EQ(probeCoin(*gs, 5, -5), 0);
    EXPECT_EQ(probeCoin(*gs, 5, 5), 1);
}

}  // namespace
