/*
 * Forwards text drawing and measuring to the service in use, which is a wrapper around TextOutTo
 * and MeasureText unless SetTextRasterizer has stored another in an atomic pointer.
 */
#include "platform/graphics/TextRasterizer.h"

#include <atomic>

namespace platform {
namespace {

class FreeTypeRasterizer : public ITextRasterizer {
public:
    bool TextOut(const PixelTarget& target, const TextState& state, int x, int y, const char* text,
                 int length) override {
        return TextOutTo(target, state, x, y, text, length);
    }
    bool Measure(HFONT font, const char* text, int length, int maxExtent, int* fit, int* dx, SIZE* size) override {
        return MeasureText(font, text, length, maxExtent, fit, dx, size);
    }
};

FreeTypeRasterizer g_freeType;
std::atomic<ITextRasterizer*> g_current{nullptr};

}  // namespace

ITextRasterizer& TextRasterizer() {
    ITextRasterizer* r = g_current.load();
    // Null stands for the built-in service, so nothing has to be installed before the first call.
    return r ? *r : g_freeType;
}

void SetTextRasterizer(ITextRasterizer* rasterizer) { g_current.store(rasterizer); }

}  // namespace platform
