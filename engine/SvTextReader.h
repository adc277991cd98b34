// The text reader with the base calculator: number literals as values.
#pragma once

#include "SvTextReaderBase.h"

class SvTextReader : public SvTextReaderBase {
public:
    SvTextReader() { m_scanner = &m_calc; }
    SvTextReader(const char* text, int length) : SvTextReader() { SetText(text, length); }
    SvTextReader(const SvTextReader&) = delete;
    SvTextReader& operator=(const SvTextReader&) = delete;

    SvCalc& GetCalc() { return m_calc; }

private:
    SvCalc m_calc;
};
