// The crane hook: standing on a crane button calls a hook that lifts the hero
// out of sight, hands him gear and lowers him again.
#include "player/player.h"
#include "core/game_state.h"
#include "core/resources.h"
#include "world/level.h"
#include "platform/platform.h"
#include "sound/sound.h"

enum { HOOK_REST = -230 };

static int recordButton(GameState& gs, int row, int column)
{
    int code = mapCell(gs.level, row, column);
    if (code != TILE_CRANE_BUTTON_GEAR1 && code != TILE_CRANE_BUTTON_GEAR2) return 0;
    gs.craneRow = row;
    gs.craneCol = column;
    gs.craneKind = code == TILE_CRANE_BUTTON_GEAR1 ? 1 : 2;
    return 1;
}

int findCraneButton(GameState& gs)
{
    if (gs.craneState != CRANE_IDLE) return 0;
    int g = (gs.heroY + 17) / 16 + 1;
    if (recordButton(gs, g, gs.heroX / 16)) return 1;
    return recordButton(gs, g, (gs.heroX + 15) / 16);
}

void pressCraneButton(GameState& gs)
{
    gs.hookY = -200;
    gs.hookTick = 0;
    setMapCell(gs.level, gs.craneRow, gs.craneCol, TILE_EMPTY);
    gs.craneState = CRANE_DOWN;
    playSound(SOUND_CRANE);
    payPoints(gs, 200);
    formatScore(gs);
}

void putCraneAtRest(GameState& gs)
{
    gs.hookY = HOOK_REST;
    gs.craneState = CRANE_IDLE;
    // The map is loaded afresh with these resets, so nothing of a button
    // pressed before may be drawn sinking or written as pressed again.
    gs.hookTick = 0;
    gs.craneKind = 0;
    gs.craneRow = 0;
    gs.craneCol = 0;
}

void craneStep(GameState& gs)
{
    // The hook also runs with no button pressed (after the return to a
    // checkpoint); then there is no button to sink or to mark as pressed.
    bool buttonPressed = gs.craneKind != 0;
    if (buttonPressed && gs.hookTick < 15) gs.hookTick += 1;
    if (buttonPressed && gs.hookTick == 15) {
        bool gear1 = gs.craneKind == 1;
        setMapCell(gs.level, gs.craneRow, gs.craneCol, gear1 ? TILE_CRANE_PRESSED_GEAR1 : TILE_CRANE_PRESSED_GEAR2);
        if (mapCell(gs.level, gs.craneRow + 1, gs.craneCol) == TILE_CRANE_BASE)
            setMapCell(gs.level, gs.craneRow + 1, gs.craneCol, gear1 ? TILE_CRANE_BASE_GEAR1 : TILE_CRANE_BASE_GEAR2);
    }
    switch (gs.craneState) {
    case CRANE_DOWN:
        if (gs.hookY + HOOK_GRIP <= gs.heroY) gs.hookY += 1;
        break;
    case CRANE_LIFT:
        if (gs.hookY > HOOK_REST) {
            gs.hookY -= 1;
            gs.heroY -= 1;
        }
        break;
    case CRANE_LOWER:
        if (probeDown(gs)) {
            gs.hookY += 1;
            gs.heroY += 1;
        }
        break;
    case CRANE_UP:
        if (gs.hookY > HOOK_REST) gs.hookY -= 1;
        break;
    default: break;
    }
    platformBlit(SpriteImages[IMAGE_HOOK], HERO_SCREEN_X - 8, gs.hookY);
    // Tested one after the other, so one frame can pass several.
    if (gs.craneState == CRANE_DOWN && gs.heroY <= gs.hookY + HOOK_GRIP) {
        gs.craneState = CRANE_LIFT;
        playSound(SOUND_CRANE);
    }
    if (gs.craneState == CRANE_LIFT && gs.hookY == HOOK_REST) {
        gs.craneState = CRANE_LOWER;
        gs.gear = gs.craneKind;
    }
    if (gs.craneState == CRANE_LOWER && gs.canDown != 1) {
        gs.craneState = CRANE_UP;
        playSound(SOUND_CRANE);
    }
    if (gs.craneState == CRANE_UP && gs.hookY == HOOK_REST) gs.craneState = CRANE_IDLE;
    if (gs.craneState == CRANE_LOWER && gs.hookY > 0) {
        gs.craneState = CRANE_UP;
        playSound(SOUND_CRANE);
    }
}

// The map is drawn over the sinking button, so the tile below hides the part
// that has sunk out of the button's cell.
void drawSinkingButton(const GameState& gs)
{
    int image = gs.craneKind == 1 ? TILE_CRANE_BUTTON_GEAR1 : TILE_CRANE_BUTTON_GEAR2;
    platformBlit(TileImages[image], gs.craneCol * 16 - gs.scrollX, gs.craneRow * 16 + gs.hookTick);
}
