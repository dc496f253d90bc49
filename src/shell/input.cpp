/*
 * Turns the platform's events during play into the game record: held flags that movement reads
 * each frame, and one-shot actions done at the press. readPlayEvents drains the queue until a
 * pause event, then sets pauseRequested and leaves the rest of the queue unread. Each press goes
 * to buttonDown and each release to releasePlayButton, which the pause also uses for the releases
 * it sees.
 */
#include "shell/input.h"
#include "core/game_state.h"
#include "platform/platform.h"
#include "player/player.h"
#include "sound/sound.h"
#include "shell/pause.h"

static void buttonDown(GameState& gs, int button)
{
    switch (button) {
    case BUTTON_UP: gs.heldUp = 1; break;
    case BUTTON_LEFT: gs.heldLeft = 1; break;
    case BUTTON_DOWN: gs.heldDown = 1; break;
    case BUTTON_RIGHT: gs.heldRight = 1; break;
    case BUTTON_L: gs.heldRun = 1; break;
    case BUTTON_SELECT:
        // The checkpoint is placed only while checkpointSet is 0, which the level resets clear,
        // but the sound plays on every press.
        if (gs.checkpointSet == 0) setCheckpoint(gs);
        playSound(SOUND_CHECKPOINT);
        break;
    case BUTTON_R:
        // A jump starts at 8 only when none is running, the hero cannot move down, and he is not
        // climbing.
        if (gs.jumpTick == 0 && gs.canDown == 0 && gs.climbing == 0) gs.jumpTick = 8;
        // The jump sound plays on every press, also in the air.
        gs.heldJump = 1;
        playSound(SOUND_JUMP);
        break;
    // Each of the four face buttons offers armour to one side of the hero.
    case BUTTON_A: armourButton(gs, SIDE_LEFT); break;
    case BUTTON_B: armourButton(gs, SIDE_RIGHT); break;
    case BUTTON_X: armourButton(gs, SIDE_TOP); break;
    case BUTTON_Y: armourButton(gs, SIDE_BOTTOM); break;
    case BUTTON_GIVE_UP:
        // The same frame's death step takes the last life: game over.
        gs.playing = 0;
        gs.hit = 1;
        gs.lives = 0;
        break;
    default: break;
    }
}

void releasePlayButton(GameState& gs, int button)
{
    switch (button) {
    case BUTTON_UP: gs.heldUp = 0; break;
    case BUTTON_LEFT: gs.heldLeft = 0; break;
    case BUTTON_DOWN: gs.heldDown = 0; break;
    case BUTTON_RIGHT: gs.heldRight = 0; break;
    case BUTTON_L: gs.heldRun = 0; break;
    case BUTTON_R: gs.heldJump = 0; break;
    default: break;
    }
}

void readPlayEvents(GameState& gs)
{
    InputEvent event;
    while (platformPollEvent(&event)) {
        bool pause = event.type == EVENT_FOCUS_LOST || (event.type == EVENT_BUTTON_DOWN &&
                                                        (event.button == BUTTON_PAUSE || event.button == BUTTON_START));
        if (pause) {
            pauseRequested = 1;
            return;
        }
        // Event types other than these are ignored.
        if (event.type == EVENT_BUTTON_DOWN)
            buttonDown(gs, event.button);
        else if (event.type == EVENT_BUTTON_UP)
            releasePlayButton(gs, event.button);
        else if (event.type == EVENT_QUIT)
            gs.playing = 0;
    }
}
