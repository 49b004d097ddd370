#pragma once
#include <cstdint>
#include "Platform/GIKit/GpuTexture.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"

class Cubemap;

// The hide flags of every texture the realtime GI makes from code.
inline constexpr uint32_t kGITextureHideFlags = 61;

// A realtime-GI cube map: size × size, six faces of the format (with mip maps as asked), hide flags
// 61, filter mode 2, named "Orlen GI cubemap" with the lightmap usage, its pixels cleared and
// uploaded. Null when none could be made. The kit's dynamic cube maps are RGBA32 with mip maps,
// usage 2 (RGBM).
Cubemap* CreateGICubemap(int size, int textureFormat, int lightmapFormat, bool mipMaps);

// Writes one engine cube map for the kit: a pointer per face into the cube map's own pixels (made
// private first), the top level's row bytes, and a commit that uploads the six faces. Owns the
// cube map: destroying the updater destroys it.
class OrlenGPUCubeMapTextureUpdater final : public Enlighten::IGpuTextureUpdater
{
public:
    OrlenGPUCubeMapTextureUpdater(Cubemap& cubemap, int32_t identifier);
    ~OrlenGPUCubeMapTextureUpdater() override;

    void Release() override { delete this; }
    void* GetFaceData(int face) override { return face >= 0 && face < 6 ? m_FaceData[face] : nullptr; }
    int32_t GetRowBytes() const override { return m_RowBytes; }
    int32_t GetSlicePitch() const override { return -1; }
    int32_t GetMipCount() const override { return m_MipCount; }
    // Apply without a mip-map update, keeping the data readable.
    void Commit() override;
    void BeginUpdate() override {}
    void EndUpdate() override {}
    void Invalidate() override {}
    bool HasIdentifier(int32_t identifier) const override { return identifier == m_Identifier; }

    int32_t GetCubemapInstanceID() const { return m_Cubemap.GetInstanceID(); }

private:
    PPtr<Cubemap> m_Cubemap;
    void* m_FaceData[6] = {};
    int32_t m_RowBytes = 0;
    int32_t m_MipCount = 0;
    int32_t m_Identifier = 0;
};

// The kit's GPU texture: owns its updater.
class OrlenGPUTexture final : public Enlighten::IGpuTexture
{
public:
    explicit OrlenGPUTexture(OrlenGPUCubeMapTextureUpdater* updater) : m_Updater(updater) {}
    ~OrlenGPUTexture() override;
    void Release() override { delete this; }
    Enlighten::IGpuTextureUpdater* GetUpdater() override { return m_Updater; }

private:
    OrlenGPUCubeMapTextureUpdater* m_Updater;
};

// What the realtime-GI manager hands the kit to make GPU textures: dynamic cube maps only.
class OrlenGPUTextureAllocator final : public Enlighten::IGpuTextureAllocator
{
public:
    Enlighten::IGpuTexture* CreateTexture2D(int32_t, int32_t, int32_t) override { return nullptr; }
    Enlighten::IGpuTexture* CreateVolumeTexture(int32_t, int32_t, int32_t, int32_t) override { return nullptr; }
    // "Error allocating texture for dynamic cubemap." and null when no cube map could be made.
    Enlighten::IGpuTexture* CreateDynamicCubeMapTexture(int32_t resolution, int32_t identifier) override;
    Enlighten::IGpuTexture* CreateSharedTexture(void*) override { return nullptr; }
};
