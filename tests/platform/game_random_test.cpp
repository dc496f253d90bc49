// The game's generator must give glibc's rand() sequence exactly: every
// recorded route and picture checksum was made with it.
#include <gtest/gtest.h>
#include <cstdlib>
#include "platform/game_random.h"

// The first numbers glibc gives for seed 1, known by heart, so the test says
// something on a C library with another rand() too.
TEST(GameRandom, SeedOneStartsAsGlibcDoes)
{
    seedGameRandom(1);
    const int expected[] = {1804289383, 846930886, 1681692777, 1714636915, 1957747793};
    for (int want : expected) EXPECT_EQ(gameRandom(), want);
}

TEST(GameRandom, ZeroSeedsLikeOne)
{
    seedGameRandom(0);
    int a = gameRandom();
    seedGameRandom(1);
    EXPECT_EQ(gameRandom(), a);
}

#ifdef __GLIBC__
// Seeds with every kind of word: 0 and 1, small, large, the top bit set
// (a negative word to glibc), and the clock's seconds of a recent date.
TEST(GameRandom, EqualsTheCLibraryForManySeeds)
{
    const unsigned seeds[] = {0u, 1u, 2u, 42u, 12345u, 127773u, 2147483647u, 2147483648u, 4294967295u, 1797000000u};
    for (unsigned seed : seeds) {
        srand(seed);
        seedGameRandom(seed);
        for (int i = 0; i < 5000; i++) {
            int want = rand();
            int got = gameRandom();
            if (got != want) {
                ADD_FAILURE() << "seed " << seed << ", number " << i << ": " << got << " instead of " << want;
                break;
            }
        }
    }
}
#endif

// A saved state gives back the numbers that followed the save, whatever was
// drawn or seeded in between: the playtest tool's replays start from saved
// games and must meet the same cannons and boss steps as the route did.
TEST(GameRandom, RestoredStateRepeatsTheNumbersAfterTheSave)
{
    seedGameRandom(7);
    for (int i = 0; i < 40; i++) gameRandom();
    GameRandomState saved;
    saveGameRandom(saved);
    int after[50];
    for (int& n : after) n = gameRandom();
    seedGameRandom(12345);
    gameRandom();
    restoreGameRandom(saved);
    for (int i = 0; i < 50; i++) EXPECT_EQ(gameRandom(), after[i]) << "number " << i;
}
