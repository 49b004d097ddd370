/*
 * Owns the single shared set of callback lists.
 */
#include "Runtime/GfxDevice/Core/GfxDeviceCallbacks.h"

GfxDeviceCallbacks& GetGfxDeviceCallbacks()
{
    // Constructed on first call, so static initialisers can append.
    static GfxDeviceCallbacks callbacks;
    return callbacks;
}
