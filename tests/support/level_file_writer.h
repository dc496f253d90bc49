// Writing a level of the level table out as a level file, so that a lost
// life, which reads the level's file again, finds the test's own map.
#pragma once
#include <string>

// Writes the current cells of `level` as the file `dir`/`level` (5200
// decimal words, one row per line).
void writeLevelFile(const std::string& dir, int level);
