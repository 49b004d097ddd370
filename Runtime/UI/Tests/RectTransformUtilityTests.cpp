/*
 * Checks two things on a live overlay canvas: whether a screen point hits a rectangle, and how
 * points and rectangles snap to canvas pixels. Each test builds its objects through the
 * UISceneTest fixture and calls the utility functions directly. The snapping test fixes the screen
 * size first, as its expected numbers depend on it.
 */
#include "Runtime/UI/RectTransformUtility.h"
#include "Runtime/UI/Tests/UISceneTestSupport.h"

namespace
{
using namespace UI::RectTransformUtility;

class RectTransformUtilityTest : public UISceneTest
{
protected:
    // The cast is unchecked, so pass only objects from MakeUIObject, which swaps the plain
    // transform for a rect transform.
    static RectTransform& Rect(GameObject& gameObject) { return static_cast<RectTransform&>(SceneBuilder::TransformOf(gameObject)); }
};

TEST_F(RectTransformUtilityTest, OverlayRectanglesContainTheirInsideAndEdgesOnly)
{
    UI::Canvas& canvas = MakeOverlayCanvas("Canvas");
    GameObject& button = MakeUIObject("Button", &canvas.GetGameObject());
    RectTransform& rect = Rect(button);
    rect.SetSizeDelta(Vector2f(100.0f, 50.0f));
    rect.SetAnchoredPosition(Vector2f(0.0f, 0.0f));
    // Offsets are added to the rectangle's middle in pixels. At 100 by 50 it reaches 50 sideways
    // and 25 up or down, so (50, 0) and (0, -25) still hit while (50.5, 0) misses.
    const Vector3f centre = rect.TransformPoint(Vector3f(0.0f, 0.0f, 0.0f));
    const struct
    {
        Vector2f offset;
        bool contained;
    } cases[] = {
        {{0.0f, 0.0f}, true},     {{49.0f, 24.0f}, true}, {{50.0f, 0.0f}, true}, // on the right edge
        {{0.0f, -25.0f}, true},   {{50.5f, 0.0f}, false}, {{0.0f, 26.0f}, false},
    };
    for (const auto& test : cases)
    {
        const Vector2f point(centre.x + test.offset.x, centre.y + test.offset.y);
        EXPECT_EQ(RectangleContainsScreenPoint(rect, point, nullptr), test.contained) << test.offset.x << ", " << test.offset.y;
    }
}

TEST_F(RectTransformUtilityTest, PointsSnapToTheOverlayCanvasPixelsAndWorldCanvasesLeaveThemAlone)
{
    m_Screen.width = 320;
    m_Screen.height = 568;
    UI::Canvas& canvas = MakeOverlayCanvas("Canvas");
    // The canvas takes its rect from the screen here. Half of 320 by 568 puts its corner at (-160,
    // -284), so whole local coordinates fall on whole pixels.
    UI::GetCanvasRegistryPtr()->UpdateCanvasRects();
    RectTransform& canvasRect = RectOf(canvas);
    ASSERT_FLOAT_EQ(canvasRect.GetRect().x, -160.0f);
    ASSERT_FLOAT_EQ(canvasRect.GetRect().y, -284.0f);
    ASSERT_FLOAT_EQ(canvas.GetScaleFactor(), 1.0f);
    EXPECT_FLOAT_EQ(PixelAdjustPoint(Vector2f(10.3f, 0.0f), &canvasRect, &canvas).x, 10.0f);
    // A half rounds up: 10.5 gives 11, while 10.3 above gives 10.
    EXPECT_FLOAT_EQ(PixelAdjustPoint(Vector2f(10.5f, 0.0f), &canvasRect, &canvas).x, 11.0f);
    EXPECT_FLOAT_EQ(PixelAdjustPoint(Vector2f(10.5f, 0.0f), nullptr, &canvas).x, 10.5f) << "without a transform";

    // A child at a sub-pixel position snaps its edges onto whole pixels of the canvas.
    GameObject& image = MakeUIObject("Image", &canvas.GetGameObject());
    RectTransform& rect = Rect(image);
    rect.SetSizeDelta(Vector2f(20.4f, 10.0f));
    rect.SetAnchoredPosition(Vector2f(0.3f, 0.0f));
    // Unsnapped, the edges lie at about -9.9 and 10.5 (0.3 less and plus 10.2), both off the pixel
    // grid.
    const Rectf snapped = PixelAdjustRect(&rect, &canvas);
    const Vector3f left = canvasRect.InverseTransformPoint(rect.TransformPoint(Vector3f(snapped.x, 0.0f, 0.0f)));
    const Vector3f right = canvasRect.InverseTransformPoint(rect.TransformPoint(Vector3f(snapped.x + snapped.width, 0.0f, 0.0f)));
    EXPECT_NEAR(left.x - std::floor(left.x), 0.0f, 1e-4f);
    EXPECT_NEAR(right.x - std::floor(right.x), 0.0f, 1e-4f);
    EXPECT_EQ(PixelAdjustRect(nullptr, &canvas).width, 0.0f);

    // From here the same inputs must come back unchanged.
    canvas.SetRenderMode(UI::kWorldSpace);
    EXPECT_FLOAT_EQ(PixelAdjustPoint(Vector2f(10.3f, 0.0f), &canvasRect, &canvas).x, 10.3f);
    EXPECT_FLOAT_EQ(PixelAdjustRect(&rect, &canvas).width, rect.GetRect().width) << "a world canvas leaves the rectangle";
}
} // namespace
