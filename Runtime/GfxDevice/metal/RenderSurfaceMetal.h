#pragma once
#include "Platform/Metal/Resources.h"
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"

// The Metal device's render-surface record: the shared part, then its texture and a second one
// (a colour surface's single-sampled resolve texture, a depth surface's stencil texture).
struct RenderSurfaceMetal : RenderSurfaceBase
{
    mtl::TextureRef texture;
    mtl::TextureRef secondTexture;
};

inline bool HasStorageMetal(const RenderSurfaceBase* surface) { return surface != nullptr && (surface->flags & kSurfaceCreateNeverUsed) == 0; }

// The pixel format of a surface's texture; 0 for none, a surface without storage or without texture.
mtl::PixelFormat MetalSurfaceColorFormat(const RenderSurfaceBase* surface);
// The pixel format of a depth surface's stencil texture; 0 otherwise.
mtl::PixelFormat MetalSurfaceStencilFormat(const RenderSurfaceBase* surface);
