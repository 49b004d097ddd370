/*
 * Manages the device copy of one material output, which shows a placeholder, baked pixels or
 * generated pixels. The upload state in m_Record says which one is present, and loading uses it to
 * avoid replacing better pixels. The Uploaded bit there says whether a device texture has to be
 * deleted on release. Generated images arrive through UploadGeneratedImage, which can also keep a
 * copy of the pixels in the baked data, from where ReadPixels32 and ExtractImage serve them.
 */
#include "Runtime/Shaders/Procedural/ProceduralTexture.h"
#include <cstring>
#include <map>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/TextureFormatSizes.h"
#include "Runtime/Graphics/Textures/Image/OwnedImage.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Shaders/Procedural/ProceduralMaterial.h"

namespace
{
// The one texel shown until baked or generated pixels exist: ARGB32 FF 00 00 FF, opaque blue.
constexpr uint8_t kPlaceholderTexel[4] = {0xFF, 0x00, 0x00, 0xFF};
constexpr int kMaximumBakedEdge = 16384;

// Baked pixels are uploaded only when their parameters describe a chain the bytes hold.
bool BakedDataFits(const TextureParameters& parameters, size_t bytes)
{
    const TextureFormat format = static_cast<TextureFormat>(parameters.textureFormat);
    // These checks run before the size calculation so that it sees sane values. For a 4 by 4
    // RGBA32 image with 3 levels the chain takes 64 + 16 + 4 = 84 bytes; a larger buffer passes, a
    // smaller one does not.
    if (parameters.width <= 0 || parameters.height <= 0 || parameters.width > kMaximumBakedEdge || parameters.height > kMaximumBakedEdge ||
        parameters.mipLevels < 1 || parameters.mipLevels > CalculateMipMapCount3D(parameters.width, parameters.height, 1) ||
        !IsValidTextureFormat(format))
        return false;
    return static_cast<size_t>(CalculateMipChainSize64(parameters.width, parameters.height, format, parameters.mipLevels)) <= bytes;
}
} // namespace

int ProceduralOutputFormatToTextureFormat(int32_t format)
{
    switch (format)
    {
        case 0: return 33;
        case 2: return 32;
        default: return kTextureFormatRGBA32;
    }
}

void ProceduralOutputRecord::FromTexture(ProceduralOutputRecord& record, const ProceduralTexture* texture)
{
    if (texture == nullptr)
    {
        record = ProceduralOutputRecord();
        return;
    }
    record = texture->GetOutputRecord();
    // The width is also set by a baked upload, so baked pixels count as generated and
    // SelectOutputs does not add the output on its own. The placeholder leaves the width alone.
    if (texture->GetDataWidth() != 0)
        record.generatedBefore = 1;
    record.previousLightmapFormat = texture->GetLightmapFormat();
}

ProceduralTexture::ProceduralTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}

ProceduralTexture::~ProceduralTexture() = default;

void ProceduralTexture::CleanupBeforeDestroy()
{
    ReleaseDeviceTexture();
    Super::CleanupBeforeDestroy();
}

// Both forms must change together: the raw pointer is used at run time, while the PPtr is what
// gets stored and what AwakeAfterLoad resolves the pointer from.
void ProceduralTexture::SetOwner(ProceduralMaterial* owner)
{
    m_Owner = owner;
    m_SubstanceMaterial = PPtr<ProceduralMaterial>(owner);
}

void ProceduralTexture::AwakeAfterLoad(int awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    m_Record.textureInstanceID = GetInstanceID();
    if ((awakeMode & 0x2) == 0)
        m_Owner = m_SubstanceMaterial.Resolve();
    // Baked pixels replace nothing or the placeholder, never an upload already in the baked or
    // generated state.
    if (m_BakedParameters.width != 0 && !m_BakedData.empty())
    {
        if (m_Record.uploadState == kProceduralUploadNothing || m_Record.uploadState == kProceduralUploadPlaceholder)
            UploadBakedData();
    }
    else if (m_Record.uploadState == kProceduralUploadNothing)
    {
        UploadPlaceholder();
    }
    UpdateStoredFormat();
}

ProceduralTexture* ProceduralTexture::Create(const ProceduralTexture& source, ProceduralMaterial& material)
{
    auto* texture = static_cast<ProceduralTexture*>(CreateObjectOfClass(kClassID, 0, source.GetMemoryLabel(), kCreateObjectDefault));
    texture->SetOwner(&material);
    texture->m_Record = source.m_Record;
    // The copied record still describes the source. Its ID, flags and state are replaced, since an
    // inherited Uploaded bit would make ReleaseDeviceTexture delete a texture that was never
    // uploaded.
    texture->m_Record.textureInstanceID = texture->GetInstanceID();
    // Nothing of the source's is on the device for the new texture yet.
    texture->m_Record.textureFlags = kProceduralTextureRebindAfterUpload;
    texture->m_Record.uploadState = kProceduralUploadNothing;
    // RebindInMaterial later searches for this ID to find the material slots that still show the
    // source.
    texture->m_ReplacedTextureID = source.GetTextureID();
    texture->SetName(source.GetName());
    texture->m_LightmapFormat = source.m_LightmapFormat;
    texture->m_TextureSettings = source.m_TextureSettings;
    return texture;
}

// Takes over a record but keeps this texture's own ID, flags and upload state, which describe its
// device copy and must not come from elsewhere. A known generated size forces generatedBefore to
// 1.
void ProceduralTexture::SetOutputRecord(const ProceduralOutputRecord& record)
{
    const uint32_t flags = m_Record.textureFlags;
    const int32_t state = m_Record.uploadState;
    m_Record = record;
    m_Record.textureInstanceID = GetInstanceID();
    m_Record.textureFlags = flags;
    m_Record.uploadState = state;
    if (m_GeneratedWidth != 0)
        m_Record.generatedBefore = 1;
}

// With the size forgotten, the next generated image no longer matches and gets a new device
// texture.
void ProceduralTexture::ResetGeneratedSize()
{
    m_GeneratedWidth = m_GeneratedHeight = m_GeneratedMipCount = 0;
    m_GeneratedFormat = kNoFormat;
}

void ProceduralTexture::EnterDeviceTexture(int mipCount, int colorSpace)
{
    TextureIDMap::Update(GetTextureID(), this);
    m_Record.textureFlags |= kProceduralTextureUploaded;
    m_TextureSettings.Apply(GetTextureID(), kTexDim2D, mipCount != 1, colorSpace);
}

// Expects m_Record.storedFormat to be up to date, as it decides how the pixels are read. The
// pixels are not freed here. A mip count of 0 is replaced in the caller's image by the full chain,
// 9 levels for 256 by 256.
void ProceduralTexture::UploadGeneratedImage(GeneratedImage& image)
{
    if (image.mipCount == 0)
        image.mipCount = static_cast<uint8_t>(CalculateMipMapCount3D(image.width, image.height, 1));
    const int width = image.width, height = image.height, mips = image.mipCount;
    const TextureFormat format = static_cast<TextureFormat>(m_Record.storedFormat);
    uint32_t uploadFlags = 0;
    // An image of the same size, mip count and format is uploaded over the existing device
    // texture. Any difference deletes that texture first, as its storage no longer fits.
    if (width != m_GeneratedWidth || height != m_GeneratedHeight || mips != m_GeneratedMipCount || m_Record.storedFormat != m_GeneratedFormat)
    {
        ReleaseDeviceTexture();
        uploadFlags = 2;
    }
    const int size = CalculateMipChainSize(width, height, format, mips);
    SetTexelSize(1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
    const int colorSpace = GetActiveTextureColorSpace();
    UploadTexture2DData(GetTextureID(), image.pixels, size, width, height, mips, format, uploadFlags, m_LightmapFormat, colorSpace,
                        GetMasterTextureLimit());
    TextureIDMap::Update(GetTextureID(), this);
    m_Record.textureFlags |= kProceduralTextureUploaded;
    m_GeneratedWidth = width;
    m_GeneratedHeight = height;
    m_GeneratedMipCount = mips;
    m_GeneratedFormat = m_Record.storedFormat;
    if (m_Owner != nullptr && (format == kTextureFormatRGBA32 || format == kTextureFormatARGB32) &&
        (m_Owner->GetData().flags & kProceduralFlagReadable) != 0)
    {
        // Just the top level is kept for reading back, 16384 bytes for 64 by 64. The branch admits
        // the two formats with four bytes a pixel, which the size formula depends on.
        m_BakedData.assign(image.pixels, image.pixels + size_t(width) * size_t(height) * 4);
        m_BakedParameters = TextureParameters{width, height, mips, format};
    }
    // Rebinding waits until real pixels are on the device, so the material keeps showing the
    // source until then. Clearing the bit makes it happen once.
    if ((m_Record.textureFlags & kProceduralTextureRebindAfterUpload) != 0)
    {
        RebindInMaterial();
        m_Record.textureFlags &= ~kProceduralTextureRebindAfterUpload;
    }
    m_TextureSettings.Apply(GetTextureID(), kTexDim2D, mips != 1, colorSpace);
    m_Record.uploadState = kProceduralUploadGenerated;
}

void ProceduralTexture::RebindInMaterial()
{
    if (m_Owner == nullptr)
        return;
    if (m_Owner->GetPropertySheet() == nullptr)
        m_Owner->BuildProperties();
    // Names are collected first because SetTexture changes the same material whose saved
    // properties are being walked.
    std::vector<int32_t> replaced;
    for (const auto& [name, env] : m_Owner->GetSavedProperties().m_TexEnvs)
    {
        Texture* current = env.m_Texture.Resolve();
        if (current != nullptr && current->GetTextureID() == m_ReplacedTextureID)
            replaced.push_back(name);
    }
    for (int32_t name : replaced)
        m_Owner->SetTexture(name, this);
}

void ProceduralTexture::UploadBakedData()
{
    ReleaseDeviceTexture();
    if (!BakedDataFits(m_BakedParameters, m_BakedData.size()))
    {
        UploadPlaceholder();
        return;
    }
    const TextureParameters& baked = m_BakedParameters;
    SetTexelSize(1.0f / static_cast<float>(baked.width), 1.0f / static_cast<float>(baked.height));
    const int colorSpace = GetActiveTextureColorSpace();
    UploadTexture2DData(GetTextureID(), m_BakedData.data(), static_cast<int>(m_BakedData.size()), baked.width, baked.height, baked.mipLevels,
                        static_cast<TextureFormat>(baked.textureFormat), 2, m_LightmapFormat, colorSpace, GetMasterTextureLimit());
    EnterDeviceTexture(baked.mipLevels, colorSpace);
    m_Record.uploadState = kProceduralUploadBaked;
    // Recording the shape lets a generated image of the same size and format reuse this device
    // texture.
    m_GeneratedWidth = baked.width;
    m_GeneratedHeight = baked.height;
    m_GeneratedMipCount = baked.mipLevels;
    m_GeneratedFormat = baked.textureFormat;
    // The bytes are dropped after the upload but the parameters stay. UploadToGfxDevice takes a
    // nonzero width with no bytes as the sign to reload from disk.
    m_BakedData.clear();
    m_BakedData.shrink_to_fit();
}

void ProceduralTexture::UploadPlaceholder()
{
    ReleaseDeviceTexture();
    GetGfxDevice().UploadTexture2D(GetTextureID(), kTexDim2D, kPlaceholderTexel, sizeof(kPlaceholderTexel), 1, 1, kTextureFormatARGB32, 1, 0,
                                   m_LightmapFormat, 0);
    EnterDeviceTexture(1, 0);
    m_Record.uploadState = kProceduralUploadPlaceholder;
}

// Can be called repeatedly: the Uploaded bit guards the deletion, so a second call deletes
// nothing. Resetting the state lets AwakeAfterLoad upload again.
void ProceduralTexture::ReleaseDeviceTexture()
{
    if ((m_Record.textureFlags & kProceduralTextureUploaded) != 0)
        GetGfxDevice().DeleteTexture(GetTextureID());
    m_Record.textureFlags &= ~kProceduralTextureUploaded;
    m_Record.uploadState = kProceduralUploadNothing;
}

void ProceduralTexture::UpdateStoredFormat()
{
    m_Record.storedFormat = ProceduralOutputFormatToTextureFormat(m_Record.format);
    // The value is adjusted before it is copied, so a 3 is recorded as 4 in
    // previousLightmapFormat.
    if (m_LightmapFormat == 3)
        m_LightmapFormat = 4;
    m_Record.previousLightmapFormat = m_LightmapFormat;
}

void ProceduralTexture::UploadToGfxDevice()
{
    if (m_BakedParameters.width == 0)
        return;
    if (m_BakedData.empty())
    {
        if (PersistentManager* manager = GetPersistentManagerPtr())
            manager->ReloadFromDisk(*this);
        return;
    }
    UploadBakedData();
}

bool ProceduralTexture::ReadPixels32(ImageReference& destination) const
{
    const char* ownerName = m_Owner != nullptr ? m_Owner->GetName() : "";
    if (m_Record.format != 1)
    {
        WarningStringObject(Format("Substance %s should be set to RAW in order to use GetPixels32 on its texture outputs.", ownerName), GetInstanceID());
        return false;
    }
    if (m_Owner == nullptr || (m_Owner->GetData().flags & kProceduralFlagReadable) == 0)
    {
        WarningStringObject(
            Format("The isReadable property of Substance %s should be set to true in order to use GetPixels32 on its texture outputs.", ownerName),
            GetInstanceID());
        return false;
    }
    const TextureParameters& baked = m_BakedParameters;
    // The material can be readable while no pixels are held, for instance after a baked upload
    // dropped them. The product is taken in size_t so that large edges do not overflow an int.
    if (m_BakedData.empty() || (baked.textureFormat != kTextureFormatRGBA32 && baked.textureFormat != kTextureFormatARGB32) ||
        baked.width <= 0 || baked.height <= 0 || m_BakedData.size() < size_t(baked.width) * size_t(baked.height) * 4)
        return false;
    ImageReference source(baked.width, baked.height, baked.width * 4, baked.textureFormat, const_cast<uint8_t*>(m_BakedData.data()));
    destination.BlitImage(source, 0);
    return true;
}

bool ProceduralTexture::ExtractImage(ImageReference& image, int) const
{
    const TextureParameters& baked = m_BakedParameters;
    bool read = false;
    // Straight into the caller's image only when it has the baked size and layout.
    if (image.GetFormat() == kTextureFormatRGBA32 && image.GetWidth() == baked.width && image.GetHeight() == baked.height &&
        image.GetRowBytes() == baked.width * 4)
    {
        read = ReadPixels32(image);
    }
    else
    {
        // Without baked pixels the size may be 0, so the temporary gets at least one pixel each
        // way and ReadPixels32 then refuses the read.
        OwnedImage temporary(std::max(1, baked.width), std::max(1, baked.height), kTextureFormatRGBA32);
        read = temporary.IsValid() && ReadPixels32(temporary);
        if (read)
            image.BlitImage(temporary, 2);
    }
    if (!read)
        ErrorStringObject("Texture data not accessible.", GetInstanceID());
    return read;
}

void RegisterClassCallbacks_ProceduralTexture()
{
    RegisterClassCallbacks(ProceduralTexture::kClassID, &RegisterObjectClass<ProceduralTexture>, nullptr, nullptr, nullptr);
}
