/*
 * Forwards the managed Display calls to the installed IScriptingDisplays. The output parameters
 * are written even when nothing is installed, so scripts then read sizes of zero and null buffers
 * instead of leftover values. Activation and parameter calls have no effect.
 */
#include "Runtime/Mono/Core/Bindings/DisplayBindings.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"

namespace
{

// System and rendering size both come from here, so the two calls report the same surface size for
// a display.
void DisplaySurfaceSizeOrZero(const void* display, int32_t* width, int32_t* height)
{
    int w = 0;
    int h = 0;
    if (IScriptingDisplays* displays = GetIScriptingDisplays())
        displays->GetSurfaceSize(display, &w, &h);
    *width = w;
    *height = h;
}
} // namespace

ORLEN_DEFINE_INTERFACE_SLOT(IScriptingDisplays)

void Display_CUSTOM_GetSystemExtImpl(void* display, int32_t* width, int32_t* height)
{
    DisplaySurfaceSizeOrZero(display, width, height);
}

void Display_CUSTOM_GetRenderingExtImpl(void* display, int32_t* width, int32_t* height)
{
    DisplaySurfaceSizeOrZero(display, width, height);
}

void Display_CUSTOM_GetRenderingBuffersImpl(void* display, ScriptingRenderBuffer* color, ScriptingRenderBuffer* depth)
{
    // These start as null and are copied out afterwards, so both outputs are set with or without
    // an installed interface.
    RenderSurfaceBase* colorBuffer = nullptr;
    RenderSurfaceBase* depthBuffer = nullptr;
    if (IScriptingDisplays* displays = GetIScriptingDisplays())
        displays->GetSurfaceBuffers(display, &colorBuffer, &depthBuffer);
    color->buffer = colorBuffer;
    depth->buffer = depthBuffer;
}

void Display_CUSTOM_SetRenderingResolutionImpl(void* display, int32_t width, int32_t height)
{
    // Without an installed interface the request is dropped silently.
    if (IScriptingDisplays* displays = GetIScriptingDisplays())
        displays->SetRenderingResolution(display, width, height);
}

void Display_CUSTOM_ActivateDisplayImpl(void*, int32_t, int32_t, int32_t) {}

void Display_CUSTOM_SetParamsImpl(void*, int32_t, int32_t, int32_t, int32_t) {}

int32_t Display_CUSTOM_RelativeMouseAtImpl(int32_t, int32_t, int32_t* relativeX, int32_t* relativeY)
{
    *relativeX = 0;
    *relativeY = 0;
    return 0;
}
