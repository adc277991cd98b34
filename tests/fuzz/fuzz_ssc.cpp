// libFuzzer target: the scene-script statement reader and its calculator,
// with the script objects that read their commands through it. Byte 0 bit
// 0 lets a game run (its flags are operands); the rest is up to 64 lines
// (LF), each read by its first byte:
//   'f', 'c', 't'  the rest of a "cmd" line (what follows "->") run on the
//                  scripter's FONT, CGLAYER or TEXTLAYER object;
//   '='            comma-separated values read one after the other;
//   '?'            the rest as a condition;
//   'v'            a name and a value: the variable := value;
//   else           the reader's word, string and line operations.
// The scripter draws its objects at the end. A message thrown by a line
// is what the interpreter shows in its box.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "GameHarness.h"
#include "app/CMyApp.h"
#include "engine/SvDIB.h"
#include "gameplay/Scene_GameMain.h"
#include "script/CSSCObject.h"
#include "script/CScene_SSCScripter.h"
#include "script/SSCTA.h"
#include "script/SSCVariables.h"

namespace {

constexpr int kLines = 64;

void RunLine(CScene_SSCScripter& scripter, std::string_view line) {
    SSCTA reader;
    const char kind = line.empty() ? '\0' : line[0];
    if (!line.empty()) line.remove_prefix(1);
    reader.SetText(line.data(), static_cast<int>(line.size()));
    switch (kind) {
    case 'f':
        scripter.FindObject("f", "FONT")->Call(reader);
        break;
    case 'c':
        scripter.FindObject("c", "CGLAYER")->Call(reader);
        break;
    case 't':
        scripter.FindObject("t", "TEXTLAYER")->Call(reader);
        break;
    case '=':
        for (int i = 0; i < 16; ++i) {
            int value = 0;
            if (reader.ReadValueComma(value, -1)) break;
        }
        break;
    case '?':
        reader.Condition();
        break;
    case 'v': {
        std::string name;
        reader.ReadWord(name);
        reader.SkipBlanks();
        reader.GetCalc().SetVariable(name.c_str(), reader.ReadInt(0));
        break;
    }
    default: {
        std::string word, text;
        reader.ReadWord(word);
        reader.SvTextReaderBase::ReadWord(word);
        reader.ReadString(text);
        reader.ReadUntil(text, ',');
        reader.SkipComma();
        reader.ReadLine(text, 256);
        break;
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    auto& harness = fuzzsupport::GameHarness::Get();
    CMyApp& app = harness.App();
    // Its flags only: never started, and never destroyed after the harness.
    static Scene_GameMain& game = *new Scene_GameMain;
    std::fill(std::begin(game.Flag), std::end(game.Flag), 0);
    app.SetGameState((data[0] & 1) ? &game : nullptr);
    GetSSCVariables().clear();
    {
        CScene_SSCScripter scripter;
        scripter.CreateObject("FONT", "f");
        scripter.CreateObject("CGLAYER", "c");
        scripter.CreateObject("TEXTLAYER", "t");
        std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
        for (int n = 0; n < kLines && !rest.empty(); ++n) {
            const std::size_t end = rest.find('\n');
            // Exactly the line's bytes: a read past them shows.
            const std::string_view piece = rest.substr(0, end);
            std::unique_ptr<char[]> line(new char[piece.size() + 1]);
            std::memcpy(line.get(), piece.data(), piece.size());
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
            try {
                RunLine(scripter, std::string_view(line.get(), piece.size()));
            } catch (const char*) {
            }
        }
        static SvDIB target;
        if (!target.GetWidth()) target.Create(160, 120, 32);
        scripter.OnDraw(&target);
    }
    app.SetGameState(nullptr);
    GetSSCVariables().clear();
    harness.ForgetBoxes();
    return 0;
}
