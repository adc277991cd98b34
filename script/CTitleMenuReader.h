// The statement reader of the title menu: every reader operation of
// SvTextReaderBase runs through its own CTitleMenuCalc, so that values are
// expressions with names. It reads one statement line and owns no text.
// Each run of an area makes a new one, with a newly seeded calculator.
#pragma once

#include <string>

#include "CTitleMenuCalc.h"
#include "engine/SvTextReaderBase.h"

class CTitleMenuReader : public SvTextReaderBase {
public:
    CTitleMenuReader() { m_scanner = &m_calc; }
    CTitleMenuReader(const CTitleMenuReader&) = delete;
    CTitleMenuReader& operator=(const CTitleMenuReader&) = delete;
    ~CTitleMenuReader() override;

    CTitleMenuCalc& GetCalc() { return m_calc; }

    // A name: the bytes up to the next calculator delimiter (tab, LF, CR,
    // space, "%()*+,-/") or the end; blanks are not skipped first and the
    // delimiter is not consumed. Returns the number of bytes read. (The
    // keyword reader, which skips blanks and one stopping byte, stays
    // SvTextReaderBase::ReadWord.)
    int ReadWord(std::string& out);

    // A position: blanks skipped; a leading "+" is consumed and the value
    // (default 0) is added to base, wrapping in 32 bits; otherwise the value
    // (default 0) itself, so that a negative value is absolute.
    int ReadRelativeInt(int base);

private:
    CTitleMenuCalc m_calc;
};
