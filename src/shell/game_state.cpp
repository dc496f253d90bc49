// The record's small helpers that every subsystem calls: number texts and
// points. The resets, which call into every subsystem, live in resets.cpp.
#include <cstdio>
#include "shell/game_state.h"
void formatNumber(char* text, int size, int value) { snprintf(text, (size_t)size, "%d", value); }
void formatScore(GameState& gs) { formatNumber(gs.scoreText, sizeof gs.scoreText, gs.score); }
void formatLives(GameState& gs) { formatNumber(gs.livesText, sizeof gs.livesText, gs.lives); }
void formatLevel(GameState& gs) { formatNumber(gs.levelText, sizeof gs.levelText, gs.level); }
void formatTime(GameState& gs) { formatNumber(gs.timeText, sizeof gs.timeText, gs.timeLeft); }

void gainPoints(GameState& gs, int points)
{
    gs.score += points;
    gs.extraLifePoints += points;
}

void payPoints(GameState& gs, int points) { gs.score -= points; }
