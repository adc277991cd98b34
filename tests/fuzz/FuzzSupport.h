// What every fuzzer shares: message boxes answered at once (the PNG notice
// must not block a run) and a decode whose result is checked and freed.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "engine/SvImageLoader.h"
#include "platform/window/Dialog.h"

namespace fuzzsupport {

class SilentDialogs : public platform::IDialogService {
public:
    int Show(HWND, const std::string&, const std::string&, UINT flags) override { return platform::DefaultButton(flags); }
};

inline void Install() {
    static SilentDialogs dialogs;
    static bool done = false;
    if (!done) {
        platform::SetDialogService(&dialogs);
        done = true;
    }
}

// A decode gives a picture with its info and bits, or nothing at all.
inline void Check(HBITMAP bitmap, const SvImageLoader::InfoBlock& info, void* bits) {
    if (!bitmap) {
        if (info || bits) std::abort();
        return;
    }
    if (!info || !bits) std::abort();
    // Touch the first and the last byte of the pixels.
    BITMAP object{};
    GetObject(bitmap, sizeof object, &object);
    auto* p = static_cast<volatile std::uint8_t*>(bits);
    p[0] = p[0];
    p[static_cast<std::size_t>(object.bmWidthBytes) * static_cast<std::size_t>(object.bmHeight) - 1] = 1;
    DeleteObject(bitmap);
}

}  // namespace fuzzsupport
