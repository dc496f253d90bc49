// The ending after the last boss: the friends are lifted out of their cages
// and the player is thanked. No button is read; every run is the same.
#include "frontend/frontend.h"
#include "core/frame_clock.h"
#include "core/resources.h"
#include "platform/platform.h"
#include "font/text.h"
#include "sound/sound.h"

enum {
    IMAGE_DELIVERED = 98,
    PHASE_FRAMES = 400,
    FRIENDS_Y = 156,
    HOOK_TOP = -220,
    // The hooks turn when they touch this y, so it is never drawn.
    HOOK_BOTTOM = -25,
    // The friends hang this far below the hooks' y while carried.
    LOAD_BELOW_HOOK = 180,
    CLOSING_FRAMES = 401
};

struct Placed {
    int image;
    int x, y;
};

static const Placed FRIENDS[4] = {{151, 20, 0}, {154, 80, 0}, {158, 180, 0}, {162, 280, 0}};
static const int HOOK_X[4] = {13, 73, 173, 273};

// The structure next to the friends, before (A) and after (B) the machine
// is switched off; numbers are tile images.
// clang-format off
static const Placed SCENE_A[] = {
    {83, 64, 160}, {84, 64, 144}, {85, 64, 128}, {87, 128, 160},
    {86, 160, 160}, {86, 160, 144}, {86, 160, 128}, {86, 160, 112}, {87, 160, 96},
};
// clang-format on
// clang-format off
static const Placed SCENE_B[] = {
    {70, 64, 160}, {71, 64, 144}, {72, 64, 128}, {63, 128, 160},
    {61, 160, 160}, {61, 160, 144}, {61, 160, 128}, {61, 160, 112}, {62, 160, 96},
};
// clang-format on

static void drawGround(int tile)
{
    for (int i = 0; i <= 21; i++) {
        platformBlit(TileImages[tile], 16 * i, 176);
        platformBlit(TileImages[tile], 16 * i, 192);
    }
}

static void drawScene(const Placed (&scene)[9])
{
    for (const Placed& p : scene) platformBlit(TileImages[p.image], p.x, p.y);
}

static void drawFriends(int y)
{
    for (const Placed& f : FRIENDS) platformBlit(SpriteImages[f.image], f.x, y);
}

static void drawDelivered(int y)
{
    for (const Placed& f : FRIENDS) platformBlit(SpriteImages[IMAGE_DELIVERED], f.x, y);
}

// The hooks' four trips: down, up with the friends, down with the
// delivery, up empty. Each rule sees what the ones before it did, so a
// hook touching an end turns and moves back in the same frame.
static void moveHooks(int& hookY, int& step)
{
    if (hookY < HOOK_BOTTOM && step == 0) hookY += 1;
    if (hookY == HOOK_BOTTOM && step == 0) step = 1;
    if (hookY > HOOK_TOP && step == 1) hookY -= 1;
    if (hookY == HOOK_TOP && step == 1) step = 2;
    if (hookY < HOOK_BOTTOM && step == 2) hookY += 1;
    if (hookY == HOOK_BOTTOM && step == 2) step = 3;
    if (hookY > HOOK_TOP && step == 3) hookY -= 1;
    if (hookY == HOOK_TOP && step == 3) step = 4;
}

static void closingScreen(uint32_t sky)
{
    for (int i = 0; i < CLOSING_FRAMES; i++) {
        frameStart();
        platformFill(sky);
        drawText(40, 80, "Thank you for playing Kavrin!");
        platformFlip();
        frameWait(10);
    }
}

void playEnding()
{
    const uint32_t sky = platformMapRGB(126, 181, 255);
    int phase = 0;
    int count = 0;
    int blink = 0;
    int hookY = HOOK_TOP;
    int step = 0;
    playSound(SOUND_GAME_FINISHED);
    while (step <= 4) {
        frameStart();
        if (phase == 0) {
            drawGround(17);
            drawFriends(FRIENDS_Y);
            drawScene(SCENE_A);
            count += 1;
            if (count == PHASE_FRAMES) {
                phase = 1;
                count = 0;
            }
        }
        // Each phase change runs the next phase in the same frame; phase 1
        // starts with scene A, so the change does not show.
        if (phase == 1) {
            if (blink <= 9) {
                drawGround(17);
                drawScene(SCENE_A);
            } else {
                drawGround(1);
                drawScene(SCENE_B);
            }
            drawFriends(FRIENDS_Y);
            count += 1;
            blink += 1;
            if (blink == 20) blink = 0;
            if (count == PHASE_FRAMES) {
                phase = 2;
                count = 0;
            }
        }
        if (phase == 2) {
            drawGround(1);
            moveHooks(hookY, step);
            for (int x : HOOK_X) platformBlit(SpriteImages[IMAGE_HOOK], x, hookY);
            drawScene(SCENE_B);
            if (step == 0)
                drawFriends(FRIENDS_Y);
            else if (step == 1)
                drawFriends(hookY + LOAD_BELOW_HOOK);
            else if (step == 2)
                drawDelivered(hookY + LOAD_BELOW_HOOK);
            else
                drawDelivered(FRIENDS_Y);
            drawText(40, 60, "Thank you very much Kavrin! You rescued us! ");
            count += 1;
            if (count > PHASE_FRAMES && step == 4) {
                closingScreen(sky);
                step = 5;
            }
        }
        // The first frame lands on whatever the screen held; every later
        // one starts on the sky.
        platformFlip();
        platformFill(sky);
        frameWait(10);
    }
}
