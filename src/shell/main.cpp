#include "shell/game_state.h"
#include "shell/play_loop.h"
#include "shell/resources.h"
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
