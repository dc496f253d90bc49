#include "core/world.h"
#include "shell/command_line.h"

static World world;

int main(int argc, char** argv)
{
#ifdef KAVRIN_HANDHELD
    // The handheld's buttons are its own and fixed, and it has no place for
    // a settings file.
    return runProgram(argc, argv, world, false);
#else
    return runProgram(argc, argv, world, true);
#endif
}
