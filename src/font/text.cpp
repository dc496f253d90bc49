/*
 * Draws game text on the screen, passing each text to the platform first.
 */
#include "font/text.h"
#include "font/sfont.h"
#include "platform/platform.h"
#include "core/resources.h"

void drawText(int x, int y, const char* text)
{
    platformNoteText(x, y, text);
    DrawText(platformScreen(), gameFont, x, y, text);
}
