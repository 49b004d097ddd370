/*
 * Checks the camera maths helpers against hand-computed values: rectangle rounding, orthographic
 * and perspective mapping, saved device matrices, the matrix stack and triangle weights.
 * Device-dependent cases run against a recording device, so the matrices and built-in shader
 * vectors a helper leaves behind can be read straight back. The scope guards are tested by
 * changing the device inside a block and inspecting it after the block ends. Stack errors are
 * observed through captured log messages, because Push and Pop are called here without a result to
 * test.
 */
#include <gtest/gtest.h>
#include <memory>
#include "Runtime/Camera/Core/CameraUtility.h"
#include "Runtime/Camera/Core/MatrixStack.h"
#include "Runtime/Camera/Core/TriangleBarycentricWeights.h"
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"

TEST(CameraUtilityTest, RectanglesRoundToTheNearestPixel)
{
    struct Case
    {
        Rectf rect;
        RectInt expected;
    };
    // In the second row x 0.5 rounds up to 1 while y 1.49 falls to 1, and the size 10.2 by 3.6
    // becomes 10 by 4. In the last row the origin moves to (10, 21) and the whole-number size 100
    // by 50 is kept.
    const Case cases[] = {
        {Rectf(-0.6f, 0.4f, 2.0f, 1.0f), RectInt(-1, 0, 2, 1)},
        {Rectf(0.5f, 1.49f, 10.2f, 3.6f), RectInt(1, 1, 10, 4)},
        {Rectf(-3.0f, -2.0f, 2.0f, 1.0f), RectInt(-3, -2, 3, 2)},
        {Rectf(10.4f, 20.6f, 100.0f, 50.0f), RectInt(10, 21, 100, 50)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RectfToRectIntRounded(c.rect), c.expected) << c.rect.x << " " << c.rect.y;
}

TEST(CameraUtilityTest, TheFullScreenOrthoMapsTheUnitSquareOntoTheViewport)
{
    RecordingGfxDevice device;
    // A view other than identity is set first; otherwise the identity check below would pass even
    // if the helper never touched the view.
    device.SetViewMatrix(Matrix4x4f().SetTranslate(Vector3f(1.0f, 2.0f, 3.0f)));
    LoadFullScreenOrthoMatrix(0, device, -1.0f, 100.0f);
    const Matrix4x4f& projection = device.GetProjectionMatrix();
    // Device coordinates run from -1 to 1, so the corners (0, 0) and (1, 1) of the unit square
    // must land on (-1, -1) and (1, 1).
    const Vector3f lowerLeft = projection.MultiplyPoint(Vector3f(0.0f, 0.0f, 0.0f));
    const Vector3f upperRight = projection.MultiplyPoint(Vector3f(1.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(lowerLeft.x, -1.0f);
    EXPECT_FLOAT_EQ(lowerLeft.y, -1.0f);
    EXPECT_FLOAT_EQ(upperRight.x, 1.0f);
    EXPECT_FLOAT_EQ(upperRight.y, 1.0f);
    EXPECT_TRUE(device.GetViewMatrix().IsIdentity());

    Matrix4x4f pixels;
    // The same mapping in pixel units: the far corner of a 200 by 100 rectangle, not (1, 1),
    // reaches the edge of clip space.
    BuildPixelOrthoMatrix(Rectf(0.0f, 0.0f, 200.0f, 100.0f), pixels);
    const Vector3f corner = pixels.MultiplyPoint(Vector3f(200.0f, 100.0f, 0.0f));
    EXPECT_FLOAT_EQ(corner.x, 1.0f);
    EXPECT_FLOAT_EQ(corner.y, 1.0f);
}

TEST(CameraUtilityTest, SavedMatricesComeBackWithTheClipPlanesOfTheRestoredView)
{
    RecordingGfxDevice device;
    Matrix4x4f projection;
    projection.SetOrtho(-2.0f, 2.0f, -1.0f, 1.0f, 0.5f, 10.0f);
    const Matrix4x4f view = Matrix4x4f().SetTranslate(Vector3f(0.0f, 0.0f, -3.0f));
    const Matrix4x4f world = Matrix4x4f().SetTranslate(Vector3f(5.0f, 0.0f, 0.0f));
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
    {
        // The guard captures the matrices here and puts them back when the block closes, so
        // everything that overwrites them has to stay inside the braces.
        SavedDeviceMatrices saved(device);
        LoadFullScreenOrthoMatrix(0, device, -1.0f, 100.0f);
        device.SetWorldMatrix(Matrix4x4f());
    }
    EXPECT_TRUE(CompareApproximately(device.GetProjectionMatrix(), projection));
    EXPECT_TRUE(CompareApproximately(device.GetViewMatrix(), view));
    EXPECT_TRUE(CompareApproximately(device.GetWorldMatrix(), world));
    // Starting at -1 keeps a failed lookup from looking like a valid ID; the ASSERTs stop the test
    // before such an ID is used as an index.
    int leftID = -1;
    int farID = -1;
    ASSERT_TRUE(FindBuiltinVector("orlen_CameraWorldClipPlanes0", &leftID));
    ASSERT_TRUE(FindBuiltinVector("orlen_CameraWorldClipPlanes5", &farID));
    // World x = -2 is the left edge; the far plane lies 10 in front of the camera at z 3.
    const Vector4f left = device.GetBuiltinParamValues().GetVector(leftID);
    // A point on a plane gives zero in the plane equation: with normal x 1 and w 2, x = -2 yields
    // -2 + 2 = 0. The full-screen matrix loaded in between would give other planes, so this shows
    // that restoring also recomputes them.
    EXPECT_NEAR(left.x * -2.0f + left.w, 0.0f, 1e-4f);
    EXPECT_NEAR(left.x, 1.0f, 1e-5f);
    const Vector4f farPlane = device.GetBuiltinParamValues().GetVector(farID);
    // The view moves the world by -3 in z, which puts the camera at z 3 looking down negative z; 3
    // - 10 = -7 is the far plane.
    EXPECT_NEAR(farPlane.z * -7.0f + farPlane.w, 0.0f, 1e-3f);

    {
        SavedViewProjection saved(device);
        device.SetViewMatrix(Matrix4x4f());
        device.SetWorldMatrix(Matrix4x4f());
    }
    EXPECT_TRUE(CompareApproximately(device.GetViewMatrix(), view));
    EXPECT_TRUE(device.GetWorldMatrix().IsIdentity()) << "only view and projection are restored";
}

TEST(CameraUtilityTest, ProjectionAndUnprojectionRefuseDegenerateInput)
{
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
    Matrix4x4f flip;
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    const Matrix4x4f worldToClip = projection * flip;
    const Matrix4x4f cameraToWorld;
    const RectInt viewport(0, 0, 100, 100);
    // Filled with nonzero values so that a refusal is seen to overwrite the output with zeros, not
    // merely leave it alone.
    Vector3f screen(9.0f, 9.0f, 9.0f);
    // The point lies in the camera's own plane, z 0, where the perspective w is 0 and the division
    // has no result.
    EXPECT_FALSE(ProjectWorldToScreen(Vector3f(4.0f, 1.0f, 0.0f), cameraToWorld, worldToClip, viewport, screen));
    EXPECT_EQ(screen, Vector3f(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(ProjectWorldToScreen(Vector3f(0.0f, 0.0f, -5.0f), cameraToWorld, worldToClip, viewport, screen));
    // A point straight ahead lands in the middle of the 100 pixel viewport, and screen.z carries
    // its distance from the camera, 5, rather than a clip-space depth.
    EXPECT_NEAR(screen.x, 50.0f, 1e-4f);
    EXPECT_NEAR(screen.z, 5.0f, 1e-5f);

    Vector3f world(1.0f, 1.0f, 1.0f);
    // An all-zero matrix has no inverse, so there is no way back from clip space.
    EXPECT_FALSE(UnprojectScreenToWorld(Vector3f(50.0f, 50.0f, 5.0f), cameraToWorld, Matrix4x4f().SetZero(), viewport, world));
    EXPECT_EQ(world, Vector3f(0.0f, 0.0f, 0.0f));
}

TEST(MatrixStackTest, FifteenMatricesFitAndBothEndsAreReported)
{
    MatrixStack stack;
    EXPECT_TRUE(stack.GetMatrix().IsIdentity());
    {
        // This capture is confined to its block, separate from the one that counts overflow
        // messages later.
        LogCapture capture;
        stack.Pop();
        EXPECT_EQ(capture.Count("Matrix stack empty"), 1);
        EXPECT_TRUE(stack.GetMatrix().IsIdentity());
    }
    const Matrix4x4f m1 = Matrix4x4f().SetTranslate(Vector3f(1.0f, 0.0f, 0.0f));
    const Matrix4x4f m2 = Matrix4x4f().SetTranslate(Vector3f(2.0f, 0.0f, 0.0f));
    // Push stores a matrix to return to and Pop makes the latest stored one current. After pushing
    // m1 and m2, the first Pop therefore yields m2 (x 2) and the second m1 (x 1).
    stack.Push(m1);
    stack.Push(m2);
    stack.Pop();
    EXPECT_EQ(stack.GetMatrix().GetPosition().x, 2.0f);
    stack.Pop();
    EXPECT_EQ(stack.GetMatrix().GetPosition().x, 1.0f);

    stack.Reset();
    LogCapture capture;
    for (int i = 0; i < 15; ++i)
        stack.Push(m1);
    EXPECT_EQ(capture.Count("Matrix stack full depth reached"), 0);
    // The depth counts the base entry too: 1 + 15 pushes = 16. One more push is refused with a
    // message and the depth stays put.
    EXPECT_EQ(stack.GetDepth(), 16);
    stack.Push(m2);
    EXPECT_EQ(capture.Count("Matrix stack full depth reached"), 1);
    EXPECT_EQ(stack.GetDepth(), 16);
}

TEST(TriangleBarycentricWeightsTest, WeightsAreFoundInThePlaneAcrossTheNormal)
{
    struct Case
    {
        Vector3f a, b, c, p, expected;
    };
    // The triangles lie in the xy, yz and xz planes, and one is tilted. Dropping z every time
    // would flatten the yz and xz ones to a line. For the tilted one, 0.25 * (2,0,0) + 0.5 *
    // (0,2,0) + 0.25 * (0,0,2) = (0.5, 1, 0.5), the point given.
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.25f, 0.25f, 0}, {0.5f, 0.25f, 0.25f}},
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}},
        {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0.25f, 0.25f}, {0.5f, 0.25f, 0.25f}},
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0.25f, 0, 0.25f}, {0.5f, 0.25f, 0.25f}},
        {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {0.5f, 1, 0.5f}, {0.25f, 0.5f, 0.25f}},
    };
    for (const Case& c : cases)
    {
        const Vector3f w = TriangleBarycentricWeights(c.a, c.b, c.c, c.p);
        EXPECT_NEAR(w.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(w.y, c.expected.y, 1e-6f);
        EXPECT_NEAR(w.z, c.expected.z, 1e-6f);
    }
}
