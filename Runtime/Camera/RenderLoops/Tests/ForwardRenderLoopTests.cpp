/*
 * Runs the forward render loop, its pass filter, its entry sort and its shadow records on small
 * hand-made scenes and compares what they did with expected text. The fixture replaces the loop's
 * lighting functions with ones that write to the same log as the renderers' draws, so a single
 * list of strings shows light setup and draws in the order they happened. A loop test adds
 * renderers, calls Draw, which rebuilds the object lists and runs the loop, and then reads the log
 * or the device's call counts. The lights and the log pointer are file statics, so each test
 * depends on SetUp having reset them.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <random>
#include "Platform/Shell/ProcessorCount.h"
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Camera/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Camera/RenderLoops/ForwardRenderLoopSort.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/Tests/RenderLoopsTestSupport.h"
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Lighting/ShadowMapCache.h"
#include "Runtime/Shaders/Materials/Pipeform/ParsedShader.h"
#include "Runtime/Testing/Foundation/WorkerPoolScope.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"

namespace
{
// The block the tests hand the loop: the lights in s_TestAddLights become additional lights.
std::vector<const VisibleLight*> s_TestAddLights;
// Weight the block carries for the last additional light. At 1 it logs like the others; at 0.5 the
// second of two lights logs "add 2 0.5".
float s_TestLastAddFade = 1.0f;
// Borrowed pointer to the running fixture's m_DrawLog. It is null before SetUp and after TearDown,
// so the logging functions may only run in between.
std::vector<std::string>* s_LightLog = nullptr;

// Appends one header followed directly by its light pointers and returns the byte offset where the
// header starts. An offset stays valid when a later append makes the buffer move, which a pointer
// would not.
size_t BuildTestLightBlock(dynamic_array<uint8_t>& buffer, const ForwardLightEntry*, int, const CullResults&, const VisibleNode&,
                           const ForwardLightsObjectSettings& settings)
{
    ForwardLightsBlock block;
    block.sh = settings.ambientSH;
    // The flag hides the test's lights from the object. This is how a shader without an additive
    // pass ends up logging "base 0" although a light is on offer.
    block.pixelLightCount = (settings.flags & kForwardObjectNoAdditivePass) != 0 ? 0 : static_cast<int>(s_TestAddLights.size());
    block.lastPixelLightFade = s_TestLastAddFade;
    const size_t offset = buffer.size();
    // The size is asked for after pixelLightCount is set, because the room has to cover the
    // pointers copied behind the header as well.
    buffer.resize_uninitialized(offset + block.GetByteSize());
    std::memcpy(buffer.data() + offset, &block, sizeof(block));
    // The block's own count decides, not the size of s_TestAddLights: an object flagged for no
    // additive pass has no room reserved for pointers even when the test has lights.
    if (block.pixelLightCount > 0)
        std::memcpy(buffer.data() + offset + sizeof(block), s_TestAddLights.data(), sizeof(const VisibleLight*) * s_TestAddLights.size());
    return offset;
}
void LogBaseLights(const ForwardLightsBlock& block) { s_LightLog->push_back(Format("base %d", block.pixelLightCount)); }
// The range stands in for the light's identity, and %g drops trailing zeros: range 1 with weight 1
// gives "add 1 1".
void LogAdditiveLight(const VisibleLight& light, float weight) { s_LightLog->push_back(Format("add %g %g", light.range, weight)); }
void LogVertexLights(int count, const VisibleLight* const*) { s_LightLog->push_back(Format("vertex %d", count)); }

// Logs "custom <queue>" with the queue it is added at, and whether it saw the loop's cull.
class CountingCustomRenderer : public Renderable
{
public:
    // The queue is used for the log text alone. Where the renderer runs is decided by the queue
    // passed to AddCustomRenderer, so a test gives both the same number. The log is held by
    // reference and must outlive this object.
    CountingCustomRenderer(std::vector<std::string>& log, int queue) : m_Log(log), m_Queue(queue) {}
    void Render(const CullResults* results, Pipeform::GlobalShaderState&) override
    {
        m_Log.push_back(Format("custom %d", m_Queue));
        lastResults = results;
    }
    // Stays null until the first Render, so comparing it with the fixture's results also shows
    // that Render was reached.
    const CullResults* lastResults = nullptr;

private:
    std::vector<std::string>& m_Log;
    int m_Queue;
};

// Fixture for tests that run the whole loop. It adds the logging light functions to the draw
// logging of its base class, and both write to m_DrawLog.
class ForwardLoopTest : public LoopDrawTest
{
protected:
    void SetUp() override
    {
        LoopDrawTest::SetUp();
        // Static because the loop is given its address, which has to stay valid after SetUp
        // returns.
        static const ForwardLightingFunctions kLoggingLighting{&BuildTestLightBlock, &LogBaseLights, &LogAdditiveLight, &LogVertexLights};
        SetForwardLightingOverrideForTesting(&kLoggingLighting);
        s_LightLog = &m_DrawLog;
        s_TestAddLights.clear();
        s_TestLastAddFade = 1.0f;
    }
    void TearDown() override
    {
        // The override and the log pointer go before the base class is torn down, so no light
        // function can write to a log that is being taken apart.
        SetForwardLightingOverrideForTesting(nullptr);
        s_LightLog = nullptr;
        LoopDrawTest::TearDown();
    }
    // Rebuilds the lists from the current renderers and runs the loop over one of them. The log
    // and the device's counts describe the latest call only. An opaque draw also clears the target
    // when the camera asks for it, while a transparent one leaves it as it is.
    void Draw(bool opaque)
    {
        PrepareLists(opaque);
        DoForwardLoop(*m_Loop, opaque ? m_Loop->opaqueObjects : m_Loop->transparentObjects, opaque, false, m_Results.visibleLights, opaque);
    }
};

} // namespace

// Each row is one call of IsForwardPassUsed. Together they fix these rules: unlit passes are used
// in both modes, base and additive passes only when the object is not vertex-lit, the additive one
// only with additional lights, and a vertex-lit object takes the one vertex pass that matches its
// lightmap and its encoding.
TEST(ForwardPassFilter, ChoosesThePassesOfTheObjectsMode)
{
    struct Case
    {
        // Rows give the quality at hand before the one the pass requires: {0, 1} rejects a base
        // pass that {1, 1} accepts.
        uint32_t quality, required;
        int type;
        bool lightmapped, rgbm, vertexLit, addLights, used;
    };
    const Case cases[] = {
        {0, 0, kForwardPassUnlit, false, false, false, false, true},
        {0, 0, kForwardPassBase, false, false, false, false, true},
        {0, 0, kForwardPassAdd, false, false, false, false, false},
        {0, 0, kForwardPassAdd, false, false, false, true, true},
        {0, 0, kForwardPassVertex, false, false, false, false, false},
        {0, 1, kForwardPassBase, false, false, false, false, false},
        {1, 1, kForwardPassBase, false, false, false, false, true},
        {0, 0, kForwardPassVertex, false, false, true, false, true},
        {0, 0, kForwardPassVertex, true, false, true, false, false},
        {0, 0, kForwardPassVertexLM, true, false, true, false, true},
        {0, 0, kForwardPassVertexLM, true, true, true, false, false},
        {0, 0, kForwardPassVertexLMRGBM, true, true, true, false, true},
        {0, 0, kForwardPassVertexLMRGBM, true, false, true, false, false},
        {0, 0, kForwardPassVertexLM, false, false, true, false, false},
        {0, 0, kForwardPassUnlit, false, false, true, false, true},
        {0, 0, kForwardPassBase, false, false, true, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsForwardPassUsed(c.quality, c.required, c.type, c.lightmapped, c.rgbm, c.vertexLit, c.addLights), c.used)
            << c.type << " lightmapped " << c.lightmapped << " rgbm " << c.rgbm << " vertex-lit " << c.vertexLit;
}

// The limit grows much more slowly than the count: going from 64 to 255 entries adds one slot, and
// going from 1024 to 100000 adds none.
TEST(ForwardSort, JobSlotsGrowWithTheEntryCount)
{
    EXPECT_EQ(forwardsort::GetSortJobLimit(31), 0);
    EXPECT_EQ(forwardsort::GetSortJobLimit(64), 1);
    EXPECT_EQ(forwardsort::GetSortJobLimit(255), 2);
    EXPECT_EQ(forwardsort::GetSortJobLimit(1024), 4);
    EXPECT_EQ(forwardsort::GetSortJobLimit(100000), 4);
}

// An introsort does not keep equal elements in their order, so it can only match std::stable_sort
// if the comparators settle every tie between two different entries. The fields are drawn from a
// few values each to make such ties frequent.
TEST(ForwardSort, TheSortJobsOnWorkerThreadsEqualAStableSortUnderBothOrders)
{
    WorkerPoolScope pool(4);
    // A fixed seed gives the generator the same sequence on each run, so a failing count can be
    // reproduced.
    std::mt19937 random(1234);
    // These are object counts. Each object yields one or two entries, so 1000 objects give between
    // 1000 and 2000 entries to sort.
    for (int count : {0, 1, 31, 32, 66, 1000, 20000})
    {
        std::vector<RenderObjectData> objects(static_cast<size_t>(count));
        for (RenderObjectData& object : objects)
        {
            object.sortingKey = kDefaultRendererSortKey + static_cast<uint32_t>(random() % 2);
            object.queue = static_cast<int16_t>(2000 + 50 * static_cast<int>(random() % 3));
            // About a third of the objects get the all-ones index and the rest share 0 to 3, which
            // mixes both kinds within each queue.
            object.lightmapIndex = random() % 3 == 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(random() % 4);
            object.staticBatchIndex = static_cast<int32_t>(random() % 3);
            // With only 50 distances for up to 20000 objects, many pairs have to be decided by a
            // later key.
            object.distance = -static_cast<float>(random() % 50);
            object.secondarySortIndex = static_cast<uint16_t>(random() % 2);
            object.materialIndex = static_cast<uint16_t>(random() % 2);
        }
        std::vector<ForwardPassEntry> entries;
        // The inner condition draws a new random number on each check. Pass 0 always passes it,
        // pass 1 passes it half the time and pass 2 never does, so an object has one or two
        // entries.
        for (int i = 0; i < count; ++i)
            for (int pass = 0; pass < 1 + static_cast<int>(random() % 2); ++pass)
            {
                ForwardPassEntry entry;
                entry.objectIndex = i;
                // The pass number sits in the low bits, the pass type starts at bit 8, and only
                // pass 0 carries the first-pass bit. Two entries of one object therefore differ in
                // their flags, and no two entries are the same.
                entry.flags = static_cast<uint32_t>(pass) | (kForwardPassBase << 8) | (pass == 0 ? ForwardPassEntry::kFirstPassBit : 0u);
                entries.push_back(entry);
            }
        std::shuffle(entries.begin(), entries.end(), random);
        // Orders 0 and 1 are the opaque comparison with its switch off and on, and order 2 is the
        // transparent comparison.
        for (int order = 0; order < 3; ++order)
        {
            std::vector<ForwardPassEntry> sorted = entries, expected = entries;
            JobGroupHandle done;
            if (order == 2)
            {
                ForwardTransparentLess less{objects.data()};
                ParallelIntroSort(sorted.data(), static_cast<int>(sorted.size()), less, done);
                // The jobs sort in place through a raw pointer into sorted, so it may be neither
                // read nor destroyed before they are done.
                WaitForJobGroup(done);
                std::stable_sort(expected.begin(), expected.end(), less);
            }
            else
            {
                ForwardOpaqueLess less{objects.data(), order == 1};
                ParallelIntroSort(sorted.data(), static_cast<int>(sorted.size()), less, done);
                WaitForJobGroup(done);
                std::stable_sort(expected.begin(), expected.end(), less);
            }
            ASSERT_EQ(sorted.size(), expected.size());
            for (size_t i = 0; i < sorted.size(); ++i)
                ASSERT_TRUE(sorted[i].objectIndex == expected[i].objectIndex && sorted[i].flags == expected[i].flags)
                    << "count " << count << " order " << order << " at " << i;
        }
    }
}

TEST(ForwardSort, HeapSortTakesOverWhenTheBudgetRunsOut)
{
    // Every entry equal but for its index, in an order that defeats the median pivots often.
    std::vector<int> values(5000);
    // Even slots rise and odd slots fall: 0, 4999, 2, 4997 and so on up to 4998, 1. Each number
    // from 0 to 4999 occurs once, so there is exactly one correct result.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<int>(i % 2 == 0 ? i : values.size() - i);
    std::vector<int> expected = values;
    std::sort(expected.begin(), expected.end());
    JobGroupHandle done;
    ParallelIntroSort(values.data(), static_cast<int>(values.size()), std::less<int>(), done);
    WaitForJobGroup(done);
    EXPECT_EQ(values, expected);
}

// The shader does have an additive pass, but the light block reports a count of 0, so a single
// draw follows the base setup.
TEST_F(ForwardLoopTest, WithoutAdditionalLightsTheAdditivePassIsNeverDrawn)
{
    Orlen::Material* lit = MakeMaterialWithShader("Lit", "SubShader { " + LightModePass("ForwardBase") + " " + LightModePass("ForwardAdd") + " }");
    AddRenderer("a", lit);
    Draw(true);
    EXPECT_EQ(m_DrawLog, (std::vector<std::string>{"base 0", "a:0"}));
}

TEST_F(ForwardLoopTest, EachAdditionalLightDrawsTheAdditivePassAtOnceWithTheLastOneFaded)
{
    VisibleLight first, second;
    // The ranges tell the two lights apart in the log.
    first.range = 1.0f;
    second.range = 2.0f;
    first.lightType = second.lightType = 1;
    // The static vector keeps pointers to these locals beyond the end of the test, which is why
    // SetUp empties it before the next one.
    s_TestAddLights = {&first, &second};
    s_TestLastAddFade = 0.5f;
    Orlen::Material* lit = MakeMaterialWithShader("Lit", "SubShader { " + LightModePass("ForwardBase") + " " + LightModePass("ForwardAdd") + " }");
    AddRenderer("a", lit);
    Draw(true);
    // One object is drawn three times: once for the base pass and once after each light's setup.
    // Only the last light carries the fade of 0.5.
    EXPECT_EQ(m_DrawLog, (std::vector<std::string>{"base 2", "a:0", "add 1 1", "a:0", "add 2 0.5", "a:0"}));
}

TEST_F(ForwardLoopTest, AShaderWithoutAdditivePassGetsNoAdditionalLights)
{
    VisibleLight light;
    // A light is on offer here, so the expected "base 0" comes from the loop flagging the object
    // as having no additive pass.
    s_TestAddLights = {&light};
    Orlen::Material* base = MakeMaterialWithShader("Base", "SubShader { " + LightModePass("ForwardBase") + " }");
    AddRenderer("a", base);
    Draw(true);
    EXPECT_EQ(m_DrawLog, (std::vector<std::string>{"base 0", "a:0"}));
}

TEST_F(ForwardLoopTest, ObjectsOfOneQueueDrawEveryFirstPassBeforeAnySecondPass)
{
    Orlen::Material* twoPasses = MakeMaterialWithShader("Two", "SubShader { " + LightModePass("ForwardBase") + " " + LightModePass("Always") + " }");
    AddRenderer("a", twoPasses, Vector3f(0.0f, 0.0f, 5.0f));
    AddRenderer("b", twoPasses, Vector3f(0.0f, 0.0f, 9.0f));
    Draw(true);
    // Nearer first within each pass; objects with two passes are not batched.
    EXPECT_EQ(Draws(), (std::vector<std::string>{"a:0", "b:0", "a:0", "b:0"}));
    // Draws() leaves out the light lines, so those are looked up in the full log. The base setup
    // must come first, while "vertex 0" may stand anywhere.
    EXPECT_EQ(m_DrawLog[0], "base 0");
    EXPECT_NE(std::find(m_DrawLog.begin(), m_DrawLog.end(), "vertex 0"), m_DrawLog.end());
}

TEST_F(ForwardLoopTest, DifferentStaticBatchesStillShareTheAppliedPass)
{
    Orlen::Material* material = MakeMaterialWithShader("One", "SubShader { " + LightModePass("ForwardBase") + " }");
    AddRenderer("a", material).staticBatch = 1;
    AddRenderer("b", material).staticBatch = 2;
    Draw(true);
    // One blend state for two objects means the pass was applied once and kept across the change
    // of static batch. Both then go out as one batch, with b first although a was added first.
    EXPECT_EQ(m_Device.Count("SetBlendState"), 1);
    EXPECT_EQ(Draws(), (std::vector<std::string>{"batch b:0,a:0"}));
}

TEST_F(ForwardLoopTest, VertexLitShadersDrawTheirPassForTheLightmapState)
{
    const std::string shader = "SubShader { " + LightModePass("Vertex") + " " + LightModePass("VertexLM") + " " + LightModePass("VertexLMRGBM") + " }";
    struct Case
    {
        // 0xFFFF stands for a renderer without a lightmap, and 0 is a real index.
        uint16_t lightmap;
        bool rgbm;
        // Used only as the label of a failed expectation.
        int pass;
    };
    for (const Case& c : {Case{0xFFFF, false, 0}, Case{0, false, 1}, Case{0, true, 2}})
    {
        // Drops the previous case's renderer, so that each case draws a single object.
        m_Renderers.clear();
        // The number of texture units is what separates the two lightmapped cases: 4 units lead to
        // the RGBM pass and 2 to the plain one.
        gGraphicsCaps.maxTexUnits = c.rgbm ? 4 : 2;
        gGraphicsCaps.shaderLevel = 30;
        Orlen::Material* material = MakeMaterialWithShader("VertexLit", shader);
        AddRenderer("a", material).SetLightmap(c.lightmap);
        Draw(true);
        EXPECT_EQ(Draws(), (std::vector<std::string>{"a:0"})) << c.pass;
        EXPECT_EQ(m_DrawLog.front(), "vertex 0");
        // This holds a sub-shader index. It has to equal entry 0 of subShaderForPath without a
        // lightmap and entry 1 with one.
        const int type = m_Loop->opaqueObjects[0].GetSubShader();
        EXPECT_EQ(type, m_Loop->opaqueObjects[0].shader->GetParsedShader()->subShaderForPath[c.lightmap == 0xFFFF ? 0 : 1]);
        // The shader has three passes, so a single blend state shows that just one of them was
        // applied.
        EXPECT_EQ(m_Device.Count("SetBlendState"), 1);
    }
}

TEST_F(ForwardLoopTest, ACustomRendererAt3000RunsOnceInTheTransparentLoopBeforeItsQueue)
{
    CountingCustomRenderer custom(m_DrawLog, 3000);
    GetCameraRegistry().AddCustomRenderer(&custom, 3000);
    // Queue 2600 already belongs to the transparent list: the opaque draw below shows the object
    // at 2000 alone.
    Orlen::Material* early = MakeMaterialWithShader("Early", "SubShader { " + LightModePass("Always") + " }", 2600);
    Orlen::Material* late = MakeMaterialWithShader("Late", "SubShader { " + LightModePass("Always") + " }", 3100);
    Orlen::Material* opaque = MakeMaterialWithShader("Opaque", "SubShader { " + LightModePass("Always") + " }", 2000);
    AddRenderer("late", late);
    AddRenderer("early", early);
    AddRenderer("opaque", opaque);

    Draw(true);
    EXPECT_EQ(Draws(), (std::vector<std::string>{"opaque:0"}));
    Draw(false);
    EXPECT_EQ(Draws(), (std::vector<std::string>{"early:0", "custom 3000", "late:0"}));

    // With nothing left behind queue 3000, the custom renderer has no later object to run in front
    // of and must still run at the end of the loop.
    m_Renderers.clear();
    AddRenderer("early", early);
    Draw(false);
    EXPECT_EQ(Draws(), (std::vector<std::string>{"early:0", "custom 3000"}));
    EXPECT_EQ(custom.lastResults, &m_Results) << "it draws for the loop's cull";
    // The registry outlives the test and holds a pointer to this local, so it has to be taken out
    // before the function returns.
    GetCameraRegistry().RemoveCustomRenderer(&custom);
}

// A custom renderer that runs a whole forward loop of its own while the outer loop is drawing.
class NestedLoopCustomRenderer : public Renderable
{
public:
    // Owns a second loop on the same camera and deletes it in the destructor. The cull results are
    // borrowed and must outlive this object.
    NestedLoopCustomRenderer(Camera& camera, CullResults& results) : m_Loop(CreateRenderLoop(camera)), m_Results(results)
    {
        m_Loop->cullResults = &m_Results;
        // This renderer is still registered while its own loop runs. Without the switch the inner
        // loop would come across it again and recurse.
        m_Loop->suppressCustomRenderers = true;
    }
    ~NestedLoopCustomRenderer() override { DeleteRenderLoop(m_Loop); }
    // Ignores the outer loop's cull and builds its lists from its own results, so outer and inner
    // loop share no objects.
    void Render(const CullResults*, Pipeform::GlobalShaderState&) override
    {
        BuildRenderObjectLists(*m_Loop, m_Results, RenderLoopReplacement());
        DoForwardLoop(*m_Loop, m_Loop->opaqueObjects, true, false, m_Results.visibleLights, false);
    }

private:
    RenderLoop* m_Loop;
    CullResults& m_Results;
};

// Covers two ways in which entries could leak between runs: leftovers of an earlier, longer run,
// and a second loop that starts before the first one has finished.
TEST_F(ForwardLoopTest, RunsAfterOneAnotherAndALoopNestedInACustomRendererKeepEachOthersDraws)
{
    Orlen::Material* first = MakeMaterialWithShader("First", "SubShader { " + LightModePass("ForwardBase") + " }", 2000);
    Orlen::Material* second = MakeMaterialWithShader("Second", "SubShader { " + LightModePass("ForwardBase") + " }", 2200);
    AddRenderer("a", first, Vector3f(0.0f, 0.0f, 5.0f));
    AddRenderer("b", first, Vector3f(0.0f, 0.0f, 9.0f));
    AddRenderer("c", second, Vector3f(0.0f, 0.0f, 5.0f));
    AddRenderer("d", second, Vector3f(0.0f, 0.0f, 12.0f));
    Draw(true);
    EXPECT_EQ(Draws(), (std::vector<std::string>{"batch a:0,b:0", "batch c:0,d:0"}));
    // A second run over fewer objects sees none of the first run's entries.
    m_Renderers.pop_back();
    m_Renderers.pop_back();
    Draw(true);
    EXPECT_EQ(Draws(), (std::vector<std::string>{"batch a:0,b:0"}));

    AddRenderer("c", second, Vector3f(0.0f, 0.0f, 5.0f));
    AddRenderer("d", second, Vector3f(0.0f, 0.0f, 12.0f));
    // The nested loop has more entries than the outer one has drawn when it starts, sorted into
    // another order than its objects.
    std::vector<std::unique_ptr<LoggingRenderer>> inner;
    // The renderers and their cull results are declared before the nested renderer, so they are
    // destroyed after it.
    CullResults innerResults;
    for (const char* name : {"x", "y", "z", "w"})
    {
        inner.push_back(std::make_unique<LoggingRenderer>(name, m_DrawLog));
        inner.back()->materials = {first};
        // The size already counts the new element, so x, y, z and w land at depths 9, 8, 7 and 6.
        // Nearest first therefore draws them in reverse of the order they were added.
        inner.back()->SetBox(Vector3f(0.0f, 0.0f, 10.0f - float(inner.size())));
        AddVisibleNode(innerResults, *inner.back());
    }
    NestedLoopCustomRenderer nested(*m_Camera, innerResults);
    // Queue 2100 lies between the two materials at 2000 and 2200, so the nested loop runs while c
    // and d are still waiting to be drawn.
    GetCameraRegistry().AddCustomRenderer(&nested, 2100);
    Draw(true);
    EXPECT_EQ(Draws(), (std::vector<std::string>{"batch a:0,b:0", "batch w:0,z:0,y:0,x:0", "batch c:0,d:0"}));
    GetCameraRegistry().RemoveCustomRenderer(&nested);
}

TEST_F(ForwardLoopTest, AnEmptyListStillClearsAndRunsTheCustomRenderersOfItsRange)
{
    CountingCustomRenderer custom(m_DrawLog, 1000);
    GetCameraRegistry().AddCustomRenderer(&custom, 1000);
    // Asks for a colour clear, which the loop must carry out even though it has no object to draw.
    m_Camera->SetClearFlags(kCameraClearSolidColor);
    Draw(true);
    EXPECT_EQ(m_DrawLog, (std::vector<std::string>{"custom 1000"}));
    EXPECT_EQ(m_Device.Count("Clear"), 1);
    // Queue 1000 lies outside the transparent range, so this run neither calls the custom renderer
    // nor clears again.
    Draw(false);
    EXPECT_TRUE(m_DrawLog.empty());
    EXPECT_EQ(m_Device.Count("Clear"), 0);
    GetCameraRegistry().RemoveCustomRenderer(&custom);
}

TEST(ForwardShadowRecords, ALocalLightBeyondTheShadowDistanceGetsNoRecordAndAKnownLightGrowsItsBox)
{
    Matrix4x4f worldToCamera;  // looking along -z of the world: depth of a point is -z
    VisibleLight near, far, sun;
    near.lightType = far.lightType = 2;
    near.range = far.range = 1.0f;
    near.position = Vector3f(0, 0, -5);
    // At depth 30 the light lies beyond the shadow distance of 20 even when its range of 1 is
    // taken off. The near light at depth 5 is well inside.
    far.position = Vector3f(0, 0, -30);
    sun.lightType = 1;
    dynamic_array<ShadowLightRecord> records(kMemTempAlloc);
    // The box is given as a centre and a half size, so it spans -1 to 1 on each axis. The second
    // one spans 3 to 5 in x.
    const AABB first(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    const AABB second(Vector3f(4, 0, 0), Vector3f(1, 1, 1));
    ForwardLoop::AddShadowReceiver(first, near, worldToCamera, records, 20.0f);
    ForwardLoop::AddShadowReceiver(first, far, worldToCamera, records, 20.0f);
    ForwardLoop::AddShadowReceiver(first, sun, worldToCamera, records, 20.0f);
    // The near light already has a record, so this call widens that one instead of adding a third.
    // Its x range becomes -1 to 5, and y and z stay as they were.
    ForwardLoop::AddShadowReceiver(second, near, worldToCamera, records, 20.0f);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].light, &near);
    EXPECT_EQ(records[0].receiverMin, Vector3f(-1, -1, -1));
    EXPECT_EQ(records[0].receiverMax, Vector3f(5, 1, 1));
    // The directional light gets its record without a position or range having been set.
    EXPECT_EQ(records[1].light, &sun);
}

TEST(ForwardShadowRecords, WithoutACachedShadowMapTheMainLightIsDroppedAndTheBoxGrows)
{
    VisibleLight sun;
    sun.lightType = 1;
    ShadowLightRecord main;
    main.light = &sun;
    main.receiverMin = Vector3f(0, 0, 0);
    main.receiverMax = Vector3f(1, 1, 1);
    dynamic_array<ShadowLightRecord> others(kMemTempAlloc);
    ShadowMapCache* cache = ShadowMapCache::Create();
    EXPECT_EQ(ForwardLoop::StartShadowJobs(&main, others, cache, nullptr), nullptr);
    // The box is padded by 0.01 on every side, from 0 to 1 out to -0.01 to 1.01, although the call
    // returns no light.
    EXPECT_EQ(main.receiverMin, Vector3f(-0.01f, -0.01f, -0.01f));
    EXPECT_EQ(main.receiverMax, Vector3f(1.01f, 1.01f, 1.01f));
    EXPECT_EQ(main.shadowTexture, nullptr);
    ShadowMapCache::Destroy(cache);
}

TEST_F(ForwardLoopTest, ShadowReceivingSetsTheMatrixAndHalfTexelOffsets)
{
    VisibleLight point;
    point.lightType = 2;
    point.position = Vector3f(1, 2, 3);
    point.range = 4.0f;
    Matrix4x4f matrix;
    // An arbitrary position marks the matrix, so it can be recognised when it is read back from
    // the built-in values.
    matrix.SetPosition(Vector3f(7, 8, 9));
    ForwardLoop::SetupShadowReceiving(point, 5, 256, 128, matrix, Vector4f(0.25f, 2.0f, 0.1f, -4.0f), Pipeform::GetGlobalShaderState());
    int offsets = -1, positionRange = -1, world2Shadow = -1, shadowData = -1, lightmapFade = -1;
    ASSERT_TRUE(FindBuiltinVector("_LightShadowData", &shadowData));
    ASSERT_TRUE(FindBuiltinVector("orlen_LightmapFade", &lightmapFade));
    ASSERT_TRUE(FindBuiltinVector("_ShadowOffsets0", &offsets));
    ASSERT_TRUE(FindBuiltinVector("_LightPositionRange", &positionRange));
    ASSERT_TRUE(FindBuiltinMatrix("_World2Shadow", &world2Shadow));
    const BuiltinParamBlock& builtins = m_Device.GetBuiltinParamValues();
    // Half a texel is 0.5 divided by the map's size on that axis: 0.001953125 for a width of 256
    // and 0.00390625 for a height of 128.
    const float e = 0.5f / 256.0f, g = 0.5f / 128.0f;
    // The four offsets fill consecutive slots, with x changing sign first and then y, and together
    // they reach the corners around a sample.
    EXPECT_EQ(builtins.GetVector(offsets), Vector4f(-e, -g, 0, 0));
    EXPECT_EQ(builtins.GetVector(offsets + 1), Vector4f(e, -g, 0, 0));
    EXPECT_EQ(builtins.GetVector(offsets + 2), Vector4f(-e, g, 0, 0));
    EXPECT_EQ(builtins.GetVector(offsets + 3), Vector4f(e, g, 0, 0));
    // The fourth component is one over the range: a range of 4 gives 0.25.
    EXPECT_EQ(builtins.GetVector(positionRange), Vector4f(1, 2, 3, 0.25f));
    EXPECT_EQ(builtins.GetMatrix(world2Shadow).GetPosition(), Vector3f(7, 8, 9));
    EXPECT_EQ(builtins.GetVector(shadowData), Vector4f(0.25f, 2.0f, 0.1f, -4.0f));
    // The same four values go to both built-ins, so shaders can read the fade from either one.
    EXPECT_EQ(builtins.GetVector(lightmapFade), Vector4f(0.25f, 2.0f, 0.1f, -4.0f));
}
