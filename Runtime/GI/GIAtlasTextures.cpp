/*
 * Gives GI systems their output memory as windows straight into the pixels of atlas textures,
 * which systems of the same atlas share. AtlasedSystem asks the manager for a window; the manager
 * checks the system's placement, creates the atlas record and its textures on first need and takes
 * a use of the record. Publish turns finished outputs into dirty marks, and
 * UploadDirtyOutputTextures applies the marked textures and raises the version. Destroyed systems
 * give their uses back, and ReleaseUnusedAtlases then deletes records at zero. Systems hold plain
 * pointers to records and pixels, so that count is what keeps both alive.
 */
#include "Runtime/GI/GIAtlasTextures.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/GI/EnlightenRuntimeManager.h"
#include "Runtime/GI/GISceneMapping.h"
#include "Runtime/Graphics/Textures/SharedTextureData.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Graphics/Textures/TextureFormat.h"

namespace
{
constexpr const char* kSystemTextureName = "Orlen GI SystemTex RGBM";
constexpr const char* kDirectionalityTextureName = "Orlen GI SystemTex Directionality";

uint8_t* TexelsOf(Texture2D& texture)
{
    SharedTextureData* data = texture.GetTextureDataForWriting();
    return data != nullptr ? data->GetData() : nullptr;
}

// Copies a width × height RGBA32 image into an atlas texture with its first texel at (x, y),
// clipped to the atlas.
void BlitIntoAtlas(Texture2D& atlas, int32_t atlasSize, const uint32_t* texels, int32_t width, int32_t height, int32_t x, int32_t y)
{
    uint8_t* destination = TexelsOf(atlas);
    if (destination == nullptr || texels == nullptr || x < 0 || y < 0)
        return;
    // At x = 60 in an atlas of 64, an image 8 wide copies 4 columns. The source still advances by
    // its full width per row, so clipped rows stay aligned. An x past the edge makes the count
    // negative, which the copy clamps to zero.
    const int32_t columns = std::min(width, atlasSize - x);
    const int32_t rows = std::min(height, atlasSize - y);
    for (int32_t row = 0; row < rows; ++row)
        std::memcpy(destination + (size_t(y + row) * size_t(atlasSize) + size_t(x)) * 4, texels + size_t(row) * size_t(width),
                    size_t(std::max(columns, 0)) * 4);
}
} // namespace

Texture2D* AtlasTextureSet::GetTexture(int index) const
{
    // The record stores instance IDs, not pointers, so a texture destroyed elsewhere resolves to
    // null and GetAtlasOutput can create it anew.
    return index >= 0 && index < 3 ? PPtr<Texture2D>(textures[index]).Resolve() : nullptr;
}

AtlasedSystem::~AtlasedSystem()
{
    // Uses are counted per output and not per system: a system with two outputs lowers the count
    // by two.
    for (uint8_t* output : m_Output)
        if (output != nullptr && m_Atlas != nullptr)
            m_Atlas->useCount.fetch_sub(1);
    std::fill(std::begin(m_Output), std::end(m_Output), nullptr);
    std::fill(std::begin(m_RowPitch), std::end(m_RowPitch), 0);
}

uint8_t* AtlasedSystem::GetOutputMemory(int32_t kind)
{
    // One condition covers two cases: a kind out of range answers null, and a kind that already
    // has memory gets the same pointer again without taking another use.
    if (kind < 0 || kind >= Enlighten::kSystemOutputKindCount || m_Output[kind] != nullptr)
        return kind >= 0 && kind < Enlighten::kSystemOutputKindCount ? m_Output[kind] : nullptr;
    const Hash128 guid(GetGuid().a, GetGuid().b);
    m_RowPitch[kind] = m_Manager.GetAtlasRowPitch(guid);
    AtlasTextureSet* record = nullptr;
    m_Output[kind] = m_Manager.GetAtlasOutput(guid, kind, record);
    // Keeps the record found for another kind if this request yields none.
    if (record != nullptr)
        m_Atlas = record;
    return m_Output[kind];
}

uint8_t* AtlasedSystem::GetOutputPointer(int32_t kind) const
{
    return kind >= 0 && kind < Enlighten::kSystemOutputKindCount ? m_Output[kind] : nullptr;
}

int32_t AtlasedSystem::GetOutputRowPitch(int32_t kind) const
{
    return kind >= 0 && kind < Enlighten::kSystemOutputKindCount ? m_RowPitch[kind] : 0;
}

// Only marks the atlas. Several systems finishing in one atlas therefore cost one upload, not one
// each. The directionality texture is not marked here, because its texels come from the normals in
// GetAtlasOutput and not from the solver.
void AtlasedSystem::Publish()
{
    for (int32_t kind = 0; kind < Enlighten::kSystemOutputKindCount; ++kind)
    {
        if (!IsOutputUpdated(kind))
            continue;
        SetOutputUpdated(kind, false);
        if (m_Atlas != nullptr)
            m_Atlas->dirty[kind == Enlighten::kDirectionalIrradianceOutput ? 1 : 0] = 1;
    }
}

void ReleaseAtlasTextureSet(AtlasTextureSet& record)
{
    // A use means that a system may still write through a raw pointer into these pixels, so the
    // textures must stay.
    if (record.useCount.load() > 0)
    {
        ErrorString("Attempting to release atlas texture that is in use. Cannot release texture.");
        return;
    }
    for (int32_t& id : record.textures)
    {
        if (Texture2D* texture = PPtr<Texture2D>(id).Resolve())
            DestroyObject(texture);
        // Clearing the ID keeps a second release from destroying the texture again.
        id = 0;
    }
}

Texture2D* CreateGITexture2D(int width, int height, int textureFormat, int lightmapFormat, const std::string& name)
{
    Texture2D* texture = CreateTexture2DObject(kAwakeCreatedFromCode, kMemBaseObject);
    if (texture == nullptr)
        return nullptr;
    texture->SetHideFlags(kGITextureHideFlags);
    // Sizes of zero or less are refused before InitTexture runs, and the object already created is
    // destroyed on either failure.
    if (width <= 0 || height <= 0 || !texture->InitTexture(width, height, TextureFormat(textureFormat), 0, 1, -1, 0))
    {
        DestroyObject(texture);
        return nullptr;
    }
    texture->SetName(name.c_str());
    texture->SetLightmapFormat(lightmapFormat);
    // The pixels are made the texture's own and zeroed, so atlas areas that no system has filled
    // yet read as zero and not as leftover memory.
    texture->UnshareTextureData();
    if (SharedTextureData* data = texture->GetTextureDataForWriting())
        std::memset(data->GetData(), 0, data->GetDataSize());
    texture->Apply(false, false);
    return texture;
}

int32_t EnlightenRuntimeManager::GetAtlasRowPitch(const Hash128& systemGuid) const
{
    const GISystemPlacement placement = FindSystemPlacement(systemGuid);
    // Four bytes per RGBA32 texel: an atlas of 256 has a pitch of 1024 bytes. The pitch is that of
    // the whole atlas, since a system's rows lie inside its rows.
    return placement.atlas != nullptr ? placement.atlas->atlasSize * 4 : 0;
}

uint8_t* EnlightenRuntimeManager::GetAtlasOutput(const Hash128& systemGuid, int32_t kind, AtlasTextureSet*& record)
{
    record = nullptr;
    const GISystemPlacement placement = FindSystemPlacement(systemGuid);
    if (placement.system == nullptr || placement.atlas == nullptr)
        return nullptr;
    const EnlightenSystemInformation& system = *placement.system;
    const int32_t atlasSize = placement.atlas->atlasSize;
    // A system whose output would reach past its atlas gets none: the kit would write past the
    // texture's pixels.
    int32_t width = 0, height = 0;
    // Checked before any record is touched, so a refused system creates no texture and takes no
    // use. Offset 100 plus width 32 is 132, too much for an atlas of 128. The sums are 64-bit so
    // that a huge offset cannot wrap round and pass.
    RadiosityData* data = m_DataStore.GetSystemData(system.radiositySystemHash);
    if (data == nullptr || !data->GetOutputSize(width, height) || system.atlasOffsetX < 0 || system.atlasOffsetY < 0 ||
        int64_t(system.atlasOffsetX) + width > atlasSize || int64_t(system.atlasOffsetY) + height > atlasSize)
        return nullptr;

    std::unique_ptr<AtlasTextureSet>& slot = m_AtlasTextures[placement.atlas->atlasHash];
    if (slot == nullptr)
    {
        slot = std::make_unique<AtlasTextureSet>();
        // The creator counts as the first user; later requests for the same atlas hash add one
        // each.
        slot->useCount.store(1);
    }
    else
        slot->useCount.fetch_add(1);
    record = slot.get();

    const int t = kind == Enlighten::kDirectionalIrradianceOutput ? AtlasTextureSet::kDirectionalIrradiance : AtlasTextureSet::kIrradiance;
    if (record->GetTexture(t) == nullptr)
    {
        Texture2D* texture = CreateGITexture2D(atlasSize, atlasSize, kTextureFormatRGBA32, kRGBMLightmapFormat, kSystemTextureName);
        record->textures[t] = texture != nullptr ? texture->GetInstanceID() : 0;
        record->dirty[t] = 1;
    }
    if (kind == Enlighten::kDirectionalIrradianceOutput)
    {
        Texture2D* directionality = record->GetTexture(AtlasTextureSet::kDirectionality);
        if (directionality == nullptr)
        {
            directionality = CreateGITexture2D(atlasSize, atlasSize, kTextureFormatRGBA32, 0, kDirectionalityTextureName);
            record->textures[AtlasTextureSet::kDirectionality] = directionality != nullptr ? directionality->GetInstanceID() : 0;
        }
        // Copies only this system's rectangle of normals; the rest of the texture belongs to its
        // neighbours in the atlas.
        if (directionality != nullptr && data != nullptr && data->normalTexture != nullptr)
        {
            directionality->UnshareTextureData();
            BlitIntoAtlas(*directionality, atlasSize, data->normalTexture->texels, data->normalTexture->width, data->normalTexture->height,
                          system.atlasOffsetX, system.atlasOffsetY);
        }
        record->dirty[AtlasTextureSet::kDirectionality] = 1;
    }
    Texture2D* texture = record->GetTexture(t);
    if (texture == nullptr)
        return nullptr;
    // Must come before the pixel address is taken, because the caller keeps that address and
    // writes through it later.
    texture->UnshareTextureData();
    uint8_t* texels = TexelsOf(*texture);
    if (texels == nullptr)
        return nullptr;
    // Offset (16, 2) in an atlas of 128 gives 2 × 128 × 4 + 16 × 4 = 1088 bytes from the first
    // texel.
    return texels + size_t(system.atlasOffsetY) * size_t(atlasSize) * 4 + size_t(system.atlasOffsetX) * 4;
}

Texture2D* EnlightenRuntimeManager::GetSystemTexture(const Hash128& radiositySystemHash, int textureIndex) const
{
    // Find is not a const method, hence the cast; the map's entries are only read here.
    auto& systems = const_cast<SortedGuidMap<Hash128>&>(m_Systems);
    const SortedGuidMapEntry<Hash128>* entry = systems.Find(radiositySystemHash);
    if (entry == nullptr)
        return nullptr;
    const AtlasedSystem* system = FindSystem(entry->value);
    if (system == nullptr || system->GetAtlas() == nullptr)
        return nullptr;
    return system->GetAtlas()->GetTexture(textureIndex);
}

void EnlightenRuntimeManager::UploadDirtyOutputTextures()
{
    bool uploaded = false;
    for (auto& [hash, record] : m_AtlasTextures)
        for (int t = 0; t < 3; ++t)
        {
            if (!record->dirty[t])
                continue;
            record->dirty[t] = 0;
            uploaded = true;
            if (Texture2D* texture = record->GetTexture(t))
                texture->Apply(false, false);
        }
    // The version rises by one per call that found a mark, however many textures were applied.
    if (uploaded)
        ++m_OutputTextureVersion;
}

void EnlightenRuntimeManager::ReleaseUnusedAtlases()
{
    for (auto it = m_AtlasTextures.begin(); it != m_AtlasTextures.end();)
    {
        if (it->second->useCount.load() == 0)
        {
            ReleaseAtlasTextureSet(*it->second);
            // Erase returns the next entry, so the iterator advances by itself only when a record
            // is kept.
            it = m_AtlasTextures.erase(it);
        }
        else
            ++it;
    }
}
