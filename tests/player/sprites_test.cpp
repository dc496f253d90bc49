// Which image the hero is drawn with: families by motion, outfits by gear,
// the climbing frames, the death images, blinking, and the frame after a
// reset that moved the camera, which shows no hero at all.
#include <vector>
#include "support/fixture.h"
#include "platform/platform.h"
#include "core/resources.h"
#include "player/player.h"
#include "sound/sound.h"

namespace {

struct Sprites : GameFixture {
    void SetUp() override
    {
        GameFixture::SetUp();
        floor();
        standAt(200, 11);
    }
    // The hero images blitted at his screen x, in order.
    std::vector<int> heroBlits() const
    {
        std::vector<int> out;
        for (const FakeCall& c : fake().log) {
            if (c.kind != CALL_BLIT || c.x != 144) continue;
            for (int n = 100; n <= 138; n++)
                if (c.image == SpriteImages[n]) out.push_back(n);
        }
        return out;
    }
    int heroBlitOfOneFrame()
    {
        fake().log.clear();
        frames(1);
        std::vector<int> blits = heroBlits();
        return blits.empty() ? 0 : (blits.size() == 1 ? blits[0] : -1);
    }
};

enum Family { STAND, WALK1, WALK2, WALK3, JUMP };

// Puts the state into a family: stand by an unmoved scroll, the walk phases
// by step and walkTick, jump by jumpTick.
void setFamily(GameState& gs, Family family)
{
    gs.climbing = 0;
    gs.jumpTick = 0;
    gs.prevScrollX = gs.scrollX + 1;
    gs.speedStep = 1;
    switch (family) {
    case STAND: gs.prevScrollX = gs.scrollX; break;
    case WALK1: gs.walkTick = 10; break;
    case WALK2: gs.walkTick = 11; break;
    case WALK3:
        gs.speedStep = -2;
        gs.walkTick = 21;
        break;
    case JUMP: gs.jumpTick = 3; break;
    }
}

TEST_F(Sprites, FamiliesByGearAndFacing)
{
    enum { LEFT = 1, RIGHT = 2 };
    struct Case {
        int gear;
        Family family;
        int pose, image;
    };
    // clang-format off
    const Case cases[] = {
        {0, STAND, RIGHT, 100}, {0, STAND, LEFT, 101}, {0, WALK1, RIGHT, 102}, {0, WALK1, LEFT, 103},
        {0, WALK2, RIGHT, 104}, {0, WALK2, LEFT, 105}, {0, WALK3, RIGHT, 106}, {0, WALK3, LEFT, 107},
        {0, JUMP, RIGHT, 108},  {0, JUMP, LEFT, 109},
        {1, STAND, RIGHT, 110}, {1, STAND, LEFT, 111}, {1, WALK1, RIGHT, 112}, {1, WALK1, LEFT, 113},
        {1, WALK2, RIGHT, 114}, {1, WALK2, LEFT, 115},
        // The first outfit's third walk and jump images come after the
        // crane hook and the death images, not after its second walk.
        {1, WALK3, RIGHT, 129}, {1, WALK3, LEFT, 130}, {1, JUMP, RIGHT, 131}, {1, JUMP, LEFT, 132},
        {2, STAND, RIGHT, 118}, {2, STAND, LEFT, 119}, {2, WALK1, RIGHT, 120}, {2, WALK1, LEFT, 121},
        {2, WALK2, RIGHT, 122}, {2, WALK2, LEFT, 123}, {2, WALK3, RIGHT, 124}, {2, WALK3, LEFT, 125},
        {2, JUMP, RIGHT, 137},  {2, JUMP, LEFT, 138},
    };
    // clang-format on
    for (const Case& c : cases) {
        gs->gear = c.gear;
        gs->pose = c.pose;
        setFamily(*gs, c.family);
        EXPECT_EQ(heroImage(*gs), c.image) << "gear " << c.gear << " family " << c.family << " pose " << c.pose;
        // Dying, every outfit and family shows the two death images.
        gs->pose = 3;
        EXPECT_EQ(heroImage(*gs), 127);
        gs->pose = 4;
        EXPECT_EQ(heroImage(*gs), 128);
    }
}

TEST_F(Sprites, WalkPhasesByStepAndWalkTick)
{
    struct Case {
        int step, walkTick, image;
    };
    // clang-format off
    const Case cases[] = {
        {1, 1, 102}, {1, 10, 102}, {1, 11, 104}, {1, 30, 104},
        {-1, 10, 102}, {-1, 11, 104},
        {2, 10, 102}, {2, 11, 104}, {2, 20, 104}, {2, 21, 106}, {2, 30, 106}, {-2, 21, 106},
        {4, 5, 102}, {4, 6, 104}, {4, 10, 104}, {4, 11, 106}, {4, 15, 106},
        {4, 16, 102}, {4, 20, 102}, {4, 21, 104}, {4, 25, 104}, {4, 26, 106}, {4, 30, 106},
        {-4, 16, 102}, {3, 26, 106}, {-3, 6, 104},
    };
    // clang-format on
    gs->pose = 2;
    gs->prevScrollX = gs->scrollX - 2;
    for (const Case& c : cases) {
        gs->speedStep = c.step;
        gs->walkTick = c.walkTick;
        EXPECT_EQ(heroImage(*gs), c.image) << "step " << c.step << " walkTick " << c.walkTick;
    }
    // A moved scroll with no step: carried by a platform stands, else nothing.
    gs->speedStep = 0;
    gs->platformIndex = 4;
    EXPECT_EQ(heroImage(*gs), 100);
    gs->platformIndex = 99;
    EXPECT_EQ(heroImage(*gs), 0);
}

TEST_F(Sprites, ClimbingFramesIgnorePoseButNotGear)
{
    struct Case {
        int gear, climbTick, image;
    };
    // clang-format off
    const Case cases[] = {
        {0, 0, 116}, {0, 19, 116}, {0, 20, 117}, {0, 39, 117},
        {1, 19, 133}, {1, 20, 134},
        {2, 19, 135}, {2, 20, 136},
    };
    // clang-format on
    for (const Case& c : cases)
        for (int pose = 1; pose <= 4; pose++) {
            gs->gear = c.gear;
            gs->pose = pose;
            gs->climbing = 1;
            gs->jumpTick = 5;  // the climb family comes first
            gs->climbTick = c.climbTick;
            EXPECT_EQ(heroImage(*gs), c.image) << "gear " << c.gear << " climbTick " << c.climbTick << " pose " << pose;
        }
}

TEST_F(Sprites, BlinksWhileHurt)
{
    gs->pose = 2;
    for (int tick = 0; tick < 20; tick++) {
        gs->frameTick = tick;
        gs->hurtTimer = 1;
        EXPECT_EQ(heroImage(*gs), tick <= 10 ? 100 : 0) << "frameTick " << tick;
        gs->hurtTimer = 0;
        EXPECT_EQ(heroImage(*gs), 100);
    }
    // Through play: 11 of every 20 frames show him.
    gs->hurtTimer = 60;
    int shown = 0;
    for (int f = 0; f < 40; f++)
        if (heroBlitOfOneFrame() == 100) shown++;
    EXPECT_EQ(shown, 22);
}

TEST_F(Sprites, WalkCycleDrawnThroughPlay)
{
    press(BUTTON_RIGHT);
    EXPECT_EQ(heroBlitOfOneFrame(), 100);
    // Held frame k sees walkTick k (back to 0 after 30) and a step of 1 up
    // to k = 17, 2 from k = 18.
    for (int k = 1; k <= 60; k++) {
        int t = (k - 1) % 30 + 1;
        int step = k <= 17 ? 1 : 2;
        int expected = step == 1 ? (t <= 10 ? 102 : 104) : (t <= 10 ? 102 : t <= 20 ? 104 : 106);
        EXPECT_EQ(heroBlitOfOneFrame(), expected) << "held frame " << k;
    }
    // Turning round on the ground: the left-facing images.
    release(BUTTON_RIGHT);
    press(BUTTON_LEFT);
    frames(80);
    int image = heroBlitOfOneFrame();
    EXPECT_TRUE(image == 103 || image == 105 || image == 107) << image;
}

TEST_F(Sprites, DeathImagesThenNoHeroInTheFrameAfterTheReset)
{
    put(10, 12, 21);
    fake().log.clear();
    testing::internal::CaptureStdout();
    frames(1);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(gs->lives, 4);
    std::vector<int> blits = heroBlits();
    ASSERT_FALSE(blits.empty());
    EXPECT_EQ(blits.front(), 100) << "the frame's own drawing, standing";
    size_t firstFall = 0;
    for (size_t i = 1; i < blits.size(); i++) {
        EXPECT_TRUE(blits[i] == 127 || blits[i] == 128) << blits[i];
        if (blits[i] == 128 && !firstFall) firstFall = i;
        if (firstFall) {
            EXPECT_EQ(blits[i], 128);
        }
    }
    EXPECT_GT(firstFall, 1u);
    // The camera jumped back to the start while the step is 0 and no
    // platform carries him: no hero this frame, then standing again.
    EXPECT_EQ(heroBlitOfOneFrame(), 0);
    EXPECT_EQ(heroBlitOfOneFrame(), 100);
}

}  // namespace
