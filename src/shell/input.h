// The play loop's event step: held flags and one-shot actions. The menu
// reader is in core/input.h, the button numbers in platform/platform.h.
#pragma once

struct GameState;

// A pause (its button, Start, or the window losing the keyboard) sets
// pauseRequested and leaves the events behind it queued for the pause.
void readPlayEvents(GameState& gs);
// What a button's release does in play: the held flags.
void releasePlayButton(GameState& gs, int button);
