// The high-score file "scr": reading it, and rewriting it so that neither a
// failed write, nor a file planted beside it, nor another game ending at the
// same moment costs a stored score.
#include "frontend/high_score.h"
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include "platform/data_file.h"

static const char HIGH_SCORE_FILE[] = "scr";
// A new score is written beside the file under a name of its own that ends
// in this, and renamed over the file only when complete, so a failed or
// interrupted write never costs the stored high score.
static const char TEMP_ENDING[] = ".new";

enum ReadAnswer { READ_DONE, READ_UNOPENED, READ_NOT_A_FILE };

// Reads the first word of `path`; with no file or no word, "0" and 0.
static ReadAnswer readWord(const char* path, HighScore& high)
{
    strcpy(high.text, "0");
    high.value = 0;
    // Opened without waiting: a named pipe in the file's place would
    // otherwise hold the screen until someone writes into it.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return READ_UNOPENED;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return READ_NOT_A_FILE;
    }
    FILE* file = fdopen(fd, "r");
    if (!file) {
        close(fd);
        return READ_UNOPENED;
    }
    // A longer word is cut to its first 9 characters; 9 digits always fit
    // the number, so the conversion cannot overflow.
    char word[10];
    if (fscanf(file, "%9s", word) == 1) {
        memcpy(high.text, word, sizeof word);
        high.value = (int32_t)strtol(word, nullptr, 10);
    }
    fclose(file);
    return READ_DONE;
}

void readHighScore(HighScore& high)
{
    ReadAnswer answer = readWord(HIGH_SCORE_FILE, high);
    if (answer == READ_NOT_A_FILE)
        fprintf(stderr, "The high score file \"%s\" is not a regular file; it is not read.\n", HIGH_SCORE_FILE);
    if (answer != READ_DONE) reportUnopenedFile();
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

// The folder part of `path` ("." for a bare name, "/" for a name in the root).
static void folderOf(const char* path, char* folder, size_t size)
{
    snprintf(folder, size, "%s", path);
    char* slash = strrchr(folder, '/');
    if (!slash)
        snprintf(folder, size, ".");
    else
        slash[slash == folder ? 1 : 0] = 0;
}

// Errors that say the folder (or the file's owner) does not allow the new
// file beside the old one; the file itself may still be writable.
static bool replaceRefused(int problem) { return problem == EACCES || problem == EPERM || problem == EROFS; }

// Makes a new file beside `target` under a name that no other game saving at
// the same time uses. O_EXCL with O_NOFOLLOW: whatever already sits under a
// name (a link planted there, a file of another game) is never opened, so
// nothing but our own new file is ever written.
static int openTemporary(const char* target, mode_t mode, char* temp, size_t size)
{
    static unsigned made = 0;
    for (int attempt = 0; attempt < 64; attempt++) {
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        unsigned long tag = ((unsigned long)now.tv_nsec * 2654435761u) ^ (unsigned long)(made++ * 40503u);
        int length = snprintf(temp, size, "%s.%ld-%lx%s", target, (long)getpid(), tag & 0xffffffu, TEMP_ENDING);
        if (length < 0 || (size_t)length >= size) {
            errno = ENAMETOOLONG;
            return -1;
        }
        int fd = open(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Answers 0 when the replacement is in place, or the error; sets `refused`
// when writing in place is still worth a try.
static int saveByReplacing(const char* target, const struct stat* old, const char* content, size_t length,
                           bool& refused)
{
    char temp[PATH_MAX + 64];
    int fd = openTemporary(target, old ? 0600 : 0644, temp, sizeof temp);
    if (fd < 0) {
        refused = replaceRefused(errno);
        return errno;
    }
    // The new file takes the old one's owner and mode; when it cannot have
    // them (a file shared with other users), the old file is kept and
    // written in place instead.
    if (old && (fchown(fd, old->st_uid, old->st_gid) != 0 || fchmod(fd, old->st_mode & 07777) != 0)) {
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
    folderOf(target, folder, sizeof folder);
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

// Every game takes this lock on the folder that holds the file for its
// read, compare and write, so two games ending together take turns. The
// folder, not "scr": the rename puts a new file in the old one's place, so a
// lock on it would guard nothing, and a lock file beside it would need a
// folder the player may write in, which a shared install is not. Answers the
// descriptor that holds the lock, or -1 where the folder cannot be locked;
// the score is then saved without it, as well as it can be.
static int lockFolderOf(const char* path)
{
    char folder[PATH_MAX];
    folderOf(path, folder, sizeof folder);
    int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    while (flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            close(fd);
            return -1;
        }
    }
    return fd;
}

// The read, compare and write, under the lock.
static int saveLocked(const char* content, size_t length, int32_t score)
{
    struct stat old;
    bool present = stat(HIGH_SCORE_FILE, &old) == 0;
    int problem = present ? 0 : errno;
    if (present && !S_ISREG(old.st_mode)) {
        fprintf(stderr, "The high score could not be saved: \"%s\" is not a regular file\n", HIGH_SCORE_FILE);
        return -1;
    }
    HighScore stored;
    if (present && readWord(HIGH_SCORE_FILE, stored) == READ_DONE && stored.value >= score) return 0;

    struct stat link;
    if (!present && problem == ENOENT && lstat(HIGH_SCORE_FILE, &link) == 0 && S_ISLNK(link.st_mode)) {
        // A link to a file yet to be made: the file is made where it points.
        problem = saveInPlace(HIGH_SCORE_FILE, O_CREAT, content, length);
    } else if (present || problem == ENOENT) {
        // A link is followed, so its target gets the score and the link stays.
        char target[PATH_MAX];
        snprintf(target, sizeof target, "%s", HIGH_SCORE_FILE);
        if (present && realpath(HIGH_SCORE_FILE, target) == nullptr)
            snprintf(target, sizeof target, "%s", HIGH_SCORE_FILE);
        bool refused = false;
        problem = saveByReplacing(target, present ? &old : nullptr, content, length, refused);
        // A folder that is not ours to write in (a shared install) may still
        // hold a file that is.
        if (problem != 0 && refused && present) problem = saveInPlace(target, 0, content, length);
    }
    if (problem != 0) {
        fprintf(stderr, "The high score could not be saved: %s\n", strerror(problem));
        return -1;
    }
    return 1;
}

int saveHighScore(const char* scoreText, int32_t score)
{
    char content[16];
    int length = snprintf(content, sizeof content, "%s\n", scoreText);
    if (length <= 0 || (size_t)length >= sizeof content) {
        fprintf(stderr, "The high score could not be saved: %s\n", strerror(EINVAL));
        return -1;
    }
    // The folder to lock is the one that holds the score: where "scr" points
    // when it is a link.
    char where[PATH_MAX];
    snprintf(where, sizeof where, "%s", HIGH_SCORE_FILE);
    struct stat link;
    if (lstat(HIGH_SCORE_FILE, &link) == 0 && S_ISLNK(link.st_mode) && realpath(HIGH_SCORE_FILE, where) == nullptr) {
        ssize_t size = readlink(HIGH_SCORE_FILE, where, sizeof where - 1);
        where[size > 0 ? size : 0] = 0;
        if (size <= 0) snprintf(where, sizeof where, "%s", HIGH_SCORE_FILE);
    }
    int lock = lockFolderOf(where);
    int answer = saveLocked(content, (size_t)length, score);
    if (lock >= 0) close(lock);
    return answer;
}
