#include "support/fixture.h"
#include "shell/pause.h"
#include <SDL/SDL.h>
#include <unistd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include "shell/play_loop.h"
#include "font/sfont.h"
#include "core/frame_clock.h"
#include "core/input.h"
#include "frontend/frontend.h"
#include "platform/game_random.h"

static World theWorld;

static std::vector<std::string> tempDirs;

// The folders a test process made are removed when it ends.
static void removeTempDirs()
{
    if (chdir("/tmp") != 0) return;
    for (const std::string& dir : tempDirs) {
        std::error_code ignored;
        for (auto& entry : std::filesystem::recursive_directory_iterator(dir, ignored))
            if (entry.is_directory(ignored)) chmod(entry.path().c_str(), 0755);
        chmod(dir.c_str(), 0755);
        std::filesystem::remove_all(dir, ignored);
    }
}

int statusOfChild(int seconds, const std::function<void()>& body)
{
    fflush(stdout);
    fflush(stderr);
    pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        alarm((unsigned)seconds);
        body();
        fflush(stdout);
        fflush(stderr);
        _exit(0);
    }
    int raw = 0;
    while (waitpid(child, &raw, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::string makeTempDir(const char* tag)
{
    static int counter = 0;
    if (tempDirs.empty()) atexit(removeTempDirs);
    // A folder left by a killed run with the same process number would hand
    // its old files to this test, so the folder is always a new one.
    std::string dir;
    do {
        dir = "/tmp/kavrin-test-" + std::to_string(getpid()) + "-" + tag + "-" + std::to_string(counter++);
    } while (mkdir(dir.c_str(), 0755) != 0 && errno == EEXIST);
    tempDirs.push_back(dir);
    return dir;
}

void chdirToEmpty()
{
    static std::string dir;
    if (dir.empty()) dir = makeTempDir("empty");
    if (chdir(dir.c_str()) != 0) FAIL() << "cannot enter " << dir;
}

SDL_Surface* makeTestFont()
{
    // 95 one-pixel marker runs with 3-pixel gaps: 94 glyphs, each 3 wide.
    SDL_Surface* image = fakeMakeImage(95 * 4, 6, 0);
    Uint8* pixels = (Uint8*)image->pixels;
    for (int k = 0; k < 95; k++) pixels[k * 4] = 227;
    return image;
}

void installTestImages()
{
    // Made afresh for every test: a test may draw into an image or key it,
    // and the next test must not see that.
    platformInitVideo();
    for (int n = 0; n < TILE_IMAGE_SLOTS; n++) {
        bool loaded = (n <= 17) || (n >= 21 && n <= 41) || (n >= 61 && n <= 87);
        TileImages[n] = loaded ? fakeMakeImage(16, 16, n % 200 + 1) : nullptr;
        if (TileImages[n]) fake().imageNames[TileImages[n]] = "tile" + std::to_string(n);
    }
    for (int n = 98; n < SPRITE_IMAGE_SLOTS; n++) {
        bool loaded = (n <= 146) || (n >= 150 && n <= 167) || n >= 170;
        SpriteImages[n] = loaded ? fakeMakeImage(8, 8, n % 200 + 1) : nullptr;
        if (SpriteImages[n]) fake().imageNames[SpriteImages[n]] = "sprite" + std::to_string(n);
    }
    // One font for the whole process: the font keeps glyph images of its
    // own, and nothing draws into its image.
    static BitmapFont* testFont = CreateFont(makeTestFont());
    gameFont = testFont;
}

void startFresh()
{
    chdirToEmpty();
    fake() = FakePlatform();
    fakeReset();
    installTestImages();
    memset(LevelMaps, 0, sizeof LevelMaps);
    frameClock = FrameClock();
    randomSeedOverride = -1;
    restoreGameRandom(GameRandomState());  // as never seeded
    KeyBinding keys[MAX_KEY_BINDINGS];
    setKeyBindings(keys, defaultKeyBindings(keys, MAX_KEY_BINDINGS));
    menuButtonOverride = nullptr;
    quitRequested = false;
    titleShown = false;
    pauseRequested = 0;
    pauseFrameHook = nullptr;
    playFlipHook = nullptr;
}

namespace {
// Before every test, also those without a fixture, whatever ran before it in
// this process.
struct FreshStart : testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { startFresh(); }
};
const bool freshStartListening = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new FreshStart);
    return true;
}();
}  // namespace

void GameFixture::SetUp()
{
    // Tests that call SetUp again for each case of a table start afresh
    // there too.
    startFresh();
    world = &theWorld;
    memset(world, 0, sizeof *world);
    gs = &world->gs;
    randomSeedOverride = 1;
    chdirToEmpty();
    testing::internal::CaptureStdout();  // the missing level files' messages
    newGame(*world);
    testing::internal::GetCapturedStdout();
    world->gs.playing = 1;
    pauseRequested = 0;
    fakeReset();
}

void GameFixture::TearDown() {}

void GameFixture::put(int row, int col, int code, int level) { setMapCell(level ? level : gs->level, row, col, code); }

void GameFixture::fill(int row0, int col0, int row1, int col1, int code, int level)
{
    for (int r = row0; r <= row1; r++)
        for (int c = col0; c <= col1; c++) put(r, c, code, level);
}

void GameFixture::floor(int level) { fill(11, 0, 12, LEVEL_COLUMNS - 1, 1, level); }

void GameFixture::standAt(int worldX, int groundRow)
{
    gs->scrollX = worldX - 144;
    gs->prevScrollX = gs->scrollX;
    gs->heroX = worldX;
    gs->heroY = groundRow * 16 - 26;
}

void GameFixture::frames(int n)
{
    for (int i = 0; i < n; i++) playFrame(*world);
}

std::vector<FakeCall> GameFixture::calls(FakeCallKind kind) const
{
    std::vector<FakeCall> out;
    for (const FakeCall& c : fake().log)
        if (c.kind == kind) out.push_back(c);
    return out;
}

int GameFixture::soundPlays(int slot) const
{
    int n = 0;
    for (const FakeCall& c : fake().log)
        if (c.kind == CALL_CHUNK && c.value == slot) n++;
    return n;
}
