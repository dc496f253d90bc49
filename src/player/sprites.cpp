// Which of the hero's images a frame shows: a pure function of the state.
#include "player/player.h"
#include "core/game_state.h"
#include "core/resources.h"
#include "platform/platform.h"

enum Family { STAND, WALK1, WALK2, WALK3, JUMP, FAMILIES };

// [gear][family] = {right, left}. The gear 1 walk 3 and jump images do not
// follow on from its walk 2 numbers: they sit after the crane hook (126) and
// the death images (127, 128).
static const int HERO_IMAGES[3][FAMILIES][2] = {
    {{100, 101}, {102, 103}, {104, 105}, {106, 107}, {108, 109}},
    {{110, 111}, {112, 113}, {114, 115}, {129, 130}, {131, 132}},
    {{118, 119}, {120, 121}, {122, 123}, {124, 125}, {137, 138}},
};
// [gear] = {climbTick below 20, 20 and over}
static const int CLIMB_IMAGES[3][2] = {{116, 117}, {133, 134}, {135, 136}};

enum { IMAGE_DYING_RISE = 127, IMAGE_DYING_FALL = 128 };

static int walkFamily(const GameState& gs)
{
    int step = gs.speedStep;
    int t = gs.walkTick;
    if (step == 1 || step == -1) return t <= 10 ? WALK1 : WALK2;
    if (step == 2 || step == -2) return t <= 10 ? WALK1 : (t <= 20 ? WALK2 : WALK3);
    if (step > 2 || step < -2) {
        // Running: the cycle runs twice per 30 frames.
        int phase = t <= 5 ? 0 : t <= 10 ? 1 : t <= 15 ? 2 : t <= 20 ? 0 : t <= 25 ? 1 : 2;
        return WALK1 + phase;
    }
    if (gs.platformIndex != 99) return STAND;
    return -1;  // the camera moved without a step: a reset's first frame
}

int heroImage(const GameState& gs)
{
    if (gs.hurtTimer != 0 && gs.frameTick > 10) return 0;  // blinking
    int gear = gs.gear >= 0 && gs.gear <= 2 ? gs.gear : 0;
    if (gs.climbing == 1) return CLIMB_IMAGES[gear][gs.climbTick < 20 ? 0 : 1];
    int family;
    if (gs.jumpTick != 0)
        family = JUMP;
    else if (gs.scrollX == gs.prevScrollX)
        family = STAND;
    else
        family = walkFamily(gs);
    if (family < 0) return 0;
    if (gs.pose == 3) return IMAGE_DYING_RISE;
    if (gs.pose == 4) return IMAGE_DYING_FALL;
    return HERO_IMAGES[gear][family][gs.pose == 1 ? 1 : 0];
}

void drawHero(const GameState& gs)
{
    int image = heroImage(gs);
    if (image) platformBlit(SpriteImages[image], HERO_SCREEN_X, gs.heroY);
}
