// Screenshots: the back surface saved as the first free capture000.bmp to
// capture999.bmp of the program folder, with the time it was taken drawn
// into its bottom-left corner. When every name is taken, or the file cannot
// be written, the standard beep tells the player that nothing was saved.
#pragma once

#include <string>

#include "platform/system/SystemTime.h"

class IScreenshotSurface {
public:
    virtual ~IScreenshotSurface() = default;
    // Draws the time stamp into the picture.
    virtual void DrawStamp(const char* text) = 0;
    // Writes the picture under the path (CP932), with the 32-bit twin
    // (path + "32") when with32 is set and the picture has 32 bits. True
    // when the file was written whole.
    virtual bool Save(const char* path, bool with32) = 0;
};

constexpr int kCaptureNames = 1000;

// "capture000.bmp" to "capture999.bmp".
std::string CaptureName(int n);
// The first n whose capture name does not exist in the program folder (a
// file of any rights, or anything else of that name), or -1.
int FindFreeCapture();
// "%d/%d/%d %d:%d:%d.%d": year, month, day, hour, minute, second and
// millisecond without leading zeros.
std::string FormatCaptureTime(const SYSTEMTIME& time);

// Takes one screenshot of the surface at the local time; with32 asks for
// the 32-bit twin (Shift held). Returns the name written, or "" after the
// beep.
std::string TakeScreenshot(IScreenshotSurface& surface, bool with32);
