/*
 * Tells the length from the first byte alone; a terminating zero gives 1.
 */
#include "GetCharLength.h"

#include "platform/files/Encoding.h"

int GetCharLength(const char* p) { return platform::IsLeadByte(static_cast<unsigned char>(*p)) ? 2 : 1; }
