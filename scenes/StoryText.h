// What the story text scenes share: their story file read whole, the
// message display (renderer, typewriter, prompt) and the way one line is
// pushed as a message box over the scene.
#pragma once

#include "app/CEscapeTextRenderer.h"
#include "app/CScene.h"
#include "app/CSceneTypeText.h"
#include "app/CSceneWaitMark.h"
#include "engine/SvFileReader.h"
#include "engine/SvTextReader.h"

namespace storytext {

// A line holds at most this many bytes with its terminator; a longer one
// goes on as the next line.
constexpr int kLineBytes = 8192;

extern const char* const kLoadFailed;

// Opens the story file in the material folder (existing files only) and
// points the reader at its bytes. False, with an empty text, when the file
// did not open or could not be read.
bool Load(const char* name, SvFileReader& file, SvTextReader& lines);

// Reads the next line into the buffer (kLineBytes); an empty line, or the
// end of the text, leaves it empty.
void NextLine(SvTextReader& lines, char* line);

// Font, typewriter and prompt as the story scenes show their lines.
void SetUpDisplay(CEscapeTextRenderer& renderer, CSceneTypeText& typewriter, CSceneWaitMark& prompt, int height,
                  int speed, int right);

// Pushes a message box over the scene that types the line.
void ShowLine(CScene& scene, CSceneTypeText& typewriter, CSceneWaitMark& prompt, const char* line);

}  // namespace storytext
