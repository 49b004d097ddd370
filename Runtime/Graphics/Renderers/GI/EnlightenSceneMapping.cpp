/*
 * Keeps index-linked tables of renderers, systems, atlases, terrain chunks and scene ranges
 * consistent while scenes are added to and taken out of one combined mapping. Records refer to one
 * another by array position, so Append offsets each incoming index by the table sizes it found,
 * and Remove closes the gaps it leaves and shifts the later indices down. Both finish by
 * rebuilding a sorted table of instance IDs, on which the renderer and terrain queries depend.
 * Queries by system hash scan the systems linearly instead. Failed lookups answer with null, -1,
 * false or a default hash.
 */
#include "Runtime/Graphics/Renderers/GI/EnlightenSceneMapping.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include <algorithm>
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"

ORLEN_DEFINE_HOOK_SLOT(LightmapSettingsGIDataGetter, LightmapSettingsGIDataGetter)

EnlightenSceneMapping* GetLightmapSettingsGIData()
{
    // The getter is read once into a local, so the null test and the call use the same pointer.
    const LightmapSettingsGIDataGetter getter = GetLightmapSettingsGIDataGetter();
    return getter != nullptr ? getter() : nullptr;
}

namespace
{
} // namespace

// A new mapping has no scene range. Systems filled in through GetSystems belong to no range until
// ResetSceneRanges runs.
EnlightenSceneMapping::EnlightenSceneMapping()
    : m_Renderers(kMemRenderer), m_Systems(kMemRenderer), m_SystemAtlases(kMemRenderer), m_TerrainChunks(kMemRenderer),
      m_SceneRanges(kMemRenderer), m_RendererLookup(kMemRenderer)
{
}

// Gives the first record of the system's consecutive run of renderers; GetSystemRendererCount
// gives the length of that run. rendererSize is not consulted here, so a system with no renderers
// has to be recognised by its count.
const EnlightenRendererInformation* EnlightenSceneMapping::GetRendererOfSystem(int systemIndex) const
{
    if (!IsSystemIndex(systemIndex))
        return nullptr;
    const uint32_t first = m_Systems[static_cast<size_t>(systemIndex)].rendererIndex;
    return first < m_Renderers.size() ? &m_Renderers[first] : nullptr;
}

uint32_t EnlightenSceneMapping::GetSystemRendererCount(int systemIndex) const
{
    return IsSystemIndex(systemIndex) ? m_Systems[static_cast<size_t>(systemIndex)].rendererSize : 0;
}

// Also run by the reads of a stored mapping, on the loading thread, before anyone else sees it.
void EnlightenSceneMapping::RebuildRendererLookup()
{
    // The new entries are uninitialised, so the loop has to write every one of them before the
    // sort reads them.
    m_RendererLookup.resize_uninitialized(m_Renderers.size());
    for (size_t i = 0; i < m_Renderers.size(); ++i)
        m_RendererLookup[i] = RendererLookupEntry{m_Renderers[i].renderer, static_cast<int32_t>(i)};
    // Stable, so among equal IDs the first record stays first; the sort falls back to merging in
    // place when no temporary buffer can be had.
    std::stable_sort(m_RendererLookup.begin(), m_RendererLookup.end(),
                     [](const RendererLookupEntry& a, const RendererLookupEntry& b) { return a.instanceID < b.instanceID; });
    // Keeps the first entry of each run of equal IDs. Renderers with IDs 7, 3, 7 sort to (3, 1),
    // (7, 0), (7, 2) and end as (3, 1), (7, 0), so ID 7 finds record 0.
    auto last = std::unique(m_RendererLookup.begin(), m_RendererLookup.end(),
                            [](const RendererLookupEntry& a, const RendererLookupEntry& b) { return a.instanceID == b.instanceID; });
    m_RendererLookup.resize_uninitialized(static_cast<size_t>(last - m_RendererLookup.begin()));
}

// A binary search that is right only while the lookup matches m_Renderers. After changing records
// through the mutable GetRenderers, call RebuildRendererLookup first. The pointer refers into the
// array and does not outlive a change of its size.
const EnlightenRendererInformation* EnlightenSceneMapping::FindRenderer(int32_t rendererInstanceID) const
{
    auto found = std::lower_bound(m_RendererLookup.begin(), m_RendererLookup.end(), rendererInstanceID,
                                  [](const RendererLookupEntry& entry, int32_t id) { return entry.instanceID < id; });
    // lower_bound stops at the first ID not below the wanted one, which may be a larger ID, hence
    // the equality test.
    if (found == m_RendererLookup.end() || found->instanceID != rendererInstanceID)
        return nullptr;
    return &m_Renderers[static_cast<size_t>(found->index)];
}

Hash128 EnlightenSceneMapping::GetInputSystemHashForRenderer(int32_t rendererInstanceID) const
{
    const EnlightenRendererInformation* renderer = FindRenderer(rendererInstanceID);
    // An unknown renderer and one whose systemId lies outside the table give the same default
    // hash, so callers cannot tell the two apart.
    if (renderer == nullptr || !IsSystemIndex(renderer->systemId))
        return Hash128();
    return m_Systems[static_cast<size_t>(renderer->systemId)].inputSystemHash;
}

// Replaces the contents of out; out[i] belongs to system i.
void EnlightenSceneMapping::GetRadiositySystemHashes(dynamic_array<Hash128>& out) const
{
    out.resize_uninitialized(m_Systems.size());
    for (size_t i = 0; i < m_Systems.size(); ++i)
        out[i] = m_Systems[i].radiositySystemHash;
}

int EnlightenSceneMapping::FindSceneRange(int32_t sceneHandle) const
{
    return FindSceneRangeIndex(m_SceneRanges, sceneHandle);
}

// With repeated hashes the lowest index wins.
int EnlightenSceneMapping::FindSystem(const Hash128& inputSystemHash) const
{
    for (size_t i = 0; i < m_Systems.size(); ++i)
        if (m_Systems[i].inputSystemHash == inputSystemHash)
            return static_cast<int>(i);
    return -1;
}

const EnlightenSystemInformation* EnlightenSceneMapping::FindSystemRecord(const Hash128& inputSystemHash) const
{
    const int index = FindSystem(inputSystemHash);
    return index >= 0 ? &m_Systems[static_cast<size_t>(index)] : nullptr;
}

const EnlightenSystemAtlasInformation* EnlightenSceneMapping::GetSystemAtlas(const EnlightenSystemInformation* system) const
{
    // Accepting null lets the overload below pass on the result of FindSystemRecord unchecked.
    if (system == nullptr || system->atlasIndex < 0 || static_cast<size_t>(system->atlasIndex) >= m_SystemAtlases.size())
        return nullptr;
    return &m_SystemAtlases[static_cast<size_t>(system->atlasIndex)];
}

const EnlightenSystemAtlasInformation* EnlightenSceneMapping::GetSystemAtlas(const Hash128& inputSystemHash) const
{
    return GetSystemAtlas(FindSystemRecord(inputSystemHash));
}

// Ties a terrain to its chunk record through the system of its renderer record. That system must
// be the terrain's first chunk: when several records share the terrain's ID, FindRenderer takes
// the earliest, so the first chunk's record has to come first. The output parameters are written
// only on success.
bool EnlightenSceneMapping::FindTerrainSystems(int32_t terrainInstanceID, int& firstSystem, int& numChunksInX, int& numChunksInY) const
{
    const EnlightenRendererInformation* renderer = FindRenderer(terrainInstanceID);
    if (renderer == nullptr)
        return false;
    for (const EnlightenTerrainChunksInformation& terrain : m_TerrainChunks)
    {
        if (terrain.firstSystemId != renderer->systemId)
            continue;
        firstSystem = terrain.firstSystemId;
        numChunksInX = terrain.numChunksInX;
        numChunksInY = terrain.numChunksInY;
        return true;
    }
    return false;
}

bool EnlightenSceneMapping::GetTerrainChunkST(int32_t terrainInstanceID, const Hash128& inputSystemHash, Vector4f& out) const
{
    int first = 0;
    int nx = 0;
    int ny = 0;
    // Rejecting counts of zero or less also protects the divisions and the modulo below.
    if (!FindTerrainSystems(terrainInstanceID, first, nx, ny) || nx <= 0 || ny <= 0)
        return false;
    for (int j = 0; j < nx * ny; ++j)
    {
        const int system = first + j;
        // The chunk counts could reach past the systems, so each index is checked before it is
        // used.
        if (!IsSystemIndex(system) || m_Systems[static_cast<size_t>(system)].inputSystemHash != inputSystemHash)
            continue;
        // Chunks run row by row along x. In a 4 × 2 terrain, chunk j = 6 has column 6 % 4 = 2 and
        // row 6 / 4 = 1, which gives scale (0.25, 0.5) and offset (0.5, 0.5).
        out = Vector4f(1.0f / static_cast<float>(nx), 1.0f / static_cast<float>(ny), static_cast<float>(j % nx) / static_cast<float>(nx),
                       static_cast<float>(j / nx) / static_cast<float>(ny));
        return true;
    }
    return false;
}

bool EnlightenSceneMapping::GetTerrainChunkCounts(const Hash128& inputSystemHash, int& numChunksInX, int& numChunksInY) const
{
    const int system = FindSystem(inputSystemHash);
    if (system < 0)
        return false;
    for (const EnlightenTerrainChunksInformation& terrain : m_TerrainChunks)
    {
        // Only the hash of a terrain's first chunk matches here; the hash of a later chunk gives
        // false.
        if (terrain.firstSystemId != system)
            continue;
        numChunksInX = terrain.numChunksInX;
        numChunksInY = terrain.numChunksInY;
        return true;
    }
    return false;
}

// Takes the atlas transform out of the renderer's own: applying the atlas scale and offset and
// then the result equals applying st alone. With st.x = 0.5, st.z = 0.25 and atlas.x = atlas.z =
// 0.5, the result has scale 1 and offset 0.25 - 0.5 * 0.5 / 0.5 = -0.25. Both atlas scales must be
// nonzero. Without a system that contains the renderer, st is returned unchanged.
Vector4f EnlightenSceneMapping::GetRendererDynamicLightmapST(const IEnlightenRuntimeSystem* system,
                                                             const EnlightenRendererInformation& renderer) const
{
    const Vector4f& st = renderer.dynamicLightmapSTInSystem;
    if (system == nullptr || !system->ContainsRenderer(renderer))
        return st;
    const Vector4f atlas = system->GetAtlasScaleOffset();
    return Vector4f(st.x / atlas.x, st.y / atlas.y, st.z - st.x * atlas.z / atlas.x, st.w - st.y * atlas.w / atlas.y);
}

// Puts all present systems into a single range for this scene, so the systems must be filled in
// before the call.
void EnlightenSceneMapping::ResetSceneRanges(int32_t sceneHandle)
{
    ORLEN_ASSERT_MAIN_THREAD();
    m_SceneRanges.clear();
    EnlightenSceneRange range;
    range.sceneHandle = sceneHandle;
    range.firstSystemId = 0;
    range.numSystems = static_cast<int32_t>(m_Systems.size());
    m_SceneRanges.push_back(range);
}

void EnlightenSceneMapping::Append(const EnlightenSceneMapping& other, int32_t sceneHandle)
{
    ORLEN_ASSERT_MAIN_THREAD();
    // The sizes are taken before anything is appended: they are both the offsets for the incoming
    // indices and the positions where the new records start.
    const uint32_t rendererBase = static_cast<uint32_t>(m_Renderers.size());
    const int32_t systemBase = static_cast<int32_t>(m_Systems.size());
    const int32_t atlasBase = static_cast<int32_t>(m_SystemAtlases.size());
    const size_t terrainBase = m_TerrainChunks.size();

    EnlightenSceneRange range;
    range.sceneHandle = sceneHandle;
    range.firstSystemId = systemBase;
    range.numSystems = static_cast<int32_t>(other.m_Systems.size());
    m_SceneRanges.push_back(range);

    m_Renderers.append_range(other.m_Renderers.begin(), other.m_Renderers.end());
    m_Systems.append_range(other.m_Systems.begin(), other.m_Systems.end());
    m_SystemAtlases.append_range(other.m_SystemAtlases.begin(), other.m_SystemAtlases.end());
    m_TerrainChunks.append_range(other.m_TerrainChunks.begin(), other.m_TerrainChunks.end());

    // Only the appended records are shifted; the earlier ones already hold indices into the
    // combined tables. With 3 systems present, an incoming systemId of 1 becomes 4.
    for (size_t i = rendererBase; i < m_Renderers.size(); ++i)
        m_Renderers[i].systemId += systemBase;
    for (size_t i = static_cast<size_t>(systemBase); i < m_Systems.size(); ++i)
    {
        m_Systems[i].rendererIndex += rendererBase;
        m_Systems[i].atlasIndex += atlasBase;
    }
    for (size_t i = static_cast<size_t>(atlasBase); i < m_SystemAtlases.size(); ++i)
        m_SystemAtlases[i].firstSystemId += systemBase;
    for (size_t i = terrainBase; i < m_TerrainChunks.size(); ++i)
        m_TerrainChunks[i].firstSystemId += systemBase;
    RebuildRendererLookup();
}

// Relies on a scene's systems, renderers and atlases each being one consecutive block in system
// order, as Append lays them down. An index outside the ranges changes nothing and returns the
// default shift.
EnlightenAtlasShift EnlightenSceneMapping::Remove(int sceneRangeIndex)
{
    ORLEN_ASSERT_MAIN_THREAD();
    EnlightenAtlasShift shift;
    if (sceneRangeIndex < 0 || static_cast<size_t>(sceneRangeIndex) >= m_SceneRanges.size())
        return shift;
    const EnlightenSceneRange range = m_SceneRanges[static_cast<size_t>(sceneRangeIndex)];
    const int32_t s = range.firstSystemId;
    const int32_t n = range.numSystems;
    const bool rangesFollow = static_cast<size_t>(sceneRangeIndex) + 1 < m_SceneRanges.size();
    // A range reaching past the systems (a mapping that does not match its ranges) erases nothing.
    const bool systemsInRange = n > 0 && s >= 0 && static_cast<size_t>(s) + static_cast<size_t>(n) <= m_Systems.size();

    uint32_t erasedRenderers = 0;
    int32_t erasedAtlases = 0;
    int32_t lastErasedAtlas = -1;
    if (systemsInRange)
    {
        const EnlightenSystemInformation& first = m_Systems[static_cast<size_t>(s)];
        const EnlightenSystemInformation& last = m_Systems[static_cast<size_t>(s + n - 1)];
        // All four bounds are worked out before any erase, because first and last refer into
        // m_Systems. They are clamped to the table sizes so that an erase cannot run past the end.
        const size_t rendererBegin = std::min<size_t>(first.rendererIndex, m_Renderers.size());
        const size_t rendererEnd = std::min<size_t>(static_cast<size_t>(last.rendererIndex) + last.rendererSize, m_Renderers.size());
        const size_t atlasBegin = std::min<size_t>(static_cast<size_t>(std::max(first.atlasIndex, 0)), m_SystemAtlases.size());
        // A negative last atlas index gives an end of 0, so no atlas is erased.
        const size_t atlasEnd = std::min<size_t>(static_cast<size_t>(std::max(last.atlasIndex, -1) + 1), m_SystemAtlases.size());
        if (rendererEnd > rendererBegin)
        {
            erasedRenderers = static_cast<uint32_t>(rendererEnd - rendererBegin);
            m_Renderers.erase(m_Renderers.begin() + rendererBegin, m_Renderers.begin() + rendererEnd);
        }
        if (atlasEnd > atlasBegin)
        {
            erasedAtlases = static_cast<int32_t>(atlasEnd - atlasBegin);
            lastErasedAtlas = static_cast<int32_t>(atlasEnd) - 1;
            m_SystemAtlases.erase(m_SystemAtlases.begin() + atlasBegin, m_SystemAtlases.begin() + atlasEnd);
        }
        m_Systems.erase(m_Systems.begin() + s, m_Systems.begin() + s + n);

        // After the erase, the records from rendererBegin on are those that followed the removed
        // scene, so they alone move down by n.
        for (size_t i = rendererBegin; i < m_Renderers.size(); ++i)
            m_Renderers[i].systemId -= n;
        for (size_t i = static_cast<size_t>(s); i < m_Systems.size(); ++i)
        {
            m_Systems[i].rendererIndex -= erasedRenderers;
            m_Systems[i].atlasIndex -= erasedAtlases;
        }
        for (size_t i = atlasBegin; i < m_SystemAtlases.size(); ++i)
            m_SystemAtlases[i].firstSystemId -= n;
        // Compacts the terrains in place. With s = 2 and n = 3, a terrain starting at system 4 is
        // dropped, one at 5 moves to 2 and one at 1 stays.
        size_t kept = 0;
        for (size_t i = 0; i < m_TerrainChunks.size(); ++i)
        {
            EnlightenTerrainChunksInformation terrain = m_TerrainChunks[i];
            if (terrain.firstSystemId >= s && terrain.firstSystemId < s + n)
                continue;
            if (terrain.firstSystemId >= s + n)
                terrain.firstSystemId -= n;
            m_TerrainChunks[kept++] = terrain;
        }
        m_TerrainChunks.resize_uninitialized(kept);
        for (size_t i = static_cast<size_t>(sceneRangeIndex) + 1; i < m_SceneRanges.size(); ++i)
            m_SceneRanges[i].firstSystemId -= n;
    }
    // The range goes even when its systems could not be erased.
    m_SceneRanges.erase(m_SceneRanges.begin() + sceneRangeIndex);
    RebuildRendererLookup();

    // If atlases 1 and 2 were erased, the shift is firstIndex 3 and delta -2, so the old atlas 3
    // is now 1.
    if (rangesFollow && erasedAtlases > 0)
    {
        shift.firstIndex = lastErasedAtlas + 1;
        shift.delta = -erasedAtlases;
    }
    return shift;
}

// The struct has no in-class initialisers, so a member left out of this list would start with an
// indeterminate value.
GISettings::GISettings()
    : m_BounceScale(1.0f), m_IndirectOutputScale(1.0f), m_AlbedoBoost(1.0f), m_TemporalCoherenceThreshold(1.0f),
      m_EnvironmentLightingMode(0), m_EnableBakedLightmaps(true), m_EnableRealtimeLightmaps(true)
{
}

