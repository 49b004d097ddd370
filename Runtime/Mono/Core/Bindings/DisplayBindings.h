#pragma once
#include <cstdint>
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

struct RenderSurfaceBase;

// The managed RenderBuffer: a render texture's instance ID, then a native buffer pointer.
struct ScriptingRenderBuffer
{
    int32_t renderTextureInstanceID;
    RenderSurfaceBase* buffer;
};

// What the Display calls ask of the app shell's display manager, which installs it when it
// starts. A native display is the shell's screen that keys its display connection. Without it
// every extent is 0 by 0 and no display has buffers.
class IScriptingDisplays
{
public:
    virtual ~IScriptingDisplays() = default;
    // The surface size of the display's connection (also its rendering size on this platform).
    virtual void GetSurfaceSize(const void* display, int* width, int* height) = 0;
    virtual void GetSurfaceBuffers(const void* display, RenderSurfaceBase** color, RenderSurfaceBase** depth) = 0;
    // The main screen's rendering resolution, or a request to another screen's connection.
    virtual void SetRenderingResolution(const void* display, int width, int height) = 0;
};

IScriptingDisplays* GetIScriptingDisplays();
void SetIScriptingDisplays(IScriptingDisplays* displays);

// The internal calls of the managed Display class. Main thread.
void Display_CUSTOM_GetSystemExtImpl(void* display, int32_t* width, int32_t* height);
void Display_CUSTOM_GetRenderingExtImpl(void* display, int32_t* width, int32_t* height);
// Fills only the buffer pointers; the instance IDs stay as the caller set them.
void Display_CUSTOM_GetRenderingBuffersImpl(void* display, ScriptingRenderBuffer* color, ScriptingRenderBuffer* depth);
void Display_CUSTOM_SetRenderingResolutionImpl(void* display, int32_t width, int32_t height);
// No external display is activated or moved on this platform.
void Display_CUSTOM_ActivateDisplayImpl(void* display, int32_t width, int32_t height, int32_t refreshRate);
void Display_CUSTOM_SetParamsImpl(void* display, int32_t width, int32_t height, int32_t x, int32_t y);
// Every position is display 0 at (0, 0).
int32_t Display_CUSTOM_RelativeMouseAtImpl(int32_t x, int32_t y, int32_t* relativeX, int32_t* relativeY);
