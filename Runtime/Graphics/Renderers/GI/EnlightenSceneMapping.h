#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Hashes/Hash128.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"

// The tables that tie a scene's renderers and terrains to the realtime-GI systems and the systems
// to the atlases their lighting is packed into. Scenes loaded additively append their mapping and
// remove it again when they unload. Main thread only; the GI workers get copies.

struct EnlightenRendererInformation
{
    int32_t renderer = 0;                                      // instance ID of the renderer or terrain
    Vector4f dynamicLightmapSTInSystem{1.0f, 1.0f, 0.0f, 0.0f};  // scale x, y, offset x, y within its system
    int32_t systemId = 0;                                      // index into the systems
    Hash128 instanceHash;
};

struct EnlightenSystemInformation
{
    uint32_t rendererIndex = 0;  // first renderer
    uint32_t rendererSize = 0;   // number of renderers
    int32_t atlasIndex = 0;
    int32_t atlasOffsetX = 0;
    int32_t atlasOffsetY = 0;
    Hash128 inputSystemHash;
    Hash128 radiositySystemHash;
};

struct EnlightenSystemAtlasInformation
{
    int32_t atlasSize = 0;
    Hash128 atlasHash;
    int32_t firstSystemId = 0;
};

// A terrain's chunks are numChunksInX × numChunksInY consecutive systems from firstSystemId.
struct EnlightenTerrainChunksInformation
{
    int32_t firstSystemId = 0;
    int32_t numChunksInX = 0;
    int32_t numChunksInY = 0;
};

// The systems one loaded scene brought, in load order.
struct EnlightenSceneRange
{
    uint8_t identifier[16] = {};  // written as zero
    int32_t sceneHandle = 0;
    int32_t firstSystemId = 0;
    int32_t numSystems = 0;
};
static_assert(sizeof(EnlightenSceneRange) == 28, "a scene range is 28 bytes");

// What the realtime-GI integration knows of one of its running systems.
class IEnlightenRuntimeSystem
{
public:
    virtual ~IEnlightenRuntimeSystem() = default;
    virtual bool ContainsRenderer(const EnlightenRendererInformation& renderer) const = 0;
    // The system's atlas scale (x, y) and offset (z, w).
    virtual Vector4f GetAtlasScaleOffset() const = 0;
};

// The shift Remove answers: realtime-lightmap indices at or above firstIndex move by delta.
// (-1, 0) when nothing follows the removed scene.
struct EnlightenAtlasShift
{
    int32_t firstIndex = -1;
    int32_t delta = 0;
};

class EnlightenSceneMapping
{
public:
    EnlightenSceneMapping();

    const EnlightenRendererInformation* GetRendererOfSystem(int systemIndex) const;
    uint32_t GetSystemRendererCount(int systemIndex) const;
    // Through the sorted lookup; with repeated IDs the first record.
    const EnlightenRendererInformation* FindRenderer(int32_t rendererInstanceID) const;
    Hash128 GetInputSystemHashForRenderer(int32_t rendererInstanceID) const;
    void GetRadiositySystemHashes(dynamic_array<Hash128>& out) const;
    int FindSceneRange(int32_t sceneHandle) const;
    int FindSystem(const Hash128& inputSystemHash) const;
    const EnlightenSystemInformation* FindSystemRecord(const Hash128& inputSystemHash) const;
    const EnlightenSystemAtlasInformation* GetSystemAtlas(const EnlightenSystemInformation* system) const;
    const EnlightenSystemAtlasInformation* GetSystemAtlas(const Hash128& inputSystemHash) const;
    bool FindTerrainSystems(int32_t terrainInstanceID, int& firstSystem, int& numChunksInX, int& numChunksInY) const;
    bool GetTerrainChunkST(int32_t terrainInstanceID, const Hash128& inputSystemHash, Vector4f& out) const;
    bool GetTerrainChunkCounts(const Hash128& inputSystemHash, int& numChunksInX, int& numChunksInY) const;
    Vector4f GetRendererDynamicLightmapST(const IEnlightenRuntimeSystem* system, const EnlightenRendererInformation& renderer) const;

    void ResetSceneRanges(int32_t sceneHandle);
    void ClearSceneRanges() { m_SceneRanges.clear(); }
    void Append(const EnlightenSceneMapping& other, int32_t sceneHandle);
    EnlightenAtlasShift Remove(int sceneRangeIndex);
    void RebuildRendererLookup();

    dynamic_array<EnlightenRendererInformation>& GetRenderers() { return m_Renderers; }
    dynamic_array<EnlightenSystemInformation>& GetSystems() { return m_Systems; }
    dynamic_array<EnlightenSystemAtlasInformation>& GetSystemAtlases() { return m_SystemAtlases; }
    dynamic_array<EnlightenTerrainChunksInformation>& GetTerrainChunks() { return m_TerrainChunks; }
    const dynamic_array<EnlightenRendererInformation>& GetRenderers() const { return m_Renderers; }
    const dynamic_array<EnlightenSystemInformation>& GetSystems() const { return m_Systems; }
    const dynamic_array<EnlightenSystemAtlasInformation>& GetSystemAtlases() const { return m_SystemAtlases; }
    const dynamic_array<EnlightenTerrainChunksInformation>& GetTerrainChunks() const { return m_TerrainChunks; }
    const dynamic_array<EnlightenSceneRange>& GetSceneRanges() const { return m_SceneRanges; }

private:
    struct RendererLookupEntry
    {
        int32_t instanceID;
        int32_t index;
    };

    bool IsSystemIndex(int systemIndex) const { return systemIndex >= 0 && static_cast<size_t>(systemIndex) < m_Systems.size(); }

    dynamic_array<EnlightenRendererInformation> m_Renderers;
    dynamic_array<EnlightenSystemInformation> m_Systems;
    dynamic_array<EnlightenSystemAtlasInformation> m_SystemAtlases;
    dynamic_array<EnlightenTerrainChunksInformation> m_TerrainChunks;
    dynamic_array<EnlightenSceneRange> m_SceneRanges;
    dynamic_array<RendererLookupEntry> m_RendererLookup;
};

// The index of the range whose scene handle matches, or -1: the search of scene ranges and of the
// lightmap settings' own lightmap ranges.
template<class Range>
int FindSceneRangeIndex(const dynamic_array<Range>& ranges, int32_t sceneHandle)
{
    for (size_t i = 0; i < ranges.size(); ++i)
        if (ranges[i].sceneHandle == sceneHandle)
            return static_cast<int>(i);
    return -1;
}

// The realtime-GI settings of a scene.
struct GISettings
{
    GISettings();

    float m_BounceScale;
    float m_IndirectOutputScale;
    float m_AlbedoBoost;
    float m_TemporalCoherenceThreshold;
    int32_t m_EnvironmentLightingMode;
    bool m_EnableBakedLightmaps;
    bool m_EnableRealtimeLightmaps;
};

// The scene mapping of the current lightmap settings, asked of the getter the lighting library
// installs (the current settings change with the loaded scenes); null without the getter or without
// lightmap settings.
using LightmapSettingsGIDataGetter = EnlightenSceneMapping* (*)();
LightmapSettingsGIDataGetter GetLightmapSettingsGIDataGetter();
void SetLightmapSettingsGIDataGetter(LightmapSettingsGIDataGetter getter);
EnlightenSceneMapping* GetLightmapSettingsGIData();
