#pragma once
#include <cstdint>

namespace Enlighten
{
// Writes a GPU texture the kit fills itself: a pointer per cube face into the pixels, the row
// pitch, and a commit that uploads them.
class IGpuTextureUpdater
{
public:
    // Destroys the updater (and what it owns).
    virtual void Release() = 0;
    virtual ~IGpuTextureUpdater();
    virtual void* GetFaceData(int face) = 0;
    virtual int32_t GetRowBytes() const = 0;
    // The depth pitch of volume textures; updaters of cube maps answer -1.
    virtual int32_t GetSlicePitch() const = 0;
    virtual int32_t GetMipCount() const = 0;
    virtual void Commit() = 0;
    // Hooks around the kit's writes that the engine's updaters need not act on.
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual void Invalidate() = 0;
    virtual bool HasIdentifier(int32_t identifier) const = 0;
};

// A GPU texture the kit asked for, owning its updater.
class IGpuTexture
{
public:
    virtual void Release() = 0;
    virtual ~IGpuTexture();
    virtual IGpuTextureUpdater* GetUpdater() = 0;
};

// Makes the GPU textures the kit writes; the engine installs one with the update manager's
// properties. Only dynamic cube maps are asked for: the other kinds answer null.
class IGpuTextureAllocator
{
public:
    virtual ~IGpuTextureAllocator();
    virtual IGpuTexture* CreateTexture2D(int32_t width, int32_t height, int32_t format) = 0;
    virtual IGpuTexture* CreateVolumeTexture(int32_t width, int32_t height, int32_t depth, int32_t format) = 0;
    virtual IGpuTexture* CreateDynamicCubeMapTexture(int32_t resolution, int32_t identifier) = 0;
    virtual IGpuTexture* CreateSharedTexture(void* nativeTexture) = 0;
};
} // namespace Enlighten
