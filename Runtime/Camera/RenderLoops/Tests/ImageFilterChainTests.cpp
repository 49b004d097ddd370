/*
 * Drives image filter chains with a callback that records its source and destination instead of
 * drawing, so each test can check how textures pass from filter to filter. Most tests work on the
 * fixture's own chain: add filters, call Prepare to take the targets from the temporary texture
 * pool, then call DoRender to run the filters and give the targets back. The last two tests
 * register filters on a camera and run a whole Cull and Render. The pool's taken count is the
 * check that no target stays behind.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Camera/RenderLoops/ImageFilters.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/Tests/CameraRenderTestSupport.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/ObjectCreation.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// What each filter call saw: its component's index, its source and destination.
struct FilterCall
{
    int component;
    RenderTexture* source;
    RenderTexture* destination;
    bool sourceUpright;
};
// The filter callback is a plain function with no user data, so its records and the object it
// looks components up in are globals. SetUp renews both for each test.
std::vector<FilterCall> gFilterCalls;
GameObject* gFilterObject = nullptr;

void RecordFilter(Object* component, Object* source, Object* destination)
{
    auto* from = static_cast<RenderTexture*>(source);
    // The index is looked up in gFilterObject, so this callback works only for that object's
    // components. A null source counts as upright.
    gFilterCalls.push_back({gFilterObject->GetComponentIndex(static_cast<Component*>(component)), from,
                            static_cast<RenderTexture*>(destination), from == nullptr || from->GetTexelSizeY() > 0.0f});
}
// Differs from RecordFilter only by address, which is enough to make a second, distinct filter on
// the same component.
void OtherFilter(Object*, Object*, Object*) {}


// A game object whose light, camera and mesh filter (components 1, 2, 3) own the filters.
class ImageFilterChain : public CameraRenderTest
{
protected:
    void SetUp() override
    {
        CameraRenderTest::SetUp();
        // Prepare makes no targets while this is 0, so the tests need it on; one test turns it off
        // again to see the refusal.
        gGraphicsCaps.npotRenderTextures = 1;
        for (bool& supported : gGraphicsCaps.supportsRenderTextureFormat)
            supported = true;
        CreateTempTexturePool();
        // Camera-sized targets come out as 64 by 32 through this rect. The pointer refers to a
        // fixture member, so TearDown has to clear it.
        SetIRenderTextureCameras(&m_Rect);
        // The Transform takes index 0, so the filter owners start at 1.
        gFilterObject = CreateGameObject("Filters", "Transform", "Light", "Camera", "MeshFilter", nullptr);
        gFilterCalls.clear();
    }
    void TearDown() override
    {
        // The order matters: the chain may still hold pool textures, and the active texture may be
        // one of them, so both let go before the pool is emptied and destroyed.
        m_Filters.reset();
        RenderTexture::SetActive(nullptr);
        GetTempTexturePool()->ReleaseAll();
        DestroyTempTexturePool();
        SetIRenderTextureCameras(nullptr);
        // The game object goes with its components.
        DestroyObjectImmediate(gFilterObject, true);
        gFilterObject = nullptr;
        CameraRenderTest::TearDown();
    }
    ImageFilter Filter(int component, bool afterOpaque = false, bool toLDR = false, ImageFilterCallback function = &RecordFilter) const
    {
        // ImageFilter takes toLDR before afterOpaque, the reverse of this method's parameters.
        // Both are bools, so a swap would compile without a word.
        return ImageFilter{gFilterObject->GetComponentAt(component), function, toLDR, afterOpaque};
    }
    ImageFilters& Filters() { return *m_Filters; }

    FixedCameraRect m_Rect{64, 32};
    // Held by pointer so that TearDown can destroy the chain while the pool still exists.
    std::unique_ptr<ImageFilters> m_Filters = std::make_unique<ImageFilters>();
};
} // namespace

TEST_F(ImageFilterChain, FiltersRunInComponentOrderAndLeaveByTheirPair)
{
    // Adding 3, 1, 2 and reading back 1, 2, 3 shows that the component index decides the order,
    // not the order of the calls.
    for (int component : {3, 1, 2})
        Filters().AddImageFilter(Filter(component));
    Filters().AddImageFilter(Filter(1, false, false, &OtherFilter));
    // Goes into the after-opaque list, so the other list has four entries and not five.
    Filters().AddImageFilter(Filter(2, true));
    ASSERT_EQ(Filters().GetAfterEverythingFilters().size(), 4u);
    std::vector<int> order;
    for (const ImageFilter& filter : Filters().GetAfterEverythingFilters())
        order.push_back(gFilterObject->GetComponentIndex(static_cast<Component*>(filter.component)));
    EXPECT_EQ(order, (std::vector<int>{1, 1, 2, 3})) << "one component's entries keep the order they came in";
    EXPECT_EQ(Filters().GetAfterEverythingFilters()[1].renderFunc, &OtherFilter);
    EXPECT_EQ(Filters().GetAfterOpaqueFilters().size(), 1u);
    // Component 1 has two entries with different functions. The match is on component and function
    // together, so OtherFilter's entry stays.
    Filters().RemoveImageFilter(gFilterObject->GetComponentAt(1), &RecordFilter);
    EXPECT_EQ(Filters().GetAfterEverythingFilters().size(), 3u) << "only the equal pair goes";
    // Component 2 has one entry in each list with the same function, so a single call empties the
    // after-opaque list and takes the other list from three to two.
    Filters().RemoveImageFilter(gFilterObject->GetComponentAt(2), &RecordFilter);
    EXPECT_EQ(Filters().GetAfterEverythingFilters().size(), 2u);
    EXPECT_TRUE(Filters().GetAfterOpaqueFilters().empty()) << "from both lists";
}

TEST_F(ImageFilterChain, WithoutFiltersNothingIsTaken)
{
    Filters().Prepare(false, false, 1);
    EXPECT_EQ(Filters().GetFirstTarget(), nullptr);
    EXPECT_EQ(GetTempTexturePool()->GetTakenCount(), 0u);
    // Taken by the test itself, so that the active texture is a known one and not null when
    // DoRender looks at it.
    RenderTexture* active = ImageFilters::GetTemporaryTarget(false, false, 1);
    RenderTexture::SetActive(active);
    Filters().DoRender(nullptr, false, false, false, false);
    EXPECT_EQ(Filters().GetLastTarget(), active) << "the active render texture of the moment";
}

TEST_F(ImageFilterChain, OneFilterReadsTheSceneAndWritesTheDestination)
{
    Filters().AddImageFilter(Filter(1));
    Filters().Prepare(false, false, 1);
    // Read before DoRender, which gives the targets back and leaves GetFirstTarget null.
    RenderTexture* scene = Filters().GetFirstTarget();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(Filters().GetSecondTarget(), nullptr);
    EXPECT_EQ(scene->GetWidth(), 64);
    EXPECT_STREQ(scene->GetName(), "ImageEffects Temp");
    Filters().DoRender(nullptr, false, false, false, false);
    ASSERT_EQ(gFilterCalls.size(), 1u);
    EXPECT_EQ(gFilterCalls[0].source, scene);
    EXPECT_EQ(gFilterCalls[0].destination, nullptr) << "the screen";
    EXPECT_EQ(GetTempTexturePool()->GetTakenCount(), 0u) << "both targets are back in the pool";
    EXPECT_EQ(Filters().GetFirstTarget(), nullptr);
}

TEST_F(ImageFilterChain, TwoFiltersPingPongThroughAPoolTexture)
{
    Filters().AddImageFilter(Filter(1));
    Filters().AddImageFilter(Filter(2));
    Filters().Prepare(false, false, 1);
    RenderTexture* scene = Filters().GetFirstTarget();
    scene->SetVerticalFlip(false); // as a grab leaves it
    // This texture belongs to the caller, so DoRender must not return it to the pool; it accounts
    // for the count of 1 at the end.
    RenderTexture* destination = ImageFilters::GetTemporaryTarget(false, false, 1);
    Filters().DoRender(destination, false, false, false, false);
    ASSERT_EQ(gFilterCalls.size(), 2u);
    EXPECT_EQ(gFilterCalls[0].source, scene);
    // With two filters the path is scene, intermediate, destination. The intermediate has to
    // differ from the destination, or the second filter would read the texture it writes.
    RenderTexture* between = gFilterCalls[0].destination;
    ASSERT_NE(between, nullptr);
    EXPECT_NE(between, destination);
    EXPECT_EQ(gFilterCalls[1].source, between);
    EXPECT_EQ(gFilterCalls[1].destination, destination);
    // The scene texture is back in the pool by now but not destroyed, so its state can still be
    // read.
    EXPECT_GT(scene->GetTexelSizeY(), 0.0f) << "the first filter's source is marked upright";
    EXPECT_EQ(Filters().GetLastTarget(), destination);
    EXPECT_EQ(GetTempTexturePool()->GetTakenCount(), 1u) << "only the caller's destination is still taken";
}

TEST_F(ImageFilterChain, AnLDRFilterGivesItsHDRInputBackAtOnce)
{
    Filters().AddImageFilter(Filter(1));
    Filters().AddImageFilter(Filter(2, false, true));
    Filters().AddImageFilter(Filter(3));
    // The second argument asks for HDR targets. The path is then HDR scene, filter 1, HDR
    // intermediate, filter 2, LDR intermediate, filter 3, screen.
    Filters().Prepare(false, true, 1);
    const int hdr = GetGfxDevice().GetDefaultHDRRenderTextureFormat();
    const int ldr = GetGfxDevice().GetDefaultRenderTextureFormat();
    // If both formats were equal, the format checks below would pass whatever the chain did.
    ASSERT_NE(hdr, ldr);
    Filters().DoRender(nullptr, false, false, false, true);
    ASSERT_EQ(gFilterCalls.size(), 3u);
    EXPECT_EQ(gFilterCalls[0].destination->GetColorFormat(), hdr) << "the first intermediate is HDR";
    EXPECT_EQ(gFilterCalls[1].destination->GetColorFormat(), ldr) << "the LDR filter writes an LDR texture";
    EXPECT_EQ(gFilterCalls[2].source, gFilterCalls[1].destination);
    EXPECT_EQ(GetTempTexturePool()->GetTakenCount(), 0u);
}

TEST_F(ImageFilterChain, AfterOpaqueFiltersWriteTheSecondTargetForTheRest)
{
    // This filter runs after the opaque objects and writes LDR, so the second target is LDR even
    // though Prepare is asked for HDR.
    Filters().AddImageFilter(Filter(1, true, true));
    Filters().AddImageFilter(Filter(2));
    Filters().Prepare(true, true, 1);
    RenderTexture* second = Filters().GetSecondTarget();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetColorFormat(), GetGfxDevice().GetDefaultRenderTextureFormat()) << "after an LDR after-opaque filter";
    EXPECT_EQ(second->GetDepthFormat(), 0);
    EXPECT_NE(Filters().GetFirstTarget()->GetDepthFormat(), 0);
    EXPECT_EQ(Filters().GetSourceTexture(true, false), second);
    // The chain runs in two parts, and the third argument picks the after-opaque one. The targets
    // must survive this call because the second part still reads the second target; only after
    // that part is the taken count 0.
    Filters().DoRender(nullptr, true, true, false, true);
    ASSERT_EQ(gFilterCalls.size(), 1u);
    EXPECT_EQ(gFilterCalls[0].source, Filters().GetFirstTarget());
    EXPECT_EQ(gFilterCalls[0].destination, second);
    Filters().DoRender(nullptr, true, false, false, true);
    ASSERT_EQ(gFilterCalls.size(), 2u);
    EXPECT_EQ(gFilterCalls[1].source, second);
    EXPECT_EQ(GetTempTexturePool()->GetTakenCount(), 0u);
}

TEST_F(ImageFilterChain, AForcedCameraWithoutFiltersCopiesTheScene)
{
    // The first argument forces the camera into a texture, so a first target exists even though
    // the chain has no filters.
    Filters().Prepare(true, false, 1);
    ASSERT_NE(Filters().GetFirstTarget(), nullptr);
    RenderTexture* destination = ImageFilters::GetTemporaryTarget(false, false, 1);
    LogCapture log;
    // The scene sits in the first target and no filter would move it on, so DoRender has to copy
    // it to the destination. The logged message is the proof that the copy was tried.
    Filters().DoRender(destination, true, false, false, false);
    // No "Hidden/BlitCopy" in this test: the copy reports it and draws nothing.
    EXPECT_EQ(log.Count("Unable to use Blit. Shader is not yet initialized!"), 1);
    EXPECT_EQ(Filters().GetLastTarget(), destination) << "the run counts as having copied";
}

TEST_F(ImageFilterChain, WithoutNonPowerOfTwoTargetsTheFiltersAreOffOnce)
{
    gGraphicsCaps.npotRenderTextures = 0;
    Filters().AddImageFilter(Filter(1));
    LogCapture log;
    Filters().Prepare(false, false, 1);
    // The second call meets the same condition and must stay silent, so the count below is still
    // 1.
    Filters().Prepare(false, false, 1);
    EXPECT_EQ(log.Count("can't use image filters (npot-RT are not supported or RT are disabled completely)"), 1);
    EXPECT_EQ(Filters().GetFirstTarget(), nullptr);
    // Without targets the registered filter is skipped, not called with null textures.
    Filters().DoRender(nullptr, false, false, false, false);
    EXPECT_TRUE(gFilterCalls.empty());
}

// A camera's render with filters registered as scripts register them: the scene goes into the
// filters' first target and the last filter writes the camera's target texture; an after-opaque
// filter forces the camera into a texture and runs inside the render loop, before the rest.
TEST_F(ImageFilterChain, CamerasRunTheirFiltersAroundTheirRender)
{
    auto* target = static_cast<RenderTexture*>(CreateObjectOfClass(kClassRenderTexture, 0, kMemBaseObject, kCreateObjectDefault));
    m_Objects.push_back(target);
    target->SetWidth(64);
    target->SetHeight(32);
    Camera& camera = MakeCamera("Camera");
    camera.SetTargetTexture(target);
    camera.SetClearFlags(kCameraClearSolidColor);
    ICameraImageFilters& cameras = GetRenderLoopImageFilters();
    // Registers on the camera, not on the fixture's m_Filters, which stays empty in this test.
    cameras.AddImageFilter(camera, Filter(1));
    EXPECT_FALSE(camera.HasAfterOpaqueImageFilters());

    CullResults results;
    camera.Cull(results);
    camera.Render(results, kCameraRenderSetTargets);
    ASSERT_EQ(gFilterCalls.size(), 1u);
    ASSERT_NE(gFilterCalls[0].source, nullptr);
    EXPECT_NE(gFilterCalls[0].source, target) << "the scene was drawn into a pool texture";
    EXPECT_EQ(gFilterCalls[0].destination, target);
    EXPECT_EQ(GetTempTexturePool()->GetTakenCount(), 0u);

    // Cleared so that the indices below count from the second render.
    gFilterCalls.clear();
    cameras.AddImageFilter(camera, Filter(2, true));
    EXPECT_TRUE(camera.HasAfterOpaqueImageFilters());
    EXPECT_TRUE(camera.GetForceIntoTexture());
    CullResults again;
    camera.Cull(again);
    camera.Render(again, kCameraRenderSetTargets);
    // The filter from the first render is still registered, so this render runs two.
    ASSERT_EQ(gFilterCalls.size(), 2u);
    EXPECT_EQ(gFilterCalls[0].component, 2) << "the after-opaque filter first";
    EXPECT_EQ(gFilterCalls[1].component, 1);
    EXPECT_EQ(gFilterCalls[1].source, gFilterCalls[0].destination) << "the rest reads the after-opaque output";
    EXPECT_EQ(gFilterCalls[1].destination, target);
    EXPECT_EQ(GetTempTexturePool()->GetTakenCount(), 0u);

    // Builds a new, equal filter value: removal goes by component and function, not by the
    // identity of the object that was added.
    cameras.RemoveImageFilter(camera, Filter(2, true));
    EXPECT_FALSE(camera.HasAfterOpaqueImageFilters());
}

TEST_F(ImageFilterChain, TheFiltersIntermediatesTakeAMultisampledTargetsSamplesOnTheForwardPath)
{
    auto* target = static_cast<RenderTexture*>(CreateObjectOfClass(kClassRenderTexture, 0, kMemBaseObject, kCreateObjectDefault));
    m_Objects.push_back(target);
    target->SetWidth(64);
    target->SetHeight(32);
    target->SetAntiAliasing(4);
    Camera& camera = MakeCamera("Camera");
    camera.SetTargetTexture(target);
    camera.SetRenderingPath(kRenderingPathForward);
    // The caps are global state, so the old values are kept and put back at the end.
    const bool savedMultiSample = gGraphicsCaps.hasMultiSample, savedPrePass = gGraphicsCaps.hasPrePassRenderLoop;
    gGraphicsCaps.hasMultiSample = true;
    gGraphicsCaps.hasPrePassRenderLoop = true;
    // The target's 4 samples count only on the forward path, with multisampling on the device and
    // a target texture set. The second half of the test takes away one condition at a time and
    // expects 1.
    EXPECT_EQ(camera.GetIntermediateAntiAliasing(), 4);
    GetRenderLoopImageFilters().AddImageFilter(camera, Filter(1));
    CullResults results;
    camera.Cull(results);
    camera.Render(results, kCameraRenderSetTargets);
    ASSERT_EQ(gFilterCalls.size(), 1u);
    ASSERT_NE(gFilterCalls[0].source, nullptr);
    EXPECT_EQ(gFilterCalls[0].source->GetAntiAliasing(), 4) << "the scene's intermediate";
    GetRenderLoopImageFilters().RemoveImageFilter(camera, Filter(1));

    camera.SetRenderingPath(kRenderingPathPrePass);
    EXPECT_EQ(camera.GetIntermediateAntiAliasing(), 1) << "the pre-pass resolves before the filters";
    // Back to the forward path, so that missing multisampling is the only reason left for the 1.
    camera.SetRenderingPath(kRenderingPathForward);
    gGraphicsCaps.hasMultiSample = false;
    EXPECT_EQ(camera.GetIntermediateAntiAliasing(), 1) << "a device without multisampling";
    gGraphicsCaps.hasMultiSample = true;
    camera.SetTargetTexture(nullptr);
    EXPECT_EQ(camera.GetIntermediateAntiAliasing(), 1) << "no target texture";
    gGraphicsCaps.hasMultiSample = savedMultiSample;
    gGraphicsCaps.hasPrePassRenderLoop = savedPrePass;
}
