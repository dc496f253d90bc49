/*
 * Tests the scrolling menu backdrop and the panel slides against the fake platform's call log.
 * resetBackdrop places the rows. Each drawBackdrop blits every row at its current place, then
 * moves each row one pixel right and one up, and a row that reaches -24 returns to the bottom.
 * slidePanelIn and slidePanelOut each play 41 frames: the backdrop, then the panel over it, then a
 * flip.
 */
#include "frontend/front_fixture.h"
#include "frontend/frontend.h"

using Backdrop = FrontFixture;

enum { BACK = 174 };

TEST_F(Backdrop, FirstDrawAfterTheMenuSettingStartsRowZeroAtTheTopLeft)
{
    resetBackdrop(*gs);
    EXPECT_EQ(gs->backdropX[10], -260);
    EXPECT_EQ(gs->backdropY[10], 240);
    drawBackdrop(*gs);
    auto blits = spriteBlits(BACK);
    // 21 copies in each of 11 rows; row i starts at x = -60 - 20i, y = 24i, so row 10 starts at
    // (-260, 240) and its last copy is 20 * 60 = 1200 further right.
    ASSERT_EQ(blits.size(), 231u);
    // Row 0 comes first: 21 copies, 60 pixels apart, on the top edge.
    for (int j = 0; j < 21; j++) EXPECT_EQ(blits[j], std::make_pair(-60 + 60 * j, 0)) << j;
    EXPECT_EQ(blits[21], std::make_pair(-80, 24));
    EXPECT_EQ(blits[230], std::make_pair(-260 + 1200, 240));
    // Row 0 was drawn at (-60, 0) before it moved, so each blit shows the place from before that
    // call's step.
    EXPECT_EQ(gs->backdropX[0], -59);
    EXPECT_EQ(gs->backdropY[0], -1);
}

TEST_F(Backdrop, RowWrapsToTheBottomWhenItReachesMinus24)
{
    resetBackdrop(*gs);
    for (int i = 0; i < 23; i++) drawBackdrop(*gs);
    EXPECT_EQ(gs->backdropX[0], -37);
    EXPECT_EQ(gs->backdropY[0], -23);
    // The 24th draw would take row 0 to y -24, so it goes to (-260, 240), row 10's starting place.
    drawBackdrop(*gs);
    EXPECT_EQ(gs->backdropX[0], -260);
    EXPECT_EQ(gs->backdropY[0], 240);
    // Row 1 is still climbing and wraps 24 calls later.
    EXPECT_EQ(gs->backdropY[1], 0);
    // Clearing the log makes blit 0 of the next draw row 0 at its wrapped place.
    fakeReset();
    drawBackdrop(*gs);
    EXPECT_EQ(spriteBlits(BACK)[0], std::make_pair(-260, 240));
    // Row 1 started at y 24, so it wraps after 48 draws: 25 done, 23 more.
    for (int i = 0; i < 23; i++) drawBackdrop(*gs);
    EXPECT_EQ(gs->backdropX[1], -260);
    EXPECT_EQ(gs->backdropY[1], 240);
}

struct SlideCase {
    bool in;
    int panel;
    int frames;
    int firstY, lastY;
};

TEST_F(Backdrop, PanelsSlideIn41FramesToY40AndOut41FramesAboveTheScreen)
{
    const SlideCase cases[] = {
        {true, 0, 41, -120, 40},
        {true, 3, 41, -120, 40},
        {false, 1, 41, 36, -124},
        {false, 2, 41, 36, -124},
    };
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(std::string(c.in ? "in " : "out ") + std::to_string(c.panel));
        fakeReset();
        resetBackdrop(*gs);
        if (c.in)
            slidePanelIn(c.panel, *gs);
        else
            slidePanelOut(c.panel, *gs);
        EXPECT_EQ(flips(), c.frames);
        auto panel = spriteBlits(170 + c.panel);
        ASSERT_EQ((int)panel.size(), c.frames);
        EXPECT_EQ(panel.front(), std::make_pair(100, c.firstY));
        EXPECT_EQ(panel.back(), std::make_pair(100, c.lastY));
        // Coming in, -120 + 40 steps of 4 gives 40; going out, 36 - 40 * 4 gives -124.
        for (size_t k = 1; k < panel.size(); k++) EXPECT_EQ(panel[k].second - panel[k - 1].second, c.in ? 4 : -4);
        // Each frame: the backdrop first, the panel over it, then the flip.
        auto frames = framesOfLog();
        ASSERT_EQ((int)frames.size(), c.frames);
        for (const auto& frame : frames) {
            ASSERT_EQ(frame.size(), 233u);
            EXPECT_EQ(frame[0].image, SpriteImages[BACK]);
            EXPECT_EQ(frame[231].image, SpriteImages[170 + c.panel]);
            EXPECT_EQ(frame[232].kind, CALL_FLIP);
        }
        // The backdrop moved once per frame.
        EXPECT_EQ(gs->backdropY[5], 120 - 41);
    }
}

TEST_F(Backdrop, SlideOfANumberOutsideTheFourPanelsDrawsOnlyTheBackdrop)
{
    resetBackdrop(*gs);
    slidePanelIn(4, *gs);
    EXPECT_EQ(flips(), 41);
    // There is no panel image here, so each frame holds only the 231 backdrop blits and its flip.
    EXPECT_EQ(calls(CALL_BLIT).size(), 41u * 231u);
}

TEST_F(Backdrop, SlidesLeaveWaitingPressesForTheNextScreen)
{
    resetBackdrop(*gs);
    presses({BUTTON_START, BUTTON_DOWN});
    slidePanelIn(0, *gs);
    slidePanelOut(0, *gs);
    EXPECT_EQ(fake().events.size(), 2u);
}
