// The calculator of scene-script statements: the engine calculator with
// names. An operand may be a game flag ("F" and three digits), a variable
// of the scene-script variable table, or a number literal, each with a
// sign; a value is a whole expression whose errors are logged and replaced
// by the statement's default, so that they never reach the interpreter's
// error boxes.
#pragma once

#include "engine/SvCalc.h"

class CSSCCalc : public SvCalc {
public:
    CSSCCalc();
    virtual ~CSSCCalc();

    // In place of SvCalc::ReadValue: an expression value. Blanks are
    // skipped; a message text thrown by the expression is logged after
    // "SSCTA::SvCalc():計算式に誤りがあります:", value := def and the result
    // is true. Otherwise value := the expression, or def when nothing was
    // read, and false.
    bool Evaluate(const char*& cursor, int& remaining, int& value, int def);
    // In place of SvCalc::Term: one operand (sign, then flag, variable or
    // number literal).
    int GetIdentifierValue(const char*& cursor, int& remaining);
    // The variable table entry of that name := value (made when absent).
    void SetVariable(const char* name, int value);

    // The value of a whole C string, as the base gives it.
    using SvCalc::Evaluate;

    bool ReadValue(const char*& cursor, int& remaining, int& value, int def) override {
        return Evaluate(cursor, remaining, value, def);
    }
    int Term(const char*& cursor, int& remaining) override { return GetIdentifierValue(cursor, remaining); }

    // The prefix of the logged expression errors.
    static const char* const kErrorLogPrefix;
};
