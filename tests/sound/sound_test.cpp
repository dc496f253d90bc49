// Which effect each event of play makes heard and which track each level
// plays, by the files' names, and how effects and music are started.
#include <functional>
#include <map>
#include <string>
#include "support/fixture.h"
#include "core/input.h"
#include "objects/objects.h"
#include "sound/sound.h"

namespace {

// Always answers MENU_SELECT; SetUp hands it to menuButtonOverride.
int pressStart() { return MENU_SELECT; }

struct SoundEvents : GameFixture {
    void SetUp() override
    {
        GameFixture::SetUp();
        loadSounds();
        menuButtonOverride = pressStart;
        floor();
        standAt(200, 11);  // the hero's box: x 200..215, y 150..175
    }
    // Play frames; a lost life reloads a level file that these tests do not
    // write, and the loader's message is not wanted in the test output.
    void run(int n)
    {
        testing::internal::CaptureStdout();
        frames(n);
        // The captured text is dropped; fetching it is what ends the capture.
        testing::internal::GetCapturedStdout();
    }
};

TEST_F(SoundEvents, EachEventOfPlayMakesItsOwnEffectHeard)
{
    struct Case {
        const char* event;
        std::function<void(SoundEvents&)> cause;
        std::map<std::string, int> heard;
    };
    // clang-format off
    const Case cases[] = {
        {"the jump button", [](SoundEvents& t) { t.press(BUTTON_R); }, {{"sprung.wav", 1}}},
        {"the checkpoint button", [](SoundEvents& t) { t.press(BUTTON_SELECT); }, {{"boing.wav", 1}}},
        {"a coin", [](SoundEvents& t) { t.put(10, 12, 37); }, {{"coins.wav", 1}}},
        {"a stomp", [](SoundEvents& t) { spawnEnemy(t.world->enemies, 13, 10, 156); t.gs->heroY = 140; },
         {{"punch2.wav", 1}}},
        {"a blow from the side", [](SoundEvents& t) { spawnEnemy(t.world->enemies, 13, 10, 152); },
         {{"punch.wav", 1}}},
        {"an enemy's touch", [](SoundEvents& t) { spawnEnemy(t.world->enemies, 13, 10, 156); },
         {{"treffer.wav", 1}}},
        {"a projectile", [](SoundEvents& t) {
             ProjectileTable& shots = t.world->projectiles;
             shots.active[0] = 1;
             shots.x[0] = 204;
             shots.y[0] = 155;
             shots.direction[0] = 1;
         }, {{"treffer.wav", 1}}},
        {"the time running low", [](SoundEvents& t) { t.gs->timeLeft = 39; }, {{"TIC_TOC.wav", 1}}},
        {"a deadly tile", [](SoundEvents& t) { t.put(10, 13, 21); }, {{"tot.wav", 1}}},
        {"the exit", [](SoundEvents& t) { t.put(11, 13, 9); }, {{"levelfinish.wav", 1}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Each case starts again from a fresh fixture, so counts from earlier cases do not carry
        // over.
        SetUp();
        c.cause(*this);
        run(1);
        // Each map holds exactly one entry, so any extra sound in the frame also fails the case.
        EXPECT_EQ(fake().soundCounts, c.heard) << c.event;
    }
}

TEST_F(SoundEvents, AJumpIntoACeilingBumps)
{
    // With a filled block overhead, the jump in the first frame reaches the ceiling in the second,
    // so both sounds are expected.
    fill(9, 12, 9, 13, 1);
    press(BUTTON_R);
    run(2);
    std::map<std::string, int> heard{{"sprung.wav", 1}, {"andecke.wav", 1}};
    EXPECT_EQ(fake().soundCounts, heard);
}

TEST_F(SoundEvents, ALostLifeStartsTheLevelsOwnTrackAgain)
{
    // clang-format off
    const char* const tracks[21] = {
        "",
        "musik1.mid", "musik4.mid", "musik6.mid", "musik5.mid", "musik3.mid",   // levels 1-5
        "musik1.mid", "musik4.mid", "musik2.mid", "musik7.mid", "musik6.mid",   // 6-10
        "musik1.mid", "musik4.mid", "musik2.mid", "musik4.mid", "musik3.mid",   // 11-15
        "musik1.mid", "musik5.mid", "musik2.mid", "musik7.mid", "musik3.mid",   // 16-20
    };
    // clang-format on
    for (int level = 1; level <= 20; level++) {
        // The first entry of tracks is never used, because levels count from 1.
        SetUp();
        gs->level = level;
        floor(level);
        // Setting hit costs a life in the next frame, which starts the level's track again.
        gs->hit = 1;
        run(1);
        std::map<std::string, int> heard{{tracks[level], 1}};
        EXPECT_EQ(fake().musicCounts, heard) << "level " << level;
    }
    // Levels outside 1..20, large negative ones included, give NO_TRACK.
    for (int level : {0, 21, -1, 100, -100000}) EXPECT_EQ(trackForLevel(level), NO_TRACK) << level;
}

TEST(Sound, EffectsPlayOnceTheTickLoopsAndLevelMusicRepeats)
{
    fakeReset();
    playSound(SOUND_COIN);
    playTickLoop();
    startLevelMusic(9);
    startLevelMusic(0);  // no track: nothing starts
    startLevelMusic(21);
    fadeOutMusic();
    haltSounds();
    const std::vector<FakeCall>& log = fake().log;
    // startLevelMusic(0) and startLevelMusic(21) find no track, so five calls are logged rather
    // than seven.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0].kind, CALL_CHUNK);
    EXPECT_EQ(log[0].value, 6);
    EXPECT_EQ(log[0].loops, 0);
    EXPECT_EQ(log[1].kind, CALL_CHUNK);
    EXPECT_EQ(log[1].value, 7);
    // A loop count of -1 repeats without end, while 0 plays once.
    EXPECT_EQ(log[1].loops, -1);
    EXPECT_EQ(log[2].kind, CALL_MUSIC);
    // The table above gives level 9 musik7.mid, matching the value 7 logged here.
    EXPECT_EQ(log[2].value, 7);
    EXPECT_EQ(log[2].loops, -1);
    EXPECT_EQ(log[3].kind, CALL_FADE);
    EXPECT_EQ(log[3].value, 3000);
    EXPECT_EQ(log[4].kind, CALL_HALT);
}

}  // namespace
