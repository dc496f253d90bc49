// The running game's record and its small helpers (texts, points); the
// resets that give it a defined state are in resets.h.
#pragma once
#include <cstdint>
#include "objects/objects.h"

struct GameState {
    int32_t walkTick;
    int32_t frameTick;
    int32_t climbTick;
    int32_t playing;
    int32_t level;
    char levelText[8];
    int32_t coins;
    int32_t score;
    char scoreText[12];
    int32_t scrollX;
    int32_t heroX;
    int32_t heroY;
    int32_t jumpTick;
    int32_t jumpHold;
    int32_t pose;
    int32_t facing;
    int32_t lastDir;
    int32_t lives;
    int32_t speedStep;
    int32_t speed;
    int32_t fallTick;
    int32_t fallSpeed;
    int32_t riseSpeed;
    int32_t prevScrollX;
    int32_t platformIndex;
    int32_t jumpLimit;
    int32_t gear;
    int32_t armour[5];
    int32_t armourFrom;
    int32_t armourTo;
    int32_t checkpointCol;
    int32_t checkpointRow;
    int32_t checkpointFlagY;
    int32_t hurtTimer;
    int32_t hookY;
    int32_t hookTick;
    int32_t craneRow;
    int32_t craneCol;
    int32_t craneState;
    int32_t overlayX[265];
    int32_t overlayY[265];
    int32_t overlayTile[265];
    int32_t overlayCount;
    int32_t timeLeft;
    int32_t craneKind;
    uint32_t backColour;
    char livesText[5];
    char timeText[7];
    uint8_t takenCoins[13 * 400];
    uint8_t checkpointSet;
    uint8_t armourPending;
    uint8_t canLeft, canRight, canUp, canDown;
    uint8_t hit;
    uint8_t onLadder;
    uint8_t climbing;
    uint8_t heldJump, heldLeft, heldRight, heldUp, heldDown, heldRun;
    int32_t extraLifePoints;
    int32_t backdropX[12];
    int32_t backdropY[11];
};

// Everything the play loop owns for the whole run of the program.
struct World {
    GameState gs;
    CannonTable cannons;
    ProjectileTable projectiles;
    EnemyTable enemies;
    PlatformTable platforms;
    FallingBlockTable blocks;
};

// Side numbers of the hero for armour.
enum { SIDE_LEFT = 1, SIDE_RIGHT = 2, SIDE_TOP = 3, SIDE_BOTTOM = 4 };

void formatNumber(char* text, int size, int value);
void formatScore(GameState& gs);
void formatLives(GameState& gs);
void formatLevel(GameState& gs);
void formatTime(GameState& gs);
// Points gained count toward the next extra life; prices paid do not.
void gainPoints(GameState& gs, int points);
void payPoints(GameState& gs, int points);

// Seeds the random generator from the clock, or from a fixed seed that tools
// set for repeatable runs.
extern long randomSeedOverride;
void seedRandom();
