// The calculator of the title menu's statements: the engine calculator with
// names. An operand may be a game flag ("F" and three digits), the running
// menu's frame count "cnt", a random number "rnd", the current item "ID",
// the frame rate "fps", a title-menu variable or a number literal, each
// with a sign; a value is a whole expression whose errors are logged and
// replaced by the statement's default.
#pragma once

#include "engine/SvCalc.h"
#include "engine/SvRandom.h"

class CTitleMenuCalc : public SvCalc {
public:
    // Seeds its random numbers from the tick count.
    CTitleMenuCalc();
    virtual ~CTitleMenuCalc();

    // In place of SvCalc::ReadValue: an expression value. Blanks are
    // skipped; a message text thrown by the expression is logged after
    // "Err at SvCalc():計算式に誤りがあります:", value := def and the result
    // is true. Otherwise value := the expression, or def when nothing was
    // read, and false.
    bool Evaluate(const char*& cursor, int& remaining, int& value, int def);
    // In place of SvCalc::Term: one operand.
    int GetIdentifierValue(const char*& cursor, int& remaining);
    // The title-menu variable of that name := value (made when absent).
    void SetVariable(const char* name, int value);

    using SvCalc::Evaluate;

    bool ReadValue(const char*& cursor, int& remaining, int& value, int def) override {
        return Evaluate(cursor, remaining, value, def);
    }
    int Term(const char*& cursor, int& remaining) override { return GetIdentifierValue(cursor, remaining); }

    // "rnd" gives Random(kRandomRange): 0 to 0xFFFFFE.
    static constexpr unsigned kRandomRange = 0xFFFFFF;
    static const char* const kErrorLogPrefix;

private:
    SvRandom m_random;
};
