#include "core/world.h"
#include "shell/play_loop.h"
#include "shell/startup.h"
#include "platform/platform.h"

static World world;

int main(int, char**)
{
    int status = startUp(world);
    if (status != 0) return status;
    runOuterLoop(world);
    platformShutdown();
    return 0;
}
