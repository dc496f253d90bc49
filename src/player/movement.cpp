// The hero moves in whole pixels, each one allowed or refused by a probe.
// Horizontal motion runs through a speed accumulator pushed by 2 per frame
// and decaying by 1, from which a per-frame step is derived.
#include "player/player.h"
#include "core/game_state.h"
#include "core/world.h"
#include "sound/sound.h"

void readProbes(GameState& gs)
{
    gs.canDown = (uint8_t)probeDown(gs);
    gs.canUp = (uint8_t)probeUp(gs);
    gs.canLeft = (uint8_t)probeLeft(gs);
    gs.canRight = (uint8_t)probeRight(gs);
}

void moveFindPlatform(GameState& gs, const PlatformTable& platforms)
{
    gs.platformIndex = 99;
    readProbes(gs);
    gs.platformIndex = findPlatformUnderHero(gs, platforms);
    if (gs.platformIndex != 99) gs.canDown = 0;
}

void moveAccelerate(GameState& gs)
{
    // In the air the facing turns but the pose keeps the take-off direction.
    if (gs.heldLeft && gs.speed >= -24 && gs.climbing == 0) {
        gs.speed -= 2;
        if (gs.canDown == 0) gs.pose = 1;
        gs.facing = 1;
    }
    if (gs.heldRight && gs.speed <= 24 && gs.climbing == 0) {
        gs.speed += 2;
        if (gs.canDown == 0) gs.pose = 2;
        gs.facing = 2;
    }
}

void climbStep(GameState& gs)
{
    if (gs.heldLeft && gs.climbing && gs.canLeft) {
        gs.scrollX -= 1;
        gs.climbTick += 2;
        gs.facing = 1;
        gs.lastDir = 1;
    }
    if (gs.heldRight && gs.climbing && gs.canRight) {
        gs.scrollX += 1;
        gs.climbTick += 2;
        gs.facing = 2;
        gs.lastDir = 2;
    }
    if (gs.heldUp && gs.climbing && gs.canUp && gs.craneState != CRANE_LIFT) {
        gs.heroY -= 1;
        gs.climbTick += 1;
    }
    if (gs.heldDown && gs.climbing && gs.canDown && gs.craneState != CRANE_LIFT) {
        gs.heroY += 1;
        gs.climbTick += 1;
    }
}

void moveLadders(GameState& gs)
{
    gs.onLadder = (uint8_t)probeLadder(gs);
    if (gs.onLadder == 0) gs.climbing = 0;
    // Once on, the hero holds the ladder until he leaves it.
    if (gs.heldUp && gs.onLadder) gs.climbing = 1;
    if (gs.heldDown && gs.onLadder) gs.climbing = 1;
    climbStep(gs);
}

// Not symmetric on purpose: a small speed to the right already walks one
// pixel per frame, the same speed to the left walks none. Speeds beyond the
// buttons' range (running, a throw from the boss) keep the step they had.
void speedToStep(GameState& gs)
{
    int s = gs.speed;
    if (s == 0)
        gs.speedStep = 0;
    else if (s >= 1 && s <= 18)
        gs.speedStep = 1;
    else if (s >= 19 && s <= 24)
        gs.speedStep = 2;
    else if (s >= -6 && s <= -1)
        gs.speedStep = 0;
    else if (s >= -18 && s <= -7)
        gs.speedStep = -1;
    else if (s >= -24 && s <= -19)
        gs.speedStep = -2;
}

void fallStep(GameState& gs, const PlatformTable& platforms)
{
    for (int i = 0; i < gs.fallSpeed; i++) {
        gs.platformIndex = findPlatformUnderHero(gs, platforms);
        if (gs.platformIndex != 99) {
            gs.canDown = 0;
            return;
        }
        if (probeDown(gs)) gs.heroY += 1;
    }
}

void riseStep(GameState& gs)
{
    gs.jumpTick -= 1;
    int t = gs.jumpTick;
    if (t >= 1 && t <= 5)
        gs.riseSpeed = 1;
    else if (t >= 6 && t <= 12)
        gs.riseSpeed = 2;
    else if (t >= 13 && t <= 27)
        gs.riseSpeed = 3;
    else if (t >= 28)
        gs.riseSpeed = 5;
    for (int i = 0; i < gs.riseSpeed; i++)
        if (probeUp(gs)) gs.heroY -= 1;
}

void fallSpeedFromTick(GameState& gs)
{
    int t = gs.fallTick;
    if (t == 1)
        gs.fallSpeed = 0;
    else if (t >= 2 && t <= 7)
        gs.fallSpeed = 1;
    else if (t >= 8 && t <= 15)
        gs.fallSpeed = 2;
    else if (t >= 16 && t <= 47)
        gs.fallSpeed = 3;
}

void walkStep(GameState& gs)
{
    if (gs.speedStep < 0 && gs.canLeft && gs.climbing == 0) {
        for (int i = 0; i < -gs.speedStep; i++)
            if (probeLeft(gs)) {
                gs.scrollX -= 1;
                gs.lastDir = 1;
            }
    }
    if (gs.speedStep > 0 && gs.canRight && gs.climbing == 0 && gs.scrollX != 6080) {
        for (int i = 0; i < gs.speedStep; i++)
            if (probeRight(gs)) {
                gs.scrollX += 1;
                gs.lastDir = 2;
            }
    }
}

void jumpLimitFromStep(GameState& gs)
{
    int s = gs.speedStep < 0 ? -gs.speedStep : gs.speedStep;
    if (s == 0)
        gs.jumpLimit = 20;
    else if (s == 1)
        gs.jumpLimit = 24;
    else if (s == 2)
        gs.jumpLimit = 31;
    else
        gs.jumpLimit = 40;
}

void moveBody(GameState& gs, const PlatformTable& platforms)
{
    // M6: speed step and running. Running starts only on the ground at full
    // speed and lasts while the speed stays above the buttons' range.
    speedToStep(gs);
    bool craneHolds = gs.craneState == CRANE_LIFT || gs.craneState == CRANE_LOWER;
    if (gs.heldRun && gs.climbing == 0 && !craneHolds && gs.canDown == 0) {
        if (gs.speed >= 25) gs.speedStep = 4;
        if (gs.speed <= -25) gs.speedStep = -4;
    }

    // M7: a scroll that walking left made negative becomes 1, not 0.
    gs.heroX = gs.scrollX + HERO_SCREEN_X;
    if (gs.scrollX < 0) gs.scrollX = 1;

    // M8: walls.
    if (gs.canRight == 0 && gs.speed > 0) gs.speed = 0;
    if (gs.canLeft == 0 && gs.speed < 0) gs.speed = 0;

    // M9: falling, at the speed the previous frame left.
    if (gs.canDown == 1 && gs.jumpTick == 0 && gs.climbing == 0 && !craneHolds) fallStep(gs, platforms);

    // M10: ceiling and rise.
    if (gs.canUp == 0 && gs.jumpTick > 0) playSound(SOUND_CEILING);
    if (gs.canUp == 0) gs.jumpTick = 0;
    if (gs.jumpTick != 0) riseStep(gs);

    // M11: fall timer and walking. The fall speed is not reset on landing.
    if (gs.jumpTick == 0 && gs.canDown == 1) {
        if (gs.fallTick == 0) gs.fallTick = 1;
        gs.fallTick += 1;
    }
    if (gs.canDown == 0) gs.fallTick = 0;
    fallSpeedFromTick(gs);
    walkStep(gs);

    // M12: holding the jump button undoes the frame's decrement, up to a
    // limit that grows with the walking speed.
    if (gs.jumpTick > 0) gs.jumpHold += 1;
    jumpLimitFromStep(gs);
    if (gs.heldJump && gs.jumpTick > 0 && gs.jumpHold < gs.jumpLimit && gs.climbing == 0) gs.jumpTick += 1;
    if (gs.canDown == 0) gs.jumpHold = 0;
}

void moveWalkAnimation(GameState& gs)
{
    if (gs.speed != 0) gs.walkTick += 1;
    if (gs.platformIndex != 99 && gs.speed == 0) gs.walkTick = 9;
}

void moveAfterHeroDrawn(GameState& gs)
{
    if (gs.walkTick == 30) gs.walkTick = 0;
}

void moveEndOfFrame(GameState& gs)
{
    gs.prevScrollX = gs.scrollX;
    // In the air the speed decays in only 10 frames of every 20.
    if (gs.canDown == 0 || gs.frameTick <= 9) {
        if (gs.speed > 0)
            gs.speed -= 1;
        else if (gs.speed < 0)
            gs.speed += 1;
    }
}

void moveAfterChecks(GameState& gs)
{
    if (gs.speedStep == 3 && gs.canDown == 0) gs.speedStep = 2;
    if (gs.speedStep == -3 && gs.canDown == 0) gs.speedStep = -2;
}
