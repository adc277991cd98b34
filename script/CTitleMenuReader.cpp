/*
 * Reads names and positions with the calculator's delimiters and expressions, moving the base
 * reader's cursor.
 */
#include "CTitleMenuReader.h"

CTitleMenuReader::~CTitleMenuReader() = default;

int CTitleMenuReader::ReadWord(std::string& out) {
    if (m_remaining < 1) {
        out.clear();
        return 0;
    }
    return m_calc.CopyToDelimiter(m_cursor, m_remaining, out);
}

int CTitleMenuReader::ReadRelativeInt(int base) {
    SkipBlanks();
    // With base 100, "+5" gives 105 and "+-5" gives 95.
    if (Match("+")) return static_cast<int>(static_cast<unsigned>(base) + static_cast<unsigned>(ReadInt(0)));
    return ReadInt(0);
}
