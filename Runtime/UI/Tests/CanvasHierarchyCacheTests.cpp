#include <gtest/gtest.h>
#include "Runtime/UI/Tests/UISceneTestSupport.h"

// What canvases and renderers keep of the hierarchy (a canvas's root and hosts and its enabled
// parent, a renderer's nearest canvas, whether anything below a nested canvas is drawn) follows
// every change that can alter it.
namespace UI
{
namespace
{
class CanvasHierarchyCacheTest : public UISceneTest
{
protected:
    Canvas& MakeNestedCanvas(const char* name, GameObject& parent)
    {
        GameObject& gameObject = MakeUIObject(name, &parent);
        Canvas& canvas = Add<Canvas>(gameObject);
        SceneBuilder::Activate(gameObject);
        return canvas;
    }

    static void Move(GameObject& gameObject, GameObject& newParent)
    {
        ASSERT_TRUE(SceneBuilder::TransformOf(gameObject).SetParent(&SceneBuilder::TransformOf(newParent), 0));
    }
};
} // namespace

TEST_F(CanvasHierarchyCacheTest, TheRootAndHostsOfADeepCanvasFollowOverridesMovesAndDisabledParents)
{
    Canvas& root = MakeOverlayCanvas("Root");
    Canvas& other = MakeOverlayCanvas("Other");
    Canvas& a = MakeNestedCanvas("A", root.GetGameObject());
    Canvas& b = MakeNestedCanvas("B", a.GetGameObject());
    Canvas& c = MakeNestedCanvas("C", b.GetGameObject());
    EXPECT_EQ(&c.GetRootCanvas(), &root);
    EXPECT_EQ(&c.GetSortingHost(), &root);
    EXPECT_EQ(&c.GetPixelHost(), &root);

    a.SetOverrideSorting(true);
    a.SetOverridePixelPerfect(true);
    EXPECT_EQ(&c.GetSortingHost(), &a) << "an ancestor that overrides hosts the canvases below it";
    EXPECT_EQ(&c.GetPixelHost(), &a);

    Move(b.GetGameObject(), other.GetGameObject());
    EXPECT_EQ(b.GetParentCanvas(), &other);
    EXPECT_EQ(&c.GetRootCanvas(), &other) << "a canvas below a moved one has the new root";
    EXPECT_EQ(&c.GetSortingHost(), &other);

    b.SetEnabled(false);
    EXPECT_EQ(c.GetParentCanvas(), &other) << "a disabled canvas is passed over";
    b.SetEnabled(true);
    EXPECT_EQ(c.GetParentCanvas(), &b);
    EXPECT_EQ(&c.GetRootCanvas(), &other);
    // The canvas disabled above, then its parent: the search passes both.
    b.SetEnabled(false);
    other.SetEnabled(false);
    EXPECT_EQ(c.GetParentCanvas(), nullptr);
    EXPECT_EQ(&c.GetRootCanvas(), &c);
}

TEST_F(CanvasHierarchyCacheTest, ARendererFindsTheCanvasThatCameBetweenOnceItMovesAndSoDoRenderersBelowIt)
{
    Orlen::Material* material = MakeMaterial();
    Canvas& root = MakeOverlayCanvas("Root");
    GameObject& plain = MakeUIObject("Plain", &root.GetGameObject());
    SceneBuilder::Activate(plain);
    CanvasRenderer& upper = MakeImage("Upper", plain, Vector2f(0, 0), 10, material);
    CanvasRenderer& lower = MakeImage("Lower", upper.GetGameObject(), Vector2f(0, 0), 10, material);
    EXPECT_EQ(upper.GetCanvas(), &root);
    EXPECT_EQ(lower.GetCanvas(), &root);

    // A canvas on the plain object stands between once the renderers move below it again.
    Canvas& between = Add<Canvas>(plain);
    GameObject& holder = MakeUIObject("Holder", &plain);
    SceneBuilder::Activate(holder);
    Move(upper.GetGameObject(), holder);
    EXPECT_EQ(upper.GetCanvas(), &between);
    EXPECT_EQ(lower.GetCanvas(), &between) << "told of the move after the renderer above it";

    // Moved out from under it: the root again, for both.
    Move(upper.GetGameObject(), root.GetGameObject());
    EXPECT_EQ(upper.GetCanvas(), &root);
    EXPECT_EQ(lower.GetCanvas(), &root);
}

TEST_F(CanvasHierarchyCacheTest, ANestedCanvasHasAPlaceholderInItsParentOnlyWhileSomethingBelowItIsDrawn)
{
    Orlen::Material* material = MakeMaterial();
    Canvas& root = MakeOverlayCanvas("Root");
    Canvas& outer = MakeNestedCanvas("Outer", root.GetGameObject());
    Canvas& inner = MakeNestedCanvas("Inner", outer.GetGameObject());
    RunCanvasFrame();
    EXPECT_TRUE(root.GetRenderData().entries.empty()) << "nothing below is drawn";

    CanvasRenderer& image = MakeImage("Image", inner.GetGameObject(), Vector2f(0, 0), 10, material);
    RunCanvasFrame();
    ASSERT_EQ(root.GetRenderData().entries.size(), 1u) << "one placeholder, for the outer canvas";
    EXPECT_TRUE(root.GetRenderData().entries[0].nestedCanvas);
    ASSERT_EQ(outer.GetRenderData().entries.size(), 1u);
    EXPECT_TRUE(outer.GetRenderData().entries[0].nestedCanvas);
    EXPECT_EQ(inner.GetRenderData().entries.size(), 1u);

    // Below a disabled canvas the image is nobody's: the placeholders go at the next rebuild.
    Canvas& off = Add<Canvas>(image.GetGameObject());
    off.SetEnabled(false);
    root.SetRenderDataFlags(kCanvasRebuildEntries);
    outer.SetRenderDataFlags(kCanvasRebuildEntries);
    inner.SetRenderDataFlags(kCanvasRebuildEntries);
    RunCanvasFrame();
    EXPECT_TRUE(root.GetRenderData().entries.empty());
    EXPECT_TRUE(outer.GetRenderData().entries.empty());
    EXPECT_TRUE(inner.GetRenderData().entries.empty());
}
} // namespace UI
