#include "frontend/front_fixture.h"
#include <algorithm>
#include "frontend/frontend.h"
#include "sound/sound.h"

// The whole ending runs in every test's set-up (a few hundredths of a
// second) and is examined frame by frame; frames[k - 1] holds what was drawn
// up to the flip of frame k (counted from 1), starting with the fill that
// followed the flip before.
struct Ending : public FrontFixture {
    std::vector<std::vector<FakeCall>> frames;
    uint32_t sky = 0;
    std::vector<FakeCall> log;

    void SetUp() override
    {
        FrontFixture::SetUp();
        playEnding();
        frames = framesOfLog();
        log = fake().log;
        sky = platformMapRGB(126, 181, 255);
    }
    static bool draws(const std::vector<FakeCall>& frame, SDL_Surface* image, int x, int y)
    {
        for (const FakeCall& c : frame)
            if (c.kind == CALL_BLIT && c.image == image && c.x == x && c.y == y) return true;
        return false;
    }
    static int countBlits(const std::vector<FakeCall>& frame, SDL_Surface* image)
    {
        int n = 0;
        for (const FakeCall& c : frame)
            if (c.kind == CALL_BLIT && c.image == image) n++;
        return n;
    }
    // The y of the first hook in a frame, or 999 when no hook is drawn.
    static int hookY(const std::vector<FakeCall>& frame)
    {
        for (const FakeCall& c : frame)
            if (c.kind == CALL_BLIT && c.image == SpriteImages[126] && c.x == 13) return c.y;
        return 999;
    }
};

TEST_F(Ending, Runs1976FramesWithTheFanfareFirst)
{
    int flips = 0;
    for (const FakeCall& c : log) flips += c.kind == CALL_FLIP;
    EXPECT_EQ(flips, 1976);
    ASSERT_EQ(frames.size(), 1977u);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].kind, CALL_CHUNK);
    EXPECT_EQ(log[0].value, SOUND_GAME_FINISHED);
    int fills = 0;
    for (const FakeCall& c : log)
        if (c.kind == CALL_FILL) {
            fills++;
            EXPECT_EQ((uint32_t)c.value, sky);
        }
    // One fill after each of the 1575 scene frames' flips, and one before
    // each closing frame's text.
    EXPECT_EQ(fills, 1575 + 401);
    // The first frame draws before any fill: over what the screen held.
    for (const FakeCall& c : frames[0]) EXPECT_NE(c.kind, CALL_FILL);
}

TEST_F(Ending, SceneFlickersInPhaseOneAndTheSwitchFromPhaseZeroDoesNotShow)
{
    SDL_Surface* sceneA = TileImages[83];
    SDL_Surface* sceneB = TileImages[70];
    EXPECT_EQ(countBlits(frames[398], sceneA), 1);  // frame 399
    EXPECT_EQ(countBlits(frames[399], sceneA), 2);  // frame 400: both phases draw A
    EXPECT_EQ(countBlits(frames[399], sceneB), 0);
    // Phase 1 shows A for 10 frames, then B for 10.
    for (int k = 400; k <= 408; k++) EXPECT_EQ(countBlits(frames[k], sceneA), 1) << k + 1;
    for (int k = 409; k <= 418; k++) EXPECT_EQ(countBlits(frames[k], sceneB), 1) << k + 1;
    EXPECT_EQ(countBlits(frames[419], sceneA), 1);
    // The ground changes with the scene: tile 17 with A, tile 1 with B.
    EXPECT_TRUE(draws(frames[0], TileImages[17], 336, 192));
    EXPECT_TRUE(draws(frames[409], TileImages[1], 0, 176));
    EXPECT_EQ(countBlits(frames[409], TileImages[17]), 0);
    // Frame 799 ends the flicker on scene B and brings the hooks.
    EXPECT_EQ(hookY(frames[797]), 999);
    EXPECT_EQ(hookY(frames[798]), -219);
}

TEST_F(Ending, HooksTurnAtMinus25WithoutDrawingItAndCarryTheFriendsAndTheDelivery)
{
    const std::vector<std::pair<int, int>> turns = {
        {992, -26}, {993, -26}, {1186, -219}, {1187, -219}, {1380, -26}, {1381, -26}, {1575, -220},
    };
    for (const auto& t : turns) EXPECT_EQ(hookY(frames[t.first - 1]), t.second) << "frame " << t.first;
    int lowest = -999;
    for (int k = 798; k < 1575; k++) lowest = std::max(lowest, hookY(frames[k]));
    EXPECT_EQ(lowest, -26);
    // All four hooks.
    for (int x : {13, 73, 173, 273}) EXPECT_TRUE(draws(frames[1000], SpriteImages[126], x, hookY(frames[1000])));

    // Rising with the hooks from 154 to -39, then replaced by image 98.
    EXPECT_TRUE(draws(frames[991], SpriteImages[151], 20, 156));
    EXPECT_TRUE(draws(frames[992], SpriteImages[151], 20, 154));
    EXPECT_TRUE(draws(frames[1185], SpriteImages[162], 280, -39));
    EXPECT_EQ(countBlits(frames[1186], SpriteImages[151]), 0);
    EXPECT_TRUE(draws(frames[1186], SpriteImages[98], 180, -39));
    EXPECT_TRUE(draws(frames[1379], SpriteImages[98], 80, 154));
    // Set down once the hooks turn.
    EXPECT_TRUE(draws(frames[1380], SpriteImages[98], 80, 156));
    EXPECT_TRUE(draws(frames[1574], SpriteImages[98], 280, 156));
    // The thanks of the friends, in every frame of phase 2.
    for (int k : {798, 1200, 1573}) {
        auto texts = textsOf(frames[k]);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, "Thank you very much Kavrin! You rescued us! ");
        EXPECT_EQ(texts[0].x, 40);
        EXPECT_EQ(texts[0].y, 60);
    }
}

TEST_F(Ending, ClosingScreenIs401FramesOfTextOnThePlainSky)
{
    // Frame 1575 runs the closing screen before its own flip: the first
    // closing frame ends frames[1574], the others have a log entry each.
    auto texts = textsOf(frames[1574]);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, "Thank you for playing Kavrin!");
    for (int k = 1575; k < 1975; k++) {
        const auto& frame = frames[k];
        ASSERT_EQ(frame.size(), 3u) << k;
        EXPECT_EQ(frame[0].kind, CALL_FILL);
        EXPECT_EQ(frame[1].kind, CALL_TEXT);
        EXPECT_EQ(frame[1].text, "Thank you for playing Kavrin!");
        EXPECT_EQ(frame[1].x, 40);
        EXPECT_EQ(frame[1].y, 80);
    }
    int closing = 0;
    for (const FakeCall& c : log)
        if (c.kind == CALL_TEXT && c.text == "Thank you for playing Kavrin!") closing++;
    EXPECT_EQ(closing, 401);
    // Then frame 1575's own flip shows the closing text once more, and the
    // fill after it is the last call.
    ASSERT_EQ(frames[1975].size(), 1u);
    EXPECT_EQ(frames[1975][0].kind, CALL_FLIP);
    ASSERT_EQ(frames[1976].size(), 1u);
    EXPECT_EQ(frames[1976][0].kind, CALL_FILL);
}
