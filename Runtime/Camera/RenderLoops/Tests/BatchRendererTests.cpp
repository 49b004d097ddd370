/*
 * Checks how BatchRenderer gathers draws, when it releases them, and what device state goes with
 * them. Logging renderers append what they are asked to draw to one shared log: "first:2" is a
 * plain draw with index 2, while "batch first:0,second:1" is a single call carrying two queued
 * draws. A test queues with Add, which may itself draw what was queued before, and reads the log
 * before or after Flush. Device state is checked through the recorded calls instead, and the last
 * helpers, for LOD fade and mirroring, are called directly without a batch.
 */
#include <gtest/gtest.h>
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/Core/RenderingProjectSettings.h"
#include "Runtime/Camera/RenderLoops/Tests/RenderLoopsTestSupport.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderKeywords.h"

namespace
{
class BatchRendererTest : public RenderLoopsTest
{
protected:
    void TearDown() override
    {
        // The settings pointer is global, so it is cleared here as well as in the test that sets
        // it; a local settings object must not stay installed for the next test.
        SetIRenderingProjectSettings(nullptr);
        RenderLoopsTest::TearDown();
    }
    // Draws queued with the same map can share a batch, and a change of map ends it, so two maps
    // are enough to stand for two passes.
    ChannelBindingMap m_PassA;
    ChannelBindingMap m_PassB;
    // The log is a member of the base fixture, so it exists before these renderers are built and
    // outlives them.
    LoggingRenderer m_First{"first", m_DrawLog};
    LoggingRenderer m_Second{"second", m_DrawLog};
    LoggingRenderer m_Third{"third", m_DrawLog};
};

} // namespace

TEST_F(BatchRendererTest, ASingleQueuedDrawIsFlushedAsAPlainDraw)
{
    BatchRenderer batch;
    batch.Add(&m_First, m_First.GetTransformInfo(), 2, &m_PassA);
    EXPECT_TRUE(m_DrawLog.empty());
    batch.Flush();
    EXPECT_EQ(m_DrawLog, (std::vector<std::string>{"first:2"}));
    EXPECT_FALSE(batch.HasQueuedDraws());
    // A flush with an empty queue must add nothing, so the log stays at one entry.
    batch.Flush();
    EXPECT_EQ(m_DrawLog.size(), 1u);
}

TEST_F(BatchRendererTest, DrawsOfOnePassGoToTheRendererInOneCall)
{
    BatchRenderer batch;
    EXPECT_EQ(batch.instances.capacity(), 128u);
    batch.Add(&m_First, m_First.GetTransformInfo(), 0, &m_PassA);
    batch.Add(&m_Second, m_Second.GetTransformInfo(), 1, &m_PassA);
    // The change of pass draws the first two together, although their indices 0 and 1 differ. The
    // third is left alone in the queue and therefore comes out as a plain draw.
    batch.Add(&m_Third, m_Third.GetTransformInfo(), 0, &m_PassB);
    batch.Flush();
    EXPECT_EQ(m_DrawLog, (std::vector<std::string>{"batch first:0,second:1", "third:0"}));
}

TEST_F(BatchRendererTest, AKeptInstanceArrayIsCollectedIntoAndComesBackEmptyWithItsCapacity)
{
    dynamic_array<BatchInstance> kept(kMemRenderer);
    // Three leftover elements show that the constructor empties the array it is given; otherwise
    // they would count as queued draws.
    kept.resize_uninitialized(3);
    {
        BatchRenderer batch(kept);
        EXPECT_TRUE(kept.empty());
        EXPECT_FALSE(batch.HasQueuedDraws());
        for (int i = 0; i < 200; ++i)
            batch.Add(&m_First, m_First.GetTransformInfo(), 0, &m_PassA);
        // All 200 draws share a pass and stay queued until this one arrives with another pass.
        // They then leave as one log entry, and this draw remains in the queue.
        batch.Add(&m_Second, m_Second.GetTransformInfo(), 1, &m_PassB);
        EXPECT_EQ(m_DrawLog.size(), 1u);
        EXPECT_TRUE(batch.HasQueuedDraws());
    }
    // The array comes back empty although a draw was still queued when the batch was destroyed,
    // and it keeps its grown capacity and memory label.
    EXPECT_TRUE(kept.empty());
    EXPECT_GE(kept.capacity(), 200u);
    EXPECT_EQ(kept.get_label(), kMemRenderer);
    const BatchInstance* storage = kept.data();
    BatchRenderer again(kept);
    again.Add(&m_Third, m_Third.GetTransformInfo(), 0, &m_PassA);
    // An unchanged address shows that the second batch collects into the storage grown by the
    // first one instead of allocating its own.
    EXPECT_EQ(again.instances.data(), storage);
    again.Flush();
    EXPECT_EQ(m_DrawLog.back(), "third:0");
}

TEST_F(BatchRendererTest, WithDynamicBatchingOffInTheBuildBatchesStillReachTheRendererUnmerged)
{
    class NoDynamicBatching final : public RenderingProjectDefaults
    {
    public:
        bool AllowsDynamicBatching() override { return false; }
    } project;
    SetIRenderingProjectSettings(&project);
    BatchRenderer batch;
    batch.Add(&m_First, m_First.GetTransformInfo(), 0, &m_PassA);
    batch.Add(&m_Second, m_Second.GetTransformInfo(), 0, &m_PassA);
    batch.Flush();
    // The project setting goes back to its default before the batch's own switch is turned off, so
    // each half shows that one switch alone is enough to prevent merging.
    SetIRenderingProjectSettings(nullptr);
    batch.allowDynamicBatching = 0;
    batch.Add(&m_First, m_First.GetTransformInfo(), 0, &m_PassA);
    batch.Add(&m_Second, m_Second.GetTransformInfo(), 0, &m_PassA);
    batch.Flush();
    EXPECT_EQ(m_DrawLog, (std::vector<std::string>{"batch(no merge) first:0,second:0", "batch(no merge) first:0,second:0"}));
}

TEST_F(BatchRendererTest, ARendererWithoutBatchedDrawingIsDrawnAtOnceAfterTheQueuedOnes)
{
    LoggingRenderer single("single", m_DrawLog, false);
    BatchRenderer batch;
    batch.Add(&m_First, m_First.GetTransformInfo(), 0, &m_PassA);
    batch.Add(&m_Second, m_Second.GetTransformInfo(), 0, &m_PassA);
    // The constructor's false makes this renderer unable to take batches. Adding it first draws
    // the queued pair and then draws it directly, which keeps the order of submission and leaves
    // the queue empty.
    batch.Add(&single, single.GetTransformInfo(), 3, &m_PassA);
    EXPECT_EQ(m_DrawLog, (std::vector<std::string>{"batch first:0,second:0", "single:3"}));
    EXPECT_FALSE(batch.HasQueuedDraws());
}

TEST_F(BatchRendererTest, APassThatRefusesBatchingDrawsEachObjectAtOnce)
{
    m_PassA.SetFlags(0);
    BatchRenderer batch;
    batch.Add(&m_First, m_First.GetTransformInfo(), 0, &m_PassA);
    batch.Add(&m_Second, m_Second.GetTransformInfo(), 0, &m_PassA);
    EXPECT_EQ(m_DrawLog, (std::vector<std::string>{"first:0", "second:0"}));
}

TEST_F(BatchRendererTest, AnotherRendererTypeStartsANewBatch)
{
    LoggingRenderer sprite("sprite", m_DrawLog, true, kRendererSprite);
    BatchRenderer batch;
    batch.Add(&m_First, m_First.GetTransformInfo(), 0, &m_PassA);
    batch.Add(&sprite, sprite.GetTransformInfo(), 0, &m_PassA);
    // First and second have the same type and pass but are not joined across the sprite, because
    // that would change the drawing order.
    batch.Add(&m_Second, m_Second.GetTransformInfo(), 0, &m_PassA);
    batch.Flush();
    EXPECT_EQ(m_DrawLog, (std::vector<std::string>{"first:0", "sprite:0", "second:0"}));
}

TEST_F(BatchRendererTest, PlainDrawsSetTheWorldMatrixAndMirroring)
{
    m_First.MutableTransformInfo().transformType = 4;
    m_First.MutableTransformInfo().worldMatrix.SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    BatchRenderer batch;
    // Cleared after the setup so that the recorded calls are those of the one draw below, and
    // index 2 is the mirroring call.
    m_Device.ClearCalls();
    batch.DrawImmediate(&m_First, m_First.GetTransformInfo(), 0, &m_PassA);
    EXPECT_EQ(m_Device.CallNames(), (std::vector<std::string>{"SetWorldMatrixAndType", "SetWorldMatrix", "SetMirroredTransform"}));
    EXPECT_EQ(m_Device.Calls()[2].arguments, "true");
    EXPECT_EQ(m_Device.GetWorldMatrix().GetPosition(), Vector3f(1.0f, 2.0f, 3.0f));
}

TEST_F(BatchRendererTest, PendingPropertiesGoToTheDeviceBeforeTheNextDrawAndAreEmptied)
{
    BatchRenderer batch;
    const float value[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    batch.pendingProperties.AddVector(kBuiltinNameIDVectorBit | 63, value);
    m_Device.ClearCalls();
    batch.DrawImmediate(&m_First, m_First.GetTransformInfo(), 0, &m_PassA);
    ASSERT_FALSE(m_Device.Calls().empty());
    EXPECT_EQ(m_Device.Calls()[0].name, "SetShaderProperties");
    EXPECT_EQ(batch.pendingProperties.GetPropertyCount(), 0);
    m_Device.ClearCalls();
    // The earlier draw emptied the pending properties, so nothing is sent a second time.
    batch.Add(&m_First, m_First.GetTransformInfo(), 0, &m_PassA);
    EXPECT_EQ(m_Device.Count("SetShaderProperties"), 0);
}

TEST_F(BatchRendererTest, LODFadeSetsTheDeviceFadeAndOneKeywordBySign)
{
    struct Case
    {
        float fade;
        bool crossfade;
        bool percentage;
    };
    const int crossfade = ShaderKeyword::Create("LOD_FADE_CROSSFADE");
    const int percentage = ShaderKeyword::Create("LOD_FADE_PERCENTAGE");
    EXPECT_EQ(crossfade, 30);
    EXPECT_EQ(percentage, 29);
    Pipeform::GlobalShaderState& context = Pipeform::GetGlobalShaderState();
    // A positive fade selects the crossfade keyword and a negative one the percentage keyword,
    // while zero selects neither. The device receives the magnitude: -0.25 arrives as 0.25.
    for (const Case& c : {Case{0.5f, true, false}, Case{-0.25f, false, true}, Case{0.0f, false, false}})
    {
        // Both keywords start enabled so that each case also shows the unwanted one being switched
        // off.
        context.keywords.Enable(crossfade);
        context.keywords.Enable(percentage);
        SetObjectLODFade(m_Device, context, c.fade);
        EXPECT_EQ(context.keywords.IsEnabled(crossfade), c.crossfade) << c.fade;
        EXPECT_EQ(context.keywords.IsEnabled(percentage), c.percentage) << c.fade;
        EXPECT_FLOAT_EQ(m_Device.GetBuiltinParamValues().GetVector(kShaderVecLODFade).x, std::fabs(c.fade));
    }
}

TEST_F(BatchRendererTest, MirroringFlipsTheWindingSign)
{
    int id = -1;
    ASSERT_TRUE(FindBuiltinVector("orlen_WorldTransformParams", &id));
    SetObjectMirrored(m_Device, true);
    EXPECT_EQ(m_Device.GetBuiltinParamValues().GetVector(id).w, -1.0f);
    SetObjectMirrored(m_Device, false);
    EXPECT_EQ(m_Device.GetBuiltinParamValues().GetVector(id).w, 1.0f);
}

TEST_F(BatchRendererTest, APassThatCouldNotBeAppliedDrawsNothingAndKeepsTheQueue)
{
    BatchRenderer batch;
    batch.Add(&m_First, m_First.GetTransformInfo(), 0, &m_PassA);
    // A null pass is neither queued nor drawn, and it does not push out the draw already waiting,
    // which the later flush still delivers.
    batch.Add(&m_Second, m_Second.GetTransformInfo(), 0, nullptr);
    batch.DrawImmediate(&m_Second, m_Second.GetTransformInfo(), 0, nullptr);
    EXPECT_TRUE(m_DrawLog.empty());
    batch.Flush();
    EXPECT_EQ(m_DrawLog, (std::vector<std::string>{"first:0"}));
}
