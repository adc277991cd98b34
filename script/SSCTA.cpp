/*
 * Reads a name at the cursor; with nothing left, out is emptied.
 */
#include "SSCTA.h"

SSCTA::~SSCTA() = default;

int SSCTA::ReadWord(std::string& out) {
    if (m_remaining < 1) {
        out.clear();
        return 0;
    }
    return m_calc.CopyToDelimiter(m_cursor, m_remaining, out);
}
