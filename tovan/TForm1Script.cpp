// Event scripts: the comma-separated statements stored in the realm file as
// "SCRIPT_" + name, run at once inside the calling frame.
#include "components/SysUtils.h"
#include "platform/sound/Sound.h"
#include "tovan/TForm1.h"
#include "tovan/Wrap32.h"

void TForm1::RunEventScript(const std::string& name) {
    // A branch replaces the rest of the script that takes it, so the runs
    // of one chain follow each other; a chain that never ends (a script
    // that branches into itself) stops at the bound.
    std::string next = name;
    for (int depth = 0; depth < kScriptNesting; ++depth) {
        std::string branch;
        if (!RunScriptOnce(next, branch)) return;
        next = branch;
    }
}

bool TForm1::RunScriptOnce(const std::string& name, std::string& branch) {
    const std::string script = RichEdit1->Lines.Values("SCRIPT_" + name);
    if (script.size() <= 3) return false;
    SplitFields(script, ",");

    // Flags, enemies and items outside their tables are not touched.
    auto flag = [this](int i) -> std::int32_t* {
        return FlagInRange(i) ? &Flag[static_cast<std::size_t>(i)] : nullptr;
    };
    auto enemy = [this](int i) -> TEnemyRow* {
        return i >= 0 && i < kMaxEnemies ? &Enemies[static_cast<std::size_t>(i)] : nullptr;
    };
    auto item = [this](int i) -> TItemRow* {
        return i >= 0 && i < kMaxItems ? &Items[static_cast<std::size_t>(i)] : nullptr;
    };

    int at = 0;
    while (at <= SplitLast) {
        const std::string word = UpperCase(Field(at));
        auto num = [&](int k) { return FieldInt(at + k, 0); };
        auto text = [&](int k) { return Field(at + k); };
        // A conditional branch: the named script runs in place of the rest.
        auto branchIf = [&](bool taken) {
            if (!taken) return false;
            branch = text(2);
            return true;
        };
        int tokens = 1;

        if (word == "REPAINT") {
            GW1->SetMapCell(static_cast<std::uint8_t>(num(1)), static_cast<std::uint8_t>(num(2)), num(3));
            tokens = 4;
        } else if (word == "UPFLAG") {
            if (std::int32_t* f = flag(num(1))) *f = WrapAdd(*f, 1);
            tokens = 2;
        } else if (word == "SETFLAG") {
            if (std::int32_t* f = flag(num(1))) *f = num(2);
            tokens = 3;
        } else if (word == "DOWNFLAG") {
            if (std::int32_t* f = flag(num(1))) *f = WrapSub(*f, 1);
            tokens = 2;
        } else if (word == "CLEARFLAG") {
            if (std::int32_t* f = flag(num(1))) *f = 0;
            tokens = 2;
        } else if (word == "CLEARFLAGS") {
            // Only the part of the range that lies inside the table.
            const int a = num(1), b = num(2);
            for (int i = a < 0 ? 0 : a; i <= b && i <= kLastFlag; ++i) Flag[static_cast<std::size_t>(i)] = 0;
            tokens = 3;
        } else if (word == "SETROUTE") {
            Flag[kRouteFlag] = num(1);
            tokens = 2;
        } else if (word == "BGMSTOP") {
            MediaPlayer1->Close();
        } else if (word == "PLAYMIDI") {
            PlayMusic(text(1), true);
            tokens = 2;
        } else if (word == "PLAYWAVE") {
            Sound(text(1));
            tokens = 2;
        } else if (word == "IFPUSH") {
            const std::int32_t* f = flag(num(1));
            if (branchIf(f && *f > 0)) return true;
            tokens = 3;
        } else if (word == "IFNOTPUSH") {
            const std::int32_t* f = flag(num(1));
            if (branchIf(f && *f == 0)) return true;
            tokens = 3;
        } else if (word == "IFONCE") {
            const std::int32_t* f = flag(num(1));
            if (branchIf(f && *f == 1)) return true;
            tokens = 3;
        } else if (word == "MESSAGE") {
            // The pages are shown after the script, by the message window.
            MessageLines.Add(text(1));
            SubState = 3;
            PagerPending = true;
            tokens = 2;
        } else if (word == "VANISH") {
            if (TEnemyRow* e = enemy(num(1))) e->ActiveCount = 0;
            tokens = 2;
        } else if (word == "APPEAR") {
            if (TEnemyRow* e = enemy(num(1))) e->ActiveCount = WrapAdd(e->ActiveCount, 1);
            tokens = 2;
        } else if (word == "ITEMHIDE") {
            if (TItemRow* t = item(num(1))) t->Visible = 0;
            tokens = 2;
        } else if (word == "ITEMSHOW") {
            if (TItemRow* t = item(num(1))) t->Visible = 1;
            tokens = 2;
        } else if (word == "LIFEGAIN") {
            if (Life() < MaxLife()) {
                Sound("ki.wav");
                Life() = WrapAdd(Life(), 1);
            }
        } else if (word == "KEYLOCK") {
            JumpState = 3;
        } else if (word == "GOENDING") {
            GW1->GoEnding();
        } else if (word == "LANDING") {
            SpeedY = WrapNeg(num(1));
            JumpState = 4;
            tokens = 2;
        } else if (word == "LIFELOSE") {
            Life() = WrapSub(Life(), 1);
        } else if (word == "GAUGEGAIN") {
            MaxLife() = WrapAdd(MaxLife(), 1);
        }
        // Any other word is skipped by itself, its operands read as words.
        at += tokens;
    }
    return false;
}
