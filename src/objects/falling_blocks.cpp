// Crumbling blocks: a block stood on cracks for 30 frames, then its cell
// empties and a copy drops out of the world at 3 pixels per frame.
#include "objects/objects.h"
#include "core/game_state.h"
#include "core/resources.h"
#include "world/level.h"
#include "platform/platform.h"

enum { BLOCK_SLOTS = 1000, PHASE_FREE = 0, PHASE_CRACKING = 1, PHASE_FALLING = 2 };

void clearFallingBlocks(FallingBlockTable& table)
{
    // Only the phases are reset; stale row and column values stay, but with count at 0 no lookup
    // reaches them, so every cell can crack again after a clear.
    for (int i = 0; i < BLOCK_SLOTS; i++) table.phase[i] = PHASE_FREE;
    table.count = 0;
}

static bool started(const FallingBlockTable& table, int row, int column)
{
    // A slot is never freed again before the next clear, so each cell starts cracking at most once
    // per clear of the table.
    for (int i = 0; i < table.count; i++)
        if (table.row[i] == row && table.column[i] == column && table.phase[i] != PHASE_FREE) return true;
    return false;
}

// A full table starts no further block.
static void startBlock(FallingBlockTable& table, int row, int column)
{
    // The entries are appended and count only grows, so 1000 is the total number of blocks that
    // can start between two clears.
    if (table.count >= BLOCK_SLOTS) return;
    int n = table.count;
    table.phase[n] = PHASE_CRACKING;
    table.row[n] = row;
    table.column[n] = column;
    // Cells are 16 pixels square: row 10, column 5 gives x 80, y 160.
    table.x[n] = 16 * column;
    table.y[n] = 16 * row;
    // The 30 is counted down one per call of updateFallingBlocks.
    table.timer[n] = 30;
    table.count++;
}

void crumbleUnderHero(GameState& gs, FallingBlockTable& table)
{
    if (gs.canDown == 1) return;
    // The row under the hero: heroY 54 gives (54 + 10) / 16 = 4, plus 1, row 5.
    int row = (gs.heroY + 10) / 16 + 1;
    // Two probe columns 10 pixels apart: scrollX 100 gives column 15 here and 16 below.
    int left = (gs.scrollX + 147) / 16;
    int right = (gs.scrollX + 157) / 16;
    bool leftTaken = started(table, row, left);
    bool rightTaken = started(table, row, right);
    // No block cracks in the first seconds of a level.
    if (!leftTaken && gs.timeLeft <= 196 && mapCell(gs.level, row, left) == TILE_CRUMBLING)
        startBlock(table, row, left);
    if (!rightTaken && gs.timeLeft <= 196 && mapCell(gs.level, row, right) == TILE_CRUMBLING)
        startBlock(table, row, right);
}

void crumbleUnderEnemy(int e, const EnemyTable& enemies, GameState& gs, FallingBlockTable& table)
{
    if (enemyCanFall(gs, enemies, e) != 0) return;
    // The enemy's middle, 8 pixels in, picks the cell; the row is the one below.
    int row = (enemies.y[e] + 8) / 16 + 1;
    int column = (enemies.x[e] + 8) / 16;
    if (!started(table, row, column) && mapCell(gs.level, row, column) == TILE_CRUMBLING)
        startBlock(table, row, column);
}

void updateFallingBlocks(FallingBlockTable& table, int level, int scrollX)
{
    for (int i = 0; i < table.count; i++) {
        if (table.phase[i] == PHASE_CRACKING && table.timer[i] > 0) table.timer[i] -= 1;
        // In the frame the timer reaches 0 the cell is emptied, so nothing stands on it from then
        // on.
        if (table.phase[i] == PHASE_CRACKING && table.timer[i] == 0) {
            table.phase[i] = PHASE_FALLING;
            setMapCell(level, table.row[i], table.column[i], TILE_EMPTY);
        }
        // From y 160 the copy takes 20 frames to pass 220; after that it is neither moved nor
        // drawn, but its slot stays taken.
        if (table.phase[i] == PHASE_FALLING && table.y[i] < 220) {
            table.y[i] += 3;
            platformBlit(TileImages[TILE_CRUMBLING], table.x[i] - scrollX, table.y[i]);
        }
    }
}
