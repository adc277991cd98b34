// The text, number, file and time helpers tovan's code is written with.
// Texts are CP932 bytes; the helpers that look at characters step over
// two-byte characters, so that a trail byte is never taken for a letter or
// a folder separator.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/system/SystemTime.h"

// A text that is not a number, given to StrToInt.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether `c` is the first byte of a two-byte CP932 character.
bool IsLeadByte(unsigned char c);

// A decimal number with an optional sign and nothing else (no blanks, no
// hexadecimal) that fits 32 signed bits; else EConvertError / `fallback`.
int StrToInt(const std::string& text);
int StrToIntDef(const std::string& text, int fallback);
std::string IntToStr(std::int64_t value);
// Toward zero; values outside 64 bits give the nearest end.
std::int64_t Trunc(double value);

// The 1-based position of the first `sub` in `text`; 0 when there is none
// or `sub` is empty.
int Pos(const std::string& sub, const std::string& text);
// `count` bytes from the 1-based `index` on, cut at the text's end.
std::string Copy(const std::string& text, int index, int count);

// ASCII letters changed, two-byte characters kept as they are.
std::string UpperCase(const std::string& text);
std::string LowerCase(const std::string& text);
// Whether the two are equal with ASCII letters compared without regard to
// case (as UpperCase folds them).
bool SameText(const std::string& a, const std::string& b);

// The part after the last "\" or "/"; the extension from the last "." of
// that part on ("" without one).
std::string ExtractFileName(const std::string& path);
std::string ExtractFilePath(const std::string& path);
std::string ExtractFileExt(const std::string& path);
// Whether a file of this CP932 name exists (found as every data file is).
bool FileExists(const std::string& name);

// Pseudo-random numbers 0 .. range - 1 (0 when range < 1), from RandSeed.
int Random(int range);
void Randomize();
extern std::uint32_t RandSeed;

// The local date and time; texts "yyyy/mm/dd" and "h:nn:ss".
SYSTEMTIME Now();
std::string DateToStr(const SYSTEMTIME& time);
std::string TimeToStr(const SYSTEMTIME& time);
