/*
 * Holds one process-wide, unowned device pointer, null until SetPresentDevice gives it a value.
 */
#include "platform/window/PresentDevice.h"

namespace platform {
namespace {

IPresentDevice* g_device = nullptr;

}  // namespace

IPresentDevice* PresentDevice() { return g_device; }
void SetPresentDevice(IPresentDevice* device) { g_device = device; }

}  // namespace platform
