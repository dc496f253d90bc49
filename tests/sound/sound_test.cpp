// The effect chunks and music tracks, and which track each level plays.
#include <string>
#include "support/fixture.h"
#include "sound/sound.h"

namespace {

TEST(Sound, EveryLevelHasItsTrack)
{
    const int tracks[21] = {0, 1, 4, 6, 5, 3, 1, 4, 2, 7, 6, 1, 4, 2, 4, 3, 1, 5, 2, 7, 3};
    for (int level = 1; level <= 20; level++) EXPECT_EQ(trackForLevel(level), tracks[level]) << "level " << level;
    // The ones players notice.
    EXPECT_EQ(trackForLevel(9), 7);
    EXPECT_EQ(trackForLevel(19), 7);
    for (int level : {1, 6, 11, 16}) EXPECT_EQ(trackForLevel(level), 1) << level;
    for (int level : {0, 21, -1, 100, -100000}) EXPECT_EQ(trackForLevel(level), NO_TRACK) << level;
}

TEST(Sound, ChunksAndTracksAreLoadedInTheirOrder)
{
    fakeReset();
    loadSounds();
    const char* const chunks[18] = {
        "sprung.wav", "punch.wav", "punch2.wav", "andecke.wav", "kanone.wav", "coins.wav",
        "TIC_TOC.wav", "treffer.wav", "tot.wav", "gameover.wav", "levelfinish.wav",
        "gamefinish.wav", "boing.wav", "highscore.wav", "kran.wav", "button.wav", "boing.wav",
        "boss_tot.wav",
    };
    for (int slot = 1; slot <= 18; slot++) {
        EXPECT_EQ(fake().chunkNames[slot], chunks[slot - 1]) << "chunk " << slot;
        EXPECT_STREQ(soundFileName(slot), chunks[slot - 1]);
    }
    for (int track = 1; track <= 7; track++)
        EXPECT_EQ(fake().trackNames[track], "musik" + std::to_string(track) + ".mid");
    // "boing.wav" twice, in two chunks that different events play.
    EXPECT_EQ(SOUND_COUNT_BONUS, 13);
    EXPECT_EQ(SOUND_CHECKPOINT, 17);
    EXPECT_STREQ(soundFileName(0), "");
    EXPECT_STREQ(soundFileName(19), "");
}

TEST(Sound, EffectsPlayOnceTheTickLoopsAndLevelMusicRepeats)
{
    fakeReset();
    playSound(SOUND_COIN);
    playTickLoop();
    startLevelMusic(9);
    startLevelMusic(0);    // no track: nothing starts
    startLevelMusic(21);
    fadeOutMusic();
    haltSounds();
    const std::vector<FakeCall>& log = fake().log;
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0].kind, CALL_CHUNK);
    EXPECT_EQ(log[0].value, 6);
    EXPECT_EQ(log[0].loops, 0);
    EXPECT_EQ(log[1].kind, CALL_CHUNK);
    EXPECT_EQ(log[1].value, 7);
    EXPECT_EQ(log[1].loops, -1);
    EXPECT_EQ(log[2].kind, CALL_MUSIC);
    EXPECT_EQ(log[2].value, 7);
    EXPECT_EQ(log[2].loops, -1);
    EXPECT_EQ(log[3].kind, CALL_FADE);
    EXPECT_EQ(log[3].value, 3000);
    EXPECT_EQ(log[4].kind, CALL_HALT);
}

}  // namespace
