/*
 * Checks how a GUIClipState keeps a stack of nested clip rectangles and rewrites the current event
 * as the stack changes. The fixture's Begin opens the root clip for one event; Push and Pop then
 * move the pointer in that same event between parent and child coordinates, and EndOnGUI closes
 * the stack. On a repaint the stack also sets up the graphics device, which a recording device
 * captures here. Two further tests cover the clip texture and the matrix that maps a rectangle
 * onto it. The device and the camera platform are process-wide, so a test that sets them puts them
 * back before it ends.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Camera/Core/CameraPlatform.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/IMGUI/Module/GUIClip.h"
#include "Runtime/Player/Input/InputEvent.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"

namespace
{
// Compares by component with an absolute tolerance, since the coordinates come out of float matrix
// arithmetic and need not be exact.
void ExpectPoint(Vector2f actual, float x, float y)
{
    EXPECT_NEAR(actual.x, x, 1e-4f);
    EXPECT_NEAR(actual.y, y, 1e-4f);
}

class GUIClipTest : public testing::Test
{
protected:
    // Refills the one shared event and opens the root clip with it. It zeroes the delta, so a test
    // that needs a delta has to set it afterwards or fill the event itself.
    void Begin(float x, float y, int64_t type = InputEvent::kMouseDown)
    {
        event.type = type;
        event.mousePosition = Vector2f(x, y);
        event.delta = Vector2f(0.0f, 0.0f);
        clip.BeginOnGUI(event);
    }

    InputEvent event;
    GUIClipState clip;
};

TEST_F(GUIClipTest, ARootChildMapsThePointerIntoItsOwnCoordinates)
{
    Begin(15.0f, 25.0f);
    ExpectPoint(event.mousePosition, 15.0f, 25.0f); // the root is plain screen space
    // Push changes the event in place: the pointer goes from (15, 25) to (15 - 10, 25 - 20) = (5,
    // 5).
    clip.Push(event, Rectf(10.0f, 20.0f, 100.0f, 50.0f), Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), false);
    EXPECT_EQ(clip.GetStack().back().physicalRect, Rectf(10.0f, 20.0f, 100.0f, 50.0f));
    ExpectPoint(event.mousePosition, 5.0f, 5.0f);
    EXPECT_TRUE(clip.IsMouseInsideClip());
    // The visible rectangle is in the clip's own coordinates, so it starts at 0 although the clip
    // sits at (10, 20) on the screen.
    EXPECT_EQ(clip.GetVisibleRect(), Rectf(0.0f, 0.0f, 100.0f, 50.0f));
    clip.Pop(event);
    ExpectPoint(event.mousePosition, 15.0f, 25.0f);
    clip.EndOnGUI(event);
    EXPECT_TRUE(clip.GetStack().empty());
}

TEST_F(GUIClipTest, AChildPartlyOutsideItsParentKeepsItsLocalCoordinates)
{
    Begin(60.0f, 60.0f);
    clip.Push(event, Rectf(50.0f, 50.0f, 100.0f, 100.0f), Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), false);
    clip.Push(event, Rectf(-20.0f, 5.0f, 40.0f, 10.0f), Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), false);
    const GUIClip& child = clip.GetStack().back();
    // The requested child spans x from 50 - 20 = 30 to 70 on the screen. The parent starts at 50,
    // so 20 pixels are cut off on the left and 20 of the 40 remain.
    EXPECT_EQ(child.physicalRect, Rectf(50.0f, 55.0f, 20.0f, 10.0f));
    // The cut is kept as a scroll offset of 50 - 30 = 20 to the left, which is what keeps local x
    // = 0 at the requested edge instead of the visible one.
    ExpectPoint(child.scrollOffset, -20.0f, 0.0f);
    // The pointer at (60, 60) is 30 right of the requested rectangle's left edge at 30.
    ExpectPoint(event.mousePosition, 30.0f, 5.0f);

    // Entirely outside: an empty rectangle, never a negative one.
    clip.Push(event, Rectf(500.0f, 500.0f, 10.0f, 10.0f), Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), false);
    EXPECT_EQ(clip.GetStack().back().physicalRect.width, 0.0f);
    EXPECT_EQ(clip.GetStack().back().physicalRect.height, 0.0f);
    EXPECT_FALSE(clip.IsMouseInsideClip());
}

TEST_F(GUIClipTest, ScrollOffsetsAddUpAndAScrollKeepsItsDelta)
{
    // Filled by hand because Begin would zero the delta that this test follows through the push.
    event.type = InputEvent::kScrollWheel;
    event.mousePosition = Vector2f(40.0f, 40.0f);
    event.delta = Vector2f(0.0f, 3.0f);
    clip.BeginOnGUI(event);
    clip.Push(event, Rectf(10.0f, 10.0f, 100.0f, 100.0f), Vector2f(5.0f, 7.0f), Vector2f(1.0f, 2.0f), true);
    const GUIClip& top = clip.GetStack().back();
    ExpectPoint(top.globalScrollOffset, 5.0f, 7.0f);
    // The render offset sums the rectangle's position, the scroll and the push's own render
    // offset: 10 + 5 + 1 = 16 and 10 + 7 + 2 = 19.
    ExpectPoint(top.renderOffset, 16.0f, 19.0f);
    ExpectPoint(event.delta, 0.0f, 3.0f);
    // The pointer takes the position and the scroll but not the push's render offset: 40 - 10 - 5
    // = 25 and 40 - 10 - 7 = 23.
    ExpectPoint(event.mousePosition, 25.0f, 23.0f);

    // Pointer events get their delta in the clip's coordinates.
    Begin(40.0f, 40.0f, InputEvent::kMouseDrag);
    // Begin has just zeroed the delta, so the drag's delta is set now and BeginOnGUI is run again
    // to take it in.
    event.delta = Vector2f(4.0f, 0.0f);
    clip.BeginOnGUI(event);
    ExpectPoint(event.delta, 4.0f, 0.0f);
}

TEST_F(GUIClipTest, StackMisuseIsRefusedOrReportedWithItsMessage)
{
    // The capture lives for the whole test, so each count below is a running total and not the
    // number since the last call.
    LogCapture log;
    Begin(0.0f, 0.0f);
    // Only the root is on the stack. Popping it is refused, and it stays for EndOnGUI to remove.
    clip.Pop(event);
    EXPECT_EQ(log.CountContaining("Invalid GUIClip stack popping"), 1);
    EXPECT_EQ(clip.GetStack().size(), 1u);

    clip.Push(event, Rectf(0.0f, 0.0f, 10.0f, 10.0f), Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), false);
    // Two clips are open here where EndOnGUI expects just the root, hence the report.
    clip.EndOnGUI(event);
    EXPECT_EQ(log.CountContaining("You are pushing more GUIClips than you are popping"), 1);

    EXPECT_EQ(clip.GetStack().size(), 1u); // only the top went
    clip.EndOnGUI(event);
    clip.EndOnGUI(event); // the stack is empty now
    EXPECT_EQ(log.CountContaining("You are popping more GUIClips than you are pushing"), 1);
    clip.Push(event, Rectf(0.0f, 0.0f, 10.0f, 10.0f), Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), false);
    EXPECT_EQ(log.CountContaining("GUIClip pushing empty stack not allowed."), 1);

    // Ignored and used events are not checked for balance.
    Begin(0.0f, 0.0f, InputEvent::kUsed);
    clip.Push(event, Rectf(0.0f, 0.0f, 10.0f, 10.0f), Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), false);
    clip.EndOnGUI(event);
    // Still 1, from the unbalanced end above: the used event left a clip open and added no
    // message.
    EXPECT_EQ(log.CountContaining("You are pushing more GUIClips"), 1);

    // A callback that threw leaves nothing behind.
    Begin(0.0f, 0.0f);
    clip.Push(event, Rectf(0.0f, 0.0f, 10.0f, 10.0f), Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), false);
    clip.EndThroughException();
    EXPECT_TRUE(clip.GetStack().empty());
}

TEST_F(GUIClipTest, TheGUIMatrixMapsThePointerAndASingularOneIsIgnored)
{
    Begin(20.0f, 40.0f);
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2.0f, 2.0f, 1.0f));
    clip.SetMatrix(event, scale);
    // The pointer goes through the inverse of the matrix: (20, 40) / 2 = (10, 20).
    ExpectPoint(event.mousePosition, 10.0f, 20.0f);

    LogCapture log;
    Matrix4x4f flat;
    // A zero scale on z alone is enough to leave the matrix without an inverse, which the pointer
    // mapping needs.
    flat.SetScale(Vector3f(1.0f, 1.0f, 0.0f));
    clip.SetMatrix(event, flat);
    EXPECT_EQ(log.CountContaining("Ignoring invalid matrix assinged to GUI.matrix"), 1);
    EXPECT_TRUE(CompareApproximately(clip.GetMatrix(), scale));
    // Unclip still divides by 2, so the refused matrix left the earlier inverse in place as well.
    ExpectPoint(clip.Unclip(Vector2f(20.0f, 40.0f)), 10.0f, 20.0f);
}

TEST(GUIClipTexture, TheTextureMatrixMapsTheRectangleInsideTheBorder)
{
    const Matrix4x4f m = MakeGUIClipTextureMatrix(Rectf(10.0f, 20.0f, 100.0f, 50.0f));
    const Vector3f topLeft = m.MultiplyPoint3(Vector3f(10.0f, 20.0f, 5.0f));
    const Vector3f bottomRight = m.MultiplyPoint3(Vector3f(110.0f, 70.0f, 5.0f));
    // The rectangle covers the 14 inner texels of 16. In x the scale is 0.875 / 100 = 0.00875 and
    // the offset 0.0625 - 10 * 0.00875 = -0.025, so x = 110 gives 0.9625 - 0.025 = 15/16.
    EXPECT_NEAR(topLeft.x, 1.0f / 16.0f, 1e-6f);
    EXPECT_NEAR(topLeft.y, 1.0f / 16.0f, 1e-6f);
    EXPECT_NEAR(bottomRight.x, 15.0f / 16.0f, 1e-6f);
    EXPECT_NEAR(bottomRight.y, 15.0f / 16.0f, 1e-6f);
    EXPECT_EQ(topLeft.z, 0.0f);
    // A rectangle without width clips everything, its own edge included, without NaN.
    for (const Rectf& empty : {Rectf(0.0f, 0.0f, 0.0f, 10.0f), Rectf(5.0f, 5.0f, 10.0f, -1.0f)})
    {
        const Matrix4x4f m0 = MakeGUIClipTextureMatrix(empty);
        for (const Vector3f& point : {Vector3f(0.0f, 0.0f, 0.0f), Vector3f(5.0f, 5.0f, 0.0f), Vector3f(100.0f, 3.0f, 0.0f)})
        {
            const Vector3f uv = m0.MultiplyPoint3(point);
            // Every point lands on (0, 0), which lies in the transparent border texel of the clip
            // texture, so nothing shows.
            EXPECT_EQ(uv.x, 0.0f);
            EXPECT_EQ(uv.y, 0.0f);
        }
    }
}

// A screen of fixed size, so that the expected projection values can be worked out by hand.
class FixedScreen final : public ICameraPlatform
{
public:
    int GetScreenWidth() const override { return 200; }
    int GetScreenHeight() const override { return 100; }
    int GetDisplayCount() const override { return 1; }
    int GetPreferenceInt(const char*, int defaultValue) const override { return defaultValue; }
};

TEST_F(GUIClipTest, ARepaintSetsAPixelProjectionOfTheClipOverTheScreen)
{
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    FixedScreen screen;
    ICameraPlatform* previous = GetICameraPlatform();
    SetICameraPlatform(&screen);
    Begin(0.0f, 0.0f, InputEvent::kRepaint);
    clip.Push(event, Rectf(20.0f, 10.0f, 100.0f, 50.0f), Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), false);

    // The viewport stays the whole screen; the clip's position is carried by the projection and
    // its edges by the texture matrix.
    EXPECT_EQ(device.GetViewport(), (RectInt{0, 0, 200, 100}));
    // GUI points map to clip space over the whole screen, y growing downwards.
    const Matrix4x4f& projection = device.GetProjectionMatrix();
    const Vector3f topLeft = projection.MultiplyPoint(Vector3f(0.0f, 0.0f, 0.0f));
    const Vector3f bottomRight = projection.MultiplyPoint(Vector3f(100.0f, 50.0f, 0.0f));
    // 2 * 20 / 200 - 1 = -0.8, and for the top 1 - 2 * 10 / 100 = 0.8, as clip space y points up.
    EXPECT_NEAR(topLeft.x, -0.8f, 1e-4f); // the clip's left edge at x = 20 of 200
    EXPECT_NEAR(topLeft.y, 0.8f, 1e-4f);  // its top at y = 10 of 100
    EXPECT_NEAR(bottomRight.x, 0.2f, 1e-4f); // x = 120
    EXPECT_NEAR(bottomRight.y, -0.2f, 1e-4f);
    EXPECT_TRUE(device.GetViewMatrix().IsIdentity());
    int matrixID = 0;
    ASSERT_TRUE(FindBuiltinMatrix("_GUIClipTextureMatrix", &matrixID));
    // Built from the clip's local rectangle at (0, 0), since the vertices are given in those same
    // coordinates.
    EXPECT_TRUE(CompareApproximately(device.GetBuiltinParamValues().GetMatrix(matrixID),
                                     MakeGUIClipTextureMatrix(Rectf(0.0f, 0.0f, 100.0f, 50.0f))));

    // Other events leave the device alone.
    device.ClearCalls();
    // The type is changed before the pop, because Pop looks at the event to decide whether to
    // touch the device.
    event.type = InputEvent::kMouseDown;
    clip.Pop(event);
    EXPECT_EQ(device.Count("SetProjectionMatrix"), 0);
    SetICameraPlatform(previous);
    SetGfxDevice(nullptr);
}

TEST(GUIClipTexture, TheClipTextureIsOpaqueInsideItsOnePixelBorder)
{
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    Texture2D* texture = GetGUIClipTexture();
    ASSERT_NE(texture, nullptr);
    // A second request returns the same texture, so callers share one instance.
    EXPECT_EQ(GetGUIClipTexture(), texture);
    EXPECT_STREQ(texture->GetName(), "OrlenGUIClip");
    EXPECT_EQ(texture->GetDataWidth(), 16);
    EXPECT_EQ(texture->GetDataHeight(), 16);
    EXPECT_EQ(texture->GetHideFlags(), 61u);
    ColorRGBA32 pixels[16 * 16];
    ASSERT_TRUE(texture->GetPixels32(0, pixels, 16 * 16));
    for (int y = 0; y < 16; ++y)
    {
        for (int x = 0; x < 16; ++x)
        {
            const bool border = x == 0 || y == 0 || x == 15 || y == 15;
            EXPECT_EQ(pixels[y * 16 + x].a, border ? 0 : 255) << x << ", " << y;
        }
    }
    // The cached pointer is dropped first, so that it does not outlive the texture destroyed on
    // the next line.
    ForgetGUIClipResources();
    DestroyObject(texture);
    SetGfxDevice(nullptr);
}
} // namespace
