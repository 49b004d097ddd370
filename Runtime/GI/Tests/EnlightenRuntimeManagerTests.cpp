#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/RenderLoops/CameraRenderHooks.h"
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include "Platform/Shell/ProcessorCount.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/Foundation/Registration/PlayerLoopHooks.h"
#include "Runtime/Files/Scenes/SceneRegistry.h"
#include "Runtime/GI/GIAtlasTextures.h"
#include "Runtime/GI/GICommands.h"
#include "Runtime/GI/GIInputs.h"
#include "Runtime/GI/Tests/RealtimeGITestSupport.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Graphics/Textures/SharedTextureData.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Lighting/LightProbes.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
const Quaternionf kPointingDown = AxisAngleToQuaternion(Vector3f(1, 0, 0), 1.5707964f);

// The atlas texels of the system's rectangle, row by row, 4 bytes a texel.
std::vector<uint8_t> AtlasRectangle(const Texture2D& texture, int x, int y, int width, int height, int atlasSize)
{
    std::vector<uint8_t> texels;
    const uint8_t* data = texture.GetTextureData()->GetData();
    for (int row = 0; row < height; ++row)
    {
        const uint8_t* line = data + (size_t(y + row) * size_t(atlasSize) + size_t(x)) * 4;
        texels.insert(texels.end(), line, line + size_t(width) * 4);
    }
    return texels;
}
} // namespace

TEST(RealtimeGIWorkers, WorkerCountFollowsTheRuntimeCPUShare)
{
    // No lightmap settings: a quarter of the processors.
    EXPECT_EQ(EnlightenRuntimeManager::GetWantedWorkerThreadCount(4), 1);
    EXPECT_EQ(EnlightenRuntimeManager::GetWantedWorkerThreadCount(16), 4);
}

TEST_F(RealtimeGITest, WorkerCountByUsageAndProcessors)
{
    const struct
    {
        int usage, processors, workers;
    } cases[] = {{25, 4, 1}, {100, 4, 4}, {-10, 4, 1}, {250, 4, 4}, {50, 4, 2}, {75, 3, 2}, {100, 1, 1}};
    for (const auto& c : cases)
    {
        m_Settings->m_RuntimeCPUUsage = c.usage;
        EXPECT_EQ(EnlightenRuntimeManager::GetWantedWorkerThreadCount(c.processors), c.workers) << c.usage << "% of " << c.processors;
    }
}

TEST_F(RealtimeGITest, WithoutSceneDataTheFrameStepDoesNothing)
{
    Frame();
    EXPECT_EQ(Manager().GetUpdateManager(), nullptr);
    EXPECT_EQ(Manager().GetSolveCount(), 0u);
}

TEST_F(RealtimeGITest, AppliedMappingAddsTheSystemWithItsAtlasAndQueuesItsRefresh)
{
    WriteRoomFiles();
    MapRoom();
    LogCapture log;
    Manager().ApplySceneMapping(m_Folder);
    EXPECT_EQ(log.CountContaining("Failed"), 0) << log.Console();
    ASSERT_NE(Manager().GetUpdateManager(), nullptr);
    ASSERT_NE(Manager().FindSystem(kRoomGuid), nullptr);
    EXPECT_EQ(Manager().GetSystemHash(kRoomGuid), kRoomHash);
    ASSERT_EQ(Manager().GetRefreshQueue().size(), 1u);
    EXPECT_EQ(Manager().GetRefreshQueue()[0], kRoomGuid);
    EXPECT_EQ(Manager().GetEnvironmentHash(), Hash128(~0ull, ~0ull)) << "the next frame sends the environment again";

    // The system's output goes into one shared atlas record with its RGBM texture.
    ASSERT_EQ(Manager().GetAtlasTextures().size(), 1u);
    const AtlasTextureSet& atlas = *Manager().GetAtlasTextures().begin()->second;
    EXPECT_EQ(atlas.useCount.load(), 1);
    const Texture2D* irradiance = atlas.GetTexture(AtlasTextureSet::kIrradiance);
    ASSERT_NE(irradiance, nullptr);
    EXPECT_STREQ(irradiance->GetName(), "Orlen GI SystemTex RGBM");
    EXPECT_EQ(irradiance->GetDataWidth(), kAtlasSize);
    EXPECT_EQ(irradiance->GetLightmapFormat(), 2);
    EXPECT_EQ(Manager().GetAtlasRowPitch(kRoomGuid), kAtlasSize * 4);
    EXPECT_EQ(Manager().GetSystemTexture(kRoomHash, 0), irradiance);
    EXPECT_EQ(Manager().GetSystemTexture(kRoomHash, 1), nullptr);
    // The lightmap settings take its texture for the atlas, black for the two it has not.
    ASSERT_EQ(m_Settings->GetDynamicLightmapTextureIDs().size(), 1u);
    EXPECT_EQ(m_Settings->GetDynamicLightmapTextureIDs()[0].textures[0], uint32_t(irradiance->GetTextureID()));
    EXPECT_EQ(m_Settings->GetDynamicLightmapTextureIDs()[0].textures[1], GetBlackTextureID());

    // The same mapping again changes nothing in the kit.
    const AtlasedSystem* system = Manager().FindSystem(kRoomGuid);
    Manager().ApplySceneMapping(m_Folder);
    EXPECT_EQ(Manager().FindSystem(kRoomGuid), system);
    EXPECT_EQ(Manager().GetAtlasTextures().begin()->second->useCount.load(), 1);

    // An emptied mapping removes the system, releases its data, and the next frame its atlas.
    UnmapEverything();
    Manager().ApplySceneMapping(std::string());
    EXPECT_EQ(Manager().FindSystem(kRoomGuid), nullptr);
    EXPECT_EQ(Manager().GetDataStore().GetSystemData(kRoomHash), nullptr);
    EXPECT_EQ(Manager().GetAtlasTextures().begin()->second->useCount.load(), 0);
    Frame();
    EXPECT_TRUE(Manager().GetAtlasTextures().empty());
}

TEST_F(RealtimeGITest, SystemWithoutDataIsReportedAndNotAdded)
{
    MapRoom();
    LogCapture log;
    Manager().ApplySceneMapping(m_Folder);
    EXPECT_EQ(log.CountContaining("Failed loading system data for hash: 0x" + Hash128ToString(kRoomHash)), 1);
    EXPECT_EQ(Manager().FindSystem(kRoomGuid), nullptr);
    // The atlas is still published, black, with a warning.
    EXPECT_EQ(log.CountContaining("GI output for inputsystem: " + Hash128ToString(kRoomGuid) + " (" + Hash128ToString(kRoomHash) + ") is missing."), 1);
    ASSERT_EQ(m_Settings->GetDynamicLightmapTextureIDs().size(), 1u);
    EXPECT_EQ(m_Settings->GetDynamicLightmapTextureIDs()[0].textures[0], GetBlackTextureID());
}

TEST_F(RealtimeGITest, SystemThatDoesNotFitItsAtlasGetsNoOutput)
{
    WriteRoomFiles();
    MapRoom(kAtlasSize - 4, 0); // the room's output is 12 texels wide
    Manager().ApplySceneMapping(m_Folder);
    ASSERT_NE(Manager().FindSystem(kRoomGuid), nullptr);
    EXPECT_EQ(Manager().FindSystem(kRoomGuid)->GetOutputPointer(0), nullptr);
    EXPECT_TRUE(Manager().GetAtlasTextures().empty());
}

TEST_F(RealtimeGITest, ProbeSetsFollowTheLightProbesAndWriteTheProbeOutput)
{
    WriteRoomFiles(true);
    MapRoom();
    auto* probes = static_cast<LightProbes*>(CreateObjectOfClass(kClassLightProbes, 0, kMemBaseObject, kCreateObjectDefault));
    probes->m_Data.m_Positions.push_back(Vector3f(1, 1, 1));
    probes->m_Data.m_Positions.push_back(Vector3f(0.5f, 0.5f, 1.5f));
    ProbeSetIndex set;
    set.m_Hash = kRoomProbes;
    set.m_Offset = 0;
    set.m_Size = 2;
    probes->m_Data.m_ProbeSets.push_back(set);
    m_Settings->m_LightProbes = PPtr<LightProbes>(probes->GetInstanceID());

    Light& sun = MakeLight("Sun", kLightDirectional, Vector3f(1, 5, 1), kPointingDown);
    (void)sun;
    Manager().ApplySceneMapping(m_Folder);
    EXPECT_TRUE(Manager().HasProbeSet(kRoomProbes));
    ASSERT_EQ(Manager().GetProbeOutput().size(), 2u);
    EXPECT_EQ(probes->GetRealtimeProbeOutput(), &Manager().GetProbeOutput());
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_GT(Manager().GetProbeOutput()[0].values[0], 0.0f) << "the lit room reaches the probe";

    // Without light probes the probe set goes and the output is empty.
    m_Settings->m_LightProbes = PPtr<LightProbes>();
    Manager().ApplySceneMapping(m_Folder);
    EXPECT_FALSE(Manager().HasProbeSet(kRoomProbes));
    EXPECT_TRUE(Manager().GetProbeOutput().empty());
    Manager().ApplySceneMapping(m_Folder);
    probes->SetRealtimeProbeOutput(nullptr);
    DestroyObject(probes);
}

// A frame of the whole step under one directional light: the atlas holds what the kit's own
// solve of the same room writes, a surface the light does not reach lit by the bounce alone.
TEST_F(RealtimeGITest, FramesWriteTheKitsSolveIntoTheAtlas)
{
    WriteRoomFiles();
    MapRoom(2, 3);
    Light& sun = MakeLight("Sun", kLightDirectional, Vector3f(1, 5, 1), kPointingDown);
    m_Settings->m_GISettings.m_BounceScale = 0.8f;
    m_Settings->m_GISettings.m_IndirectOutputScale = 1.5f;
    Manager().ApplySceneMapping(m_Folder);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(Manager().GetLights().size(), 1u);
    EXPECT_GE(Manager().GetSolveCount(), 2u);
    EXPECT_GT(Manager().GetOutputTextureVersion(), 0);

    Enlighten::InputLight light;
    ASSERT_TRUE(ConvertLightToInputLight(sun, light, nullptr));
    Enlighten::SolveResult expected = Enlighten::SolveRadiosity(m_Precompute.system, &light, 1, Enlighten::EnvironmentInput(), 1, 0.8f);
    for (float& value : expected.indirect)
        value *= 1.5f;
    const int32_t width = m_Precompute.system.outputWidth, height = m_Precompute.system.outputHeight;
    std::vector<uint8_t> image(size_t(width) * size_t(height) * 4);
    Enlighten::WriteSystemOutput(m_Precompute.system, expected, image.data(), width * 4);
    const Texture2D* atlas = Manager().GetSystemTexture(kRoomHash, 0);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(AtlasRectangle(*atlas, 2, 3, width, height, kAtlasSize), image);
    // The ceiling faces away from the light: what it shows is the floor's bounce.
    const size_t ceiling = size_t(3) * 4; // quad 1's first texel
    EXPECT_GT(image[ceiling + 3], 0) << "the ceiling shows bounced light";

    // An unchanged frame sends no light; a changed intensity sends it again under a new hash.
    const Hash128 before = Manager().GetLights()[0].key;
    Frame();
    EXPECT_EQ(Manager().GetLights()[0].key, before);
    sun.SetIntensity(2.0f);
    Frame();
    ASSERT_EQ(Manager().GetLights().size(), 1u);
    EXPECT_NE(Manager().GetLights()[0].key, before);
}

// What the worker finished after the frame step reaches the atlases with the next camera.
TEST_F(RealtimeGITest, TheCameraStepUploadsWhatTheWorkerFinishedSinceTheFrameStep)
{
    UseGlobalManager(); // the one the cameras' step reaches
    WriteRoomFiles();
    MapRoom(2, 3);
    MakeLight("Sun", kLightDirectional, Vector3f(1, 5, 1), kPointingDown);
    Manager().ApplySceneMapping(m_Folder);
    auto* camera = static_cast<Camera*>(AddComponentWithRequirements(m_Scene->Create("Camera"), kClassCamera, nullptr, nullptr));
    ASSERT_NE(camera, nullptr);
    // The frame step queues the first solve, which the worker may finish before or after the step
    // uploads; a camera takes what is left. A further solve, queued and finished on the worker
    // without a frame step, is then what the worker finished after the step had uploaded.
    Frame();
    GetEnlightenCameraUpdater().UpdateRealtimeGIForCamera(*camera);
    const int32_t versionAfterFrame = Manager().GetOutputTextureVersion();
    Manager().GetUpdateManager()->Update();
    Manager().GetUpdateManager()->Flush();
    EXPECT_TRUE(GetEnlightenCameraUpdater().UpdateRealtimeGIForCamera(*camera));
    EXPECT_GT(Manager().GetOutputTextureVersion(), versionAfterFrame);
    EXPECT_FALSE(GetEnlightenCameraUpdater().UpdateRealtimeGIForCamera(*camera)) << "nothing new since";
}

TEST_F(RealtimeGITest, WorkerPropertiesAreSentWhenTheSettingsChange)
{
    WriteRoomFiles();
    MapRoom();
    Manager().ApplySceneMapping(m_Folder);
    const Enlighten::UpdateManagerWorkerProperties& sent = Manager().GetWorkerProperties();
    EXPECT_EQ(sent.version, 2);
    EXPECT_FLOAT_EQ(sent.reserved1, 0.2f);
    EXPECT_EQ(sent.flags[0], 0);
    EXPECT_EQ(sent.flags[2], 1);
    EXPECT_EQ(sent.flags[5], 0);
    Frame();
    EXPECT_FLOAT_EQ(Manager().GetUpdateManager()->GetWorker().GetWorkerProperties().bounceScale, 1.0f);
    m_Settings->m_GISettings.m_BounceScale = 0.5f;
    Frame();
    EXPECT_FLOAT_EQ(Manager().GetWorkerProperties().bounceScale, 0.5f);
    EXPECT_FLOAT_EQ(Manager().GetUpdateManager()->GetWorker().GetWorkerProperties().bounceScale, 0.5f);
}

TEST_F(RealtimeGITest, ChangedRuntimeCPUUsageRecreatesTheUpdateManager)
{
    WriteRoomFiles();
    MapRoom();
    plat::SetProcessorCountOverride(8);
    m_Settings->m_RuntimeCPUUsage = 25;
    Manager().ApplySceneMapping(m_Folder);
    EXPECT_EQ(Manager().GetWorkerThreadCount(), 2);
    m_Settings->m_RuntimeCPUUsage = 50;
    LogCapture log;
    Frame();
    EXPECT_EQ(Manager().GetWorkerThreadCount(), 4);
    EXPECT_NE(log.Console().find("Setting up 4 worker threads for Enlighten.\n"), std::string::npos) << log.Console();
    ASSERT_NE(Manager().FindSystem(kRoomGuid), nullptr) << "every system is added again";
    EXPECT_NE(Manager().GetUpdateManager()->GetWorker().Find<Enlighten::RadiositySystem>(ToGeoGuid(kRoomGuid)), nullptr);
    plat::SetProcessorCountOverride(0);
}

TEST_F(RealtimeGITest, AlbedoUpdatesOfSystemsWithoutDataAreReported)
{
    WriteRoomFiles();
    MapRoom();
    Manager().ApplySceneMapping(m_Folder);
    Frame();
    // A GUID the manager does not know: its update cannot be issued, the queue empties anyway.
    Manager().GetAlbedoQueue().InsertUnique(Hash128(5, 5));
    const int32_t version = Manager().GetAlbedoVersion();
    LogCapture log;
    Frame();
    EXPECT_EQ(log.Count("Failed to issue albedo update."), 1);
    EXPECT_EQ(Manager().GetAlbedoQueue().size(), 0u);
    EXPECT_EQ(Manager().GetAlbedoVersion(), version + 1);
}

TEST_F(RealtimeGITest, ReleasingAnAtlasInUseKeepsItsTextures)
{
    AtlasTextureSet record;
    Texture2D* texture = CreateGITexture2D(8, 8, 4, 2, "Orlen GI SystemTex RGBM");
    ASSERT_NE(texture, nullptr);
    record.textures[0] = texture->GetInstanceID();
    record.useCount.store(1);
    LogCapture log;
    ReleaseAtlasTextureSet(record);
    EXPECT_EQ(log.Count("Attempting to release atlas texture that is in use. Cannot release texture."), 1);
    EXPECT_EQ(record.GetTexture(0), texture);
    const int32_t id = texture->GetInstanceID();
    record.useCount.store(0);
    ReleaseAtlasTextureSet(record);
    EXPECT_EQ(PPtr<Texture2D>(id).Resolve(), nullptr);
    EXPECT_EQ(record.textures[0], 0);
}

TEST_F(RealtimeGITest, GITexturesAreMadeZeroFilledWithoutMipMaps)
{
    Texture2D* texture = CreateGITexture2D(8, 8, 4, 2, "Orlen GI SystemTex RGBM");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetDataWidth(), 8);
    EXPECT_EQ(texture->CountDataMipmaps(), 1);
    EXPECT_EQ(texture->GetHideFlags(), 61u);
    EXPECT_EQ(texture->GetLightmapFormat(), 2);
    EXPECT_TRUE(texture->IsUploaded());
    const SharedTextureData* data = texture->GetTextureData();
    ASSERT_NE(data, nullptr);
    for (size_t i = 0; i < data->GetDataSize(); ++i)
        ASSERT_EQ(data->GetData()[i], 0) << i;
    DestroyObject(texture);
}

TEST(RealtimeGIModule, StartUpPublishesTheManagerAndTheFrameHook)
{
    // The test environment ran the engine's initialisers, as the player does.
    ASSERT_TRUE(IsRealtimeGIAvailable());
    EXPECT_EQ(GetIEnlighten(), GetEnlightenRuntimeManager());
    EXPECT_EQ(GetPlayerLoopHook(kGIUpdateHook), &GIUpdateHook);
}

// Frames run while the kit's worker solves: the main thread reads the atlas the whole time, and
// only output the worker finished reaches it.
TEST_F(RealtimeGITest, ThreadedFramesPublishOnlyFinishedOutput)
{
    WriteRoomFiles();
    MapRoom(2, 3);
    Light& sun = MakeLight("Sun", kLightDirectional, Vector3f(1, 5, 1), kPointingDown);
    Manager().ApplySceneMapping(m_Folder);
    const Texture2D* atlas = Manager().GetSystemTexture(kRoomHash, 0);
    ASSERT_NE(atlas, nullptr);
    // Frames as fast as they come (most find the worker busy) until lit output arrives.
    uint32_t sum = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (sum == 0 && std::chrono::steady_clock::now() < deadline)
    {
        Manager().Update();
        for (uint8_t byte : AtlasRectangle(*atlas, 2, 3, 12, 3, kAtlasSize))
            sum += byte;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    Manager().GetUpdateManager()->Flush();
    Manager().Update();
    Manager().GetUpdateManager()->Flush();
    Manager().Update();
    Enlighten::InputLight light;
    ASSERT_TRUE(ConvertLightToInputLight(sun, light, nullptr));
    const Enlighten::SolveResult expected = Enlighten::SolveRadiosity(m_Precompute.system, &light, 1, Enlighten::EnvironmentInput(), 1);
    std::vector<uint8_t> image(size_t(12) * 3 * 4);
    Enlighten::WriteSystemOutput(m_Precompute.system, expected, image.data(), 12 * 4);
    EXPECT_EQ(AtlasRectangle(*atlas, 2, 3, 12, 3, kAtlasSize), image);
    EXPECT_GT(sum, 0u);
}

TEST_F(RealtimeGITest, ALoadedSceneReadsTheGIFolderBesideIt)
{
    WriteRoomFiles();
    MapRoom();
    // Levels/Room.orlen keeps its GI data in Levels/GI/Room.
    SceneEntry* scene = GetSceneRegistry().AddScene(m_Temporary.Join("Levels/Room.orlen"), std::string(), -1);
    ASSERT_NE(scene, nullptr);
    LogCapture log;
    Manager().LoadSceneData(scene->handle);
    EXPECT_EQ(log.CountContaining("Failed"), 0) << log.Console();
    EXPECT_NE(Manager().FindSystem(kRoomGuid), nullptr);
    GetSceneRegistry().RemoveScene(scene);
}

TEST_F(RealtimeGITest, RenderersQueueTheirSystemsForTheNextFrame)
{
    WriteRoomFiles();
    MapRoom();
    EnlightenSceneMapping& mapping = m_Settings->GetEnlightenSceneMapping();
    GameObject& floor = m_Scene->Create("Floor");
    EnlightenRendererInformation renderer;
    renderer.renderer = floor.GetInstanceID();
    renderer.systemId = 0;
    renderer.instanceHash = Hash128(0x6d61746572ull, 1); // the floor quad's material in the albedo workspace
    mapping.GetRenderers().push_back(renderer);
    mapping.GetSystems()[0].rendererSize = 1;
    mapping.RebuildRendererLookup();
    Manager().ApplySceneMapping(m_Folder);
    Frame();
    ASSERT_EQ(Manager().GetRefreshQueue().size(), 0u) << "the frame took the refresh queue";

    EXPECT_TRUE(Manager().RefreshMappedSystem(floor.GetInstanceID()));
    EXPECT_FALSE(Manager().RefreshMappedSystem(floor.GetInstanceID() + 2)) << "an unmapped renderer";
    EXPECT_EQ(Manager().GetRefreshQueue().size(), 1u);
    Manager().UpdateAllSystems();
    EXPECT_EQ(Manager().GetRefreshQueue().size(), 1u) << "one system, queued once";

    // An emissive colour reaches the system's emissive image and queues its albedo update.
    ASSERT_TRUE(Manager().SetRendererEmission(floor, ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f)));
    EXPECT_EQ(Manager().GetAlbedoQueue().size(), 1u);
    const RadiosityData* data = Manager().GetDataStore().GetSystemData(kRoomHash);
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->emissiveTexels, nullptr);
    EXPECT_EQ(data->emissiveTexels[0], 255) << "the floor's first texel glows red";
    EXPECT_EQ(data->emissiveTexels[3 * 4], 0) << "the ceiling's does not";
    GameObject& other = m_Scene->Create("Other");
    EXPECT_FALSE(Manager().SetRendererEmission(other, ColorRGBAf(1, 1, 1, 1)));
}

TEST_F(RealtimeGITest, DirectionalOutputMakesTheDirectionalityTextureWithTheNormals)
{
    WriteRoomFiles();
    MapRoom(2, 3);
    Manager().ApplySceneMapping(m_Folder);
    AtlasTextureSet* record = nullptr;
    uint8_t* output = Manager().GetAtlasOutput(kRoomGuid, Enlighten::kDirectionalIrradianceOutput, record);
    ASSERT_NE(output, nullptr);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->useCount.load(), 2) << "the system holds kinds 0 and 1";
    const Texture2D* directional = record->GetTexture(AtlasTextureSet::kDirectionalIrradiance);
    const Texture2D* directionality = record->GetTexture(AtlasTextureSet::kDirectionality);
    ASSERT_NE(directional, nullptr);
    ASSERT_NE(directionality, nullptr);
    EXPECT_STREQ(directionality->GetName(), "Orlen GI SystemTex Directionality");
    EXPECT_EQ(directionality->GetLightmapFormat(), 0);
    EXPECT_EQ(output, directional->GetTextureData()->GetData() + (size_t(3) * kAtlasSize + 2) * 4);
    // The system's normal texture sits at its offset: the floor faces up, (0.5, 1, 0.5) in bytes.
    const uint8_t* normal = directionality->GetTextureData()->GetData() + (size_t(3) * kAtlasSize + 2) * 4;
    EXPECT_EQ(normal[1], 255);
    EXPECT_NEAR(normal[0], 128, 1);
    EXPECT_EQ(record->dirty[AtlasTextureSet::kDirectionality], 1);
    record->useCount.fetch_sub(1); // the request above held a reference no system will give back
}
