// The level-finished and game-over screens.
#include "frontend/frontend.h"
#include "frontend/high_score.h"
#include "core/game_state.h"
#include "core/frame_clock.h"
#include "core/input.h"
#include "core/resources.h"
#include "platform/platform.h"
#include "font/text.h"
#include "sound/sound.h"

enum {
    IMAGE_GAME_OVER = 177,       // "gameover.bmp"
    IMAGE_LEVEL_FINISHED = 178,  // "levelfinished.bmp"
    PANEL_X = 60,
    PANEL_REST_Y = 60,
    PANEL_HIDDEN_Y = -124,
    PANEL_STEP = 4,
    LEVEL_BONUS = 1000,
    POINTS_PER_TIME_UNIT = 10,
    FRAMES_PER_TIME_UNIT = 5
};

// Answers the panel's y, 60, where it waits.
static int slideScorePanelIn(int image, GameState& gs)
{
    int y = PANEL_HIDDEN_Y;
    while (y <= PANEL_REST_Y - 1) {
        y += PANEL_STEP;
        slidingPanelFrame(image, PANEL_X, y, gs);
    }
    return y;
}

// The test is >= where the slide in uses <=, so the way out takes one frame
// more and ends at -128.
static void slideScorePanelOut(int image, int y, GameState& gs)
{
    while (y >= PANEL_HIDDEN_Y) {
        y -= PANEL_STEP;
        slidingPanelFrame(image, PANEL_X, y, gs);
    }
}

static bool closesScreen(int button) { return button == MENU_SELECT || button == MENU_LEAVE; }

void showLevelFinished(GameState& gs)
{
    gainPoints(gs, LEVEL_BONUS);
    char scoreShown[10];
    formatNumber(scoreShown, sizeof scoreShown, gs.score);
    HighScore high;
    readHighScore(high);
    int timeBonus = gs.timeLeft;
    char timeShown[7];
    formatNumber(timeShown, sizeof timeShown, timeBonus);
    int y = slideScorePanelIn(IMAGE_LEVEL_FINISHED, gs);

    int tick = 0;
    int button;
    do {
        tick += 1;
        frameStart();
        button = readMenuButton();
        drawBackdrop(gs);
        drawText(70, 90, "highscore: ");
        drawText(70, 105, "your score: ");
        drawText(70, 120, "time left: ");
        drawText(130, 90, high.text);
        drawText(130, 105, scoreShown);
        drawText(130, 120, timeShown);
        if (tick == FRAMES_PER_TIME_UNIT && timeBonus > 0) {
            tick = 0;
            gainPoints(gs, POINTS_PER_TIME_UNIT);
            timeBonus -= 1;
            playSound(SOUND_COUNT_BONUS);
            formatNumber(scoreShown, sizeof scoreShown, gs.score);
            formatNumber(timeShown, sizeof timeShown, timeBonus);
        }
        // The panel goes over the texts; they show through its window.
        platformBlit(SpriteImages[IMAGE_LEVEL_FINISHED], PANEL_X, PANEL_REST_Y);
        platformFlip();
        frameWait(10);
    } while (!closesScreen(button));

    // A press pays the rest at once, without counting and without sound.
    if (timeBonus > 0) {
        gainPoints(gs, POINTS_PER_TIME_UNIT * timeBonus);
        timeBonus = 0;
    }
    formatScore(gs);
    slideScorePanelOut(IMAGE_LEVEL_FINISHED, y, gs);
}

void showGameOver(GameState& gs)
{
    HighScore high;
    readHighScore(high);
    int y = slideScorePanelIn(IMAGE_GAME_OVER, gs);
    // An equal score is no new high score.
    bool beaten = gs.score > high.value;
    if (!beaten) playSound(SOUND_GAME_OVER);
    int button;
    do {
        frameStart();
        button = readMenuButton();
        drawBackdrop(gs);
        drawText(70, 90, "highscore: ");
        drawText(70, 105, "your score: ");
        // The old high score stays on the screen until the player leaves.
        drawText(130, 90, high.text);
        drawText(130, 105, gs.scoreText);
        platformBlit(SpriteImages[IMAGE_GAME_OVER], PANEL_X, PANEL_REST_Y);
        platformFlip();
        frameWait(10);
    } while (!closesScreen(button));

    // A closed window leaves like L does, so a new high score is still kept.
    if (beaten) {
        playSound(SOUND_HIGH_SCORE);
        saveHighScore(gs.scoreText, gs.score);
    }
    slideScorePanelOut(IMAGE_GAME_OVER, y, gs);
}
