/*
 * Tests camera renders started by an explicit call, into cube maps and through the stereo path,
 * and the device and camera state they must put back. A recording device logs the graphics calls,
 * so a test typically clears the log, renders, and then checks counts, order or the remaining
 * state. Callbacks on the global lists look at the camera in the middle of a render and write to
 * file-level vectors, which a test clears beforehand and reads after unregistering. Tests that
 * install a device of their own give the global pointer back to the fixture's device before they
 * end.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Registration/PlayerLoopHooks.h"
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Camera/Core/CameraStandaloneRender.h"
#include "Runtime/Camera/Core/Tests/CameraTestSupport.h"
#include "Runtime/Core/Foundation/Image/ImageReference.h"
#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Graphics/Textures/Cubemap.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// Sixteen rising values, so a swapped or transposed element shows. Bases 100, 200 and 300 give 100
// to 115, 200 to 215 and 300 to 315, which keeps the three matrices apart as well.
Matrix4x4f StandaloneTestMatrix(float base)
{
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m[i] = base + float(i);
    return m;
}

// Uses the recorder's own formatter, so an expected string can be compared directly with recorded
// arguments.
std::string StandaloneFormat(const Matrix4x4f& m)
{
    return gfxrecording::FormatArguments(m);
}

// The state-setting calls among the recorded ones, with their arguments.
std::vector<std::string> StateCalls(const RecordingGfxDevice& device)
{
    std::vector<std::string> out;
    // Turns on at the first SetSRGBWrite and stays on. A log of SetViewport, SetSRGBWrite,
    // SetViewport, SetViewMatrix gives the last three; a log without SetSRGBWrite gives an empty
    // result.
    bool restoring = false;
    for (const RecordedGfxCall& call : device.Calls())
    {
        // Binding a target sets its own viewport first; the restore proper starts with sRGB.
        restoring = restoring || call.name == "SetSRGBWrite";
        if (restoring && (call.name == "SetSRGBWrite" || call.name == "SetViewport" || call.name == "SetProjectionMatrix" ||
                          call.name == "SetViewMatrix" || call.name == "SetWorldMatrix"))
            out.push_back(call.name + " " + call.arguments);
    }
    return out;
}

// Makes a square texture of the given dimension type. The caller has to destroy it with
// DestroyObject.
RenderTexture* MakeStandaloneRenderTexture(int size, int dimension)
{
    RenderTexture* texture = static_cast<RenderTexture*>(CreateObjectOfClass(kClassRenderTexture, 0, kMemBaseObject, kCreateObjectDefault));
    texture->SetWidth(size);
    texture->SetHeight(size);
    texture->SetDimension(dimension);
    return texture;
}

// The caller destroys the cube. This helper writes no pixels itself, so a test that compares
// pixels has to fill the faces first.
Cubemap* MakeStandaloneCubemap(int size, TextureFormat format, bool readable)
{
    Cubemap* cube = static_cast<Cubemap*>(CreateObjectOfClass(Cubemap::kClassID, 0, kMemTexture, kCreateObjectDefault));
    cube->InitTexture(size, size, format, 0, 1, -1, 0);
    cube->SetIsReadable(readable);
    return cube;
}

// Kept at file level because the callback receives only the camera and has no other way to reach
// the test's data.
std::vector<Camera*> gStandaloneRenderCalls;
void RecordStandaloneRender(Camera& camera)
{
    gStandaloneRenderCalls.push_back(&camera);
}

// What a cube-face render sees of the camera, and a colour per face so the copies can be told apart.
struct FaceRenderSeen
{
    // Copied while the callback runs, because the camera has its own settings back by the time the
    // test looks at them.
    float fieldOfView;
    float aspect;
    int renderingPath;
    Matrix4x4f worldToCamera;
    // Borrowed: the texture goes back to the temporary pool after the render, so the test reads it
    // before calling ReleaseAll.
    RenderTexture* target;
};
std::vector<FaceRenderSeen> gFaceRenders;
const ColorRGBAf kFaceColours[6] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}};
void RecordFaceRender(Camera& camera)
{
    // Takes the stored rendering path, the value that the cube render changes for its faces and
    // later has to put back.
    gFaceRenders.push_back({camera.GetFieldOfView(), camera.GetAspect(), camera.GetStoredRenderingPath(),
                            camera.GetWorldToCameraMatrix(), camera.GetTargetTexture()});
}

// A recording device whose read-back copies the active target's pixels into an ARGB32 image.
class ReadbackDevice final : public RecordingGfxDevice
{
public:
    using RecordingGfxDevice::RecordingGfxDevice;
    // Adds real pixels to the recorded read-back. It returns false when the device can't supply
    // pixels, and then writes nothing into the image itself.
    bool ReadbackImage(ImageReference& image, int x, int y, int width, int height, int destX, int destY) override
    {
        // Called so that the read-back still appears in the log; its result is not used.
        RecordingGfxDevice::ReadbackImage(image, x, y, width, height, destX, destY);
        // Tightly packed, four bytes per pixel. The cast comes first so that the product is
        // computed in size_t and not in int.
        std::vector<uint8_t> rgba(size_t(width) * height * 4);
        if (!ReadPixelsRGBA32(x, y, width, height, rgba.data()))
            return false;
        for (int row = 0; row < height; ++row)
        {
            // Steps by the image's own row size, which need not equal width * 4. With 64-byte
            // rows, destY 0, row 2 and destX 3, the offset is 2 * 64 + 3 * 4 = 140.
            uint8_t* out = image.GetImageData() + size_t(destY + row) * image.GetRowBytes() + size_t(destX) * 4;
            for (int column = 0; column < width; ++column)
            {
                const uint8_t* in = &rgba[(size_t(row) * width + column) * 4];
                // Moves alpha from last to first: the bytes 10, 20, 30, 255 become 255, 10, 20,
                // 30.
                const uint8_t argb[4] = {in[3], in[0], in[1], in[2]};
                std::memcpy(out + column * 4, argb, 4);
            }
        }
        return true;
    }
};

// Reports an invalid state but records calls as usual, so a test can tell which calls are still
// made on such a device.
class InvalidStateDevice final : public RecordingGfxDevice
{
public:
    using RecordingGfxDevice::RecordingGfxDevice;
    bool IsValidState() override { return false; }
};

class StandaloneRenderTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        // Cube map renders take their temporary target from this pool, so it has to exist before a
        // test body runs.
        CreateTempTexturePool();
    }
    void TearDown() override
    {
        // Unbound before the pool is destroyed, because the active texture may be one that the
        // pool owns.
        RenderTexture::SetActive(nullptr);
        DestroyTempTexturePool();
        CameraTest::TearDown();
    }
};
} // namespace

TEST_F(StandaloneRenderTest, RestoreGivesBackTheSavedDeviceStateInOrder)
{
    GfxDevice& device = *m_Device;
    // Every value differs from the ones set after Save, so a state that was not restored can't
    // pass by accident.
    device.SetViewport(RectInt(1, 2, 300, 200));
    device.SetSRGBWrite(true);
    device.SetProjectionMatrix(StandaloneTestMatrix(100.0f));
    device.SetViewMatrix(StandaloneTestMatrix(200.0f));
    device.SetWorldMatrix(StandaloneTestMatrix(300.0f));
    SavedRenderState saved;
    saved.Save();
    EXPECT_EQ(saved.viewport, RectInt(1, 2, 300, 200));
    EXPECT_TRUE(saved.sRGBWrite);
    EXPECT_EQ(saved.activeRenderTexture, 0) << "the back buffer";
    EXPECT_EQ(saved.currentCamera, 0);

    // Overwrites all five saved device values, so the checks at the end depend on Restore alone.
    device.SetViewport(RectInt(0, 0, 8, 8));
    device.SetSRGBWrite(false);
    device.SetProjectionMatrix(Matrix4x4f());
    device.SetViewMatrix(Matrix4x4f());
    device.SetWorldMatrix(Matrix4x4f());
    m_Device->ClearCalls();
    saved.Restore(Pipeform::GetGlobalShaderState());
    // The order matters as well as the values: binding a target sets a viewport, so the saved
    // viewport has to be written after the binding.
    EXPECT_EQ(StateCalls(*m_Device),
              (std::vector<std::string>{"SetSRGBWrite true", "SetViewport (1, 2, 300, 200)",
                                        "SetProjectionMatrix " + StandaloneFormat(StandaloneTestMatrix(100.0f)),
                                        "SetViewMatrix " + StandaloneFormat(StandaloneTestMatrix(200.0f)),
                                        "SetWorldMatrix " + StandaloneFormat(StandaloneTestMatrix(300.0f))}));
    EXPECT_EQ(device.GetViewport(), RectInt(1, 2, 300, 200));
    EXPECT_TRUE(device.GetSRGBWrite());
}

TEST_F(StandaloneRenderTest, RestoreFallsBackToTheScreenAndNoCameraWhenTheyAreGone)
{
    Camera& camera = MakeCamera("Saved");
    RenderTexture* texture = MakeStandaloneRenderTexture(32, kTexDim2D);
    ASSERT_TRUE(RenderTexture::SetActive(texture));
    GetCameraRegistry().SetCurrentCamera(&camera);
    // The saved state holds instance IDs, not pointers. Restore can therefore look the objects up
    // again and notice that one is gone, where a stored pointer would dangle.
    SavedRenderState saved;
    saved.Save();
    EXPECT_EQ(saved.activeRenderTexture, texture->GetInstanceID());
    EXPECT_EQ(saved.currentCamera, camera.GetInstanceID());

    // Both still there: both come back.
    RenderTexture::SetActive(nullptr);
    // Both are cleared first, so finding them set again shows that Restore did it.
    GetCameraRegistry().SetCurrentCamera(nullptr);
    saved.Restore(Pipeform::GetGlobalShaderState());
    EXPECT_EQ(RenderTexture::GetActive(), texture);
    EXPECT_EQ(GetCameraRegistry().GetCurrentCamera(), &camera);

    RenderTexture::SetActive(nullptr);
    // The texture is really destroyed, so its saved ID no longer leads to an object. The camera
    // stays alive and only its saved ID is replaced.
    DestroyObject(texture);
    // An instance ID no live object has, as a destroyed camera leaves.
    saved.currentCamera = 0x7FFFFFF0;
    saved.Restore(Pipeform::GetGlobalShaderState());
    // Null stands for the screen here, the same state that Save records as ID 0.
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_EQ(GetCameraRegistry().GetCurrentCamera(), nullptr);
}

TEST_F(StandaloneRenderTest, AnExplicitRenderOutsideAFrameOpensOneAndRestoresTheState)
{
    Camera& other = MakeCamera("Other");
    Camera& camera = MakeCamera("Explicit");
    camera.SetEnabled(false);
    camera.SetClearFlags(kCameraClearSolidColor);
    // A camera other than the rendering one is current, so the check below can tell restoring from
    // leaving the last camera in place.
    GetCameraRegistry().SetCurrentCamera(&other);
    m_Device->SetViewport(RectInt(5, 6, 70, 80));
    gStandaloneRenderCalls.clear();
    GetCallbackListRegistry().standaloneCameraRender.Register(&RecordStandaloneRender);
    // Cleared after the viewport is set, so the counts below cover the render alone.
    m_Device->ClearCalls();
    ASSERT_FALSE(m_Device->IsInsideFrame());
    camera.StandaloneRender(kCameraRenderSetTargets, nullptr, std::string());
    GetCallbackListRegistry().standaloneCameraRender.Unregister(&RecordStandaloneRender);

    // One call, with the camera being rendered and not the one that was current.
    EXPECT_EQ(gStandaloneRenderCalls, std::vector<Camera*>{&camera});
    EXPECT_EQ(m_Device->Count("BeginFrame"), 1);
    EXPECT_EQ(m_Device->Count("EndFrame"), 1);
    EXPECT_FALSE(m_Device->IsInsideFrame());
    EXPECT_EQ(m_Device->Count("Clear"), 1) << "a disabled camera still draws";
    EXPECT_EQ(GetCameraRegistry().GetCurrentCamera(), &other) << "the interrupted camera is current again";
    const std::vector<RecordedGfxCall>& calls = m_Device->Calls();
    ASSERT_FALSE(calls.empty());
    // EndFrame comes last, so the state is restored while the frame that the render opened is
    // still open.
    EXPECT_EQ(calls.back().name, "EndFrame");
    EXPECT_EQ(m_Device->GetViewport(), RectInt(5, 6, 70, 80));
}

TEST_F(StandaloneRenderTest, AnExplicitRenderInsideAFrameLeavesTheFrameAndFlag8SkipsTheRestore)
{
    Camera& camera = MakeCamera("Explicit");
    // The test opens this frame itself and clears the log afterwards, so any BeginFrame counted
    // below would come from the render.
    m_Device->BeginFrame();
    m_Device->SetViewport(RectInt(5, 6, 70, 80));
    m_Device->ClearCalls();
    camera.StandaloneRender(kCameraRenderSetTargets | kCameraRenderDontRestoreRenderState, nullptr, std::string());
    EXPECT_EQ(m_Device->Count("BeginFrame"), 0);
    EXPECT_EQ(m_Device->Count("EndFrame"), 0);
    EXPECT_TRUE(m_Device->IsInsideFrame());
    EXPECT_EQ(m_Device->Count("Clear"), 1);
    EXPECT_EQ(m_Device->GetViewport(), RectInt(0, 0, 1024, 768)) << "the camera's viewport stays";
    EXPECT_EQ(GetCameraRegistry().GetCurrentCamera(), &camera);

    camera.StandaloneRender(kCameraRenderSetTargets, nullptr, std::string());
    // The render before this one may leave any viewport behind. Setting a distinct one here gives
    // the next render, which has no skip flag, something recognisable to bring back.
    m_Device->SetViewport(RectInt(5, 6, 70, 80));
    camera.StandaloneRender(kCameraRenderSetTargets, nullptr, std::string());
    EXPECT_EQ(m_Device->GetViewport(), RectInt(5, 6, 70, 80));
    // The render leaves an open frame open, so whoever began it has to end it.
    m_Device->EndFrame();
}

TEST_F(StandaloneRenderTest, AnExplicitRenderOnAnInvalidDeviceDrawsNothing)
{
    Camera& camera = MakeCamera("Explicit");
    InvalidStateDevice invalid(kGfxRendererNull, 1024, 768);
    SetGfxDevice(&invalid);
    camera.StandaloneRender(kCameraRenderSetTargets, nullptr, std::string());
    // The counts are copied here, before the cube map render, so they describe StandaloneRender
    // alone.
    const int clears = invalid.Count("Clear");
    const int begins = invalid.Count("BeginFrame");
    const int ends = invalid.Count("EndFrame");
    const bool insideFrame = invalid.IsInsideFrame();
    // Starts as true, so the check passes only if RenderToCubemap itself returned false.
    bool cubeResult = true;
    {
        Cubemap* cube = MakeStandaloneCubemap(16, kTextureFormatARGB32, true);
        cubeResult = camera.RenderToCubemap(cube, 0x3F);
        DestroyObject(cube);
    }
    // The invalid device is a local object, so the global pointer must leave it before the test
    // returns.
    SetGfxDevice(m_Device.get());
    EXPECT_EQ(clears, 0);
    // The frame is opened and closed in a pair even though nothing is drawn in it, which keeps the
    // device out of a half-open frame.
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(insideFrame);
    EXPECT_FALSE(cubeResult);
}

TEST_F(StandaloneRenderTest, CubeMapRendersRefuseUnsuitableTargets)
{
    Camera& camera = MakeCamera("Probe");
    Cubemap* unreadable = MakeStandaloneCubemap(16, kTextureFormatARGB32, false);
    Cubemap* rgba = MakeStandaloneCubemap(16, kTextureFormatRGBA32, true);
    RenderTexture* flat = MakeStandaloneRenderTexture(16, kTexDim2D);
    Texture2D* plain = static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemTexture, kCreateObjectDefault));
    struct Case
    {
        Texture* target;
        const char* message;
        // The object the log entry must name: the camera's ID, or 0 for the unreadable cube map,
        // whose message is logged without an object.
        int instanceID;
    };
    // Each row isolates one reason to refuse: a cube without the readable mark, a readable cube of
    // the wrong format, a render texture that is not a cube, a texture of neither kind, and no
    // texture.
    const Case cases[] = {
        {unreadable, "Unable to render to cubemap, make sure it's marked as'Readable'", 0},
        {rgba, "Unsupported cubemap format - needs to be ARGB32 or RGB24", camera.GetInstanceID()},
        {flat, "Render texture must be a cubemap", camera.GetInstanceID()},
        {plain, "A valid Cubemap texture or render texture must be provided", camera.GetInstanceID()},
        {nullptr, "A valid Cubemap texture or render texture must be provided", camera.GetInstanceID()},
    };
    for (const Case& c : cases)
    {
        // A new capture for each case, so exactly one entry means that this call logged exactly
        // one message.
        LogCapture log;
        m_Device->ClearCalls();
        // 0x3F has the low six bits set, one for each face, so the refusal can't come from an
        // empty mask.
        EXPECT_FALSE(camera.RenderToCubemap(c.target, 0x3F)) << c.message;
        ASSERT_EQ(log.Entries().size(), 1u) << c.message;
        EXPECT_EQ(log.Entries()[0].message, c.message);
        EXPECT_EQ(log.Entries()[0].instanceID, c.instanceID) << c.message;
        // The target is checked before a frame is opened, so a refusal leaves no frame behind.
        EXPECT_EQ(m_Device->Count("BeginFrame"), 0) << c.message;
        // A double negative: it passes while the camera still derives its view matrix itself, so a
        // refused render has left no face matrix on it.
        EXPECT_FALSE(camera.GetImplicitWorldToCameraMatrix() == false) << c.message;
    }
    {
        // Without cube render textures the render is refused silently.
        LogCapture log;
        // A global switch, set back to true below so that later tests can render. The cube is of
        // an accepted kind, which leaves the capability as the only reason to refuse.
        gGraphicsCaps.hasRenderToCubemap = false;
        Cubemap* good = MakeStandaloneCubemap(16, kTextureFormatARGB32, true);
        EXPECT_FALSE(camera.RenderToCubemap(good, 0x3F));
        EXPECT_TRUE(log.Entries().empty());
        gGraphicsCaps.hasRenderToCubemap = true;
        DestroyObject(good);
    }
    DestroyObject(unreadable);
    DestroyObject(rgba);
    DestroyObject(flat);
    DestroyObject(plain);
}

TEST_F(StandaloneRenderTest, TheFaceRotationsFollowTheCubeFaceTable)
{
    // Rotation rows for faces 0 to 5, in the order +X, -X, +Y, -Y, +Z, -Z. The third row is the
    // opposite of the direction the face looks in: face 0 has (-1, 0, 0) and looks along +X.
    const float rows[6][3][3] = {
        {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},   {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}, {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
    };
    // Three different non-zero coordinates, so a mixed-up axis or a lost sign changes the result.
    const Vector3f position(1.0f, 2.0f, 3.0f);
    for (int face = 0; face < 6; ++face)
    {
        const Matrix4x4f m = CubeFaceWorldToCamera(face, position);
        for (int r = 0; r < 3; ++r)
        {
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(m.Get(r, c), rows[face][r][c]) << "face " << face << " row " << r << " column " << c;
            // The camera's own position maps to the origin.
            const float moved = rows[face][r][0] * -position.x + rows[face][r][1] * -position.y + rows[face][r][2] * -position.z;
            // The last column is the rotation applied to the negated position. For face 0 and
            // position (1, 2, 3) it is (3, 2, 1): row 0 gives -1 * -3, row 1 gives -1 * -2 and row
            // 2 gives -1 * -1.
            EXPECT_FLOAT_EQ(m.Get(r, 3), moved) << "face " << face;
        }
    }
}

TEST_F(StandaloneRenderTest, ACubeMapRenderFillsTheSelectedFacesAndPutsTheCameraBack)
{
    Camera& camera = MakeCamera("Probe");
    camera.GetGameObjectPtr()->GetTransformComponent()->SetPosition(Vector3f(4.0f, 5.0f, 6.0f));
    camera.SetClearFlags(kCameraClearSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f));
    // Path, field of view and aspect all differ from the forward, 90 and 1 that a face uses, so
    // both the change during the render and the return afterwards can be seen.
    camera.SetRenderingPath(kRenderingPathPrePass);
    camera.SetFieldOfView(45.0f);
    camera.SetAspect(1.5f);
    const Matrix4x4f viewBefore = camera.GetWorldToCameraMatrix();
    ReadbackDevice device(kGfxRendererNull, 1024, 768);
    // Without held pixels the read-back would have nothing to copy, and the cube's faces could not
    // be checked.
    device.SetHoldsPixels(true);
    SetGfxDevice(&device);
    // The light pre-pass path is available, so the faces have to fall back to forward themselves.
    gGraphicsCaps.hasPrePassRenderLoop = true;
    ASSERT_EQ(camera.GetRenderingPath(), kRenderingPathPrePass);
    Cubemap* cube = MakeStandaloneCubemap(16, kTextureFormatARGB32, true);
    // Zeroes all six faces, so a face outside the mask has known contents and an unwanted copy
    // into it shows.
    for (int face = 0; face < 6; ++face)
    {
        ImageReference image;
        ASSERT_TRUE(cube->GetWriteImageReference(image, face, 0));
        std::memset(image.GetImageData(), 0, size_t(image.GetRowBytes()) * image.GetHeight());
    }

    gFaceRenders.clear();
    GetCallbackListRegistry().beforeCameraRender.Register(&RecordFaceRender);
    device.ClearCalls();
    // Faces +X, +Y and -Z.
    const bool rendered = camera.RenderToCubemap(cube, 0b100101);
    // Unregistered before the assertion, because a failed ASSERT leaves the test at once and would
    // leave the callback in the global list.
    GetCallbackListRegistry().beforeCameraRender.Unregister(&RecordFaceRender);
    ASSERT_TRUE(rendered);

    // The mask 0b100101 has bits 0, 2 and 5 set. The faces are rendered in rising order, so entry
    // i of the recorded renders belongs to faces[i].
    const int faces[] = {0, 2, 5};
    // An ASSERT, since the loop below indexes three entries.
    ASSERT_EQ(gFaceRenders.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        const FaceRenderSeen& seen = gFaceRenders[i];
        EXPECT_EQ(seen.fieldOfView, 90.0f);
        EXPECT_EQ(seen.aspect, 1.0f);
        EXPECT_EQ(seen.renderingPath, kRenderingPathForward);
        ASSERT_NE(seen.target, nullptr);
        EXPECT_EQ(seen.target->GetWidth(), 16);
        // The expected matrix uses the camera's position, so it also shows that each face is
        // rendered from where the camera stands.
        const Matrix4x4f expected = CubeFaceWorldToCamera(faces[i], Vector3f(4.0f, 5.0f, 6.0f));
        for (int e = 0; e < 16; ++e)
            EXPECT_FLOAT_EQ(seen.worldToCamera[e], expected[e]) << "face " << faces[i] << " element " << e;
    }
    // The cleared colour reached the rendered faces only.
    ColorRGBA32 pixels[16 * 16];
    for (int face = 0; face < 6; ++face)
    {
        ASSERT_TRUE(cube->GetPixels32Block(0, 0, 16, 16, 0, pixels, face));
        const bool selected = face == 0 || face == 2 || face == 5;
        // The background of 0.5 becomes 0.5 * 255 = 127.5, stored as 128. Indices 0 and 255 are
        // opposite corners of the 16 by 16 block, so a copy that stops early is noticed.
        EXPECT_EQ(pixels[0].r, selected ? 128 : 0) << "face " << face;
        EXPECT_EQ(pixels[255].g, selected ? 128 : 0) << "face " << face;
    }
    // Two calls for three faces: the flag is set once before the faces and reset once after them,
    // not for each face.
    EXPECT_EQ(device.Count("SetRevertBackfacing"), 2);
    EXPECT_FALSE(device.GetRevertBackfacing());
    // All three faces share a single frame.
    EXPECT_EQ(device.Count("BeginFrame"), 1);
    EXPECT_EQ(device.Count("EndFrame"), 1);
    EXPECT_EQ(cube->GetStoredColorSpace(), 1);

    EXPECT_EQ(camera.GetStoredRenderingPath(), kRenderingPathPrePass);
    EXPECT_EQ(camera.GetFieldOfView(), 45.0f);
    EXPECT_EQ(camera.GetAspect(), 1.5f);
    EXPECT_EQ(camera.GetTargetTexture(), nullptr);
    // The matrix must be derived again, not merely equal to the old one; otherwise the camera
    // would stop following its transform.
    EXPECT_TRUE(camera.GetImplicitWorldToCameraMatrix());
    const Matrix4x4f viewAfter = camera.GetWorldToCameraMatrix();
    for (int e = 0; e < 16; ++e)
        EXPECT_FLOAT_EQ(viewAfter[e], viewBefore[e]);
    EXPECT_EQ(GetTempTexturePool()->GetTakenCount(), 0u) << "the temporary texture went back";
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    DestroyObject(cube);
    // Unbinding and releasing happen while the local device is still installed, so the pooled
    // textures are freed on the device that was in use when they were made. The fixture's device
    // comes back last.
    RenderTexture::SetActive(nullptr);
    GetTempTexturePool()->ReleaseAll();
    SetGfxDevice(m_Device.get());
}

TEST_F(StandaloneRenderTest, AnEmptyFaceMaskRendersNothingAndNoCameraRendersInStereo)
{
    Camera& camera = MakeCamera("Probe");
    Cubemap* cube = MakeStandaloneCubemap(16, kTextureFormatARGB32, true);
    m_Device->SetViewport(RectInt(3, 3, 30, 30));
    m_Device->ClearCalls();
    // Selecting no face counts as success, unlike an unsuitable target, which returns false.
    EXPECT_TRUE(camera.RenderToCubemap(cube, 0));
    EXPECT_EQ(m_Device->Count("Clear"), 0);
    EXPECT_EQ(m_Device->GetViewport(), RectInt(3, 3, 30, 30));
    // The five calls are sRGB write, viewport, and the projection, view and world matrices.
    EXPECT_EQ(StateCalls(*m_Device).size(), 5u) << "the state was saved and restored";
    DestroyObject(cube);

    EXPECT_FALSE(camera.RendersInStereo());
    m_Device->ClearCalls();
    // With no headset installed the call returns without touching the device, and it doesn't fall
    // back to a normal render.
    camera.RenderStereo(kCameraRenderSetTargets);
    EXPECT_TRUE(m_Device->Calls().empty()) << "no VR device: nothing to do";
    EXPECT_FALSE(camera.IsRenderingStereo());
}

namespace
{
class ActiveHeadset final : public ICameraVRDevice
{
public:
    bool IsActive() const override { return active; }
    // Changed by the test after installation, so one object can play both an active and an
    // inactive headset.
    bool active = true;
};

// Sampled during the render, because the flag is false again once the stereo path has returned.
std::vector<bool> gStereoFlagsSeen;
void RecordStereoFlag(Camera& camera)
{
    gStereoFlagsSeen.push_back(camera.IsRenderingStereo());
}
} // namespace

TEST_F(StandaloneRenderTest, WithAnActiveHeadsetTheRegistryRendersTheCameraThroughTheStereoPath)
{
    Camera& camera = MakeCamera("Eyes");
    ActiveHeadset headset;
    SetICameraVRDevice(&headset);
    const bool withHeadset = camera.RendersInStereo();
    // Changed without installing the headset again, so the camera has to ask the device at each
    // query and not remember an earlier answer.
    headset.active = false;
    const bool inactive = camera.RendersInStereo();
    headset.active = true;

    gStereoFlagsSeen.clear();
    GetCallbackListRegistry().beforeCameraRender.Register(&RecordStereoFlag);
    // Goes through the registry's normal loop, so the stereo path is chosen there and not by the
    // test calling RenderStereo.
    GetCameraRegistry().RenderCameras();
    GetCallbackListRegistry().beforeCameraRender.Unregister(&RecordStereoFlag);

    RenderTexture* texture = MakeStandaloneRenderTexture(32, kTexDim2D);
    camera.SetTargetTexture(texture);
    const bool intoTexture = camera.RendersInStereo();
    // The texture is detached before it is destroyed, so the camera doesn't keep a target that is
    // gone.
    camera.SetTargetTexture(nullptr);
    // The headset is a local object, so the global pointer is cleared before the test ends. The
    // results were stored earlier and are checked afterwards.
    SetICameraVRDevice(nullptr);
    DestroyObject(texture);

    EXPECT_TRUE(withHeadset);
    EXPECT_FALSE(inactive);
    EXPECT_FALSE(intoTexture) << "a camera drawing into a texture is not a stereo camera";
    EXPECT_EQ(gStereoFlagsSeen, std::vector<bool>{true}) << "one render, inside the stereo path";
    EXPECT_FALSE(camera.IsRenderingStereo());
    EXPECT_FALSE(camera.RendersInStereo()) << "no headset";
}

namespace
{
// Two hooks and two callback lists write to this one log, so their order relative to each other
// can be compared.
std::vector<std::string> gExplicitRenderSteps;
void NoteCanvasUpdate() { gExplicitRenderSteps.push_back("screen-space canvases"); }
void NoteCanvasWillRender() { gExplicitRenderSteps.push_back("will render canvases"); }
void NoteBeforeExplicitRender(Camera& camera) { gExplicitRenderSteps.push_back(std::string("before explicit render ") + camera.GetName()); }
void NoteCameraRender(Camera& camera) { gExplicitRenderSteps.push_back(std::string("render ") + camera.GetName()); }
} // namespace

TEST_F(StandaloneRenderTest, TheCanvasHooksAndTheBeforeExplicitRenderListRunFirstInOrder)
{
    Camera& camera = MakeCamera("Explicit");
    gExplicitRenderSteps.clear();
    // Hooks and callback lists are global, so the test has to clear or unregister whatever it
    // installs.
    SetPlayerLoopHook(kUIScreenSpaceCameraUpdateHook, &NoteCanvasUpdate);
    SetPlayerLoopHook(kUIWillRenderCanvasesHook, &NoteCanvasWillRender);
    CallbackListRegistry& lists = GetCallbackListRegistry();
    lists.standaloneCameraRender.Register(&NoteBeforeExplicitRender);
    lists.beforeCameraRender.Register(&NoteCameraRender);
    camera.StandaloneRender(kCameraRenderSetTargets, nullptr, std::string());
    // An empty slot is skipped.
    SetPlayerLoopHook(kUIScreenSpaceCameraUpdateHook, nullptr);
    // Renders again with only the first hook emptied, which shows that the remaining steps keep
    // their order.
    camera.StandaloneRender(kCameraRenderSetTargets, nullptr, std::string());
    lists.standaloneCameraRender.Unregister(&NoteBeforeExplicitRender);
    lists.beforeCameraRender.Unregister(&NoteCameraRender);
    SetPlayerLoopHook(kUIWillRenderCanvasesHook, nullptr);

    // Four steps from the first render and three from the second, seven in all; the screen-space
    // step is missing from the second.
    EXPECT_EQ(gExplicitRenderSteps, (std::vector<std::string>{"screen-space canvases", "will render canvases",
                                                               "before explicit render Explicit", "render Explicit",
                                                               "will render canvases", "before explicit render Explicit",
                                                               "render Explicit"}));
}
