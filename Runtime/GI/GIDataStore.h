#pragma once
#include <cstdint>
#include <map>
#include <string>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/GI/GIDataFiles.h"
#include "Runtime/GI/SortedGuidSet.h"

// Everything read from one GI system's data files, plus the albedo and emissive images the engine
// fills at run time (RGBA8, the core's albedo size; from the kit's allocator, zero-filled).
struct RadiosityData
{
    Enlighten::InputWorkspace* inputWorkspace = nullptr;
    Enlighten::PrecomputedVisibilityData* visibility = nullptr;
    Enlighten::RadSystemCore* systemCore = nullptr;
    Enlighten::TextureAlbedoWorkspaceMaterialData* albedoWorkspace = nullptr;
    RadiosityNormalTexture* normalTexture = nullptr;
    ChartIdMap* chartMap = nullptr;
    uint8_t* albedoTexels = nullptr;
    uint8_t* emissiveTexels = nullptr;

    // Both buffers are made when the asked one is missing; null when they cannot be.
    uint8_t* GetAlbedoTexels();
    uint8_t* GetEmissiveTexels();
    // The core's albedo size; false without a core.
    bool GetAlbedoSize(int32_t& width, int32_t& height) const;
    // The core's output size; false without a core.
    bool GetOutputSize(int32_t& width, int32_t& height) const;
    // Everything above, in the order of the fields.
    void Release();

private:
    bool CreateTexelBuffers();
};

// The realtime-GI manager's store of loaded precomputed data: one record per GI system with any
// loaded data, one core per probe set, the sets of what loaded completely in this pass and what
// was committed. Main thread.
class GIDataStore
{
public:
    GIDataStore();
    ~GIDataStore();
    GIDataStore(const GIDataStore&) = delete;
    GIDataStore& operator=(const GIDataStore&) = delete;

    RadiosityData* GetSystemData(const Hash128& system);
    Enlighten::RadProbeSetCore** GetProbeSetCore(const Hash128& probeSet);

    // Each reads its files (solver -1, not quiet) into the system's record, made when absent.
    bool LoadInputWorkspace(const std::string& folder, const Hash128& system);
    bool LoadVisibility(const std::string& folder, const Hash128& system);
    bool LoadAlbedoWorkspace(const std::string& folder, const Hash128& system);
    // The core, its normal texture and its chart map: all three or the whole record goes.
    bool LoadCore(const std::string& folder, const Hash128& system);
    bool LoadProbeSet(const std::string& folder, const Hash128& probeSet);

    // The pass's loads become the loaded sets.
    void Commit();
    // Releases what is loaded and not wanted (at once when the sets have equal hashes); records of
    // systems that never completed are released too when they are not wanted.
    void UnloadSystemsNotIn(SortedGuidSet& wanted);
    void UnloadProbeSetsNotIn(SortedGuidSet& wanted);
    void UnloadSystem(const Hash128& system);
    void UnloadProbeSet(const Hash128& probeSet);
    // Releases every record and probe set (the manager clears all its state).
    void Clear();

    SortedGuidSet& GetLoadedSystems() { return m_LoadedSystems; }
    SortedGuidSet& GetSystemsLoadedThisPass() { return m_SystemsLoadedThisPass; }
    SortedGuidSet& GetLoadedProbeSets() { return m_LoadedProbeSets; }
    SortedGuidSet& GetProbeSetsLoadedThisPass() { return m_ProbeSetsLoadedThisPass; }
    size_t GetSystemRecordCount() const { return m_Systems.size(); }

private:
    RadiosityData& RecordOf(const Hash128& system) { return m_Systems[system]; }

    SortedGuidSet m_LoadedSystems;
    SortedGuidSet m_SystemsLoadedThisPass;
    std::map<Hash128, RadiosityData> m_Systems;
    SortedGuidSet m_LoadedProbeSets;
    SortedGuidSet m_ProbeSetsLoadedThisPass;
    std::map<Hash128, Enlighten::RadProbeSetCore*> m_ProbeSets;
};

// Writes a material's emissive colour (gamma space; red, green and blue made linear) into the
// system's emissive image through the kit's albedo workspace. False without a record, an albedo
// size, emissive texels or an albedo workspace, or when the kit finds no texels of the material.
bool ApplyEmissiveColour(const Hash128& material, RadiosityData* record, const ColorRGBAf& colour);
