// The statements of event scripts. Each reads its operands from the scene's
// reader and changes the game state; numbers are read up to and past their
// comma (0 when missing or not a number), texts up to the next comma.
//
// Indexes come from data files: a flag outside F000 to F900, or a row
// outside the rows in use, makes a statement read its operands as usual
// and then do nothing (a condition on it does not hold). Arithmetic on
// values from data wraps in 32 bits.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ReadToken.h"
#include "Scene_GameMain.h"
#include "Scene_ScriptCall.h"
#include "Wrap32.h"
#include "app/CMyApp.h"
#include "app/GetMyApp.h"
#include "app/SceneId.h"
#include "platform/sound/Sound.h"

namespace {

using int32 = std::int32_t;

static_assert(Scene_ScriptCall::kLastFlag == Scene_GameMain::kFlagCount - 1, "the flags statements reach");

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string out;
    if (n > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, again);
        out.assign(buffer.data(), static_cast<std::size_t>(n));
    }
    va_end(again);
    return out;
}

int32 Add32(int32 a, int32 b) { return gameplay::MulAdd32(a, 1, b); }

// The row of a table, when it is one of the rows in use.
template <class Row, int N>
Row* RowAt(Row (&table)[N], int32 count, int32 i) {
    return i >= 0 && i < count && i < N ? &table[i] : nullptr;
}

void PlayMaterialSound(const char* name) {
    // Copied out of the shared path buffer before anything else uses it.
    const std::string path = GetMyApp().MaterialPath(name);
    sndPlaySoundA(path.c_str(), SND_ASYNC);
}

}  // namespace

struct Scene_ScriptCall::Statements {
    using Step = Scene_ScriptCall::Step;
    using Run = Step (*)(Scene_ScriptCall&);
    struct Entry {
        const char* keyword;
        Run run;
    };

    // --- Operands and traces ---------------------------------------------

    static int32 Int(Scene_ScriptCall& s) { return s.m_reader.ReadInt(0); }
    static std::string Text(Scene_ScriptCall& s) {
        std::string text;
        ReadToken(s.m_reader, text);
        return text;
    }
    static Scene_GameMain& Game(Scene_ScriptCall& s) { return *s.m_game; }
    static int32* FlagAt(Scene_ScriptCall& s, int32 i) {
        return i >= 0 && i <= kLastFlag ? &s.m_game->Flag[i] : nullptr;
    }
    static void TraceFlag(Scene_ScriptCall& s, const char* statement, int32 i, int32 value) {
        s.Trace(Format("\t->‘%s’ Flag[%d]=%d Ok. (nst%d)", statement, i, value, s.Depth()));
    }
    static void TraceOutside(Scene_ScriptCall& s, const char* statement, int32 i) {
        s.Trace(Format("\t->‘%s’ Flag[%d] is no flag: nothing done. (nst%d)", statement, i, s.Depth()));
    }
    // F<i> = the new value of `change`, traced; nothing outside the flags.
    template <class Change>
    static Step SetFlag(Scene_ScriptCall& s, const char* statement, int32 i, Change change) {
        int32* flag = FlagAt(s, i);
        if (!flag) {
            TraceOutside(s, statement, i);
            return Step::Continue;
        }
        *flag = change(*flag);
        TraceFlag(s, statement, i, *flag);
        return Step::Continue;
    }

    // --- Flags -------------------------------------------------------------

    static Step Repaint(Scene_ScriptCall& s) {
        const int32 x = Int(s), y = Int(s), chip = Int(s);
        // The map wraps the coordinates; the cell keeps the low 16 bits.
        GetMyApp().GetChipMap().SetChip(x, y, chip);
        return Step::Continue;
    }
    static Step Face(Scene_ScriptCall& s) {
        const int32 n = Int(s);
        return SetFlag(s, "FACE", Scene_GameMain::FLAG_FACE, [n](int32) { return n; });
    }
    static Step UpFlag(Scene_ScriptCall& s) {
        return SetFlag(s, "UPFLAG", Int(s), [](int32 v) { return Add32(v, 1); });
    }
    static Step SetFlagTo(Scene_ScriptCall& s) {
        const int32 i = Int(s), v = Int(s);
        return SetFlag(s, "SETFLAG", i, [v](int32) { return v; });
    }
    static Step DownFlag(Scene_ScriptCall& s) {
        return SetFlag(s, "DOWNFLAG", Int(s), [](int32 v) { return Add32(v, -1); });
    }
    static Step ClearFlag(Scene_ScriptCall& s) {
        return SetFlag(s, "CLEARFLAG", Int(s), [](int32) { return 0; });
    }
    static Step ClearFlags(Scene_ScriptCall& s) {
        int32 a = Int(s), b = Int(s);
        // Only the flags there are.
        if (a < 0) a = 0;
        if (b > kLastFlag) b = kLastFlag;
        for (int32 i = a; i <= b; ++i) Game(s).Flag[i] = 0;
        s.Trace(Format("\t->’CLEARFLAGS’Flag[%d-%d]=0 ok.", a, b));
        return Step::Continue;
    }
    static Step SetRoute(Scene_ScriptCall& s) {
        const int32 n = Int(s);
        return SetFlag(s, "SETROUTE", Scene_GameMain::FLAG_ROUTE, [n](int32) { return n; });
    }

    // --- Music and sound -----------------------------------------------------

    static Step BgmStop(Scene_ScriptCall&) {
        GetMyApp().GetBGM().StopAll();
        return Step::Continue;
    }
    static Step PlayMidi(Scene_ScriptCall& s) {
        const std::string file = Text(s);
        GetMyApp().GetBGM().PlayMIDI(file.c_str(), true);
        return Step::Continue;
    }
    static Step PlayWave(Scene_ScriptCall& s) {
        PlayMaterialSound(Text(s).c_str());
        return Step::Continue;
    }

    // --- The view and branches ----------------------------------------------

    static Step Move(Scene_ScriptCall& s) {
        const int32 x = Int(s), y = Int(s);
        const std::string sound = Text(s);
        const std::string label = Text(s);
        // The player stands at chip (x, y), as at the start of a game.
        Scene_GameMain& game = Game(s);
        game.ScrollX = gameplay::MulAdd32(x, 32, game.HitSide - game.ScreenX);
        game.ScrollY = gameplay::MulAdd32(y, 32, -game.ScreenY);
        CMyApp& app = GetMyApp();
        const std::string path = app.MaterialPath(sound.c_str());
        if (!sound.empty() && app.FileExists(path.c_str())) sndPlaySoundA(path.c_str(), SND_ASYNC);
        // The script goes on after the branch, which may have returned
        // already.
        if (label.size() >= 2 && s.EventGosub(label)) return Step::Yield;
        return Step::Continue;
    }
    // A conditional branch: when it returns, this script ends too.
    static Step Branch(Scene_ScriptCall& s, const char* statement, bool (*holds)(int32)) {
        const int32 i = Int(s);
        const std::string label = Text(s);
        const int32* flag = FlagAt(s, i);
        const bool taken = flag && holds(*flag);
        if (flag)
            s.Trace(Format("\t->‘%s’結果 %d Ok. (nst%d) (Flag[%d]=%d)", statement, taken ? 1 : 0, s.Depth(), i, *flag));
        else
            TraceOutside(s, statement, i);
        if (!taken) return Step::Continue;
        if (i == 0 && std::strcmp(statement, "IFNOTPUSH") == 0) s.Trace("  ↓GOSUB");
        // Set before the call: a branch that ends inside it resumes this
        // scene there.
        s.m_branched = 1;
        if (!s.EventGosub(label)) s.Finish();
        return Step::Yield;
    }
    static Step IfPush(Scene_ScriptCall& s) {
        return Branch(s, "IFPUSH", [](int32 v) { return v > 0; });
    }
    static Step IfNotPush(Scene_ScriptCall& s) {
        return Branch(s, "IFNOTPUSH", [](int32 v) { return v == 0; });
    }
    // F = 1 here; the stage script's IFONCE tests 0.
    static Step IfOnce(Scene_ScriptCall& s) {
        return Branch(s, "IFONCE", [](int32 v) { return v == 1; });
    }
    static Step Message(Scene_ScriptCall& s) {
        s.m_message = Text(s);
        s.m_params[0] = reinterpret_cast<SvSceneManager::Param>(s.m_message.c_str());
        // The window copies the text at once; the script goes on when it
        // has closed.
        s.Call(SCENE_MESSAGEFACE, false);
        return Step::Yield;
    }
    static Step Talk(Scene_ScriptCall&) { return Step::Continue; }

    // --- Enemies, items and characters --------------------------------------

    static Step Vanish(Scene_ScriptCall& s) {
        Scene_GameMain& game = Game(s);
        if (auto* row = RowAt(game.EnemyTable, game.EnemyCount, Int(s))) row->Active = 0;
        return Step::Continue;
    }
    static Step Appear(Scene_ScriptCall& s) {
        Scene_GameMain& game = Game(s);
        if (auto* row = RowAt(game.EnemyTable, game.EnemyCount, Int(s))) row->Active = Add32(row->Active, 1);
        return Step::Continue;
    }
    static Step ItemHide(Scene_ScriptCall& s) {
        Scene_GameMain& game = Game(s);
        if (auto* row = RowAt(game.ItemTable, game.ItemCount, Int(s))) row->Visible = 0;
        return Step::Continue;
    }
    static Step ItemShow(Scene_ScriptCall& s) {
        Scene_GameMain& game = Game(s);
        if (auto* row = RowAt(game.ItemTable, game.ItemCount, Int(s))) row->Visible = 1;
        return Step::Continue;
    }
    static Scene_GameMain::CharaRow* Chara(Scene_ScriptCall& s, int32 i) {
        Scene_GameMain& game = Game(s);
        return RowAt(game.CharaTable, game.CharaCount, i);
    }
    static Step SetCharaType(Scene_ScriptCall& s) {
        const int32 i = Int(s), t = Int(s);
        if (auto* row = Chara(s, i)) row->Kind = t;
        return Step::Continue;
    }
    static Step SetCharaTouch(Scene_ScriptCall& s) {
        const int32 i = Int(s), v = Int(s);
        if (auto* row = Chara(s, i)) row->Touch = v;
        return Step::Continue;
    }

    // --- The player ------------------------------------------------------------

    static Step LifeGain(Scene_ScriptCall& s) {
        Scene_GameMain& game = Game(s);
        if (game.Life < game.MaxLife) {
            PlayMaterialSound("ki.wav");
            game.Life = Add32(game.Life, 1);
        }
        return Step::Continue;
    }
    static Step KeyLock(Scene_ScriptCall& s) {
        Game(s).JumpState = Scene_GameMain::JUMP_LOCKED;
        return Step::Continue;
    }
    static Step GoEnding(Scene_ScriptCall& s) {
        // The ending takes over; this scene is not resumed.
        s.Call(SCENE_ENDING, true);
        return Step::Yield;
    }
    static Step Landing(Scene_ScriptCall& s) {
        Scene_GameMain& game = Game(s);
        // Thrown up.
        game.SpeedY = gameplay::MulAdd32(Int(s), -1, 0);
        game.JumpState = Scene_GameMain::JUMP_PUSHEDUP;
        return Step::Continue;
    }
    static Step LifeLose(Scene_ScriptCall& s) {
        // The game ends in the next frame of play when it falls below 1.
        Scene_GameMain& game = Game(s);
        game.Life = Add32(game.Life, -1);
        return Step::Continue;
    }
    static Step GaugeGain(Scene_ScriptCall& s) {
        Scene_GameMain& game = Game(s);
        game.MaxLife = Add32(game.MaxLife, 1);
        return Step::Continue;
    }
    static Step Warp(Scene_ScriptCall& s) {
        // The warp reads its four numbers from a reader of its own; this
        // script then reads them again as tokens, which are no statements.
        SvTextReader numbers(s.m_reader.GetCursor(), s.m_reader.Remaining());
        Game(s).DoWarp(numbers, false);
        return Step::Continue;
    }

    // --- SET ---------------------------------------------------------------------

    static Step Set(Scene_ScriptCall& s) {
        const std::string what = Text(s);
        auto operand = [&s]() { return s.FlagOperand(s.m_reader, 0); };
        if (what == "CHARASTAT" || what == "CHARAEVENT") {
            const int32 i = operand();
            const std::string text = Text(s);
            if (auto* row = Chara(s, i)) (what == "CHARASTAT" ? row->Script : row->Note) = text;
        } else if (what == "CHARAPOS") {
            const int32 i = operand(), x = operand(), y = operand();
            if (auto* row = Chara(s, i)) {
                row->X = gameplay::MulAdd32(x, 32, 16);
                row->Y = gameplay::MulAdd32(y, 32, 16);
            }
        } else if (what == "CHARATYPE") {
            const int32 i = operand(), t = operand();
            if (auto* row = Chara(s, i)) row->Kind = t;
        } else if (what == "CHARATOUCH") {
            const int32 i = operand(), v = operand();
            if (auto* row = Chara(s, i)) row->Touch = v;
        }
        // Any other word after SET is skipped like a token.
        return Step::Continue;
    }

    // In the order they are tried.
    static constexpr Entry kTable[] = {
        {"REPAINT", Repaint},
        {"FACE", Face},
        {"UPFLAG", UpFlag},
        {"SETFLAG", SetFlagTo},
        {"DOWNFLAG", DownFlag},
        {"CLEARFLAG", ClearFlag},
        {"CLEARFLAGS", ClearFlags},
        {"SETROUTE", SetRoute},
        {"BGMSTOP", BgmStop},
        {"PLAYMIDI", PlayMidi},
        {"PLAYWAVE", PlayWave},
        {"MOVE", Move},
        {"IFPUSH", IfPush},
        {"IFNOTPUSH", IfNotPush},
        {"IFONCE", IfOnce},
        {"MESSAGE", Message},
        {"TALK", Talk},
        {"VANISH", Vanish},
        {"APPEAR", Appear},
        {"ITEMHIDE", ItemHide},
        {"ITEMSHOW", ItemShow},
        {"SETCHARATYPE", SetCharaType},
        {"SETCHARATOUCH", SetCharaTouch},
        {"LIFEGAIN", LifeGain},
        {"KEYLOCK", KeyLock},
        {"GOENDING", GoEnding},
        {"LANDING", Landing},
        {"LIFELOSE", LifeLose},
        {"GAUGEGAIN", GaugeGain},
        {"WARP", Warp},
        {"SET", Set},
    };
};

Scene_ScriptCall::Step Scene_ScriptCall::RunStatement(const std::string& keyword) {
    // Exact and case-sensitive: the whole token, blanks included.
    for (const Statements::Entry& entry : Statements::kTable)
        if (keyword == entry.keyword) return entry.run(*this);
    return Step::NoStatement;
}
