// Opening the files the game reads from its working folder.
#pragma once
#include <cstdio>

// Opens `name` for reading. The open does not wait, and anything but a
// regular file (or a link to one) is refused: a named pipe in a data file's
// place would otherwise hold the start-up before the title for ever, and a
// device such as /dev/zero would never end. A refused file is named on the
// standard error stream. Answers nullptr when the file cannot be opened or
// is refused.
FILE* openDataFile(const char* name);

// The game's own line for a data file that could not be opened, on the
// standard output without an end of line (as the game has always said it).
void reportUnopenedFile();
