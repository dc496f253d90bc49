// The high-score file "scr": one decimal word in the working folder, read by
// both score screens and rewritten by the game-over screen when a game beats
// it.
#pragma once
#include <cstdint>

struct HighScore {
    char text[10];  // the word from the file, at most 9 characters, shown as it is
    int32_t value;
};

// Reads "scr". With no file or no word, the text is "0" and the value 0; a
// file that cannot be opened is said on the standard output.
void readHighScore(HighScore& high);

// Stores `scoreText` when `score` is still above the high score in "scr".
// Another game may have stored a better one since this game read it, so the
// file is read again under a lock that every game takes for its save.
// Answers 1 when the score was stored, 0 when "scr" already held as much,
// -1 when it could not be stored (said on the standard error stream).
int saveHighScore(const char* scoreText, int32_t score);
