/*
 * Draws the status strip over the play field from the state's armour, coin count and preformatted
 * texts. The hero icon sits at (10,10) with armour pieces around it: a side shows one piece when
 * its armour is above 0 and both pieces only when it is exactly 2. Lives, score, time and level
 * are printed on row 19.
 */
#include "frontend/frontend.h"
#include "core/game_state.h"
#include "core/resources.h"
#include "platform/platform.h"
#include "font/text.h"

enum {
    IMAGE_HUD_HERO = 100,
    IMAGE_ARMOUR_RIGHT = 140,
    IMAGE_ARMOUR_LEFT = 141,
    IMAGE_ARMOUR_BOTTOM = 142,
    IMAGE_ARMOUR_TOP = 143,
    IMAGE_COIN_MARK = 145,
    IMAGE_COIN_BAR = 146
};

// A piece on each side of the icon; a second piece 4 pixels further out.
struct ArmourSlot {
    int side, image, x1, y1, x2, y2;
};
static const ArmourSlot ARMOUR_SLOTS[4] = {
    {SIDE_TOP, IMAGE_ARMOUR_TOP, 10, 1, 10, -3},
    {SIDE_BOTTOM, IMAGE_ARMOUR_BOTTOM, 10, 30, 10, 34},
    {SIDE_LEFT, IMAGE_ARMOUR_LEFT, 1, 10, -3, 10},
    {SIDE_RIGHT, IMAGE_ARMOUR_RIGHT, 19, 10, 23, 10},
};

void drawHud(const GameState& gs)
{
    platformBlit(SpriteImages[IMAGE_HUD_HERO], 10, 10);
    for (const ArmourSlot& slot : ARMOUR_SLOTS) {
        if (gs.armour[slot.side] > 0) platformBlit(SpriteImages[slot.image], slot.x1, slot.y1);
        if (gs.armour[slot.side] == 2) platformBlit(SpriteImages[slot.image], slot.x2, slot.y2);
    }
    platformBlit(SpriteImages[IMAGE_COIN_BAR], 190, 10);
    // Each coin adds a mark 6 pixels to the right of the last, starting at x 191. The count is
    // capped at 20, so 25 coins draw 20 marks with the last at x 305, and 0 or fewer coins draw
    // none.
    for (int i = 1; i <= gs.coins && i <= 20; i++) platformBlit(SpriteImages[IMAGE_COIN_MARK], 185 + 6 * i, 11);
    drawText(34, 19, "x");
    drawText(41, 19, gs.livesText);
    drawText(59, 19, "score:");
    drawText(94, 19, gs.scoreText);
    drawText(164, 19, "time:");
    drawText(201, 19, gs.timeText);
    drawText(234, 19, "level:");
    drawText(276, 19, gs.levelText);
}
