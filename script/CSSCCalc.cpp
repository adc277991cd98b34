/*
 * Evaluates the numeric expressions of script statements. Evaluate runs the inherited Calc;
 * through the Term override, operands come back to GetIdentifierValue, which resolves flags and
 * variables before falling back to the base's literals. SetVariable writes the same table that
 * those lookups read.
 */
#include "CSSCCalc.h"

#include <string>

#include "GameFlagAccess.h"
#include "SSCVariables.h"
#include "app/CMyApp.h"
#include "app/GetMyApp.h"

const char* const CSSCCalc::kErrorLogPrefix = "SSCTA::SvCalc():計算式に誤りがあります:";

CSSCCalc::CSSCCalc() { SvCalc::InitDelimiters(); }

CSSCCalc::~CSSCCalc() = default;

bool CSSCCalc::Evaluate(const char*& cursor, int& remaining, int& value, int def) {
    SkipBlanks(cursor, remaining);
    // Marked after the blanks are skipped, so an argument of blanks alone still counts as nothing
    // read and gives def.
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

int CSSCCalc::GetIdentifierValue(const char*& cursor, int& remaining) {
    int sign = 1;
    // One plus, then one minus may lead: "+-5" gives -5, while in "-+5" the plus is left for the
    // base Term.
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
    int operand = 0;
    int flag;
    bool named = false;
    if (ParseGameFlagName(cursor, length, flag)) {
        operand = ReadGameFlag(flag);
        named = true;
    } else if (length > 0) {
        const SSCVariableTable& variables = GetSSCVariables();
        // Looked up with find, since operator[] would add an entry for every unknown name.
        auto found = variables.find(std::string(cursor, static_cast<size_t>(length)));
        if (found != variables.end()) {
            operand = found->second;
            named = true;
        }
    }
    if (named) {
        cursor += length;
        remaining -= length;
    } else {
        // The qualified call bypasses the override, which would otherwise lead straight back here
        // without end.
        operand = SvCalc::Term(cursor, remaining);
    }
    // Signed 32-bit arithmetic wraps, as everywhere in the calculator.
    return sign < 0 ? static_cast<int>(0u - static_cast<unsigned>(operand)) : operand;
}

void CSSCCalc::SetVariable(const char* name, int value) { GetSSCVariables()[name ? name : ""] = value; }
