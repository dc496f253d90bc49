/*
 * Writes one level of the level table to a file named after its number, as space-separated decimal
 * cells, one row per line.
 */
#include "support/level_file_writer.h"
#include <fstream>
#include "world/level.h"

void writeLevelFile(const std::string& dir, int level)
{
    std::ofstream out(dir + "/" + std::to_string(level));
    for (int r = 0; r < LEVEL_ROWS; r++) {
        for (int c = 0; c < LEVEL_COLUMNS; c++) out << mapCell(level, r, c) << ' ';
        out << '\n';
    }
}
