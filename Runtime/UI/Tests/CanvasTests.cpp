/*
 * Covers what a canvas works out from its own settings, its parents and the screen: its mode,
 * rectangle, scale, sorting, place in the registry's list and inherited alpha. A root canvas
 * drives its rect transform from the screen or a camera, while a nested one reads most of this
 * from its root. The expected sizes start from the fixture's screen of 640 by 1136 pixels. Setters
 * take effect at once in many of these tests; a change of the screen waits for UpdateCanvasRects.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <gtest/gtest.h>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Scripting/ManagedCaseTables.h"
#include "Runtime/UI/Tests/UISceneTestSupport.h"

namespace UI
{

TEST_F(UISceneTest, AFreshCanvasIsAWorldCanvasAtScaleOneWithAHundredPixelsPerUnit)
{
    GameObject& gameObject = MakeUIObject("World");
    Canvas& canvas = Add<Canvas>(gameObject);
    SceneBuilder::Activate(gameObject);
    EXPECT_EQ(canvas.GetRenderMode(), kWorldSpace);
    EXPECT_FLOAT_EQ(canvas.GetPlaneDistance(), 100.0f);
    EXPECT_FLOAT_EQ(canvas.GetScaleFactor(), 1.0f);
    EXPECT_FLOAT_EQ(canvas.GetReferencePixelsPerUnit(), 100.0f);
    // A world canvas's rectangle is its own: the screen does not drive it.
    GetCanvasRegistryPtr()->UpdateCanvasRects();
    // Had the screen driven it, the size would now be 640 by 1136.
    EXPECT_EQ(RectOf(canvas).GetSizeDelta(), Vector2f(100.0f, 100.0f));
}

TEST_F(UISceneTest, AnOverlayRootCoversTheScreenInCanvasUnits)
{
    Canvas& canvas = MakeOverlayCanvas("Root");
    canvas.SetScaleFactor(2.0f);
    RectTransform& rect = RectOf(canvas);
    // The size is the screen divided by the scale: 640 / 2 = 320 and 1136 / 2 = 568. The position
    // below is the screen's centre in pixels, which does not depend on the scale; the two pairs
    // are equal only because the scale is 2.
    EXPECT_EQ(rect.GetSizeDelta(), Vector2f(320.0f, 568.0f));
    EXPECT_EQ(rect.GetLocalScale(), Vector3f(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(rect.GetAnchoredPosition(), Vector2f(320.0f, 568.0f));
    EXPECT_EQ(rect.GetPivot(), Vector2f(0.5f, 0.5f));

    // The screen turning is picked up by the next rect update.
    m_Screen.width = 1136;
    m_Screen.height = 640;
    GetCanvasRegistryPtr()->UpdateCanvasRects();
    EXPECT_EQ(rect.GetSizeDelta(), Vector2f(568.0f, 320.0f));
}

TEST_F(UISceneTest, TheScaleFactorHasAFloorAndIgnoresNaN)
{
    Canvas& canvas = MakeOverlayCanvas("Root");
    canvas.SetScaleFactor(0.0f);
    EXPECT_FLOAT_EQ(canvas.GetScaleFactor(), Canvas::kMinimumScaleFactor);
    // A value well away from the floor, so that a NaN taken to the floor could not pass for a NaN
    // ignored. The size then shows the kept scale: 640 / 4 = 160 and 1136 / 4 = 284.
    canvas.SetScaleFactor(4.0f);
    canvas.SetScaleFactor(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(canvas.GetScaleFactor(), 4.0f);
    EXPECT_EQ(RectOf(canvas).GetSizeDelta(), Vector2f(160.0f, 284.0f));
}

// A script's cast (canvas.renderMode = (RenderMode)(-1)) or a stored value beyond the three modes
// once made the rect update follow a camera that was never there.
TEST_F(UISceneTest, ARenderModeBeyondTheThreeTakesTheNearestOne)
{
    GameObject& gameObject = MakeUIObject("Root");
    Canvas& canvas = Add<Canvas>(gameObject);
    SceneBuilder::Activate(gameObject);
    // Values below the range end at its first mode and values above it at its last; the lowest int
    // is there because it is the farthest a value can lie below. The last row is a valid mode,
    // which must pass through unchanged.
    const struct
    {
        int given, kept;
    } cases[] = {{-1, kScreenSpaceOverlay}, {int(0x80000000), kScreenSpaceOverlay}, {3, kWorldSpace}, {1, kScreenSpaceCamera}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.given);
        canvas.SetRenderMode(c.given);
        EXPECT_EQ(canvas.GetStoredRenderMode(), c.kept);
        GetCanvasRegistryPtr()->UpdateCanvasRects();
    }
}

// A stored render mode beyond the three is taken to the nearest one when the canvas is awakened
// (a scene's load runs no consistency check), and said once: later awakes, checks and frames find
// a known mode.
TEST_F(UISceneTest, AnUnknownStoredRenderModeIsReportedOnceAndTakesTheNearestMode)
{
    // Each row plants one stored value in saved bytes and loads them. Rows with a text expect one
    // report that ends in it, and the two known modes at the end expect silence.
    const struct
    {
        int32_t stored;
        int kept;
        const char* drawn; // nullptr: a known mode, read without a word
    } cases[] = {{3, kWorldSpace, "in world space"},
                 {7, kWorldSpace, "in world space"},
                 {-1, kScreenSpaceOverlay, "as a screen overlay"},
                 {std::numeric_limits<int32_t>::min(), kScreenSpaceOverlay, "as a screen overlay"},
                 {kScreenSpaceOverlay, kScreenSpaceOverlay, nullptr},
                 {kWorldSpace, kWorldSpace, nullptr}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored);
        GameObject& gameObject = MakeUIObject("Menu");
        Canvas& canvas = Add<Canvas>(gameObject);
        canvas.SetRenderMode(kScreenSpaceOverlay);
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        SaveObjectToBytes(canvas, bytes, 0);
        // The mode is the one stored word that differs between an overlay and a world canvas.
        canvas.SetRenderMode(kWorldSpace);
        // The canvas is saved once as an overlay and once as a world canvas, to find where the
        // mode is stored without knowing the layout. It stays a world canvas until the load, so a
        // row that ends as an overlay got that from the bytes.
        dynamic_array<uint8_t> world(kMemTempAlloc);
        SaveObjectToBytes(canvas, world, 0);
        // Equal lengths let the loop below compare both buffers under a single bound.
        ASSERT_EQ(bytes.size(), world.size());
        size_t at = 0;
        while (at < bytes.size() && bytes[at] == world[at])
            ++at;
        ASSERT_LT(at, bytes.size());
        // The first byte that differs is the low byte of the mode where that byte is stored first,
        // so the four bytes of the planted value cover exactly the mode's word.
        std::memcpy(bytes.data() + at, &c.stored, sizeof(c.stored));

        LogCapture log;
        // What a scene's load runs: the read and the awake, without the consistency check.
        LoadObjectFromBytes(canvas, bytes, 0);
        canvas.AwakeAfterLoad(kAwakeLoadedFromFile);
        EXPECT_EQ(canvas.GetStoredRenderMode(), c.kept);
        // Checked straight after the first awake, so the report must come from the load's own
        // steps; the same count after the frames below shows that nothing was added.
        EXPECT_EQ(log.CountContaining("has corrupt stored data"), c.drawn != nullptr ? 1 : 0);
        // Later awakes and checks hold it quietly.
        canvas.AwakeAfterLoad(kAwakeLoadedFromFile);
        canvas.CheckConsistency();
        SceneBuilder::Activate(gameObject);
        for (int frame = 0; frame < 3; ++frame)
        {
            GetCanvasRegistryPtr()->UpdateCanvasRects();
            canvas.CheckConsistency();
        }
        EXPECT_EQ(canvas.GetStoredRenderMode(), c.kept);
        EXPECT_EQ(canvas.GetRenderMode(), c.kept);
        // The message quotes the value as it was stored, not the mode it was taken to: a stored 7
        // is reported as 7 although the canvas now holds the world mode.
        const std::string message = c.drawn != nullptr ? Format("Canvas 'Menu' has corrupt stored data (an unknown render mode %d); "
                                                                "it is drawn %s.",
                                                                c.stored, c.drawn)
                                                       : std::string();
        EXPECT_EQ(log.CountContaining("has corrupt stored data"), c.drawn != nullptr ? 1 : 0);
        if (c.drawn != nullptr)
        {
            EXPECT_EQ(log.Count(message), 1);
        }
    }
}

TEST_F(UISceneTest, ACameraCanvasWithoutACameraIsDrawnAsAnOverlay)
{
    GameObject& gameObject = MakeUIObject("Root");
    Canvas& canvas = Add<Canvas>(gameObject);
    canvas.SetRenderMode(kScreenSpaceCamera);
    SceneBuilder::Activate(gameObject);
    GetCanvasRegistryPtr()->UpdateCanvasRects();
    // The stored mode stays as set and only the effective one falls back, so the wish for a camera
    // is not lost.
    EXPECT_EQ(canvas.GetStoredRenderMode(), kScreenSpaceCamera);
    EXPECT_EQ(canvas.GetRenderMode(), kScreenSpaceOverlay);
    EXPECT_EQ(RectOf(canvas).GetSizeDelta(), Vector2f(640.0f, 1136.0f));
}

TEST_F(UISceneTest, ACameraCanvasIsSizedToTheCameraAndScaledToFillItsViewAtThePlaneDistance)
{
    GameObject& cameraObject = m_Scene->Create("Camera");
    auto& camera = Add<Camera>(cameraObject);
    camera.SetFieldOfView(60.0f);
    SceneBuilder::Activate(cameraObject);
    GameObject& gameObject = MakeUIObject("Root");
    Canvas& canvas = Add<Canvas>(gameObject);
    canvas.SetRenderMode(kScreenSpaceCamera);
    canvas.SetWorldCamera(PPtr<Camera>(&camera));
    canvas.SetPlaneDistance(100.0f);
    SceneBuilder::Activate(gameObject);
    canvas.UpdateCanvasRect(true);

    const Rectf pixels = camera.GetPixelRect();
    // At distance d a camera sees a height of 2 * d * tan(fov / 2), here 2 * 100 * tan(30 degrees)
    // = about 115.47 units. Divided by the pixel height this gives the units per canvas pixel:
    // about 0.1016 if the height is 1136.
    const float expected = 2.0f * 100.0f * std::tan(30.0f * 3.14159265f / 180.0f) / pixels.height;
    EXPECT_EQ(canvas.GetRenderMode(), kScreenSpaceCamera);
    EXPECT_EQ(RectOf(canvas).GetSizeDelta(), Vector2f(pixels.width, pixels.height));
    EXPECT_NEAR(RectOf(canvas).GetLocalScale().x, expected, 1e-6f);
    // In front of the camera, along its view, at the plane distance.
    EXPECT_NEAR(Magnitude(RectOf(canvas).GetPosition() - SceneBuilder::TransformOf(cameraObject).GetPosition()), 100.0f, 1e-3f);
}

TEST_F(UISceneTest, NestedCanvasesReadTheirRootsModeAndScaleAndSortOnlyWhenTheyOverride)
{
    Canvas& root = MakeOverlayCanvas("Root", 3);
    root.SetScaleFactor(2.0f);
    GameObject& childObject = MakeUIObject("Child", root.GetGameObjectPtr());
    Canvas& child = Add<Canvas>(childObject);
    SceneBuilder::Activate(childObject);

    ASSERT_EQ(child.GetParentCanvas(), &root);
    EXPECT_EQ(root.GetNestedCanvases().size(), 1u);
    EXPECT_EQ(child.GetRenderMode(), kScreenSpaceOverlay);
    EXPECT_FLOAT_EQ(child.GetScaleFactor(), 2.0f);
    // Without overriding, the child's sorting is its root's and its own setter is ignored.
    child.SetSortingOrder(9);
    EXPECT_EQ(child.GetSortingOrder(), 3);
    // The registry lists the root alone, so this is 1: a nested canvas is numbered after the
    // listed ones.
    EXPECT_EQ(child.GetRenderOrder(), static_cast<int>(GetCanvasRegistryPtr()->GetCanvases().size()));

    // Overriding has to come first, since the order's setter is ignored without it. It also moves
    // the child from the root's nested list to the registry's, where 9 sorts after the root's 3.
    child.SetOverrideSorting(true);
    child.SetSortingOrder(9);
    EXPECT_EQ(child.GetSortingOrder(), 9);
    EXPECT_TRUE(root.GetNestedCanvases().empty());
    EXPECT_EQ(GetCanvasRegistryPtr()->GetCanvases(), (std::vector<Canvas*>{&root, &child}));

    // Switching back undoes the move: a canvas stands in one of the two lists, not in both.
    child.SetOverrideSorting(false);
    EXPECT_EQ(root.GetNestedCanvases().size(), 1u);
    EXPECT_EQ(GetCanvasRegistryPtr()->GetCanvases(), (std::vector<Canvas*>{&root}));
}

TEST_F(UISceneTest, TheRegistryListsOverlaysBySortingOrderAndCameraCanvasesFarthestFirst)
{
    Canvas& five = MakeOverlayCanvas("Five", 5);
    Canvas& one = MakeOverlayCanvas("One", 1);
    Canvas& laterFive = MakeOverlayCanvas("LaterFive", 5);
    Canvas& three = MakeOverlayCanvas("Three", 3);
    const CanvasRegistry& registry = *GetCanvasRegistryPtr();
    // Ascending order, whatever the order of creation; the two canvases at 5 keep the order in
    // which they were added.
    EXPECT_EQ(registry.GetCanvases(), (std::vector<Canvas*>{&one, &three, &five, &laterFive}));
    EXPECT_EQ(laterFive.GetRenderOrder(), 3);
    // The list is in its new order as soon as the setter returns, without a call to SortCanvases.
    one.SetSortingOrder(7);
    EXPECT_EQ(registry.GetCanvases(), (std::vector<Canvas*>{&three, &five, &laterFive, &one}));
    // Adding a listed canvas again places it anew; one removal takes it out.
    GetCanvasRegistryPtr()->AddCanvas(three);
    EXPECT_EQ(registry.GetCanvases(), (std::vector<Canvas*>{&three, &five, &laterFive, &one}));
    GetCanvasRegistryPtr()->RemoveCanvas(three);
    EXPECT_EQ(registry.GetCanvases(), (std::vector<Canvas*>{&five, &laterFive, &one}));
    GetCanvasRegistryPtr()->AddCanvas(three);

    GameObject& cameraObject = m_Scene->Create("Camera");
    auto& camera = Add<Camera>(cameraObject);
    SceneBuilder::Activate(cameraObject);
    std::vector<Canvas*> cameraCanvases;
    // Created nearest first, so the expected order is the reverse of creation and cannot come
    // about by chance.
    for (float distance : {50.0f, 100.0f})
    {
        GameObject& gameObject = MakeUIObject("CameraCanvas");
        Canvas& canvas = Add<Canvas>(gameObject);
        canvas.SetRenderMode(kScreenSpaceCamera);
        canvas.SetWorldCamera(PPtr<Camera>(&camera));
        canvas.SetPlaneDistance(distance);
        SceneBuilder::Activate(gameObject);
        cameraCanvases.push_back(&canvas);
    }
    GetCanvasRegistryPtr()->SortCanvases();
    const std::vector<Canvas*>& listed = registry.GetCanvases();
    ASSERT_EQ(listed.size(), 6u);
    // The four overlays fill places 0 to 3. The canvas at distance 100 comes next and the one at
    // 50 last, so the nearer is drawn over the farther.
    EXPECT_EQ(listed[4], cameraCanvases[1]);
    EXPECT_EQ(listed[5], cameraCanvases[0]);
}

TEST_F(UISceneTest, TheSortKeyPutsTheLayerValueAboveTheOrder)
{
    GameObject& gameObject = MakeUIObject("World");
    Canvas& canvas = Add<Canvas>(gameObject);
    SceneBuilder::Activate(gameObject);
    ASSERT_EQ(canvas.GetRenderMode(), kWorldSpace);
    // The order is shifted by 32768 to make it unsigned: 0 becomes 0x8000, -32768 becomes 0 and
    // 32767 becomes 0xFFFF. The whole range thus fits the lower 16 bits and never carries into the
    // layer's half, and keys compare as plain unsigned numbers.
    EXPECT_EQ(canvas.GetCanvasSortKey(), 0x80008000u);
    canvas.SetSortingOrder(-32768);
    EXPECT_EQ(canvas.GetCanvasSortKey(), 0x80000000u);
    canvas.SetSortingOrder(32767);
    EXPECT_EQ(canvas.GetCanvasSortKey(), 0x8000FFFFu);
}

TEST_F(UISceneTest, GroupsMultiplyTheirAlphaUpToTheCanvasUnlessOneIgnoresItsParents)
{
    Canvas& root = MakeOverlayCanvas("Root");
    GameObject& outer = MakeUIObject("Outer", root.GetGameObjectPtr());
    GameObject& inner = MakeUIObject("Inner", &outer);
    CanvasGroup& outerGroup = Add<CanvasGroup>(outer);
    CanvasGroup& innerGroup = Add<CanvasGroup>(inner);
    SceneBuilder::Activate(outer);
    outerGroup.SetAlpha(0.5f);
    innerGroup.SetAlpha(0.5f);
    Transform* stop = &SceneBuilder::TransformOf(*root.GetGameObjectPtr());
    EXPECT_FLOAT_EQ(CanvasGroup::ComputeAlpha(&SceneBuilder::TransformOf(inner), stop, 1.0f), 0.25f);

    // Alpha is clamped to 1 at the top. The group then goes back to 0.5, which the products below
    // count on: 0.5 * 0.5 * 0.5 = 0.125.
    innerGroup.SetAlpha(7.0f);
    EXPECT_FLOAT_EQ(innerGroup.GetAlpha(), 1.0f);
    innerGroup.SetAlpha(0.5f);
    // A group that ignores its parents stops the walk with its own alpha.
    GameObject& ignoring = MakeUIObject("Ignoring", &inner);
    CanvasGroup& ignoringGroup = Add<CanvasGroup>(ignoring);
    SceneBuilder::Activate(ignoring);
    ignoringGroup.SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::ComputeAlpha(&SceneBuilder::TransformOf(ignoring), stop, 1.0f), 0.125f);
    ignoringGroup.SetIgnoreParentGroups(true);
    // The last argument is 0.5 here instead of 1, to show that a walk stopped by an ignoring group
    // leaves it out as well: counted in, it would give 0.25.
    EXPECT_FLOAT_EQ(CanvasGroup::ComputeAlpha(&SceneBuilder::TransformOf(ignoring), stop, 0.5f), 0.5f);
    // A disabled group counts for nothing.
    outerGroup.SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::ComputeAlpha(&SceneBuilder::TransformOf(inner), stop, 1.0f), 0.5f);
}

TEST_F(UISceneTest, ANestedCanvasInheritsItsParentsAlphaAndAGroupOnItsOwnObjectCountsOnce)
{
    Canvas& root = MakeOverlayCanvas("Root");
    CanvasGroup& rootGroup = Add<CanvasGroup>(*root.GetGameObjectPtr());
    SceneBuilder::Activate(*root.GetGameObjectPtr());
    rootGroup.SetAlpha(0.5f);
    GameObject& childObject = MakeUIObject("Child", root.GetGameObjectPtr());
    Canvas& child = Add<Canvas>(childObject);
    CanvasGroup& childGroup = Add<CanvasGroup>(childObject);
    SceneBuilder::Activate(childObject);
    childGroup.SetAlpha(0.5f);
    ASSERT_EQ(child.GetParentCanvas(), &root);
    EXPECT_FLOAT_EQ(GetInheritedAlpha(root), 0.5f);
    // The root's 0.5 times the child's 0.5. Counting the child's group both for the canvas and for
    // its object would give 0.125.
    EXPECT_FLOAT_EQ(GetInheritedAlpha(child), 0.25f);
}

TEST_F(UISceneTest, TheDefaultMaterialIsMadeOnce)
{
    Orlen::Material* material = Canvas::GetDefaultCanvasMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(Canvas::GetDefaultCanvasMaterial(), material);
    EXPECT_EQ(material->GetName(), std::string("Default UI Material"));
    // Made for the run; the test's process goes on without it.
    DestroyObject(material);
}
TEST_F(UISceneTest, TheWillRenderStepRaisesTheManagedEventEveryFrameEvenWithoutCanvases)
{
    // With no canvas listed, the step has nothing to prepare, so whatever the managed side counts
    // comes from the event itself.
    ASSERT_TRUE(GetCanvasRegistryPtr()->GetCanvases().empty());
    EXPECT_EQ(RunManagedCaseTable("OrlenTests.UI", "CanvasCases", "Subscribe"), "");
    GetCanvasRegistryPtr()->WillRenderCanvases();
    GetCanvasRegistryPtr()->WillRenderCanvases();
    EXPECT_EQ(RunManagedCaseTable("OrlenTests.UI", "CanvasCases", "CountAndUnsubscribe"), "");
}

// Parent-canvas links follow the transforms; transforms linked round by hand (no loaded hierarchy
// keeps such a loop) would make two canvases each other's parent, and every walk up the canvases
// (root, sorting and pixel hosts, bounds) go round for ever. The link is refused with an error
// naming both canvases.
TEST_F(UISceneTest, AParentCanvasNestedBelowTheCanvasIsRefusedWithAnError)
{
    Canvas& root = MakeOverlayCanvas("Outer");
    GameObject& innerObject = MakeUIObject("Inner", root.GetGameObjectPtr());
    Canvas& inner = Add<Canvas>(innerObject);
    SceneBuilder::Activate(innerObject);
    ASSERT_EQ(inner.GetParentCanvas(), &root);

    Transform& outerTransform = RectOf(root);
    Transform& innerTransform = RectOf(inner);
    // The outer transform is hung below the inner one, but the inner canvas is not told and still
    // has the outer as its parent. Looking upwards from the outer canvas now finds the inner one,
    // which would close the circle.
    outerTransform.GetChildrenInternal().clear();
    innerTransform.SetFatherInternal(nullptr);
    innerTransform.GetChildrenInternal().push_back(&outerTransform);
    outerTransform.SetFatherInternal(&innerTransform);

    LogCapture capture;
    // Only this canvas searches again. It finds 'Inner', whose own parents lead back to 'Outer',
    // so the link is dropped and one message logged.
    root.UpdateParentCanvas();
    EXPECT_EQ(capture.Messages(), std::vector<std::string>{"Canvas 'Outer': its parent canvas 'Inner' is nested below it, as the "
                                                           "hierarchy loops; it is kept as a root canvas."});
    EXPECT_EQ(root.GetParentCanvas(), nullptr);
    // Both walks start at the inner canvas and must end at the outer one, which they can do only
    // because it has no parent.
    EXPECT_EQ(&inner.GetRootCanvas(), &root);
    EXPECT_EQ(&inner.GetSortingHost(), &root);

    // The transforms are linked as they were before the scene is torn down, both directions of
    // each link by hand. The outer canvas then searches once more and finds nothing above it,
    // while the inner one has kept its parent throughout.
    innerTransform.GetChildrenInternal().clear();
    outerTransform.SetFatherInternal(nullptr);
    outerTransform.GetChildrenInternal().push_back(&innerTransform);
    innerTransform.SetFatherInternal(&outerTransform);
    root.UpdateParentCanvas();
    EXPECT_EQ(root.GetParentCanvas(), nullptr);
    EXPECT_EQ(inner.GetParentCanvas(), &root);
}
} // namespace UI
