#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"

// The OpenGL ES device's render-surface record: the shared part, then the GL objects behind it.
// A surface with a TextureID renders into that texture (TextureEntryGLES); one without renders
// into its renderbuffer.
struct RenderSurfaceGLES : RenderSurfaceBase
{
    uint32_t renderbuffer = 0; // 0 none
    uint32_t glFormat = 0;     // the GL internal format; 0 none
    int32_t dimension = kTexDim2D;
};

inline bool IsNoneSurfaceGLES(const RenderSurfaceBase* surface) { return surface == nullptr || (surface->flags & kSurfaceCreateNeverUsed) != 0; }

// The device's record of one TextureID, kept in the TextureIdMap.
struct TextureEntryGLES
{
    uint32_t name = 0;           // 0 until a GL texture is created or registered
    uint64_t lastRandomWrite = 0;
    uint32_t target = kTexDim2D; // texture dimension
    int32_t renderTextureFormat = -1; // of the colour surface rendering into it; -1 none
};

// The entry of a TextureID, or null.
TextureEntryGLES* FindTextureEntryGLES(TextureID texture);
// The entry, made on first use (name 0, target 2).
TextureEntryGLES& FindOrCreateTextureEntryGLES(TextureID texture);
// Context loss: every entry keeps its record but drops its GL name without deleting it.
void ForgetTextureNamesGLES();
