/*
 * Keeps a cube texture as six equally sized images in the store of its 2D base class.
 * Initialisation checks the face size and fixes the image count at six; mip rebuilding and
 * uploading test that count again before they walk the store. An upload passes all six faces to
 * the graphics device in one call, then applies the sampler settings and, for a texture that isn't
 * readable, drops the pixel data.
 */
#include "Runtime/Graphics/Textures/Cubemap.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferPPtr.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Textures/Image/TextureImageOperations.h"

namespace
{
constexpr int kCubemapFaceCount = 6;

// A power of two has a single bit set, so 8 & 7 is 0 while 6 & 5 is 4. Zero would pass the bit
// test, hence the separate check.
bool IsCubemapFaceSize(int size) { return size > 0 && (size & (size - 1)) == 0; }
} // namespace

Cubemap::Cubemap(MemoryLabel label, ObjectCreationMode mode) : Texture2D(label, mode)
{
    m_SourceTextures.resize_initialized(kCubemapFaceCount, PPtr<Texture2D>());
}

Cubemap::~Cubemap() = default;

bool Cubemap::InitTexture(int width, int height, TextureFormat format, int flags, int, int mipCount, intptr_t nativeTexture)
{
    if (!IsCubemapFaceSize(width) || !IsCubemapFaceSize(height))
    {
        ErrorStringObject("Texture has non-power of two size", GetInstanceID());
        return false;
    }
    if (width != height)
    {
        ErrorStringObject("Cubemap faces must be square", GetInstanceID());
        return false;
    }
    // The caller's image count is ignored. Width serves for both sides because the checks above
    // proved them equal.
    return Texture2D::InitTexture(width, width, format, flags, kCubemapFaceCount, mipCount, nativeTexture);
}

void Cubemap::UploadTexture(bool dontUseSubImage)
{
    const SharedTextureData* store = GetTextureData();
    if (GetGLWidth() != GetGLHeight() || store == nullptr || store->GetImageCount() != kCubemapFaceCount)
    {
        ErrorStringObject("GetGLWidth() != GetGLHeight() || GetImageCount() != 6", GetInstanceID());
        // A cube without six stored faces would make the device read past the store.
        if (store == nullptr || store->GetImageCount() != kCubemapFaceCount)
            return;
    }
    UnshareTextureData();
    // This reference is given back once: through the device when there is one, directly otherwise.
    SharedTextureData* upload = AcquireTextureData();
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device != nullptr)
    {
        const uint32_t flags = (dontUseSubImage || !m_Uploaded) ? 3u : 1u;
        device->UploadTextureCube(m_TexID, upload->GetData(), size_t(upload->GetImageSize()) * kCubemapFaceCount,
                                  GetGLWidth(), m_MipCount, upload->GetFormat(), flags, GetActiveTextureColorSpace());
        device->ReleaseSharedTextureData(upload);
    }
    else
    {
        upload->ReleaseReference();
    }
    TextureIDMap::Update(m_TexID, this);
    // Set before ApplySettings, so that the settings applied to the new texture already clamp.
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
    ApplySettings();
    m_Uploaded = true;
    if (device != nullptr)
        device->SetTextureName(m_TexID, GetName());
    // The pixels may go only now, after the upload has been handed its own reference to them.
    if (!m_IsReadable)
        ReleaseTextureData();
}

void Cubemap::RebuildMipMap()
{
    if (!HasMipMap())
        return;
    if (IsCompressedTextureFormat(GetTextureFormat()))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    if (GetTextureData() == nullptr || GetTextureData()->GetImageCount() != kCubemapFaceCount)
    {
        ErrorStringObject("Cubemap must have 6 faces", GetInstanceID());
        return;
    }
    // Each face gets its own mip chain, as a separate 2D image of depth 1. The loop relies on the
    // six-image check above.
    SharedTextureData* store = GetTextureDataForWriting();
    for (int face = 0; face < kCubemapFaceCount; ++face)
        CreateMipMap(store->GetImageData(face), store->GetWidth(), store->GetWidth(), 1, store->GetFormat());
}

template<class Kind>
void Cubemap::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_SourceTextures, "m_SourceTextures");
    transfer.Align();
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(Cubemap)

void RegisterClassCallbacks_Cubemap()
{
    RegisterClassCallbacks(Cubemap::kClassID, &RegisterObjectClass<Cubemap>, nullptr, nullptr, nullptr);
}
