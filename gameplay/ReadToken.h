// The token reader of the stage script, the event script and the scene
// scripter: the bytes up to the next delimiter, blanks kept.
#pragma once

#include <string>

class SvTextReaderBase;

// Copies the bytes from the reader's cursor up to, not including, the next
// `delimiter` (or up to the end of the text) into `token`, then steps over
// the delimiter. True when the text ended before a delimiter; the cursor
// then stays at the end, never past it. A token is as long as the text
// holds: a realm file's values reach 8191 bytes.
bool ReadToken(SvTextReaderBase& reader, std::string& token, char delimiter = ',');
