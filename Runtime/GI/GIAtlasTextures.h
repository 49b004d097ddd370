#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include "Platform/GIKit/UpdateManager.h"
#include "Runtime/Core/Foundation/Hashes/Hash128.h"

class Texture2D;
class EnlightenRuntimeManager;

// The lightmap usage of the realtime GI's RGBM textures.
inline constexpr int kRGBMLightmapFormat = 2;

// The realtime lightmap textures the systems of one atlas share: irradiance, directional
// irradiance and directionality, each with the flag that its pixels changed since the last upload,
// and how many (system, output kind) pairs point into them. Owned by the realtime-GI manager.
struct AtlasTextureSet
{
    static constexpr int kIrradiance = 0;
    static constexpr int kDirectionalIrradiance = 1;
    static constexpr int kDirectionality = 2;

    int32_t textures[3] = {};  // instance IDs, 0 for none
    uint8_t dirty[3] = {};
    std::atomic<int32_t> useCount{0};

    Texture2D* GetTexture(int index) const;
};

// A system of the kit whose output goes straight into its atlas's textures, at its place in the
// atlas; publishing marks the textures it wrote dirty for the next upload.
class AtlasedSystem final : public Enlighten::RadiositySystem
{
public:
    AtlasedSystem(const Geo::GeoGuid& guid, EnlightenRuntimeManager& manager) : RadiositySystem(guid), m_Manager(manager) {}
    ~AtlasedSystem() override;

    uint8_t* GetOutputMemory(int32_t kind) override;
    uint8_t* GetOutputPointer(int32_t kind) const override;
    int32_t GetOutputRowPitch(int32_t kind) const override;
    void Publish() override;

    AtlasTextureSet* GetAtlas() const { return m_Atlas; }

private:
    EnlightenRuntimeManager& m_Manager;
    AtlasTextureSet* m_Atlas = nullptr;
    uint8_t* m_Output[Enlighten::kSystemOutputKindCount] = {};
    int32_t m_RowPitch[Enlighten::kSystemOutputKindCount] = {};
};

// The kit's update manager as the engine runs it: its systems are AtlasedSystems.
class HLRTManager final : public Enlighten::MultithreadCpuUpdateManager
{
public:
    HLRTManager(const Enlighten::UpdateManagerProperties& properties, EnlightenRuntimeManager& manager)
        : MultithreadCpuUpdateManager(properties), m_Manager(manager)
    {
    }
    using MultithreadCpuUpdateManager::AllocateSystem;
    Enlighten::RadiositySystem* AllocateSystem(const Geo::GeoGuid& guid) override { return new AtlasedSystem(guid, m_Manager); }

private:
    EnlightenRuntimeManager& m_Manager;
};

// Destroys the record's live textures; a record still in use logs "Attempting to release atlas
// texture that is in use. Cannot release texture." and keeps them.
void ReleaseAtlasTextureSet(AtlasTextureSet& record);

// A realtime-GI texture made from code: width × height of the format, no mip maps, hide flags 61,
// the name and lightmap usage, zero-filled and uploaded. Null when none could be made.
Texture2D* CreateGITexture2D(int width, int height, int textureFormat, int lightmapFormat, const std::string& name);
