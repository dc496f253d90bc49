/*
 * Runs the game: the outer loop alternates the menu with play, and each frame of play calls every
 * subsystem on the shared World in one fixed, numbered order. The flip at step 30 comes after all
 * of the frame's drawing, and the death, exit and extra-life checks come after the flip. A pause
 * asked for during a frame runs only after that frame ends, and only while play goes on.
 */
#include "shell/play_loop.h"
#include "core/world.h"
#include "shell/resets.h"
#include "core/frame_clock.h"
#include "core/input.h"
#include "shell/input.h"
#include "world/level.h"
#include "world/tile_drawing.h"
#include "player/player.h"
#include "objects/objects.h"
#include "frontend/frontend.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "shell/pause.h"

void (*playFlipHook)() = nullptr;

static void countTime(GameState& gs, EnemyTable& enemies)
{
    // One time unit every 50 frames, paced by the enemies' shared counter.
    if (advanceAnimTick(enemies)) {
        gs.timeLeft -= 1;
        // Running out of time sets the same hit flag as any other harm, so the death check further
        // down takes the life.
        if (gs.timeLeft <= 0) gs.hit = 1;
        formatTime(gs);
    }
}

static bool standsOnExit(const GameState& gs)
{
    // Only the cell under the middle of the feet counts, and never on the
    // last level, which ends through the boss.
    return gs.level < 20 && gs.canDown == 0 &&
           mapCell(gs.level, (gs.heroY + 26) / 16, (gs.scrollX + 152) / 16) == TILE_EXIT;
}

void playFrame(World& world)
{
    GameState& gs = world.gs;
    frameStart();                             // 1
    advanceFrameTick(gs);                     // 2, 4
    countTime(gs, world.enemies);             // 3
    // climbTick runs from 0 to 39, and the climb images switch at 20.
    if (gs.climbTick > 39) gs.climbTick = 0;  // 5
    moveFindPlatform(gs, world.platforms);    // 6
    movePlatforms(world.platforms);           // 7
    // 99 means the hero stands on no platform; otherwise he is carried after the platforms move,
    // so he keeps his place on the one under him.
    if (gs.platformIndex != 99) carryHero(gs, world.platforms);
    moveAccelerate(gs);                           // 8
    scanAhead(world.cannons, gs, world.enemies);  // 9
    moveLadders(gs);                              // 10
    if (gs.heldDown && launchTest(gs))            // 11
        launchHero(world);
    moveBody(gs, world.platforms);                                     // 12
    if (gs.hookTick >= 1 && gs.hookTick <= 14) drawSinkingButton(gs);  // 13
    drawTileWindow(gs, gs.frameTick);                                  // 14
    if (gs.checkpointCol != 0) drawFlag(gs);                           // 15
    drawPlatforms(world.platforms, gs.scrollX);                        // 16
    moveWalkAnimation(gs);                                             // 17
    updateEnemies(world);                                              // 18
    drawHero(gs);                                                      // 19
    moveAfterHeroDrawn(gs);                                            // 20
    readPlayEvents(gs);                                                // 21
    checkpointFlagFall(gs);                                            // 22
    crumbleUnderHero(gs, world.blocks);                                // 23
    updateFallingBlocks(world.blocks, gs.level, gs.scrollX);
    countDownCannons(world.cannons);                          // 24
    updateProjectiles(world.cannons, gs, world.projectiles);  // 25
    // The button counts only while the hero cannot move down, and its sound plays before
    // pressCraneButton acts.
    if (findCraneButton(gs) && gs.canDown == 0) {             // 26
        playSound(SOUND_BUTTON);
        pressCraneButton(gs);
    }
    drawOverlayTiles(gs);                           // 27
    if (gs.craneState > CRANE_IDLE) craneStep(gs);  // 28
    drawHud(gs);                                    // 29
    platformFlip();                                 // 30
    if (playFlipHook) playFlipHook();
    // The pause shows this picture; step 31 is about to clear it away.
    if (pauseRequested) platformKeepPicture();
    clearScreen(gs);                                                        // 31
    collectCoins(gs);                                                       // 32
    moveEndOfFrame(gs);                                                     // 33
    // probeDeadly answers 0 whenever canDown is nonzero, so a deadly tile harms the hero only
    // while he cannot move down.
    if (probeDeadly(gs.canDown, gs.heroX, gs.heroY, gs.level)) gs.hit = 1;  // 34
    if (gs.timeLeft < 40) playTickLoop();                                   // 35
    // Reaching y 175 kills the hero just as a hit does.
    if (gs.heroY >= 175 || gs.hit == 1) {                                   // 36
        haltSounds();
        fadeOutMusic();
        playSound(SOUND_DEATH);
        char name[8];
        loseLife(world, name);
        // loseLife takes the life first. After a give-up sets lives to 0, for example, it leaves
        // -1, which ends the game.
        if (gs.lives == -1) {
            showGameOver(gs);
            gs.playing = 0;
        } else {
            startLevelMusic(gs.level);
        }
    }
    // This comes after the death step, whose reset moves the hero back before the exit is tested.
    if (standsOnExit(gs)) {  // 37
        haltSounds();
        fadeOutMusic();
        playSound(SOUND_LEVEL_FINISHED);
        nextLevel(world);
        startLevelMusic(gs.level);
    }
    moveAfterChecks(gs);                      // 38
    if (gs.hurtTimer > 0) gs.hurtTimer -= 1;  // 39
    // For example, 4900 points plus a gain of 300 gives 5200: one life, and the count starts again
    // from 0.
    if (gs.extraLifePoints >= 5000) {         // 40
        // The points above 5000 are not carried over.
        gs.extraLifePoints = 0;
        gs.lives += 1;
        formatLives(gs);
    }
    // A window closed during a score screen ends the game here; the menu
    // then ends the program.
    if (quitRequested) gs.playing = 0;
    // Waits until more than 10 ms have passed since frameStart at step 1; a frame that already
    // took longer does not wait.
    frameWait(10);  // 41
}

void playFrameAndPause(World& world)
{
    playFrame(world);
    if (!pauseRequested) return;
    // A pause asked for in a frame that ended play is dropped instead of shown.
    if (world.gs.playing == 1)
        runPause(world.gs);
    else
        pauseRequested = 0;
}

void startPlay(World& world)
{
    // The inner loop below runs while this stays 1; a quit, a give-up or game over sets it to 0.
    world.gs.playing = 1;
    startTrack(1);
}

void runOuterLoop(World& world)
{
    for (;;) {
        // newGame runs before every menu, so each game started from the menu begins at level 1
        // with 5 lives.
        newGame(world);
        int choice = runMenu(world.gs);
        if (choice == MENU_CHOICE_QUIT) break;
        startPlay(world);
        while (world.gs.playing == 1) playFrameAndPause(world);
    }
}
