#include "platform/data_file.h"
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FILE* openDataFile(const char* name)
{
    int fd = open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        fprintf(stderr, "The file \"%s\" is not a regular file; it is not read.\n", name);
        errno = EINVAL;
        return nullptr;
    }
    // Reads of a regular file never wait; the flag goes, so nothing that
    // reads the stream later is told to try again.
    int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    FILE* file = fdopen(fd, "rb");
    if (!file) close(fd);
    return file;
}

void reportUnopenedFile()
{
    fputs("ACHTUNG: Datei konnte nicht geoeffnet werden", stdout);
    fflush(stdout);
}
