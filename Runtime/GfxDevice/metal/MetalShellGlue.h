#pragma once
#include <cstdint>
#include "Platform/Metal/Device.h"
#include "Platform/Shell/DisplaySurfaceMTL.h"
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/GfxDevice/Core/GfxDeviceStats.h"

// What the Metal device asks of the shell: its main display, the system device and queue, the
// frame's drawable and the present. The shell's Metal side installs it; without one no Metal
// device can be created.
class IMetalShellGlue
{
public:
    virtual ~IMetalShellGlue() = default;
    // Prepares rendering on the main display and reports its rendering size.
    virtual void InitMainDisplay(uint32_t& renderWidth, uint32_t& renderHeight) = 0;
    // The system device the shell made when it chose the rendering API; null when none.
    virtual mtl::DeviceRef GetMetalDevice() = 0;
    virtual const mtl::Bundle& GetMetalBundle() = 0;
    virtual mtl::CommandQueueRef GetMainCommandQueue() = 0;
    // The main display's surface record, null before it exists.
    virtual plat::OrlenDisplaySurfaceMTL* GetMainDisplaySurface() = 0;
    // The displays acquire their frame's drawables.
    virtual void StartDisplayFrames() = 0;
    // The device's present: the shell resolves, blits and schedules the drawables.
    virtual void Present(const GfxDeviceStats& stats) = 0;
    // iOS 8.1 and later name the stencil faces as the device does; earlier ones exchange them
    // under an inverted projection.
    virtual bool IsOSVersion81OrLater() = 0;
};
IMetalShellGlue* GetIMetalShellGlue();
void SetIMetalShellGlue(IMetalShellGlue* glue);

// Draws a clear as a full-screen quad in the open pass (the camera layer's clear shader); the
// player installs it. Without one a clear inside a pass is dropped.
using MetalClearQuadDrawer = void (*)(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil);
void SetMetalClearQuadDrawer(MetalClearQuadDrawer drawer);
MetalClearQuadDrawer GetMetalClearQuadDrawer();
