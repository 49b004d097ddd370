/*
 * Runs the procedural material service together with its generation thread and checks pixels,
 * request counts, fences, log messages and memory budgets. Requests made on the main thread wait
 * in a queue until a frame step, Update(), hands them over; the thread works on them, and a later
 * frame step integrates the results into the textures. Tests of the end result call Pump(), while
 * those that look at a state in between step by hand. The last tests cover a reload and the hooks
 * when no service exists.
 */
#include <thread>
#include "Runtime/Shaders/Procedural/ProceduralHooks.h"
#include "Runtime/Shaders/Procedural/Tests/ProceduralTestSupport.h"
#include "Platform/Shell/ProcessorCount.h"
#include "Runtime/Files/Loading/LoadingHooks.h"
#include "Runtime/Graphics/Textures/Texture2D.h"

// The service's tests, which run with its generation thread (also under ThreadSanitizer).
class ProceduralThreadTest : public ProceduralTest
{
};

namespace
{
// Positions of the tinted material's outputs, passed to TextureOf(), PixelsOf() and FirstPixel().
constexpr size_t kDiffuse = 0, kGradient = 1, kPicture = 2;

size_t CountCalls(const RecordingGfxDevice& device, const std::string& name)
{
    size_t count = 0;
    for (const RecordedGfxCall& call : device.Calls())
        count += call.name == name;
    return count;
}
} // namespace

TEST_F(ProceduralThreadTest, GeneratedOutputsMatchTheNodesAndReachTheirTextures)
{
    ExamplePackage package;
    SubstanceArchive* archive = MakeArchive(package);
    ProceduralMaterial* material = MakeMaterial(archive, package, 0, kProceduralLoadingGenerate);
    // Creating the material with this loading behaviour has already made the request, so it must
    // be counted before Pump() integrates it.
    EXPECT_EQ(1, material->GetGenerationRequests());
    ASSERT_TRUE(Pump());

    EXPECT_EQ(0, material->GetGenerationRequests()) << "the request was integrated";
    EXPECT_EQ(0, m_System->GetOutstandingFenceCount()) << "the generation thread passed the uploads' fence";
    EXPECT_TRUE(m_System->IsGenerationEnabled());
    ASSERT_NE(nullptr, material->GetData().record) << "linked";
    // One mask covers two things: the link did not fail, and the mark for being linked in a batch
    // did not outlast it.
    EXPECT_EQ(0u, material->GetData().flags & (kProceduralFlagLinkFailed | kProceduralFlagLinkedInBatch));
    for (size_t output : {kDiffuse, kGradient, kPicture})
    {
        ProceduralTexture* texture = TextureOf(material, output);
        EXPECT_EQ(kProceduralUploadGenerated, texture->GetOutputRecord().uploadState) << output;
        EXPECT_EQ(4, texture->GetDataWidth());
        EXPECT_EQ(2, texture->GetDataHeight());
        EXPECT_EQ(1, texture->CountMipmaps());
    }
    const float red[4] = {1, 0, 0, 1};
    const std::vector<uint8_t> diffuse = PixelsOf(material, kDiffuse);
    // Compares the first row, where texel x occupies bytes 4x to 4x + 3. The mix is 0.5 here, the
    // value it has before this test sets it.
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(ExamplePackage::DiffusePixel(x, 0.5f, red), std::vector<uint8_t>(diffuse.begin() + 4 * x, diffuse.begin() + 4 * x + 4)) << x;

    // A changed input regenerates; once every output is known to be generated, only what the
    // input reaches (and the image input's output, pushed every pass) is computed again.
    const float mixes[2][4] = {{1, 0, 0, 0}, {0.25f, 0, 0, 0}};
    for (const float* mix : mixes)
    {
        ASSERT_TRUE(material->SetInputByName("mix", mix));
        material->RequestGeneration();
        // Cleared in each pass, so the count after the loop covers just the second one. The first
        // still has to establish that every output is generated, and could upload more.
        m_Device.ClearCalls();
        ASSERT_TRUE(Pump());
        const std::vector<uint8_t> pixels = PixelsOf(material, kDiffuse);
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(ExamplePackage::DiffusePixel(x, mix[0], red), std::vector<uint8_t>(pixels.begin() + 4 * x, pixels.begin() + 4 * x + 4)) << x;
    }
    EXPECT_EQ(2u, CountCalls(m_Device, "UploadTexture2D")) << "diffuse and picture, not the gradient";
    EXPECT_EQ(kProceduralUploadGenerated, TextureOf(material, kGradient)->GetOutputRecord().uploadState);
}

namespace
{
// One frame step, then the generation thread's whole batch, so results pile up between steps.
void UpdateThenWaitForThread(SubstanceSystem& system)
{
    // The order matters: results that arrive during the wait stay queued until the next call, so a
    // test can look at the state between two frame steps while the thread is idle.
    system.Update(false);
    while (system.IsGenerationThreadBusy())
        std::this_thread::sleep_for(std::chrono::microseconds(100));
}
} // namespace

TEST_F(ProceduralThreadTest, ASecondRequestWhileTheFirstWaitsLowersTheCountInstead)
{
    ExamplePackage package;
    ProceduralMaterial* material = MakeMaterial(MakeArchive(package), package, 1, kProceduralLoadingGenerate);
    // Settles the request made at creation, so that the count below starts from 0.
    ASSERT_TRUE(Pump());
    ASSERT_EQ(0, material->GetGenerationRequests());

    material->RequestGeneration();
    material->RequestGeneration();
    // Count and queue have to agree. One queued generation takes one off when it is integrated, so
    // a count of 2 would be left at 1 and the material would seem to be waiting for good.
    EXPECT_EQ(1, material->GetGenerationRequests());
    size_t generations = 0;
    const SubstanceCommandQueue& queue = m_System->GetRequestQueue();
    // No frame step has run since the requests, so the queue still holds them. Commands are told
    // apart by type, as the queue may carry other kinds.
    for (size_t i = 0; i < queue.GetCount(); ++i)
        generations += queue[i].type == kSubstanceCommandGenerate;
    EXPECT_EQ(1u, generations);
    ASSERT_TRUE(Pump());
    EXPECT_EQ(0, material->GetGenerationRequests());
}

TEST_F(ProceduralThreadTest, ALinkRequestedWhileResultsRunKeepsTheServiceBusyUntilLinked)
{
    ExamplePackage package;
    ProceduralMaterial* material = MakeMaterial(MakeArchive(package), package, 1, kProceduralLoadingNothing);
    ASSERT_EQ(nullptr, material->GetData().record);
    // A result asks for the unlinked material's generation: its link request is queued while the
    // frame step runs its results, after the step's own check for link requests.
    SubstanceCommand generate{kSubstanceCommandGenerateAfterLink};
    // For this command, the field carries the instance ID of the material to generate.
    generate.a = material->GetInstanceID();
    // The generation thread posts results too, so posting is done between the lock and the unlock.
    m_System->LockResults();
    m_System->PostResult(generate);
    m_System->UnlockResults();
    UpdateThenWaitForThread(*m_System);
    // The command count alone cannot tell whether the service is done: it is 0 here although the
    // material has no record yet. A wait that relied on it would end before the link, which is why
    // IsBusy() has to remain true.
    EXPECT_EQ(0, m_System->GetPendingCommandCount()) << "the request went over without the command that links it";
    EXPECT_TRUE(m_System->IsBusy()) << "the link it still waits for";
    ASSERT_TRUE(Pump());
    EXPECT_NE(nullptr, material->GetData().record) << "linked by the next frame steps";
}

TEST_F(ProceduralThreadTest, FortyMaterialsAFrameAndOutputsOfDestroyedOnesCountedOff)
{
    ExamplePackage package;
    SubstanceArchive* archive = MakeArchive(package);
    std::vector<ProceduralMaterial*> materials;
    // One more than the 40 materials a frame step integrates, so exactly one is left waiting.
    for (int i = 0; i < 41; ++i)
        materials.push_back(MakeMaterial(archive, package, 1, kProceduralLoadingGenerate));
    // Stops at the first frame step that leaves outputs behind. The limit of 200 turns a service
    // that never does so into a failed assertion below instead of an endless loop.
    for (int step = 0; step < 200 && m_System->GetWaitingOutputCount() == 0; ++step)
        UpdateThenWaitForThread(*m_System);
    // All 41 arrived in one step; 40 were integrated in ascending instance ID.
    ASSERT_EQ(1u, m_System->GetWaitingOutputCount());
    // Brings the list into the order of integration, so indices 0 to 39 are the materials already
    // done and the last element is the one still waiting.
    std::sort(materials.begin(), materials.end(), [](ProceduralMaterial* a, ProceduralMaterial* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    for (int i = 0; i < 41; ++i)
        EXPECT_EQ(i < 40 ? kProceduralUploadGenerated : kProceduralUploadPlaceholder, TextureOf(materials[size_t(i)], 0)->GetOutputRecord().uploadState) << i;
    EXPECT_EQ(0, m_System->GetOutstandingFenceCount()) << "no fence while outputs still wait";

    // Its generated output is still held by the service when the material goes, so the next frame
    // step finds no object for it and has to drop the images itself.
    DestroyObjectByInstanceID(materials.back()->GetInstanceID());
    m_System->Update(false);
    EXPECT_EQ(0u, m_System->GetWaitingOutputCount()) << "its images freed and counted off";
    EXPECT_EQ(1, m_System->GetOutstandingFenceCount()) << "the fence once nothing waits";
    ASSERT_TRUE(Pump());
    EXPECT_EQ(0, m_System->GetOutstandingFenceCount());
}

TEST_F(ProceduralThreadTest, ErrorReportsNameTheMaterialOrINVALID)
{
    ExamplePackage package;
    ProceduralMaterial* material = MakeMaterial(MakeArchive(package), package, 1, kProceduralLoadingNothing);
    const int live = material->GetInstanceID();
    LogCapture log;
    std::thread generationSide([&] {
        // The first ID belongs to a live material and the second to no object. The last argument
        // is the code printed at the end of the message.
        m_System->ReportError("Failed to apply substance input", live, 3);
        m_System->ReportError("Failed to apply substance input", 987654, 4);
    });
    // The thread has finished before the log is looked at, so an empty log means the reports were
    // held back and not merely that they were late.
    generationSide.join();
    EXPECT_TRUE(log.Entries().empty()) << "reports wait for the main thread";
    m_System->Update(false);
    ASSERT_EQ(2u, log.Entries().size());
    EXPECT_EQ("Failed to apply substance input Material(PlainMaterial) Error Code (3)", log.Entries()[0].message);
    EXPECT_EQ(live, log.Entries()[0].instanceID);
    EXPECT_EQ("Failed to apply substance input Material(INVALID) Error Code (4)", log.Entries()[1].message);
    // An ID that finds no object is not passed on to the log: the entry carries 0 instead of
    // 987654.
    EXPECT_EQ(0, log.Entries()[1].instanceID);
}

TEST_F(ProceduralThreadTest, ImageInputsComeFromTheMainThreadOrAreRed)
{
    ExamplePackage package;
    ProceduralMaterial* material = MakeMaterial(MakeArchive(package), package, 0, kProceduralLoadingGenerate);
    LogCapture log;
    ASSERT_TRUE(Pump());
    const std::vector<uint8_t> red = {255, 0, 0, 255};
    std::vector<uint8_t> shown = PixelsOf(material, kPicture);
    for (size_t p = 0; p < shown.size(); p += 4)
        EXPECT_EQ(red, std::vector<uint8_t>(shown.begin() + long(p), shown.begin() + long(p) + 4)) << "no texture: red";
    EXPECT_EQ(0, log.CountContaining("ProceduralMaterial(")) << "a missing texture is not an error";

    // A texture that keeps no pixels in memory: the message, and red again.
    auto* gone = Make<Texture2D>();
    ASSERT_TRUE(gone->InitTexture(2, 2, kTextureFormatRGBA32, 0, 1, 1, 0));
    // After this call the object still exists but has no pixels in memory, which separates this
    // case from a material with no texture at all.
    gone->Apply(false, true);
    // An image input takes its value from the instance ID passed as third argument, so the four
    // floats do not matter.
    const float unused[4] = {0, 0, 0, 0};
    ASSERT_TRUE(material->SetInputByName("picture", unused, gone->GetInstanceID()));
    material->RequestGeneration();
    ASSERT_TRUE(Pump());
    ASSERT_EQ(1, log.Count("ProceduralMaterial(TintedMaterial): Unexpected error (Texture input is not in RAM), try a reimport"));
    // The text names the material, but the entry is tied to the texture, the object that has to be
    // changed.
    EXPECT_EQ(gone->GetInstanceID(), log.Entries().back().instanceID);
    shown = PixelsOf(material, kPicture);
    EXPECT_EQ(red, std::vector<uint8_t>(shown.begin(), shown.begin() + 4));

    // A texture whose pixels cannot be decompressed (only PVRTC can): the other message.
    auto* compressed = Make<Texture2D>();
    ASSERT_TRUE(compressed->InitTexture(4, 4, kTextureFormatDXT1, 0, 1, 1, 0));
    ASSERT_TRUE(material->SetInputByName("picture", unused, compressed->GetInstanceID()));
    material->RequestGeneration();
    ASSERT_TRUE(Pump());
    EXPECT_EQ(1, log.Count("ProceduralMaterial(TintedMaterial): Texture input is compressed in undecompressable format, you should switch it to "
                           "RAW, then reimport the material"));
    EXPECT_EQ(red, FirstPixel(material, kPicture));

    // A readable texture: its pixels, rows top first for the kit (the texture's are bottom first).
    auto* picture = Make<Texture2D>();
    ASSERT_TRUE(picture->InitTexture(2, 2, kTextureFormatRGBA32, 0, 1, 1, 0));
    // Four different colours, so a flip of the rows or of the columns would each change the
    // result. The first two form the texture's bottom row and the last two its top row.
    const ColorRGBA32 texels[4] = {ColorRGBA32(10, 20, 30, 255), ColorRGBA32(40, 50, 60, 255), ColorRGBA32(70, 80, 90, 255),
                                   ColorRGBA32(100, 110, 120, 255)};
    ASSERT_TRUE(picture->SetAllPixels32(0, texels, 4));
    ASSERT_TRUE(material->SetInputByName("picture", unused, picture->GetInstanceID()));
    material->RequestGeneration();
    ASSERT_TRUE(Pump());
    shown = PixelsOf(material, kPicture);
    // Output pixel (0, 0) samples the top row, which is the texture's second row.
    EXPECT_EQ((std::vector<uint8_t>{70, 80, 90, 255}), std::vector<uint8_t>(shown.begin(), shown.begin() + 4));
    // Byte 28 begins pixel 7, the last one of the second output row. It samples the right end of
    // the bottom row, which is the second texel, (40, 50, 60).
    EXPECT_EQ((std::vector<uint8_t>{40, 50, 60, 255}), std::vector<uint8_t>(shown.begin() + 28, shown.begin() + 32));
}

TEST_F(ProceduralThreadTest, MemoryBudgetsByProcessingUnitsAndLevel)
{
    struct Level
    {
        int32_t level;
        uint64_t bytes;
    };
    // Levels 0 to 2 double from 64 MiB through 128 to 256 MiB. Level 3 gives 0, and from level 4
    // on the budget is a single byte, with 9 standing for levels beyond the last.
    for (const Level& row : {Level{0, 0x4000000}, Level{1, 0x8000000}, Level{2, 0x10000000}, Level{3, 0}, Level{4, 1}, Level{9, 1}})
        EXPECT_EQ(row.bytes, SubstanceSystem::GetSubstanceMemoryBudget(row.level)) << row.level;

    ExamplePackage package;
    ProceduralMaterial* material = MakeMaterial(MakeArchive(package), package, 1, kProceduralLoadingGenerate);
    ASSERT_TRUE(Pump());
    SubstanceHandleRecord& record = *material->GetData().record;
    SubstanceHardResources resources{};
    // Half the processors, but at least one, so the expectation also holds on a machine with a
    // single processor.
    const int half = std::max(1, GetProcessorCount() / 2);
    struct Units
    {
        int32_t setting;
        int used;
    };
    // Setting 1 uses one unit, 2 uses half the processors and 0 uses all 32. A used unit reads 9
    // and the others 1, so with setting 1 just unit 0 reads 9.
    for (const Units& row : {Units{1, 1}, Units{2, half}, Units{0, 32}})
    {
        m_System->SetProcessingUnits(row.setting);
        m_System->ApplyMemoryBudget(record, true, false);
        ASSERT_EQ(kKitOK, KitEngineGetResources(record.handle, &resources));
        for (int unit = 0; unit < 32; ++unit)
            EXPECT_EQ(unit < row.used ? 9 : 1, resources.GetProcessingUnit(unit)) << row.setting << ":" << unit;
        // The combined value is 0 only if each of the four sampled bytes is 0.
        EXPECT_EQ(0, resources.bytes[0] | resources.bytes[36] | resources.bytes[80] | resources.bytes[111]) << "zeros elsewhere";
    }
    EXPECT_EQ(0x4000000u, resources.GetMemoryBudget()) << "an active record at level 0";
    m_System->ApplyMemoryBudget(record, false, false);
    KitEngineGetResources(record.handle, &resources);
    EXPECT_EQ(1u, resources.GetMemoryBudget()) << "an idle record at level 4";
    // Starting from level 3, the call with its last argument true leaves the record at level 4.
    // The budget of that level is 1 byte, which the idle record above was given as it is, while an
    // active one gets at least 64 MiB here.
    record.budgetLevel = 3;
    m_System->ApplyMemoryBudget(record, true, true);
    KitEngineGetResources(record.handle, &resources);
    EXPECT_EQ(4, record.budgetLevel);
    EXPECT_EQ(0x4000000u, resources.GetMemoryBudget()) << "level 4 gives 1, which an active record raises to 64 MiB";
}

TEST_F(ProceduralThreadTest, QueuesKeepStorageForShortBatchesOnly)
{
    // Commands of type 4 do nothing; the queues here are not the service's, so its pending
    // counter (lowered per executed command) is of no interest in this test.
    struct Row
    {
        size_t count;
        size_t capacityBefore;
        size_t capacityAfter;
    };
    // The limit lies at 32 commands of capacity: a queue of that size keeps its storage for the
    // next batch. The 33rd command makes it grow to 64, and executing then releases the storage
    // altogether.
    for (const Row& row : {Row{1, 1, 1}, Row{32, 32, 32}, Row{33, 64, 0}})
    {
        SubstanceCommandQueue queue;
        for (size_t i = 0; i < row.count; ++i)
            queue.Append(SubstanceCommand{kSubstanceCommandNothing});
        EXPECT_EQ(row.capacityBefore, queue.GetCapacity()) << row.count;
        queue.Execute(*m_System);
        EXPECT_TRUE(queue.IsEmpty());
        EXPECT_EQ(row.capacityAfter, queue.GetCapacity()) << row.count;
    }
}

TEST(ProceduralMemory, OnMallocReportsAFailedAllocation)
{
#if defined(ORLEN_SANITIZER_BUILD)
    // Asked of the build rather than of the compiler: test code itself may be left uninstrumented.
    GTEST_SKIP() << "the sanitizers' allocators stop the process on an impossible size";
#endif
    LogCapture log;
    // 2 to the power of 62 bytes is more than a process can address, so the allocation is bound to
    // fail. The caller gets null and a log entry, and has to check for the null itself.
    EXPECT_EQ(nullptr, OnMalloc(size_t(1) << 62, 16));
    EXPECT_EQ(1, log.Count("Could not allocate memory in OnMalloc (SubstanceSystem)"));
}

TEST_F(ProceduralThreadTest, ReloadResetsGeneratedTexturesAndGeneratesThemAgain)
{
    ExamplePackage package;
    ProceduralMaterial* material = MakeMaterial(MakeArchive(package), package, 1, kProceduralLoadingGenerate);
    ASSERT_TRUE(Pump());
    ProceduralTexture* texture = TextureOf(material, 0);
    ASSERT_EQ(kProceduralUploadGenerated, texture->GetOutputRecord().uploadState);
    // Drops the calls of the first generation, so that the deletion counted below belongs to the
    // reload.
    m_Device.ClearCalls();
    // No Pump() follows, so the checks below hold only because the call itself waits for the new
    // generation. The reset flag is still set afterwards.
    ReloadProceduralMaterials(true, true);
    EXPECT_NE(0u, material->GetData().flags & kProceduralFlagTexturesReset);
    EXPECT_EQ(1u, CountCalls(m_Device, "DeleteTexture")) << "the generated texture left the device";
    EXPECT_EQ(kProceduralUploadGenerated, texture->GetOutputRecord().uploadState) << "and was generated again before the reload returned";
    EXPECT_EQ(2, texture->GetDataWidth());
}

TEST_F(ProceduralThreadTest, WithoutAServiceTheHooksDoNothing)
{
    // The fixture's pointer is cleared in the next line, so that nothing later in the fixture uses
    // the destroyed service.
    DestroySubstanceSystem();
    m_System = nullptr;
    InstallProceduralMaterialHooks();
    ASSERT_TRUE(AreProceduralMaterialHooksInstalled());
    IProceduralMaterialLoading* loading = GetIProceduralMaterialLoading();
    EXPECT_FALSE(loading->HasPendingWork());
    loading->UpdateMainThread(false);
    loading->CountLoad();
    // With no service there is nothing to wait for, so this has to return at once.
    loading->WaitForPendingWork();
    UpdateProceduralMaterials();
    ExamplePackage package;
    // The material asks for generation at creation as usual. Nobody takes the request, so it stays
    // without a record and its texture keeps the placeholder it awoke with.
    ProceduralMaterial* material = MakeMaterial(MakeArchive(package), package, 1, kProceduralLoadingGenerate);
    EXPECT_EQ(nullptr, material->GetData().record);
    EXPECT_EQ(kProceduralUploadPlaceholder, TextureOf(material, 0)->GetOutputRecord().uploadState);
    ReloadProceduralMaterials(true, true);
    UninstallProceduralMaterialHooks();
    EXPECT_FALSE(AreProceduralMaterialHooksInstalled());
    // The interface is gone once the hooks are uninstalled, so code that asks for it has to expect
    // null, and the pointer fetched above is not used again.
    EXPECT_EQ(nullptr, GetIProceduralMaterialLoading());
}
