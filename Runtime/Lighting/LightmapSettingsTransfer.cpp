/*
 * Moves the lightmap settings and the records inside them between memory and their stored form.
 * Each type has one templated field list that serves reading and writing alike, so the names and
 * the order of the calls are the stored layout. LightmapSettings::Transfer starts the walk, and
 * the nested values and array elements are described by the SerializeTraits specialisations here.
 * Two steps go beyond copying fields: a MatchingRead of an older version corrects values after
 * they are read, and reading a scene mapping rebuilds its renderer lookup.
 */
#include <type_traits>
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferHash128.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferMath.h"

namespace
{
// The stored tree marks the renderer's lightmap rectangle so.
constexpr uint32_t kLightmapSTMetaFlags = 0x200000;

// A record of the mapping's plain fields: no references, stored as its fields.
template<class T, uint32_t StoredSize>
struct MappingRecordTraits
{
    static constexpr bool kIsBasicType = false;
    // The default for records made of plain values. A specialisation with a reference redeclares
    // the flag and so hides this one, as the renderer record does.
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kIsRawCopyable = false;
    static constexpr uint32_t kMinimumStoredSize = StoredSize;
};
} // namespace

template<>
struct SerializeTraits<LightmapData>
{
    static const char* GetTypeString() { return "LightmapData"; }
    template<class Kind>
    static void Transfer(LightmapData& data, Kind& transfer)
    {
        transfer.Transfer(data.m_Lightmap, "m_Lightmap");
        transfer.Transfer(data.m_IndirectLightmap, "m_IndirectLightmap");
    }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr bool kIsRawCopyable = false;
    // Two references at 12 bytes each.
    static constexpr uint32_t kMinimumStoredSize = 24;
};

template<>
struct SerializeTraits<GISettings>
{
    // Counts the versions of this nested record alone; LightmapSettings has its own number, and
    // the two are compared separately.
    static constexpr int16_t kStoredVersion = 2;
    static const char* GetTypeString() { return "GISettings"; }
    template<class Kind>
    static void Transfer(GISettings& data, Kind& transfer)
    {
        transfer.SetVersion(kStoredVersion);
        transfer.Transfer(data.m_BounceScale, "m_BounceScale");
        transfer.Transfer(data.m_IndirectOutputScale, "m_IndirectOutputScale");
        transfer.Transfer(data.m_AlbedoBoost, "m_AlbedoBoost");
        transfer.Transfer(data.m_TemporalCoherenceThreshold, "m_TemporalCoherenceThreshold");
        // The mode is held signed but stored unsigned, so a local carries it both ways. It starts
        // with the current value, which a write stores and which survives if the transfer leaves
        // the local untouched.
        uint32_t environmentLightingMode = uint32_t(data.m_EnvironmentLightingMode);
        transfer.Transfer(environmentLightingMode, "m_EnvironmentLightingMode");
        data.m_EnvironmentLightingMode = int32_t(environmentLightingMode);
        transfer.Transfer(data.m_EnableBakedLightmaps, "m_EnableBakedLightmaps");
        transfer.Transfer(data.m_EnableRealtimeLightmaps, "m_EnableRealtimeLightmaps");
        // The two flags take one byte each; the padding lets whatever is stored next start on an
        // aligned offset.
        transfer.Align();
        // Compiled for MatchingRead alone, so the other transfer kinds need not offer the version
        // and field queries used inside.
        if constexpr (std::is_same_v<Kind, MatchingRead>)
        {
            // Version 1 stored whether the environment lit dynamically; none stored means mode 0.
            if (transfer.IsVersionAtMost(1))
            {
                bool dynamicEnvironment = false;
                transfer.Transfer(dynamicEnvironment, "m_DynamicEnv");
                // Replaces the mode taken from the newer field above: a stored true gives 0, a
                // stored false gives 1. DidReadLastField speaks of the latest transfer, so no
                // other field may be transferred in between.
                data.m_EnvironmentLightingMode = transfer.DidReadLastField() ? (dynamicEnvironment ? 0 : 1) : 0;
            }
        }
    }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kIsRawCopyable = false;
    // Four scales and thresholds of 4 bytes, the 4-byte mode and two flags padded to 4 make 16 + 4
    // + 4 = 24.
    static constexpr uint32_t kMinimumStoredSize = 24;
};

template<>
struct SerializeTraits<EnlightenRendererInformation> : MappingRecordTraits<EnlightenRendererInformation, 48>
{
    // Hides the inherited false, because the renderer goes through the transfer as a PPtr.
    static constexpr bool kMightContainPPtr = true;
    static const char* GetTypeString() { return "EnlightenRendererInformation"; }
    template<class Kind>
    static void Transfer(EnlightenRendererInformation& data, Kind& transfer)
    {
        // Held as an instance ID, stored (and remapped) as an object reference.
        PPtr<Object> renderer(data.renderer);
        transfer.Transfer(renderer, "renderer");
        // Runs for every kind: a read takes over the remapped ID here, while a write puts back the
        // ID it started from.
        data.renderer = renderer.GetInstanceID();
        transfer.Transfer(data.dynamicLightmapSTInSystem, "dynamicLightmapSTInSystem", kLightmapSTMetaFlags);
        transfer.Transfer(data.systemId, "systemId");
        transfer.Transfer(data.instanceHash, "instanceHash");
    }
};

template<>
struct SerializeTraits<EnlightenSystemInformation> : MappingRecordTraits<EnlightenSystemInformation, 52>
{
    static const char* GetTypeString() { return "EnlightenSystemInformation"; }
    template<class Kind>
    static void Transfer(EnlightenSystemInformation& data, Kind& transfer)
    {
        transfer.Transfer(data.rendererIndex, "rendererIndex");
        transfer.Transfer(data.rendererSize, "rendererSize");
        transfer.Transfer(data.atlasIndex, "atlasIndex");
        transfer.Transfer(data.atlasOffsetX, "atlasOffsetX");
        transfer.Transfer(data.atlasOffsetY, "atlasOffsetY");
        transfer.Transfer(data.inputSystemHash, "inputSystemHash");
        transfer.Transfer(data.radiositySystemHash, "radiositySystemHash");
    }
};

template<>
struct SerializeTraits<EnlightenSystemAtlasInformation> : MappingRecordTraits<EnlightenSystemAtlasInformation, 24>
{
    static const char* GetTypeString() { return "EnlightenSystemAtlasInformation"; }
    template<class Kind>
    static void Transfer(EnlightenSystemAtlasInformation& data, Kind& transfer)
    {
        transfer.Transfer(data.atlasSize, "atlasSize");
        transfer.Transfer(data.atlasHash, "atlasHash");
        transfer.Transfer(data.firstSystemId, "firstSystemId");
    }
};

template<>
struct SerializeTraits<EnlightenTerrainChunksInformation> : MappingRecordTraits<EnlightenTerrainChunksInformation, 12>
{
    static const char* GetTypeString() { return "EnlightenTerrainChunksInformation"; }
    template<class Kind>
    static void Transfer(EnlightenTerrainChunksInformation& data, Kind& transfer)
    {
        transfer.Transfer(data.firstSystemId, "firstSystemId");
        transfer.Transfer(data.numChunksInX, "numChunksInX");
        transfer.Transfer(data.numChunksInY, "numChunksInY");
    }
};

template<>
struct SerializeTraits<EnlightenSceneMapping>
{
    static const char* GetTypeString() { return "EnlightenSceneMapping"; }
    template<class Kind>
    static void Transfer(EnlightenSceneMapping& data, Kind& transfer)
    {
        transfer.Transfer(data.GetRenderers(), "m_Renderers");
        transfer.Transfer(data.GetSystems(), "m_Systems");
        transfer.Transfer(data.GetSystemAtlases(), "m_SystemAtlases");
        transfer.Transfer(data.GetTerrainChunks(), "m_TerrainChunks");
        // The lookup is derived from the arrays and is not stored itself, so it is rebuilt once
        // they are filled. Skipping this after a read would leave it describing the previous
        // renderers.
        if constexpr (Kind::IsReading())
            data.RebuildRendererLookup();
    }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr bool kIsRawCopyable = false;
    // Four arrays, each storing at least its 4-byte element count even when empty.
    static constexpr uint32_t kMinimumStoredSize = 16;
};

// Stores the base class's fields first, then the settings. The scene ranges and the texture ID and
// info arrays are runtime state and are left out.
template<class Kind>
void LightmapSettings::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kStoredVersion);
    transfer.Transfer(m_EnlightenSceneMapping, "m_EnlightenSceneMapping");
    transfer.Transfer(m_LightProbes, "m_LightProbes");
    transfer.Transfer(m_Lightmaps, "m_Lightmaps");
    transfer.Transfer(m_LightmapsMode, "m_LightmapsMode");
    transfer.Align();
    transfer.Transfer(m_GISettings, "m_GISettings");
    transfer.Transfer(m_RuntimeCPUUsage, "m_RuntimeCPUUsage");
    if constexpr (std::is_same_v<Kind, MatchingRead>)
    {
        // The corrections come after all fields are transferred, or the stored values would
        // overwrite them. They add up: version 1 passes both tests and gets mode 1, baked on and
        // realtime off; version 3 gets only the mode; versions 4 and 5 keep what was read.
        if (transfer.IsVersionAtMost(3))
            m_LightmapsMode = 1;
        if (transfer.IsVersionAtMost(1))
        {
            m_GISettings.m_EnableBakedLightmaps = true;
            m_GISettings.m_EnableRealtimeLightmaps = false;
        }
    }
}

// Stands in this file because the slots need the body of the Transfer template, which is defined
// above.
ORLEN_IMPLEMENT_TRANSFER_SLOTS(LightmapSettings)
