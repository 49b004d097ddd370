// The realtime-GI manager's side of the scene: the kit holds exactly the systems and probe sets
// the current scene mapping and light probes want, their data read from the scene's GI folder.
#include <cstring>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Utilities/PathNameUtility.h"
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"
#include "Runtime/Files/Scenes/SceneRegistry.h"
#include "Runtime/GI/EnlightenRuntimeManager.h"
#include "Runtime/GI/GIAtlasTextures.h"
#include "Runtime/GI/GICommands.h"
#include "Runtime/GI/GIMetaPass.h"
#include "Runtime/GI/GISceneMapping.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Lighting/LightmapSettings.h"

namespace
{
// The words keep their order, so a GUID read from a kit core gives the same map key wherever it is
// converted. The maps below depend on that to find a system again.
Hash128 ToHash128(const Geo::GeoGuid& guid)
{
    return Hash128(guid.a, guid.b);
}

// A marker value, written over the remembered environment hash when a new scene mapping is
// applied.
const Hash128 kAllOnes(~0ull, ~0ull);
} // namespace

// Derives the GI folder from the scene's own path: a scene at Levels/Cave.scene keeps its data in
// Levels/GI/Cave, a folder named after the scene without its extension.
void EnlightenRuntimeManager::LoadSceneData(int32_t sceneHandle)
{
    const SceneEntry* scene = GetSceneRegistry().FindScene(sceneHandle);
    const std::string path = scene != nullptr ? scene->scenePath : std::string();
    const std::string folder =
        AppendPathName(AppendPathName(DeleteLastPathNameComponent(path), "GI"), DeletePathNameExtension(GetLastPathNameComponent(path)));
    ApplySceneMapping(folder);
}

// Collects the hashes the mapping and the light probes ask for, reads what the data store lacks,
// drops what nobody wants and then lets the kit follow the store. The steps build on each other:
// the sync takes its wanted lists from the store, and the lightmap step reads the systems that the
// sync has added.
void EnlightenRuntimeManager::ApplySceneMapping(const std::string& folder)
{
    SortedGuidSet wantedSystems(kMemTempAlloc);
    if (const EnlightenSceneMapping* mapping = GetCurrentSceneMapping())
        for (const EnlightenSystemInformation& system : mapping->GetSystems())
            wantedSystems.Append(system.radiositySystemHash);

    SortedGuidSet wantedProbeSets(kMemTempAlloc);
    LightProbes* probes = GetCurrentLightProbes();
    int probeCount = 0;
    if (probes != nullptr)
    {
        for (const ProbeSetIndex& set : probes->m_Data.m_ProbeSets)
            wantedProbeSets.Append(set.m_Hash);
        // The table has to be rebuilt before the sync further down, which looks up in it where
        // each probe set's records begin.
        probes->RebuildProbeSetTable();
        probeCount = probes->m_Data.GetProbeCount();
    }

    // Append only collects. The list is put in order before it is compared with other sorted sets.
    wantedSystems.Sort();
    for (const Hash128& hash : wantedSystems)
    {
        if (m_DataStore.GetSystemData(hash) != nullptr)
            continue;
        // The results are joined with &= rather than &&, so a failed read does not stop the ones
        // after it. A failure is only logged: SyncSystems insists on the core and the input
        // workspace, and passes the visibility on as it is.
        bool loaded = m_DataStore.LoadInputWorkspace(folder, hash);
        loaded &= m_DataStore.LoadVisibility(folder, hash);
        loaded &= m_DataStore.LoadCore(folder, hash);
        loaded &= m_DataStore.LoadAlbedoWorkspace(folder, hash);
        if (!loaded)
            ErrorString("Failed loading system data for hash: 0x" + Hash128ToString(hash));
    }
    wantedProbeSets.Sort();
    for (const Hash128& hash : wantedProbeSets)
        if (m_DataStore.GetProbeSetCore(hash) == nullptr)
            m_DataStore.LoadProbeSet(folder, hash);

    // A set's place in the record array depends on the sets around it, so a change of either the
    // total or the list rebuilds the whole array. Swapping one set of 40 probes for another of 40
    // leaves the count equal, and only the comparison of hashes catches it.
    if (size_t(probeCount) != m_ProbeOutput.size() || !SortedGuidEqual(wantedProbeSets, m_DataStore.GetLoadedProbeSets()))
    {
        if (m_UpdateManager != nullptr)
            m_UpdateManager->Flush();
        // The kit's probe sets write into the records: they are re-added over the new array.
        SortedGuidSet none(kMemTempAlloc);
        // With an empty wanted list, each probe set held counts as removed. Release is false, so
        // this call leaves their cores in the data store, and the sync below can allocate them
        // again over the resized records.
        SyncProbeSets(none, false, dynamic_array<ProbeSetTableEntry>(kMemTempAlloc));
        m_ProbeOutput.resize_initialized(size_t(probeCount));
        std::fill(m_ProbeOutput.begin(), m_ProbeOutput.end(), RealtimeProbeRecord());
    }

    // Commit and the two unloads come before the sync because SynchronizeWithDataStore treats
    // whatever the store lists as loaded as the wanted state.
    m_DataStore.Commit();
    m_DataStore.UnloadSystemsNotIn(wantedSystems);
    m_DataStore.UnloadProbeSetsNotIn(wantedProbeSets);
    SynchronizeWithDataStore(probes != nullptr ? probes->GetProbeSetTable() : dynamic_array<ProbeSetTableEntry>(kMemTempAlloc));
    if (probes != nullptr)
        probes->SetRealtimeProbeOutput(&m_ProbeOutput);
    // The remembered hash no longer matches the environment it was taken from, so the new systems
    // and probe sets do not rest on a comparison with the previous scene's value.
    m_EnvironmentHash = kAllOnes;
    UpdateRealtimeLightmaps();
}

// Without an update manager there is nothing to compare against, so the work passes to
// RecreateUpdateManager and neither sync below runs.
void EnlightenRuntimeManager::SynchronizeWithDataStore(const dynamic_array<ProbeSetTableEntry>& probeSetTable)
{
    if (m_UpdateManager == nullptr)
    {
        RecreateUpdateManager();
        return;
    }
    SyncSystems(m_DataStore.GetLoadedSystems(), true);
    SyncProbeSets(m_DataStore.GetLoadedProbeSets(), true, probeSetTable);
}

// Works on the difference between the systems held and those wanted. Holding A and B while B and C
// are wanted removes A, adds C and leaves B running undisturbed. With no difference it returns
// early, and nothing is marked for update.
void EnlightenRuntimeManager::SyncSystems(SortedGuidSet& wanted, bool release)
{
    SortedGuidDifference<Hash128, SortedGuidMapEntry<Hash128>> difference(kMemTempAlloc);
    if (SortedGuidDifferenceOf(m_Systems, wanted, difference) == 0)
        return;
    // The entries in the difference are copies, so key and value stay usable after the maps have
    // dropped theirs. The release loop at the end needs them again.
    for (const SortedGuidMapEntry<Hash128>& removed : difference.removed)
    {
        if (m_UpdateManager != nullptr)
            m_UpdateManager->RemoveSystem(ToGeoGuid(removed.value));
        // This map is shared with the probe sets, which enter their GUIDs in it too; the other two
        // maps hold systems only.
        m_SystemHashByGuid.erase(removed.value);
        m_SystemsByGuid.erase(removed.value);
        m_Systems.Remove(removed.key);
    }
    for (const Hash128& added : difference.added)
    {
        RadiosityData* data = m_DataStore.GetSystemData(added);
        // A system skipped here never enters m_Systems, so it shows up as added again in the next
        // sync and gets another try once its data is there.
        if (data == nullptr || data->systemCore == nullptr || data->inputWorkspace == nullptr || m_UpdateManager == nullptr)
            continue;
        const Hash128 guid = ToHash128(Enlighten::GetSystemCoreGuid(*data->systemCore));
        Enlighten::RadiositySystem* system = m_UpdateManager->AllocateSystem(*data->systemCore, *data->inputWorkspace, data->visibility, 1);
        if (system == nullptr)
        {
            ErrorString("Error adding system: Failed to allocate system.");
            continue;
        }
        if (!m_UpdateManager->AddSystem(system))
        {
            Enlighten::MultithreadCpuUpdateManager::ReleaseSystem(system);
            m_UpdateManager->RemoveSystem(ToGeoGuid(guid));
            ErrorString("Error adding system: Failed to add system to manager.");
            continue;
        }
        // The environment is bound by its id, not by its values. Probe sets are bound to the same
        // id in SyncProbeSets, so one environment serves both.
        m_UpdateManager->EnqueueSetEnvironment(ToGeoGuid(guid), ToGeoGuid(GetEnvironmentId()));
        // Bookkeeping starts only after the manager has accepted the system, so the maps name no
        // system whose allocation or adding failed.
        m_Systems.Append(SortedGuidMapEntry<Hash128>{added, guid});
        // The cast is unchecked. It relies on AllocateSystem handing out AtlasedSystem objects, so
        // a change to how systems are allocated must keep that true.
        m_SystemsByGuid[guid] = static_cast<AtlasedSystem*>(system);
        m_SystemHashByGuid[guid] = added;
        // A new system has no albedo or emission yet. The refresh queue leads to RefreshSystem,
        // which fills them in.
        m_RefreshQueue.InsertUnique(guid);
    }
    MarkEverythingForUpdate();
    if (!release)
        return;
    // Data goes last. The flush lets the kit finish its commands, the removals above among them,
    // before the memory they may read is unloaded. The loop walks the difference and not the
    // wanted list, which can be the data store's own list.
    for (const SortedGuidMapEntry<Hash128>& removed : difference.removed)
    {
        if (m_UpdateManager != nullptr)
            m_UpdateManager->Flush();
        m_DataStore.UnloadSystem(removed.key);
    }
}

// Follows the same pattern as SyncSystems, but each set also needs a place in the shared output
// records, found through the probe set table. A set missing from the table is skipped and stays a
// candidate for the next sync.
void EnlightenRuntimeManager::SyncProbeSets(SortedGuidSet& wanted, bool release, const dynamic_array<ProbeSetTableEntry>& probeSetTable)
{
    SortedGuidDifference<Hash128, SortedGuidMapEntry<Hash128>> difference(kMemTempAlloc);
    if (SortedGuidDifferenceOf(m_ProbeSets, wanted, difference) == 0)
        return;
    for (const SortedGuidMapEntry<Hash128>& removed : difference.removed)
    {
        if (m_UpdateManager != nullptr)
            m_UpdateManager->RemoveProbeSet(ToGeoGuid(removed.value));
        m_SystemHashByGuid.erase(removed.value);
        m_ProbeSetsByGuid.erase(removed.value);
        m_ProbeSets.Remove(removed.key);
    }
    for (const Hash128& added : difference.added)
    {
        Enlighten::RadProbeSetCore** core = m_DataStore.GetProbeSetCore(added);
        if (core == nullptr || *core == nullptr || m_UpdateManager == nullptr)
            continue;
        const Hash128 guid = ToHash128(Enlighten::GetProbeSetCoreGuid(**core));
        const int32_t offset = LightProbes::FindProbeSetOffset(probeSetTable, added);
        if (offset < 0)
            continue;
        // The offset counts records, one per probe. Offset 96 in an array of 100 passes here, but
        // a set of 8 probes would end at 104, so the check below gives it back. An offset at or
        // past the end yields null records.
        float* records = size_t(offset) < m_ProbeOutput.size() ? m_ProbeOutput[size_t(offset)].values : nullptr;
        Enlighten::RadiosityProbeSet* probeSet = m_UpdateManager->AllocateProbeSet(**core, records, 4);
        // The kit writes every probe of the set: the set must lie inside the output records.
        if (probeSet != nullptr && size_t(offset) + size_t(probeSet->probeCount) > m_ProbeOutput.size())
        {
            Enlighten::MultithreadCpuUpdateManager::ReleaseProbeSet(probeSet);
            probeSet = nullptr;
        }
        if (probeSet == nullptr)
        {
            ErrorString("Error adding probe set: Failed to allocate probe set.");
            continue;
        }
        if (!m_UpdateManager->AddProbeSet(probeSet))
        {
            Enlighten::MultithreadCpuUpdateManager::ReleaseProbeSet(probeSet);
            ErrorString("Error adding probe set: Failed to add probe set to manager.");
            continue;
        }
        m_UpdateManager->EnqueueSetProbeSetEnvironment(ToGeoGuid(guid), ToGeoGuid(GetEnvironmentId()));
        m_ProbeSetsByGuid[guid] = probeSet;
        m_SystemHashByGuid[guid] = added;
        m_ProbeSets.Append(SortedGuidMapEntry<Hash128>{added, guid});
    }
    MarkEverythingForUpdate();
    if (!release)
        return;
    for (const SortedGuidMapEntry<Hash128>& removed : difference.removed)
    {
        if (m_UpdateManager != nullptr)
            m_UpdateManager->Flush();
        m_DataStore.UnloadProbeSet(removed.key);
    }
}

// Builds one triple of texture IDs per atlas, in the order of the mapping's atlases, so a triple's
// index is the atlas index. An empty mapping still reaches the final call and replaces the earlier
// list.
void EnlightenRuntimeManager::UpdateRealtimeLightmaps()
{
    LightmapSettings* settings = GetLightmapSettings();
    if (settings == nullptr)
        return;
    const EnlightenSceneMapping& mapping = settings->GetEnlightenSceneMapping();
    dynamic_array<DynamicLightmapTextureIDs> triples(kMemTempAlloc);
    for (const EnlightenSystemAtlasInformation& atlas : mapping.GetSystemAtlases())
    {
        DynamicLightmapTextureIDs triple;
        const AtlasTextureSet* record = nullptr;
        // The systems of an atlas share one texture record, so the first system is enough to find
        // it.
        const int first = atlas.firstSystemId;
        const EnlightenSystemInformation* system =
            first >= 0 && size_t(first) < mapping.GetSystems().size() ? &mapping.GetSystems()[size_t(first)] : nullptr;
        // The way to the record runs from the radiosity hash to the GUID, then to the runtime
        // system and its atlas. A gap at any step leaves the record null, and with it the triple
        // black.
        if (system != nullptr)
            if (const SortedGuidMapEntry<Hash128>* entry = m_Systems.Find(system->radiositySystemHash))
                if (const AtlasedSystem* runtime = FindSystem(entry->value))
                    record = runtime->GetAtlas();
        if (system != nullptr && (record == nullptr || record->GetTexture(AtlasTextureSet::kIrradiance) == nullptr))
            WarningString("GI output for inputsystem: " + Hash128ToString(system->inputSystemHash) + " (" +
                          Hash128ToString(system->radiositySystemHash) + ") is missing.");
        for (int t = 0; t < 3; ++t)
        {
            const Texture2D* texture = record != nullptr ? record->GetTexture(t) : nullptr;
            // A missing texture becomes the black one instead of shortening the list, which would
            // shift the index of each later atlas.
            triple.textures[t] = texture != nullptr ? uint32_t(texture->GetTextureID()) : GetBlackTextureID();
        }
        triples.push_back(triple);
    }
    settings->SetDynamicLightmapTextureIDs(triples.data(), int(triples.size()));
}

// Answers false, with nothing queued, when the renderer is not in the mapping, its system index is
// out of range or the colour was not applied.
bool EnlightenRuntimeManager::SetRendererEmission(Object& renderer, const ColorRGBAf& colour)
{
    const EnlightenSceneMapping* mapping = GetCurrentSceneMapping();
    const EnlightenRendererInformation* entry = mapping != nullptr ? mapping->FindRenderer(renderer.GetInstanceID()) : nullptr;
    if (entry == nullptr || entry->systemId < 0 || size_t(entry->systemId) >= mapping->GetSystems().size())
        return false;
    const EnlightenSystemInformation& system = mapping->GetSystems()[size_t(entry->systemId)];
    if (!ApplyEmissiveColour(entry->instanceHash, m_DataStore.GetSystemData(system.radiositySystemHash), colour))
        return false;
    // Goes straight to the albedo queue, past the refresh queue, because the colour is already
    // written into the system's data. The queue holds GUIDs, so the input system hash serves as
    // the system's GUID here.
    m_AlbedoQueue.InsertUnique(system.inputSystemHash);
    return true;
}

// Only queues the system. Several renderers of one system asking in the same frame leave a single
// entry, since the insertion is unique.
bool EnlightenRuntimeManager::RefreshMappedSystem(int32_t rendererInstanceID)
{
    const EnlightenSceneMapping* mapping = GetCurrentSceneMapping();
    const Hash128 system = mapping != nullptr ? mapping->GetInputSystemHashForRenderer(rendererInstanceID) : Hash128();
    if (!system.IsValid())
        return false;
    m_RefreshQueue.InsertUnique(system);
    return true;
}

void EnlightenRuntimeManager::UpdateAllSystems()
{
    for (const auto& [guid, system] : m_SystemsByGuid)
        m_RefreshQueue.InsertUnique(guid);
}

// Refills the system's albedo and emission, then queues it for the albedo update. If the fill
// fails, it is not queued.
bool EnlightenRuntimeManager::RefreshSystem(const Hash128& guid)
{
    const GISettings* settings = GetCurrentGISettings();
    const bool emission = settings != nullptr && settings->m_EnableRealtimeLightmaps;
    // Without settings this gives no emission and baked lightmaps disabled.
    // GetCurrentGISettingsOrDefaults would answer with both kinds on, so the two are not
    // interchangeable here.
    const bool bakedDisabled = settings == nullptr || !settings->m_EnableBakedLightmaps;
    if (!FillSystemAlbedoAndEmission(guid, emission, bakedDisabled))
        return false;
    m_AlbedoQueue.InsertUnique(guid);
    return true;
}
