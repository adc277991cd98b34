/*
 * The constructor registers the object's own SvBufferedTextEx part as its renderer.
 */
#include "SvTextLayer.h"

SvTextLayer::SvTextLayer() { SetTextRenderer(static_cast<SvBufferedTextEx*>(this)); }

SvTextLayer::~SvTextLayer() = default;
