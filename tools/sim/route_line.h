// One line of a route or of the runner's input script: "FRAME +B" presses
// button B in frame FRAME (from 1), "FRAME -B" lets it go; blank lines and
// lines whose first word starts with # hold nothing.
#pragma once
#include <cstdlib>
#include <sstream>
#include <string>

// Answers 1 for an input (frame, press, button set), 0 for a line that holds
// nothing and -1 for a line that is neither.
inline int readRouteLine(const std::string& line, long& frame, bool& press, int& button)
{
    size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos || line[start] == '#') return 0;
    std::istringstream words(line);
    std::string frameWord, buttonWord, rest;
    words >> frameWord >> buttonWord;
    bool ok = !frameWord.empty() && buttonWord.size() >= 2 && !(words >> rest) &&
              (buttonWord[0] == '+' || buttonWord[0] == '-') &&
              frameWord.find_first_not_of("0123456789") == std::string::npos &&
              buttonWord.find_first_not_of("0123456789", 1) == std::string::npos && frameWord.size() <= 9 &&
              buttonWord.size() <= 4;
    frame = ok ? atol(frameWord.c_str()) : 0;
    if (!ok || frame < 1) return -1;
    press = buttonWord[0] == '+';
    button = atoi(buttonWord.c_str() + 1);
    return 1;
}
