#include "ReadToken.h"

#include "engine/SvTextReaderBase.h"

bool ReadToken(SvTextReaderBase& reader, std::string& token, char delimiter) {
    if (reader.ReadUntil(token, delimiter)) return true;
    // The cursor stands on the delimiter, which belongs to this token.
    reader.Skip(1);
    return false;
}
