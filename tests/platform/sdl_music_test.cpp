// The real platform layer loads each music track when it first plays, not
// at start-up: every load parses the whole soundfont. SDL_mixer's load and
// play calls are replaced here by ones that only record, so the test needs
// neither a sound device nor a soundfont.
#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "platform/platform.h"

namespace {
std::vector<std::string> loaded;
std::vector<Mix_Music*> played;
Mix_Music* const SOME_TRACK = (Mix_Music*)&loaded;
}  // namespace

extern "C" Mix_Music* Mix_LoadMUS(const char* file)
{
    loaded.push_back(file);
    return std::string(file) == "broken.mid" ? nullptr : SOME_TRACK;
}

extern "C" int Mix_PlayMusic(Mix_Music* music, int)
{
    played.push_back(music);
    return 0;
}

// The layer hands the mixer only the names of regular files: the test's
// tracks are empty files in a folder of its own.
static void enterFolderWithTracks(const char* tag)
{
    std::string folder = std::string("/tmp/kavrin-music-") + tag + "-XXXXXX";
    ASSERT_NE(mkdtemp(&folder[0]), nullptr);
    ASSERT_EQ(chdir(folder.c_str()), 0);
    for (const char* name : {"musik1.mid", "broken.mid", "musik3.mid"}) fclose(fopen(name, "w"));
}

TEST(MusicTracks, EachIsLoadedWhenItFirstPlaysAndABrokenOneOnlyOnce)
{
    enterFolderWithTracks("load");
    platformLoadMusic(1, "musik1.mid");
    platformLoadMusic(2, "broken.mid");
    platformLoadMusic(3, "musik3.mid");
    EXPECT_TRUE(loaded.empty());

    platformPlayMusic(3, -1);
    platformPlayMusic(3, -1);
    EXPECT_EQ(loaded, std::vector<std::string>{"musik3.mid"});
    EXPECT_EQ(played.size(), 2u);

    // A track that will not load stays silent, and is not tried at every start.
    platformPlayMusic(2, -1);
    platformPlayMusic(2, -1);
    EXPECT_EQ(loaded, (std::vector<std::string>{"musik3.mid", "broken.mid"}));
    EXPECT_EQ(played.size(), 2u);

    // Naming the same file again keeps the loaded track.
    platformLoadMusic(3, "musik3.mid");
    platformPlayMusic(3, -1);
    EXPECT_EQ(loaded.size(), 2u);
    EXPECT_EQ(played.size(), 3u);

    // Slots outside 1..7 are nothing.
    platformPlayMusic(0, -1);
    platformPlayMusic(8, -1);
    EXPECT_EQ(played.size(), 3u);
}

TEST(MusicTracks, ANamedPipeOrAMissingFileIsNeverHandedToTheMixer)
{
    enterFolderWithTracks("pipe");
    ASSERT_EQ(mkfifo("musik5.mid", 0644), 0);
    loaded.clear();
    played.clear();
    platformLoadMusic(5, "musik5.mid");
    platformLoadMusic(6, "musik6.mid");
    testing::internal::CaptureStderr();
    platformPlayMusic(5, -1);
    platformPlayMusic(6, -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "The file \"musik5.mid\" is not a regular file; it is not read.\n");
    EXPECT_TRUE(loaded.empty());
    EXPECT_TRUE(played.empty());
}
