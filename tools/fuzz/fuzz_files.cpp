// The targets' scratch folder and the files they write into it: the part of
// the set-up every target shares, also those that run the real sound library
// instead of the fake platform.
#include "fuzz_support.h"
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

static std::string scratchFolder;

static void removeScratchFolder()
{
    if (scratchFolder.empty() || chdir("/tmp") != 0) return;
    std::string command = "rm -rf '" + scratchFolder + "'";
    if (system(command.c_str()) != 0) fprintf(stderr, "fuzz: could not remove %s\n", scratchFolder.c_str());
}

void fuzzEnterScratchFolder()
{
    // Entered at every input: in the test suite other tests change the
    // working folder in between, and the bytes must not land in theirs.
    if (!scratchFolder.empty()) {
        if (chdir(scratchFolder.c_str()) != 0) {
            perror("fuzz: cannot enter the scratch folder");
            abort();
        }
        return;
    }
    char pattern[] = "/tmp/kavrin-fuzz-XXXXXX";
    if (!mkdtemp(pattern) || chdir(pattern) != 0) {
        perror("fuzz: cannot make a scratch folder");
        abort();
    }
    scratchFolder = pattern;
    atexit(removeScratchFolder);
}

void fuzzWriteFile(const char* name, const uint8_t* data, size_t size)
{
    FILE* file = fopen(name, "wb");
    if (!file) {
        perror(name);
        abort();
    }
    if (size && fwrite(data, 1, size, file) != size) {
        perror(name);
        abort();
    }
    fclose(file);
}
