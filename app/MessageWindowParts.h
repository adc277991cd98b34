// What the two message windows share: their pictures, their renderer and
// typewriter settings, and the way a message is pushed as a message box.
#pragma once

#include "platform/Win32.h"

class CEscapeTextRenderer;
class CScene;
class CSceneTypeText;
class CSceneWaitPrompt;
class SvDIB;

namespace messagewindow {

// Keys already held stop counting as newly pressed; the frame timer starts
// anew, so that the time spent loading is not typed out at once.
void TakeFreshInput();
// The frame picture (index 0 and 255 exchanged, keyed), the back picture
// (keyed, opacity 50) and the backdrop (black, opacity 96, its key off:
// a quarter of what lies below shows through).
void LoadWindowPictures(SvDIB& frame, SvDIB& back, SvDIB& backdrop);
// The window's own renderer, the typewriter at (textX, 70) in a 432 x 120
// rectangle, white, 35 ms a byte, and the prompt that waits unseen for any
// new input or held Ctrl.
void SetUpText(CEscapeTextRenderer& renderer, CSceneTypeText& typewriter, CSceneWaitPrompt& prompt, int textX);
// Pushes a message box over `window` for the text.
void ShowMessage(CScene& window, CSceneTypeText& typewriter, CSceneWaitPrompt& prompt, const char* text);
// Backdrop, back and frame picture, each whole at (x, y).
void DrawWindow(SvDIB* target, SvDIB& frame, SvDIB& back, SvDIB& backdrop, int x, int y);
// After the box has ended: true once the A input is no longer held.
bool AReleased();

}  // namespace messagewindow
