/*
 * Renders two cameras into one render texture on a real OpenGL ES device and reads the pixels back
 * to see that viewport-limited clears stay in their halves. The fixture brings up the device, the
 * camera registry and the class table, and takes them down in reverse. Cameras built by MakeCamera
 * reach the registry through activation, and the registry then renders the ones that have a target
 * texture.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/GfxDevice/opengles/Tests/DrawGLESTestContext.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"

namespace
{
class CamerasOnMesa : public GLESDrawTest, public testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        StartDrawing(GetParam());
        CreateCameraRegistry();
        SceneTestEnvironment::BuildDispatchTable({}, &Camera::InitializeClass);
    }
    void TearDown() override
    {
        // The scene goes first, while the class table, registry and device its cameras depend on
        // still exist. Resetting a scene the test has already released does nothing.
        m_Scene.reset();
        SceneTestEnvironment::DestroyDispatchTable();
        DestroyCameraRegistry();
        GLESDrawTest::TearDown();
    }
    // Depth, viewport, clear settings and target are all set before activation, so the camera is
    // fully configured when it becomes active.
    Camera& MakeCamera(const char* name, float depth, const Rectf& viewport, const ColorRGBAf& color, RenderTexture* target)
    {
        GameObject& gameObject = m_Scene->Create(name);
        LabelledString error;
        Camera* camera = static_cast<Camera*>(AddComponentWithRequirements(gameObject, kClassCamera, nullptr, &error));
        camera->SetDepth(depth);
        camera->SetNormalizedViewportRect(viewport);
        camera->SetClearFlags(kCameraClearSolidColor);
        camera->SetBackgroundColor(color);
        camera->SetTargetTexture(target);
        SceneBuilder::Activate(gameObject);
        return *camera;
    }

    std::unique_ptr<SceneBuilder> m_Scene = std::make_unique<SceneBuilder>();
};
} // namespace

TEST_P(CamerasOnMesa, TwoCamerasClearTheirOwnHalvesOfTheirTarget)
{
    RenderTexture* texture = static_cast<RenderTexture*>(CreateObjectOfClass(kClassRenderTexture, 0, kMemBaseObject, kCreateObjectDefault));
    texture->SetWidth(16);
    texture->SetHeight(8);
    // Half of 16 columns is 8, so Left owns columns 0 to 7 and Right owns 8 to 15.
    MakeCamera("Left", 0.0f, Rectf(0.0f, 0.0f, 0.5f, 1.0f), ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f), texture);
    MakeCamera("Right", 1.0f, Rectf(0.5f, 0.0f, 0.5f, 1.0f), ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f), texture);
    ASSERT_EQ(GetCameraRegistry().GetOffscreenCameras().size(), 2u);

    GetCameraRegistry().RenderOffscreenCameras();

    ASSERT_TRUE(RenderTexture::SetActive(texture));
    std::vector<uint8_t> pixels(16 * 8 * 4);
    m_Device->ReadPixelsRGBA32(0, 0, 16, 8, pixels.data());
    // Columns 7 and 8 sit on either side of the seam. A clear that ignored its viewport would
    // paint both halves in the colour of whichever camera ran last.
    EXPECT_EQ(PixelAt(pixels, 16, 2, 4), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(pixels, 16, 7, 7), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(pixels, 16, 8, 0), (std::vector<uint8_t>{0, 0, 255, 255}));
    EXPECT_EQ(PixelAt(pixels, 16, 15, 4), (std::vector<uint8_t>{0, 0, 255, 255}));
    // The texture is unbound and the cameras that target it are destroyed before the texture
    // itself.
    RenderTexture::SetActive(nullptr);
    m_Scene.reset();
    DestroyObject(texture);
}

// The values reach StartDrawing through GetParam, so the test runs once with 2 and once with 3.
INSTANTIATE_TEST_SUITE_P(GLES, CamerasOnMesa, testing::Values(2, 3));
