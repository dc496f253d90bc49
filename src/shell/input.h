// The play loop's event step: held flags and one-shot actions. The menu
// reader is in core/input.h, the button numbers in platform/platform.h.
#pragma once

struct GameState;

void readPlayEvents(GameState& gs);
