#include "Screenshot.h"

#include <cstdio>

#include "GamePaths.h"
#include "platform/sound/Beep.h"

std::string CaptureName(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "capture%03d.bmp", n);
    return name;
}

int FindFreeCapture() {
    // A name is taken when anything of that name is there: a file that
    // cannot be opened (read-only, or held by another program) is still a
    // screenshot that must not be overwritten.
    for (int n = 0; n < kCaptureNames; ++n) {
        if (!PathExists(ExePath(CaptureName(n).c_str()))) return n;
    }
    return -1;
}

std::string FormatCaptureTime(const SYSTEMTIME& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%d/%d/%d %d:%d:%d.%d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond,
                  t.wMilliseconds);
    return text;
}

std::string TakeScreenshot(IScreenshotSurface& surface, bool with32) {
    const int n = FindFreeCapture();
    if (n < 0) {
        MessageBeep(0xFFFFFFFF);
        return "";
    }
    const std::string name = CaptureName(n);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    surface.DrawStamp(FormatCaptureTime(now).c_str());
    const std::string path = ExePath(name.c_str());
    if (!surface.Save(path.c_str(), with32)) {
        MessageBeep(0xFFFFFFFF);
        return "";
    }
    return name;
}
