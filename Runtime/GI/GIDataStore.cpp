/*
 * Keeps the precomputed data of GI systems and probe sets in two maps and owns what they point to
 * through raw pointers. A load reads into a local first and hands the object to a map only once it
 * exists. A complete core or probe set also enters the pass's set, and Commit moves that set's
 * keys to the loaded set. The unloading by wanted set works from the loaded sets, so a key found
 * only in the pass's set is left alone. Unloading one key takes it out of its map and both of its
 * sets, which keeps the three in step.
 */
#include "Runtime/GI/GIDataStore.h"
#include <cstring>
#include "Platform/GIKit/AlbedoWorkspace.h"
#include "Platform/GIKit/GeoMemory.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Shaders/Core/Pipeform/ColorSpaceConversion.h"

namespace
{
// Passed to each file load below; GetGIFileSolverSuffix answers "neo" for it.
constexpr int kDefaultSolver = -1;
// The kit's bounds for the colours of a material update: wide enough for any emission.
constexpr float kMaterialColourRange = 97.0f;

// The maps hold raw pointers, so erasing alone would leak what an entry owns: release runs first,
// while the entry still exists. An absent key is no error. The key must not be a reference into
// the entry itself, because UnloadSystem and UnloadProbeSet go on using it after the erase.
template<class Map, class Release>
void EraseEntry(Map& map, const Hash128& key, Release release)
{
    auto found = map.find(key);
    if (found == map.end())
        return;
    release(found->second);
    map.erase(found);
}

// Leaves pass empty, so a second Commit without new loads in between adds nothing.
void MoveInto(SortedGuidSet& pass, SortedGuidSet& loaded)
{
    pass.Sort();
    for (const Hash128& key : pass)
        loaded.Append(key);
    // The pass set's memory goes with it.
    pass = SortedGuidSet(kMemDefault);
}
} // namespace

bool RadiosityData::GetAlbedoSize(int32_t& width, int32_t& height) const
{
    return systemCore != nullptr && Enlighten::GetTextureAlbedoSize(*systemCore, width, height);
}

// Zero is a valid size here. A negative one is refused before width and height are written, so a
// false answer leaves the caller's values as they were.
bool RadiosityData::GetOutputSize(int32_t& width, int32_t& height) const
{
    if (systemCore == nullptr)
        return false;
    Enlighten::SystemCoreMetaData meta;
    // Copied into a local rather than read through a cast pointer, so the alignment and type of
    // the header's storage do not matter.
    std::memcpy(&meta, systemCore->header, sizeof(meta));
    if (meta.outputWidth < 0 || meta.outputHeight < 0)
        return false;
    width = meta.outputWidth;
    height = meta.outputHeight;
    return true;
}

// Replaces both images together, so they share one size: a 64 × 32 albedo size gives 8192 bytes
// each. Pointers handed out earlier are dead afterwards. When one allocation fails, the other
// buffer stays in the record, and the getter of the null one tries again on its next call.
bool RadiosityData::CreateTexelBuffers()
{
    int32_t width = 0, height = 0;
    if (!GetAlbedoSize(width, height))
        return false;
    Geo::AlignedFree(albedoTexels);
    Geo::AlignedFree(emissiveTexels);
    const size_t bytes = size_t(width) * size_t(height) * 4;
    albedoTexels = static_cast<uint8_t*>(Geo::AlignedMalloc(bytes, 16));
    emissiveTexels = static_cast<uint8_t*>(Geo::AlignedMalloc(bytes, 16));
    if (albedoTexels != nullptr)
        std::memset(albedoTexels, 0, bytes);
    if (emissiveTexels != nullptr)
        std::memset(emissiveTexels, 0, bytes);
    return albedoTexels != nullptr && emissiveTexels != nullptr;
}

// Allocates only while the buffer is missing; later calls give the same pointer until the buffers
// are remade or the record is released.
uint8_t* RadiosityData::GetAlbedoTexels()
{
    if (albedoTexels == nullptr && !CreateTexelBuffers())
        return nullptr;
    return albedoTexels;
}

uint8_t* RadiosityData::GetEmissiveTexels()
{
    if (emissiveTexels == nullptr && !CreateTexelBuffers())
        return nullptr;
    return emissiveTexels;
}

// The closing assignment sets the pointers back to null, so the record can be filled or released
// again without touching freed memory. Copies of a record share its pointers, so only one of them
// may be released.
void RadiosityData::Release()
{
    Enlighten::ReleasePrecomputedObject(inputWorkspace);
    Enlighten::ReleaseVisibilityData(visibility);
    Enlighten::ReleasePrecomputedObject(systemCore);
    Enlighten::ReleasePrecomputedObject(albedoWorkspace);
    ReleaseNormalTexture(normalTexture);
    ReleaseChartIdMap(chartMap);
    Geo::AlignedFree(albedoTexels);
    Geo::AlignedFree(emissiveTexels);
    *this = RadiosityData();
}

GIDataStore::GIDataStore()
    : m_LoadedSystems(kMemDefault), m_SystemsLoadedThisPass(kMemDefault), m_LoadedProbeSets(kMemDefault), m_ProbeSetsLoadedThisPass(kMemDefault)
{
}

GIDataStore::~GIDataStore()
{
    Clear();
}

// The map's entries do not move, so the pointer survives loads and unloads of other systems. It
// dies when this system is unloaded or the store is cleared.
RadiosityData* GIDataStore::GetSystemData(const Hash128& system)
{
    auto found = m_Systems.find(system);
    return found != m_Systems.end() ? &found->second : nullptr;
}

Enlighten::RadProbeSetCore** GIDataStore::GetProbeSetCore(const Hash128& probeSet)
{
    auto found = m_ProbeSets.find(probeSet);
    return found != m_ProbeSets.end() ? &found->second : nullptr;
}

// The record is touched only after the read has succeeded: a failed reload keeps the workspace
// already there, and a failed first load makes no record. LoadVisibility and LoadAlbedoWorkspace
// follow the same steps.
bool GIDataStore::LoadInputWorkspace(const std::string& folder, const Hash128& system)
{
    Enlighten::InputWorkspace* workspace = nullptr;
    // A quiet read could answer true without an object: the object decides.
    if (!LoadInputWorkspaceFile(workspace, folder, system, kDefaultSolver, false) || workspace == nullptr)
        return false;
    RadiosityData& record = RecordOf(system);
    Enlighten::ReleasePrecomputedObject(record.inputWorkspace);
    record.inputWorkspace = workspace;
    return true;
}

bool GIDataStore::LoadVisibility(const std::string& folder, const Hash128& system)
{
    Enlighten::PrecomputedVisibilityData* visibility = nullptr;
    if (!LoadVisibilityFile(visibility, folder, system, kDefaultSolver, false) || visibility == nullptr)
        return false;
    RadiosityData& record = RecordOf(system);
    Enlighten::ReleaseVisibilityData(record.visibility);
    record.visibility = visibility;
    return true;
}

bool GIDataStore::LoadAlbedoWorkspace(const std::string& folder, const Hash128& system)
{
    Enlighten::TextureAlbedoWorkspaceMaterialData* workspace = nullptr;
    if (!LoadAlbedoWorkspaceFile(workspace, folder, system, kDefaultSolver, false) || workspace == nullptr)
        return false;
    RadiosityData& record = RecordOf(system);
    Enlighten::ReleasePrecomputedObject(record.albedoWorkspace);
    record.albedoWorkspace = workspace;
    return true;
}

// A core that cannot be read leaves the record as it was. Once the new core is in place there is
// no way back: if the normal texture or the chart map then fails, the whole record goes, with any
// input workspace, visibility and albedo workspace loaded before.
bool GIDataStore::LoadCore(const std::string& folder, const Hash128& system)
{
    Enlighten::RadSystemCore* core = nullptr;
    if (!LoadSystemCoreFile(core, folder, system, kDefaultSolver, false) || core == nullptr)
        return false;
    RadiosityData& record = RecordOf(system);
    Enlighten::ReleasePrecomputedObject(record.systemCore);
    record.systemCore = core;
    RadiosityNormalTexture* normals = nullptr;
    ChartIdMap* charts = nullptr;
    const bool normalsLoaded = LoadNormalTextureFile(normals, folder, system, kDefaultSolver, false) && normals != nullptr;
    // Each object goes into the record as soon as it is read, so that UnloadSystem below releases
    // it if a later one fails.
    if (normalsLoaded)
        record.normalTexture = normals;
    const bool chartsLoaded = normalsLoaded && LoadChartIdMapFile(charts, folder, system, kDefaultSolver, false) && charts != nullptr;
    if (chartsLoaded)
        record.chartMap = charts;
    if (normalsLoaded && chartsLoaded)
    {
        m_SystemsLoadedThisPass.Append(system);
        return true;
    }
    UnloadSystem(system);
    return false;
}

// The map makes a null entry for a new probe set, so the release call gets null on a first load
// and the old core on a reload.
bool GIDataStore::LoadProbeSet(const std::string& folder, const Hash128& probeSet)
{
    Enlighten::RadProbeSetCore* core = nullptr;
    if (!LoadProbeSetCoreFile(core, folder, probeSet, kDefaultSolver, false) || core == nullptr)
        return false;
    Enlighten::RadProbeSetCore*& entry = m_ProbeSets[probeSet];
    Enlighten::ReleasePrecomputedObject(entry);
    entry = core;
    m_ProbeSetsLoadedThisPass.Append(probeSet);
    return true;
}

// Until this runs, a new system is known only to the pass's set and UnloadSystemsNotIn keeps it
// even when unwanted. Afterwards the next call that does not want it releases it.
void GIDataStore::Commit()
{
    MoveInto(m_SystemsLoadedThisPass, m_LoadedSystems);
    MoveInto(m_ProbeSetsLoadedThisPass, m_LoadedProbeSets);
}

// Works in two sweeps, because the loaded set knows only complete, committed systems. A system
// with just its visibility loaded has a record but is in neither set, so the difference cannot
// list it and the second sweep must find it.
void GIDataStore::UnloadSystemsNotIn(SortedGuidSet& wanted)
{
    SortedGuidDifference<Hash128, Hash128> difference(kMemTempAlloc);
    if (SortedGuidDifferenceOf(m_LoadedSystems, wanted, difference) != 0)
        for (const Hash128& system : difference.removed)
            UnloadSystem(system);
    // Records of systems whose loads never completed: kept only while wanted.
    dynamic_array<Hash128> partial(kMemTempAlloc);
    // The keys are gathered first, since UnloadSystem erases from the map this loop walks.
    for (const auto& [system, record] : m_Systems)
        if (wanted.Find(system) == nullptr && m_LoadedSystems.Find(system) == nullptr && m_SystemsLoadedThisPass.Find(system) == nullptr)
            partial.push_back(system);
    for (const Hash128& system : partial)
        UnloadSystem(system);
}

// One sweep is enough: LoadProbeSet makes the map entry and the pass's key together, so no partial
// entries arise.
void GIDataStore::UnloadProbeSetsNotIn(SortedGuidSet& wanted)
{
    SortedGuidDifference<Hash128, Hash128> difference(kMemTempAlloc);
    if (SortedGuidDifferenceOf(m_LoadedProbeSets, wanted, difference) == 0)
        return;
    for (const Hash128& probeSet : difference.removed)
        UnloadProbeSet(probeSet);
}

void GIDataStore::UnloadSystem(const Hash128& system)
{
    EraseEntry(m_Systems, system, [](RadiosityData& record) { record.Release(); });
    m_LoadedSystems.Remove(system);
    m_SystemsLoadedThisPass.Remove(system);
}

void GIDataStore::UnloadProbeSet(const Hash128& probeSet)
{
    EraseEntry(m_ProbeSets, probeSet, [](Enlighten::RadProbeSetCore* core) { Enlighten::ReleasePrecomputedObject(core); });
    m_LoadedProbeSets.Remove(probeSet);
    m_ProbeSetsLoadedThisPass.Remove(probeSet);
}

// Objects are released before the maps are cleared, as neither map frees what its pointers refer
// to.
void GIDataStore::Clear()
{
    for (auto& [system, record] : m_Systems)
        record.Release();
    m_Systems.clear();
    for (auto& [probeSet, core] : m_ProbeSets)
        Enlighten::ReleasePrecomputedObject(core);
    m_ProbeSets.clear();
    m_LoadedSystems.Clear();
    m_SystemsLoadedThisPass.Clear();
    m_LoadedProbeSets.Clear();
    m_ProbeSetsLoadedThisPass.Clear();
}

// The size is asked for first, because making the emissive image depends on the same core. The
// first call for a system may therefore allocate both of its images.
bool ApplyEmissiveColour(const Hash128& material, RadiosityData* record, const ColorRGBAf& colour)
{
    int32_t width = 0, height = 0;
    if (record == nullptr || !record->GetAlbedoSize(width, height))
        return false;
    uint8_t* emissive = record->GetEmissiveTexels();
    if (emissive == nullptr || record->albedoWorkspace == nullptr)
        return false;
    const float linear[4] = {GammaToLinearComponent(colour.r), GammaToLinearComponent(colour.g), GammaToLinearComponent(colour.b), colour.a};
    const size_t scratchBytes = Enlighten::CalcMaterialGuidsLookupWorkspaceSize(*record->albedoWorkspace);
    void* scratch = ORLEN_MALLOC_ALIGNED(kMemTempAlloc, scratchBytes, 8);
    const Geo::GeoGuid guid{material.u64[0], material.u64[1]};
    const Geo::GeoGuid allBits{~0ull, ~0ull};
    const float range[4] = {kMaterialColourRange, kMaterialColourRange, kMaterialColourRange, kMaterialColourRange};
    const float zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // The kit gets null for the albedo image, so only the emissive one is handed over for writing.
    // The scratch block serves this one call and is freed right after it.
    const bool updated = Enlighten::UpdateMaterialInAlbedoTextures(*record->albedoWorkspace, nullptr, emissive, width, height, guid, allBits,
                                                                  allBits, range, zero, linear, zero, range, scratch);
    ORLEN_FREE(kMemTempAlloc, scratch);
    return updated;
}
