// The record's small helpers that every subsystem calls: number texts and
// points, the random seed. The resets, which call into every subsystem,
// live in shell/resets.cpp.
#include <cstdio>
#include <ctime>
#include "core/game_state.h"
#include "platform/game_random.h"
void formatNumber(char* text, int size, int value) { snprintf(text, (size_t)size, "%d", value); }
void formatScore(GameState& gs) { formatNumber(gs.scoreText, sizeof gs.scoreText, gs.score); }
void formatLives(GameState& gs) { formatNumber(gs.livesText, sizeof gs.livesText, gs.lives); }
void formatLevel(GameState& gs) { formatNumber(gs.levelText, sizeof gs.levelText, gs.level); }
void formatTime(GameState& gs) { formatNumber(gs.timeText, sizeof gs.timeText, gs.timeLeft); }

void advanceFrameTick(GameState& gs)
{
    gs.frameTick += 1;
    if (gs.frameTick == 20) gs.frameTick = 0;
}

void gainPoints(GameState& gs, int points)
{
    gs.score += points;
    gs.extraLifePoints += points;
}

void payPoints(GameState& gs, int points) { gs.score -= points; }

long randomSeedOverride = -1;

void seedRandom()
{
    if (randomSeedOverride >= 0)
        seedGameRandom((unsigned)randomSeedOverride);
    else
        seedGameRandom((unsigned)time(nullptr));
}
