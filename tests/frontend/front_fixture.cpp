/*
 * Prepares each front-end test: SetUp resets the shared statics and installs guardedRead as the
 * menu button source, which runs onIdle whenever the event queue is empty and closes a screen
 * after 20000 empty reads in a row. enterTempDir gives a test fresh folders, which TearDown
 * reopens and removes. The other helpers pick the fake platform's log apart by sprite, frame or
 * text.
 */
#include "frontend/front_fixture.h"
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include "frontend/frontend.h"
#include "core/input.h"
#include "sound/sound.h"

std::function<void()> FrontFixture::onIdle;
bool FrontFixture::starved = false;

// Counts reads in a row that returned MENU_NONE; any real button sets it back to zero.
static int idleReads = 0;

static int guardedRead()
{
    if (fake().events.empty() && FrontFixture::onIdle) FrontFixture::onIdle();
    // The real read runs with the override cleared, and the guard reinstalls itself right after.
    menuButtonOverride = nullptr;
    int button = readMenuButton();
    menuButtonOverride = guardedRead;
    if (button != MENU_NONE) {
        idleReads = 0;
    } else if (++idleReads > 20000) {
        FrontFixture::starved = true;
        quitRequested = true;
        return MENU_LEAVE;
    }
    return button;
}

void FrontFixture::SetUp()
{
    GameFixture::SetUp();
    loadSounds();
    titleShown = true;
    quitRequested = false;
    // These statics outlive a single test, so each SetUp clears what an earlier test left.
    starved = false;
    idleReads = 0;
    onIdle = nullptr;
    menuButtonOverride = guardedRead;
}

void FrontFixture::TearDown()
{
    menuButtonOverride = nullptr;
    onIdle = nullptr;
    quitRequested = false;
    titleShown = true;
    chdirToEmpty();
    for (const std::string& folder : folders) {
        // Gives back write permission a test may have taken away, so remove_all can delete the
        // folder; its errors are ignored.
        chmod(folder.c_str(), 0755);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    GameFixture::TearDown();
}

void FrontFixture::presses(std::initializer_list<int> buttons)
{
    for (int b : buttons) press(b);
}

void FrontFixture::enterTempDir(const char* tag)
{
    chdirToEmpty();
    for (const std::string& old : folders) chmod(old.c_str(), 0755);
    folders.push_back(makeTempDir(tag));
    ASSERT_EQ(chdir(folders.back().c_str()), 0);
}

std::vector<std::pair<int, int>> FrontFixture::spriteBlits(int slot) const
{
    std::vector<std::pair<int, int>> out;
    for (const FakeCall& c : fake().log)
        if (c.kind == CALL_BLIT && c.image == SpriteImages[slot]) out.push_back({c.x, c.y});
    return out;
}

std::vector<std::vector<FakeCall>> FrontFixture::framesOfLog() const
{
    std::vector<std::vector<FakeCall>> frames(1);
    for (const FakeCall& c : fake().log) {
        frames.back().push_back(c);
        // A flip closes its frame: a log of blit, flip, text gives the frames [blit, flip] and
        // [text].
        if (c.kind == CALL_FLIP) frames.emplace_back();
    }
    if (frames.back().empty()) frames.pop_back();
    return frames;
}

std::vector<FakeCall> FrontFixture::textsOf(const std::vector<FakeCall>& frame)
{
    std::vector<FakeCall> out;
    for (const FakeCall& c : frame)
        if (c.kind == CALL_TEXT) out.push_back(c);
    return out;
}

void writeFile(const std::string& name, const std::string& content)
{
    std::ofstream out(name, std::ios::binary);
    out << content;
}

std::string readFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    if (!in) return "<missing>";
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool exists(const std::string& name)
{
    struct stat st;
    // stat follows links, so a dangling link counts as absent.
    return stat(name.c_str(), &st) == 0;
}

std::string strayFiles()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.path().filename() != "scr") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& name : names) out += name + " ";
    return out;
}
