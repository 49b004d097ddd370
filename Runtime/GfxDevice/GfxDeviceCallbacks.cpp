/*
 * Hands out one shared callbacks object, built on the first call.
 */
#include "Runtime/GfxDevice/GfxDeviceCallbacks.h"

GfxDeviceCallbacks& GetGfxDeviceCallbacks()
{
    static GfxDeviceCallbacks callbacks;
    return callbacks;
}
