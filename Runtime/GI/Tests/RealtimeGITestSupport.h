#pragma once
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "Platform/GIKit/GeoMemory.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/GI/EnlightenRuntimeManager.h"
#include "Runtime/GI/Tests/GIDataFileTestSupport.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Lighting/Tests/LightTestSupport.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Tools/ContentBuilder/GIScenePrecompute.h"

// One GI system (a room of four quads, its input GUID kRoomGuid and data hash kRoomHash) in one
// atlas of kAtlasSize, its probe set (kRoomProbes) over two probes, written into a scene's GI
// folder; lightmap settings in slot 23 whose scene mapping lists it, and lights on a scene
// builder. Each test makes its own manager.
class RealtimeGITest : public LightTest
{
protected:
    static constexpr int32_t kAtlasSize = 16;
    inline static const Hash128 kRoomGuid{0x1111, 0x2222};
    inline static const Hash128 kRoomHash{0xabcdef, 0x123456};
    inline static const Hash128 kRoomProbes{0x777, 0x888};
    inline static const Hash128 kAtlasHash{0xa71a5, 1};

    void SetUp() override
    {
        LightTest::SetUp();
        m_Allocations = Geo::GetLiveAllocationCount();
        m_Folder = m_Temporary.Join("Levels/GI/Room");
        m_Settings = static_cast<LightmapSettings*>(CreateObjectOfClass(kClassLightmapSettings, 0, kMemBaseObject, kCreateObjectDefault));
        m_Settings->Reset();
        SetManagerInSlot(kLightmapSettingsSlot, m_Settings);
        m_Precompute = PrecomputeGIScene(Room());
    }
    void TearDown() override
    {
        m_Manager.reset();
        if (m_UsedGlobalManager)
        {
            // The engine's own manager lives on: it gives back what the test gave it.
            UnmapEverything();
            GetEnlightenRuntimeManager()->ApplySceneMapping(std::string());
        }
        SetManagerInSlot(kLightmapSettingsSlot, nullptr);
        DestroyObject(m_Settings);
        if (m_RenderSettings != nullptr)
        {
            SetManagerInSlot(kRenderSettingsSlot, nullptr);
            DestroyObject(m_RenderSettings);
        }
        EXPECT_EQ(Geo::GetLiveAllocationCount(), m_Allocations) << "the manager released every kit block";
        LightTest::TearDown();
    }

    // Floor, ceiling and two walls facing inwards; the floor faces up.
    static GISceneDescription Room()
    {
        GISceneDescription room = MakeGISceneRoom({0.6f, 0.5f, 0.7f, 0.4f}, 0.0f, 3);
        room.systemGuid = Geo::GeoGuid{kRoomGuid.u64[0], kRoomGuid.u64[1]};
        room.probeSetGuid = Geo::GeoGuid{kRoomProbes.u64[0], kRoomProbes.u64[1]};
        room.probes = {Vector3f(1, 1, 1), Vector3f(0.5f, 0.5f, 1.5f)};
        return room;
    }
    // The system's six files (and, when asked, the probe set's) in the scene's GI folder.
    void WriteRoomFiles(bool withProbeSet = false)
    {
        for (const GISceneFile& file : MakeGISceneFiles(m_Precompute))
        {
            const std::string kind = file.kind;
            if (kind == "rpc" && !withProbeSet)
                continue;
            WriteGIDataFile(m_Folder, kind == "rpc" ? kRoomProbes : kRoomHash, GetGIFileExtensionOfKind(kind),
                            file.bytes);
        }
    }
    // The mapping lists the room at (x, y) in its atlas.
    void MapRoom(int32_t x = 2, int32_t y = 3)
    {
        EnlightenSceneMapping& mapping = m_Settings->GetEnlightenSceneMapping();
        EnlightenSystemInformation system;
        system.atlasOffsetX = x;
        system.atlasOffsetY = y;
        system.inputSystemHash = kRoomGuid;
        system.radiositySystemHash = kRoomHash;
        mapping.GetSystems().push_back(system);
        EnlightenSystemAtlasInformation atlas;
        atlas.atlasSize = kAtlasSize;
        atlas.atlasHash = kAtlasHash;
        mapping.GetSystemAtlases().push_back(atlas);
    }
    void UnmapEverything()
    {
        EnlightenSceneMapping& mapping = m_Settings->GetEnlightenSceneMapping();
        mapping.GetSystems().clear();
        mapping.GetSystemAtlases().clear();
    }
    EnlightenRuntimeManager& Manager()
    {
        if (m_UsedGlobalManager)
            return *GetEnlightenRuntimeManager();
        if (m_Manager == nullptr)
            m_Manager = std::make_unique<EnlightenRuntimeManager>();
        return *m_Manager;
    }
    // The engine's manager from start-up, which the debug view and the albedo refresh reach.
    EnlightenRuntimeManager& UseGlobalManager()
    {
        m_UsedGlobalManager = true;
        return Manager();
    }
    // One frame step, then the kit's worker finishes what it was given.
    void Frame()
    {
        Manager().Update();
        if (Manager().GetUpdateManager() != nullptr)
            Manager().GetUpdateManager()->Flush();
    }
    RenderSettings& UseRenderSettings()
    {
        if (m_RenderSettings == nullptr)
        {
            m_RenderSettings = static_cast<RenderSettings*>(CreateObjectOfClass(kClassRenderSettings, 0, kMemBaseObject, kCreateObjectDefault));
            m_RenderSettings->Reset();
            SetManagerInSlot(kRenderSettingsSlot, m_RenderSettings);
        }
        return *m_RenderSettings;
    }

    TemporaryFolder m_Temporary;
    std::string m_Folder;
    LightmapSettings* m_Settings = nullptr;
    RenderSettings* m_RenderSettings = nullptr;
    GIScenePrecompute m_Precompute;
    std::unique_ptr<EnlightenRuntimeManager> m_Manager;
    bool m_UsedGlobalManager = false;
    int64_t m_Allocations = 0;
};
