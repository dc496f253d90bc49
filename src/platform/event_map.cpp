#include <SDL/SDL.h>
#include <cstdlib>
#include <cstring>
#include "platform/event_map.h"

enum {
    SOURCE_PAD_BUTTON = 1u << 0,
    SOURCE_STICK = 1u << 1,
    SOURCE_TRIGGER = 1u << 2,
    SOURCE_HAT = 1u << 3,
    SOURCE_FIRST_KEY = 4  // keys take one bit each from here on
};

// The stick counts as pushed past half its range and as let go only below
// about a third of it, so a thumb resting near the edge does not chatter.
enum { STICK_PRESS = 16384, STICK_RELEASE = 12000 };
// Triggers rest at 0 in the game-controller layout and at -32768 as a plain
// joystick axis; these two serve both.
enum { TRIGGER_PRESS = 8192, TRIGGER_RELEASE = 4096 };

// Game-controller layout button -> console button, -1 for none. The face
// buttons sit where the armour side they serve is: west is the left side.
static const int PAD_BUTTONS[15] = {
    15,          // south: bottom side
    13,          // east: right side
    12,          // west: left side
    14,          // north: top side
    9,           // Back: Select
    27,          // Guide: give up the game, as Escape does; a pad has no other
                 // button left for it
    8,           // Start
    -1, -1,      // stick clicks
    10,          // left shoulder: L
    11,          // right shoulder: R
    0, 4, 2, 6,  // d-pad up, down, left, right
};

void resetEventMap(EventMapState& st) { memset(&st, 0, sizeof st); }

namespace {

struct Out {
    InputEvent* events;
    int count;
};

void hold(EventMapState& st, int button, uint64_t source, Out& out)
{
    if (button < 0 || button >= 32) return;
    if (st.holders[button] == 0) out.events[out.count++] = InputEvent{EVENT_BUTTON_DOWN, button};
    st.holders[button] |= source;
}

void letGo(EventMapState& st, int button, uint64_t source, Out& out)
{
    if (button < 0 || button >= 32 || !(st.holders[button] & source)) return;
    st.holders[button] &= ~source;
    if (st.holders[button] == 0) out.events[out.count++] = InputEvent{EVENT_BUTTON_UP, button};
}

void moveStick(EventMapState& st, int axis, int value, Out& out)
{
    static const int NEGATIVE[2] = {2, 0};  // left, up
    static const int POSITIVE[2] = {6, 4};  // right, down
    int8_t now = st.stick[axis];
    int8_t next = now;
    if (value >= STICK_PRESS)
        next = 1;
    else if (value <= -STICK_PRESS)
        next = -1;
    else if ((now == 1 && value < STICK_RELEASE) || (now == -1 && value > -STICK_RELEASE))
        next = 0;
    if (next == now) return;
    if (now != 0) letGo(st, now < 0 ? NEGATIVE[axis] : POSITIVE[axis], SOURCE_STICK, out);
    if (next != 0) hold(st, next < 0 ? NEGATIVE[axis] : POSITIVE[axis], SOURCE_STICK, out);
    st.stick[axis] = next;
}

void moveTrigger(EventMapState& st, int which, int value, Out& out)
{
    int button = which == 0 ? 10 : 11;
    if (!st.trigger[which] && value >= TRIGGER_PRESS) {
        st.trigger[which] = 1;
        hold(st, button, SOURCE_TRIGGER, out);
    } else if (st.trigger[which] && value < TRIGGER_RELEASE) {
        st.trigger[which] = 0;
        letGo(st, button, SOURCE_TRIGGER, out);
    }
}

void moveHat(EventMapState& st, int value, Out& out)
{
    struct HatBit {
        int bit, button;
    };
    static const HatBit BITS[4] = {{SDL_HAT_UP, 0}, {SDL_HAT_LEFT, 2}, {SDL_HAT_DOWN, 4}, {SDL_HAT_RIGHT, 6}};
    // Releases first, so a roll from one side to the other never shows both.
    for (const HatBit& b : BITS)
        if ((st.hat & b.bit) && !(value & b.bit)) letGo(st, b.button, SOURCE_HAT, out);
    for (const HatBit& b : BITS)
        if (!(st.hat & b.bit) && (value & b.bit)) hold(st, b.button, SOURCE_HAT, out);
    st.hat = (uint8_t)value;
}

}  // namespace

int mapEvent(EventMapState& st, const SDL_Event& e, PadLayout layout, InputEvent events[MAX_MAPPED_EVENTS])
{
    Out out{events, 0};
    switch (e.type) {
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: {
        bool down = e.type == SDL_JOYBUTTONDOWN;
        if (layout == PAD_CONSOLE) {
            // The handheld's numbers go to the game as they come.
            events[out.count++] = InputEvent{down ? EVENT_BUTTON_DOWN : EVENT_BUTTON_UP, e.jbutton.button};
            break;
        }
        if (e.jbutton.button >= 15) break;
        int button = PAD_BUTTONS[e.jbutton.button];
        if (down)
            hold(st, button, SOURCE_PAD_BUTTON, out);
        else
            letGo(st, button, SOURCE_PAD_BUTTON, out);
        break;
    }
    case SDL_JOYAXISMOTION:
        if (layout != PAD_GAME_CONTROLLER) break;
        if (e.jaxis.axis <= 1)
            moveStick(st, e.jaxis.axis, e.jaxis.value, out);
        else if (e.jaxis.axis == 4 || e.jaxis.axis == 5)
            moveTrigger(st, e.jaxis.axis - 4, e.jaxis.value, out);
        break;
    case SDL_JOYHATMOTION:
        // In the game-controller layout the compat library sends no hats at
        // all. This is reached when the player turned the layout off
        // (SDL12COMPAT_USE_GAME_CONTROLLERS=0): the raw pad then often
        // reports its d-pad as hat 0.
        if (layout == PAD_GAME_CONTROLLER && e.jhat.hat == 0) moveHat(st, e.jhat.value, out);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        int sym = e.key.keysym.sym;
        bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
        if (e.type == SDL_KEYDOWN && enter && (e.key.keysym.mod & KMOD_ALT)) {
            // Held by no one, so the key's release is not seen either.
            events[out.count++] = InputEvent{EVENT_TOGGLE_FULLSCREEN, -1};
            break;
        }
        int slot = keySlot(sym);
        if (slot < 0) break;
        uint64_t source = (uint64_t)1 << (SOURCE_FIRST_KEY + slot);
        if (e.type == SDL_KEYDOWN)
            hold(st, buttonForKey(sym), source, out);
        else
            letGo(st, buttonForKey(sym), source, out);
        break;
    }
    case SDL_QUIT: events[out.count++] = InputEvent{EVENT_QUIT, -1}; break;
    case SDL_ACTIVEEVENT:
        // The keyboard went to another window, or the window was minimised.
        // The pointer merely leaving the window is no reason to stop.
        if (!e.active.gain && (e.active.state & (SDL_APPINPUTFOCUS | SDL_APPACTIVE)))
            events[out.count++] = InputEvent{EVENT_FOCUS_LOST, -1};
        break;
    default: break;
    }
    return out.count;
}

// The largest whole multiple of 320 x 200 that leaves room for the desktop's
// panels and the window's frame; whole multiples keep every pixel square.
int windowScale(int desktopW, int desktopH)
{
    int scale = 1;
    while (320 * (scale + 1) <= desktopW - 80 && 200 * (scale + 1) <= desktopH - 100) scale++;
    return scale;
}

void requestGameControllerLayout() { setenv("SDL12COMPAT_USE_GAME_CONTROLLERS", "1", 0); }
