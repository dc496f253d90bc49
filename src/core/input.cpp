#include "core/input.h"
#include "platform/platform.h"

bool quitRequested = false;
int (*menuButtonOverride)() = nullptr;

int readMenuButton()
{
    if (menuButtonOverride) return menuButtonOverride();
    InputEvent event;
    while (platformPollEvent(&event)) {
        if (event.type == EVENT_QUIT) {
            // Closing the window leaves the screen the way L does, so a
            // score screen still stores its high score; the menu then quits.
            quitRequested = true;
            return MENU_LEAVE;
        }
        if (event.type != EVENT_BUTTON_DOWN) continue;
        switch (event.button) {
        case BUTTON_START: return MENU_SELECT;
        case BUTTON_UP: return MENU_PREVIOUS;
        case BUTTON_DOWN: return MENU_NEXT;
        case BUTTON_L: return MENU_LEAVE;
        default: break;
        }
    }
    return MENU_NONE;
}
