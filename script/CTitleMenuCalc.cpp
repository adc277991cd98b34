/*
 * Values one expression at the caller's cursor and moves the cursor past what was read. Evaluate
 * gives the text to the engine's Calc, which comes back through the Term override to
 * GetIdentifierValue for an operand. Names are resolved there against flags, menu state and the
 * variable table; anything else falls back to the engine's own Term.
 */
#include "CTitleMenuCalc.h"

#include <cstring>
#include <string>

#include "CScene_CustomTitleMenu.h"
#include "GameFlagAccess.h"
#include "TitleMenuState.h"
#include "app/CMyApp.h"
#include "app/GetMyApp.h"

const char* const CTitleMenuCalc::kErrorLogPrefix = "Err at SvCalc():計算式に誤りがあります:";

CTitleMenuCalc::CTitleMenuCalc() {
    SvCalc::InitDelimiters();
    m_random.Randomize();
}

CTitleMenuCalc::~CTitleMenuCalc() = default;

// After an error the cursor is not put back, so the caller goes on from where Calc stopped.
bool CTitleMenuCalc::Evaluate(const char*& cursor, int& remaining, int& value, int def) {
    SkipBlanks(cursor, remaining);
    // Taken after the blanks, so that a line of blanks alone counts as nothing read and gives def.
    const char* start = cursor;
    int result;
    try {
        result = Calc(cursor, remaining);
    } catch (const char* message) {
        std::string line = kErrorLogPrefix;
        line += message ? message : "";
        GetMyApp().Log(line.c_str());
        value = def;
        return true;
    }
    value = cursor == start ? def : result;
    return false;
}

namespace {

bool NameIs(const char* cursor, int length, const char* name) {
    // The length is compared first: the name has no terminator, and "cnt2" must not pass for
    // "cnt".
    return static_cast<size_t>(length) == std::strlen(name) && std::memcmp(cursor, name, static_cast<size_t>(length)) == 0;
}

}  // namespace

int CTitleMenuCalc::GetIdentifierValue(const char*& cursor, int& remaining) {
    // One "+" and then one "-" are taken, so "+-5" gives -5.
    int sign = 1;
    if (remaining >= 1 && *cursor == '+') {
        ++cursor;
        --remaining;
    }
    if (remaining >= 1 && *cursor == '-') {
        ++cursor;
        --remaining;
        sign = -1;
    }
    // The name is read whole, however long: a longer name is compared as it
    // stands and is never taken for a shorter one.
    const int length = remaining >= 1 ? CountToDelimiter(cursor, remaining) : 0;
    const CScene_CustomTitleMenu* menu = GetRunningTitleMenu();
    int operand = 0;
    int flag;
    bool named = true;
    // Flags and fixed words come before variables, so a variable called "cnt" can be set but not
    // read here. "F12" is no flag name and is looked up as a variable.
    if (ParseGameFlagName(cursor, length, flag)) {
        operand = ReadGameFlag(flag);
    } else if (NameIs(cursor, length, "cnt")) {
        operand = menu ? menu->GetFrameCount() : 0;
    } else if (NameIs(cursor, length, "rnd")) {
        operand = static_cast<int>(m_random.Random(kRandomRange));
    } else if (NameIs(cursor, length, "ID")) {
        operand = menu ? menu->GetItemId() : -1;
    } else if (NameIs(cursor, length, "fps")) {
        operand = GetMyApp().GetFrameTimer().GetFPS();
    } else {
        named = false;
        if (length > 0) {
            const TitleMenuVariableTable& variables = GetTitleMenuVariables();
            // find, not [], so that reading an unknown name adds no entry.
            auto found = variables.find(std::string(cursor, static_cast<size_t>(length)));
            if (found != variables.end()) {
                operand = found->second;
                named = true;
            }
        }
    }
    if (named) {
        cursor += length;
        remaining -= length;
    } else {
        // The cursor still stands on the operand's first byte. The class name is needed: a plain
        // Term would call the override and recurse without end.
        operand = SvCalc::Term(cursor, remaining);
    }
    // Signed 32-bit arithmetic wraps, as everywhere in the calculator.
    return sign < 0 ? static_cast<int>(0u - static_cast<unsigned>(operand)) : operand;
}

void CTitleMenuCalc::SetVariable(const char* name, int value) { GetTitleMenuVariables()[name ? name : ""] = value; }
