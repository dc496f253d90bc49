// The level-finished and game-over screens, and the high-score file "scr".
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>
#include "frontend/frontend.h"
#include "shell/game_state.h"
#include "shell/frame_clock.h"
#include "shell/input.h"
#include "shell/resources.h"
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

static const char HIGH_SCORE_FILE[] = "scr";
// A new score is written beside the file under this ending and renamed over
// it only when complete, so a failed or interrupted write never costs the
// stored high score.
static const char TEMP_ENDING[] = ".new";

struct HighScore {
    char text[10];   // the word from the file, at most 9 characters, shown as it is
    int32_t value;
};

static void reportMissing()
{
    fputs("ACHTUNG: Datei konnte nicht geoeffnet werden", stdout);
    fflush(stdout);
}

static void readHighScore(HighScore& high)
{
    // With no file or no word, the screens show and compare against 0.
    strcpy(high.text, "0");
    high.value = 0;
    // Opened without waiting: a named pipe in the file's place would
    // otherwise hold the screen until someone writes into it.
    int fd = open(HIGH_SCORE_FILE, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        reportMissing();
        return;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        fprintf(stderr, "The high score file \"%s\" is not a regular file; it is not read.\n", HIGH_SCORE_FILE);
        reportMissing();
        return;
    }
    FILE* file = fdopen(fd, "r");
    if (!file) {
        close(fd);
        reportMissing();
        return;
    }
    // A longer word is cut to its first 9 characters; 9 digits always fit
    // the number, so the conversion cannot overflow.
    char word[10];
    if (fscanf(file, "%9s", word) == 1) {
        memcpy(high.text, word, sizeof word);
        high.value = (int32_t)strtol(word, nullptr, 10);
    }
    fclose(file);
}

static bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= (size_t)written;
    }
    return true;
}

// Writes, flushes to disk and closes; answers 0 or the first error.
static int finishFile(int fd, const char* content, size_t length)
{
    int problem = writeAll(fd, content, length) ? 0 : errno;
    if (problem == 0 && fsync(fd) != 0) problem = errno;
    if (close(fd) != 0 && problem == 0) problem = errno;
    return problem;
}

// Errors that say the folder (or the file's owner) does not allow the new
// file beside the old one; the file itself may still be writable.
static bool replaceRefused(int problem) { return problem == EACCES || problem == EPERM || problem == EROFS; }

// Answers 0 when the replacement is in place, or the error; sets `refused`
// when writing in place is still worth a try.
static int saveByReplacing(const char* target, const struct stat* old, const char* content, size_t length,
                           bool& refused)
{
    char temp[PATH_MAX + sizeof TEMP_ENDING];
    snprintf(temp, sizeof temp, "%s%s", target, TEMP_ENDING);
    int fd = open(temp, O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, old ? 0600 : 0644);
    if (fd < 0) {
        refused = replaceRefused(errno);
        return errno;
    }
    // The new file takes the old one's owner and mode; when it cannot have
    // them (a file shared with other users), the old file is kept and
    // written in place instead. Only a file of our own making is changed.
    struct stat made;
    bool ours = fstat(fd, &made) == 0 && S_ISREG(made.st_mode) && made.st_nlink == 1;
    if (old && ours && (fchown(fd, old->st_uid, old->st_gid) != 0 || fchmod(fd, old->st_mode & 07777) != 0)) {
        int problem = errno;
        close(fd);
        unlink(temp);
        refused = true;
        return problem;
    }
    int problem = finishFile(fd, content, length);
    if (problem == 0 && rename(temp, target) != 0) {
        problem = errno;
        refused = replaceRefused(problem);
    }
    if (problem != 0) {
        unlink(temp);
        return problem;
    }
    // Make the rename itself survive a power cut; nothing to report if the
    // folder cannot be synced.
    char folder[PATH_MAX];
    snprintf(folder, sizeof folder, "%s", target);
    char* slash = strrchr(folder, '/');
    if (!slash)
        strcpy(folder, ".");
    else
        slash[slash == folder ? 1 : 0] = 0;
    int folderFd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        fsync(folderFd);
        close(folderFd);
    }
    return 0;
}

// The old file keeps its place, owner and mode. The new score goes over the
// old bytes before the rest is cut off, so a full disk leaves the old score.
static int saveInPlace(const char* path, int createFlag, const char* content, size_t length)
{
    int fd = open(path, O_WRONLY | createFlag | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return EINVAL;
    }
    int problem = writeAll(fd, content, length) ? 0 : errno;
    if (problem == 0 && ftruncate(fd, (off_t)length) != 0) problem = errno;
    if (problem == 0 && fsync(fd) != 0) problem = errno;
    if (close(fd) != 0 && problem == 0) problem = errno;
    return problem;
}

static void saveHighScore(const char* scoreText)
{
    char content[16];
    int length = snprintf(content, sizeof content, "%s\n", scoreText);
    if (length <= 0 || (size_t)length >= sizeof content) {
        fprintf(stderr, "The high score could not be saved: %s\n", strerror(EINVAL));
        return;
    }
    struct stat old;
    bool present = stat(HIGH_SCORE_FILE, &old) == 0;
    int problem = present ? 0 : errno;
    if (present && !S_ISREG(old.st_mode)) {
        fprintf(stderr, "The high score could not be saved: \"%s\" is not a regular file\n", HIGH_SCORE_FILE);
        return;
    }
    struct stat link;
    if (!present && problem == ENOENT && lstat(HIGH_SCORE_FILE, &link) == 0 && S_ISLNK(link.st_mode)) {
        // A link to a file yet to be made: the file is made where it points.
        problem = saveInPlace(HIGH_SCORE_FILE, O_CREAT, content, (size_t)length);
    } else if (present || problem == ENOENT) {
        // A link is followed, so its target gets the score and the link stays.
        char target[PATH_MAX];
        snprintf(target, sizeof target, "%s", HIGH_SCORE_FILE);
        if (present && realpath(HIGH_SCORE_FILE, target) == nullptr)
            snprintf(target, sizeof target, "%s", HIGH_SCORE_FILE);
        bool refused = false;
        problem = saveByReplacing(target, present ? &old : nullptr, content, (size_t)length, refused);
        // A folder that is not ours to write in (a shared install) may still
        // hold a file that is.
        if (problem != 0 && refused && present) problem = saveInPlace(target, 0, content, (size_t)length);
    }
    if (problem != 0) fprintf(stderr, "The high score could not be saved: %s\n", strerror(problem));
}

static void panelFrame(int image, int y, GameState& gs)
{
    frameStart();
    drawBackdrop(gs);
    platformBlit(SpriteImages[image], PANEL_X, y);
    platformFlip();
    frameWait(10);
}

// Answers the panel's y, 60, where it waits.
static int slideScorePanelIn(int image, GameState& gs)
{
    int y = PANEL_HIDDEN_Y;
    while (y <= PANEL_REST_Y - 1) {
        y += PANEL_STEP;
        panelFrame(image, y, gs);
    }
    return y;
}

// The test is >= where the slide in uses <=, so the way out takes one frame
// more and ends at -128.
static void slideScorePanelOut(int image, int y, GameState& gs)
{
    while (y >= PANEL_HIDDEN_Y) {
        y -= PANEL_STEP;
        panelFrame(image, y, gs);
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
        saveHighScore(gs.scoreText);
    }
    slideScorePanelOut(IMAGE_GAME_OVER, y, gs);
}
