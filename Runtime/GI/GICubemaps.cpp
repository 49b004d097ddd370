/*
 * Makes the engine cube maps that the kit writes its dynamic cube maps into, and ties their
 * lifetime to the kit's texture objects. The allocator creates a cleared cube map and wraps it in
 * an updater, which the returned texture owns. The kit writes through the updater's face pointers,
 * and Commit uploads the result. Releasing the texture releases the updater, which destroys the
 * cube map.
 */
#include "Runtime/GI/GICubemaps.h"
#include <cstring>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/GfxDevice/Core/TextureFormatSizes.h"
#include "Runtime/Graphics/Textures/Cubemap.h"
#include "Runtime/Graphics/Textures/SharedTextureData.h"

namespace
{
constexpr int kGICubemapFilterMode = 2;
constexpr int kDynamicCubemapUsage = 2; // RGBM
} // namespace

Cubemap* CreateGICubemap(int size, int textureFormat, int lightmapFormat, bool mipMaps)
{
    auto* cubemap = static_cast<Cubemap*>(CreateObjectOfClass(Cubemap::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (cubemap == nullptr)
        return nullptr;
    cubemap->Reset();
    cubemap->AwakeAfterLoad(kAwakeCreatedFromCode);
    cubemap->SetHideFlags(kGITextureHideFlags);
    // From here on a failure has to destroy the object, which already exists; a size of 0 or less
    // is refused before any pixels are set up.
    if (size <= 0 || !cubemap->InitTexture(size, size, TextureFormat(textureFormat), mipMaps ? kTextureInitMipMaps : 0, 6, -1, 0))
    {
        DestroyObject(cubemap);
        return nullptr;
    }
    cubemap->SetFilterMode(kGICubemapFilterMode);
    cubemap->SetName("Orlen GI cubemap");
    cubemap->SetLightmapFormat(lightmapFormat);
    // Unsharing comes before the clear so that zeroing touches only this cube map's pixels.
    cubemap->UnshareTextureData();
    if (SharedTextureData* data = cubemap->GetTextureDataForWriting())
        std::memset(data->GetData(), 0, data->GetDataSize());
    cubemap->Apply(false, false);
    return cubemap;
}

OrlenGPUCubeMapTextureUpdater::OrlenGPUCubeMapTextureUpdater(Cubemap& cubemap, int32_t identifier)
    : m_Cubemap(&cubemap), m_Identifier(identifier)
{
    // The kit writes the pixels in place: the data must be the cube map's alone.
    cubemap.UnshareTextureData();
    SharedTextureData* data = cubemap.GetTextureDataForWriting();
    // Faces lie GetImageSize() bytes apart: at 1000 bytes each, face 2 starts at byte 2000.
    // Without data all six pointers are null.
    for (int face = 0; face < 6; ++face)
        m_FaceData[face] = data != nullptr ? data->GetData() + size_t(data->GetImageSize()) * size_t(face) : nullptr;
    int format = data != nullptr ? int(data->GetFormat()) : cubemap.GetStoredFormat();
    if (format == -1)
        format = kTextureFormatARGB32;
    m_RowBytes = int32_t(GetRowBytesFromWidthAndFormat(data != nullptr ? data->GetWidth() : cubemap.GetDataWidth(), format));
    m_MipCount = cubemap.CountDataMipmaps();
}

OrlenGPUCubeMapTextureUpdater::~OrlenGPUCubeMapTextureUpdater()
{
    // The cube map is resolved again because it may already have been destroyed elsewhere; then
    // nothing is left to do.
    if (Cubemap* cubemap = m_Cubemap.Resolve())
        DestroyObject(cubemap);
}

void OrlenGPUCubeMapTextureUpdater::Commit()
{
    if (Cubemap* cubemap = m_Cubemap.Resolve())
        cubemap->Apply(false, false);
}

OrlenGPUTexture::~OrlenGPUTexture()
{
    if (m_Updater != nullptr)
        m_Updater->Release();
}

Enlighten::IGpuTexture* OrlenGPUTextureAllocator::CreateDynamicCubeMapTexture(int32_t resolution, int32_t identifier)
{
    Cubemap* cubemap = CreateGICubemap(resolution, kTextureFormatRGBA32, kDynamicCubemapUsage, true);
    if (cubemap == nullptr)
    {
        ErrorString("Error allocating texture for dynamic cubemap.");
        return nullptr;
    }
    return new OrlenGPUTexture(new OrlenGPUCubeMapTextureUpdater(*cubemap, identifier));
}
