// The statement reader of the scene scripts: every reader operation of
// SvTextReaderBase runs through its own CSSCCalc, so that values are
// expressions with flags and variables. It reads a line buffer of the
// interpreter and owns no text.
#pragma once

#include <string>

#include "CSSCCalc.h"
#include "engine/SvTextReaderBase.h"

class SSCTA : public SvTextReaderBase {
public:
    SSCTA() { m_scanner = &m_calc; }
    SSCTA(const SSCTA&) = delete;
    SSCTA& operator=(const SSCTA&) = delete;
    ~SSCTA() override;

    CSSCCalc& GetCalc() { return m_calc; }

    // A name: the bytes up to the next calculator delimiter (tab, LF, CR,
    // space, "%()*+,-/") or the end. Blanks are not skipped first and the
    // delimiter is not consumed. Returns the number of bytes read. (The
    // keyword reader of the base, which skips blanks and one stopping byte,
    // stays SvTextReaderBase::ReadWord.)
    int ReadWord(std::string& out);

private:
    CSSCCalc m_calc;
};
