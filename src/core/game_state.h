// The running game's record and its small helpers (texts, points); the
// resets that give it a defined state are in shell/resets.h.
#pragma once
#include <cstdint>

struct GameState {
    int32_t walkTick;         // 0..29: the walk cycle's frame counter
    int32_t frameTick;        // 0..19: paces blinking, coin and tile animation
    int32_t climbTick;        // 0..39: which of the two climbing images shows
    int32_t playing;          // 1 while frames of play run; 0 ends play
    int32_t level;            // 1..20, the level being played
    char levelText[8];        // level as decimal text, for the heads-up display
    int32_t coins;            // coins held toward the next piece of armour (20 buy one)
    int32_t score;            // may go below zero: prices come off it
    char scoreText[12];       // score as decimal text
    int32_t scrollX;          // world x of the screen's left edge; the hero's box starts 144 further right
    int32_t heroX;            // scrollX + 144 as the walk step last set it; moves of scrollX later in
                              // the frame (platforms, resets) leave it one frame behind
    int32_t heroY;            // world y of the top of the hero's 26-pixel box
    int32_t jumpTick;         // frames of rise left in the current jump; 0 when not rising
    int32_t jumpHold;         // frames this jump has risen; holding the button stretches it up to jumpLimit
    int32_t pose;             // 1 facing left, 2 right; 3 and 4 the death animation's rise and fall
    int32_t facing;           // 1 left, 2 right: the last direction pressed
    int32_t lastDir;          // 1 left, 2 right: the way the hero last stepped; cannons look ahead that way
    int32_t lives;            // -1 after the last life is lost
    int32_t speedStep;        // pixels moved this frame, derived from speed (negative is left)
    int32_t speed;            // the horizontal speed accumulator: +-2 a frame while held, decaying by 1
    int32_t fallTick;         // frames spent falling, from which fallSpeed follows
    int32_t fallSpeed;        // pixels fallen per frame
    int32_t riseSpeed;        // pixels risen per frame while jumpTick runs
    int32_t prevScrollX;      // scrollX of the frame before: equal means standing still
    int32_t platformIndex;    // the moving platform under the hero, 99 for none
    int32_t jumpLimit;        // the jump length that the current speed allows
    int32_t gear;             // 0 none, 1 or 2: the gear the crane brought
    int32_t armour[5];        // pieces worn on sides 1..4 (SIDE_LEFT..SIDE_BOTTOM), 0..2 each; [0] unused
    int32_t armourFrom;       // side a piece is being moved from by the armour buttons
    int32_t armourTo;         // side it is being moved to
    int32_t checkpointCol;    // the checkpoint flag's column; 0 when none is set
    int32_t checkpointRow;    // the row the hero returns to; 0 when the flag fell into a pit
    int32_t checkpointFlagY;  // the falling flag's world y
    int32_t hurtTimer;        // frames the hero stays unhurtable (and blinks) after a hit
    int32_t hookY;            // the crane hook's top y; the hero hangs HOOK_GRIP (190) below it
    int32_t hookTick;         // 0..15: how far the pressed crane button has sunk
    int32_t craneRow;         // the cell of the crane button being used
    int32_t craneCol;
    int32_t craneState;     // CRANE_IDLE .. CRANE_RETURN (named below the record)
    int32_t overlayX[265];  // the overlay list, from slot 1: foreground tiles that this frame's tile
    int32_t overlayY[265];  // window met, drawn again after the hero
    int32_t overlayTile[265];
    int32_t overlayCount;
    int32_t timeLeft;              // time units left in the level: one every 50 frames
    int32_t craneKind;             // 1 or 2: the gear of the crane button in use; 0 none
    uint32_t backColour;           // the level's background colour, filled after every flip
    char livesText[5];             // lives as decimal text
    char timeText[7];              // timeLeft as decimal text
    uint8_t takenCoins[13 * 400];  // [row * 400 + column]: 1 where a coin was taken this life
    uint8_t checkpointSet;         // 1 once this level's checkpoint is bought
    uint8_t armourPending;         // 1 after a first armour button: the next one names where the piece goes
    uint8_t canLeft, canRight, canUp, canDown;  // this frame's probe answers: 1 the way is free
    uint8_t hit;                                // set by a deadly touch; the death step takes a life
    uint8_t onLadder;                           // the hero's box touches a ladder
    uint8_t climbing;                           // the hero holds on to a ladder
    uint8_t heldJump, heldLeft, heldRight, heldUp, heldDown, heldRun;  // buttons held now
    int32_t extraLifePoints;  // points gained since the last extra life (5000 give one)
    int32_t backdropX[12];    // the moving backdrop's 11 rows, for the screens outside play: x of
    int32_t backdropY[11];    // each row's first copy and y; the record's twelfth x is never used
};

// The hero's box always starts this far right of the screen's left edge: the
// level scrolls under him instead of him crossing the screen. heroX is
// scrollX + HERO_SCREEN_X as the walk step last set it; a platform or a reset
// that moves scrollX later in the frame leaves heroX one frame behind, so
// rules that must see the scroll of this very frame use scrollX + HERO_SCREEN_X.
enum { HERO_SCREEN_X = 144 };

// craneState: the crane hook's states. CRANE_RETURN is the hook carrying the
// hero back to the checkpoint after a lost life; it ends as CRANE_UP.
enum { CRANE_IDLE = 0, CRANE_DOWN = 1, CRANE_LIFT = 2, CRANE_LOWER = 3, CRANE_UP = 4, CRANE_RETURN = 5 };
// The hero hangs this far below the top of the hook's image.
enum { HOOK_GRIP = 190 };

// One frame further in the 20-frame cycle of blinking and tile animation.
void advanceFrameTick(GameState& gs);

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
