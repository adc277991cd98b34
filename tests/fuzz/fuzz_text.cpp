// libFuzzer target: the text renderers and layers on fuzzed (escape) text,
// with the real fonts. Byte 0 picks the way:
//   bits 0-1  0 the escape renderer, 1 the buffered renderer, 2 a plain
//             layer with one of them, 3 a text layer (its own renderer);
//   bits 2-3  the buffered renderer's quality (3: the plain GDI output);
//   bit 4     continue every later call (resume);
//   bit 5     a 24-bit target instead of 32 bits;
//   bit 6     a plain layer prints with the escape renderer;
//   bit 7     the text layer is the prologue-text layer (escapes of its
//             own).
// Byte 1 is the vertical alignment, byte 2 the buffered font's size, the
// rest the text. A text is flowed page after page until it is used up or
// stops moving on, then drawn once more direct.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "GameHarness.h"
#include "app/CEscapeTextRenderer.h"
#include "engine/SvBufferedTextEx.h"
#include "engine/SvDIB.h"
#include "engine/SvLayer.h"
#include "engine/SvTextLayer.h"
#include "scenes/PrologueTextBuffer.h"

namespace {

constexpr int kWidth = 200, kHeight = 120;
constexpr int kPages = 64;

// Flows the text through a page at a time, as a message window does.
template <typename Print>
void Pages(int total, int& length, Print print) {
    for (int page = 0; page < kPages && length > 0; ++page) {
        const int before = length;
        print(total - length, page > 0);
        if (length < 0 || length > before) std::abort();
        if (length == before) break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    fuzzsupport::GameHarness::Get();  // fonts and the dialog service
    const int mode = data[0];
    const int align = data[1] % 128;
    const int fontSize = 4 + data[2] % 28;  // supersampled 4 x 4, a large size costs the run its speed
    const bool resume = mode & 0x10;
    const int total = static_cast<int>(size - 3);
    // Exactly the text's bytes: a read past them shows.
    std::unique_ptr<char[]> exact(new char[static_cast<std::size_t>(total) + 1]);
    std::memcpy(exact.get(), data + 3, static_cast<std::size_t>(total));
    exact[static_cast<std::size_t>(total)] = '\0';
    const char* text = exact.get();

    SvDIB target;
    if (!target.Create(kWidth, kHeight, (mode & 0x20) ? 24 : 32)) std::abort();
    const RECT rect{8, 8, kWidth - 8, kHeight - 8};
    int length = total;

    switch (mode & 3) {
    case 0: {
        CEscapeTextRenderer renderer;
        Pages(total, length, [&](int offset, bool) {
            int x = rect.left, y = rect.top;
            renderer.DrawText(&target, text + offset, length, &rect, x, y);
        });
        break;
    }
    case 1: {
        SvBufferedTextEx renderer;
        renderer.SetQuality((mode >> 2) & 3);
        renderer.GetFont()->SetSize(-fontSize, 0);
        Pages(total, length, [&](int offset, bool later) {
            int x = rect.left, y = rect.top;
            renderer.DrawText(&target, text + offset, length, &rect, x, y, align, resume && later);
        });
        int x = -4, y = -4;
        renderer.DrawTextDirect(&target, text, &rect, x, y, align, total);
        break;
    }
    case 2: {
        CEscapeTextRenderer escape;
        SvBufferedTextEx buffered;
        buffered.SetQuality((mode >> 2) & 3);
        buffered.GetFont()->SetSize(-fontSize, 0);
        SvLayer layer;
        layer.SetTextRenderer((mode & 0x40) ? static_cast<SvTextFont*>(&escape) : &buffered);
        layer.SetSurface(&target);
        layer.SetRect(rect.left, rect.top, rect.right, rect.bottom);
        Pages(total, length, [&](int offset, bool later) {
            layer.PrintText(text + offset, length, align, resume && later);
            if (layer.NewLine()) layer.Clear();
            layer.CarriageReturn();
        });
        layer.Locate(0, 0);
        layer.PrintDirect(text, align, SvLayer::kWholeText);
        break;
    }
    default: {
        PrologueTextBuffer prologue;
        SvTextLayer plain;
        SvTextLayer& layer = (mode & 0x80) ? prologue : plain;
        layer.SetQuality((mode >> 2) & 3);
        layer.GetFont()->SetSize(-fontSize, 0);
        layer.Resize(kWidth, kHeight);
        Pages(total, length, [&](int offset, bool later) {
            layer.PrintText(text + offset, length, align, resume && later);
            if (layer.NewLine()) layer.Clear();
        });
        layer.Locate(0, 0);
        layer.PrintDirect(text, align, total);
        break;
    }
    }
    fuzzsupport::GameHarness::Get().ForgetBoxes();
    return 0;
}
