/*
 * Answers the managed display calls by forwarding them to one process-wide implementation that is
 * set from outside. With none set, sizes read as zero, buffers as null, and setting a resolution
 * does nothing.
 */
#include "Runtime/Mono/Bindings/DisplayBindings.h"

namespace
{
IScriptingDisplays* s_ScriptingDisplays = nullptr;

void DisplaySurfaceSizeOrZero(const void* display, int32_t* width, int32_t* height)
{
    // The locals start at zero and are copied out unconditionally, so both outputs are written
    // even with no implementation set.
    int w = 0;
    int h = 0;
    if (s_ScriptingDisplays != nullptr)
        s_ScriptingDisplays->GetSurfaceSize(display, &w, &h);
    *width = w;
    *height = h;
}
} // namespace

IScriptingDisplays* GetIScriptingDisplays() { return s_ScriptingDisplays; }
// Only the pointer is kept and nothing here deletes it, so the object must outlive its use;
// setting null brings back the fallback answers.
void SetIScriptingDisplays(IScriptingDisplays* displays) { s_ScriptingDisplays = displays; }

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
    RenderSurfaceBase* colorBuffer = nullptr;
    RenderSurfaceBase* depthBuffer = nullptr;
    if (s_ScriptingDisplays != nullptr)
        s_ScriptingDisplays->GetSurfaceBuffers(display, &colorBuffer, &depthBuffer);
    color->buffer = colorBuffer;
    depth->buffer = depthBuffer;
}

void Display_CUSTOM_SetRenderingResolutionImpl(void* display, int32_t width, int32_t height)
{
    if (s_ScriptingDisplays != nullptr)
        s_ScriptingDisplays->SetRenderingResolution(display, width, height);
}

void Display_CUSTOM_ActivateDisplayImpl(void*, int32_t, int32_t, int32_t) {}

void Display_CUSTOM_SetParamsImpl(void*, int32_t, int32_t, int32_t, int32_t) {}

// Every query gets display 0 and position (0, 0), whatever the input coordinates.
int32_t Display_CUSTOM_RelativeMouseAtImpl(int32_t, int32_t, int32_t* relativeX, int32_t* relativeY)
{
    *relativeX = 0;
    *relativeY = 0;
    return 0;
}
