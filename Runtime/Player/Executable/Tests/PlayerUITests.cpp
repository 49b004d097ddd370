#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "Runtime/Camera/Core/CameraPlatform.h"
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Core/Foundation/Registration/PlayerLoopHooks.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/GameObjects/ObjectCreation.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransform.h"
#include "Runtime/GfxDevice/opengles/Tests/DrawGLESTestContext.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Player/Executable/PlayerComposition.h"
#include "Samples/SampleApp/SampleAssets.h"
#include "Runtime/Player/Loop/PlayerStartup.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/PipeformParser.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"

// UI on Mesa through the engine's own start-up: its class start-up fills the loop's six UI hooks,
// and the hooks lay an overlay canvas out over the screen, build its batches on the workers and
// draw them with the sample data's "UI/Default", blended and clipped. The engine starts in a child
// process of its own.
namespace
{
constexpr int kScreenSize = 64;

// The drawing target as the screen.
class TargetScreen : public ICameraPlatform
{
public:
    int GetScreenWidth() const override { return kScreenSize; }
    int GetScreenHeight() const override { return kScreenSize; }
    int GetDisplayCount() const override { return 1; }
    int GetPreferenceInt(const char*, int defaultValue) const override { return defaultValue; }
};

[[noreturn]] void EndCanvasChild()
{
    if (testing::Test::HasFailure())
    {
        const testing::TestResult* result = testing::UnitTest::GetInstance()->current_test_info()->result();
        for (int i = 0; i < result->total_part_count(); ++i)
        {
            const testing::TestPartResult& part = result->GetTestPartResult(i);
            if (part.failed())
                std::fprintf(stderr, "%s:%d: %s\n", part.file_name(), part.line_number(), part.summary());
        }
        std::_Exit(1);
    }
    std::_Exit(0);
}

Texture2D* MakeWhiteTexture()
{
    Texture2D* texture = CreateTexture2DObject(kAwakeCreatedFromCode, kMemTexture);
    texture->InitTexture(2, 2, kTextureFormatRGBA32, 0, 1, 1, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            texture->SetPixel(0, x, y, ColorRGBAf(1, 1, 1, 1));
    texture->Apply(false, false);
    return texture;
}

// A square mesh of the given size with its lower left corner at the origin.
Mesh* MakeSquareMesh(float size)
{
    auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    const Vector3f positions[4] = {{0, 0, 0}, {size, 0, 0}, {size, size, 0}, {0, size, 0}};
    mesh->SetVertices(positions, 4);
    const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
    mesh->SetTriangles(triangles, 6, 0);
    mesh->RecalculateBounds();
    return mesh;
}

class CanvasOnMesa : public GLESDrawTest, public testing::WithParamInterface<int>
{
protected:
    // A graphic drawing the square, placed at the canvas's centre plus the position.
    UI::CanvasRenderer* AddGraphic(GameObject& canvasObject, const Vector2f& position, Mesh* mesh, Orlen::Material* material,
                                   Texture2D* texture, const ColorRGBAf& color)
    {
        GameObject* graphic = CreateGameObject("Graphic", "RectTransform", "CanvasRenderer", nullptr);
        graphic->GetTransformComponent()->SetParent(canvasObject.GetTransformComponent(), Transform::kKeepLocalValues);
        AsRectTransform(graphic->GetTransformComponent())->SetAnchoredPosition(position);
        auto* renderer = static_cast<UI::CanvasRenderer*>(graphic->FindComponentByExactClass(UI::CanvasRenderer::kClassID));
        renderer->SetMesh(mesh);
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(material, 0);
        renderer->SetTexture(texture);
        renderer->SetColor(color);
        return renderer;
    }

    // One frame's UI steps, over a blue screen.
    std::vector<uint8_t> DrawUIFrame()
    {
        GetPlayerLoopHooks()[kUIUpdateCanvasRectsHook]();
        GetPlayerLoopHooks()[kUIWillRenderCanvasesHook]();
        m_Device->Clear(7, ColorRGBAf{0.0f, 0.0f, 1.0f, 1.0f}, 1.0f, 0);
        GetPlayerLoopHooks()[kUIRenderOverlaysHook]();
        return ReadTarget();
    }

    // The child's run: the engine's start, two frames of UI, the clean-up.
    void DrawCanvasFrames()
    {
        PlayerInitRuntime();
        ComposePlayer(PlayerSeamStage::kRuntime, PlayerCompositionContext{kPlayerStartBatchMode});
        InitPersistentManager();
        InitializeEngine();
        // What the engine's graphics start does before anything draws: the workers (the batch
        // and geometry jobs run on them) and the message table with every class's handlers.
        CreateWorkerPool();
        BuildMessageDispatchTable();
        for (PlayerLoopHookSlot slot : {kUIUpdateCanvasRectsHook, kUIScreenSpaceCameraUpdateHook, kUIWillRenderCanvasesHook,
                                        kUIWorldSpaceCanvasHook, kUIScreenSpaceCameraRenderHook, kUIRenderOverlaysHook})
            ASSERT_NE(GetPlayerLoopHooks()[slot], nullptr) << slot;
        TargetScreen screen;
        SetICameraPlatform(&screen);
        StartDrawing(GetParam(), kScreenSize);
        Pipeform::AcceptDeviceGLESProgramFragments();
        Shader* shader = MakeSampleShader("UI-Default.shader");
        ASSERT_NE(shader, nullptr);
        ASSERT_TRUE(shader->IsSupported());
        Orlen::Material* material = Orlen::Material::CreateMaterial(shader, 0);
        Texture2D* white = MakeWhiteTexture();
        Mesh* square = MakeSquareMesh(20.0f);

        GameObject* canvasObject = CreateGameObject("Canvas", "RectTransform", "Canvas", nullptr);
        auto* canvas = static_cast<UI::Canvas*>(canvasObject->FindComponentByExactClass(UI::Canvas::kClassID));
        canvas->SetRenderMode(UI::kScreenSpaceOverlay);
        // The canvas's origin is the screen's centre: red over (32..52), half-transparent
        // green over (8..28).
        UI::CanvasRenderer* red = AddGraphic(*canvasObject, Vector2f(0, 0), square, material, white, ColorRGBAf(1, 0, 0, 1));
        AddGraphic(*canvasObject, Vector2f(-24, -24), square, material, white, ColorRGBAf(0, 1, 0, 0.5f));
        std::vector<uint8_t> pixels = DrawUIFrame();
        EXPECT_EQ(AsRectTransform(canvasObject->GetTransformComponent())->GetSizeDelta(), Vector2f(kScreenSize, kScreenSize));
        ExpectPixel(pixels, 42, 42, 255, 0, 0, "inside the red square");
        ExpectPixel(pixels, 18, 18, 0, 128, 128, "green blended half over blue");
        ExpectPixel(pixels, 30, 45, 0, 0, 255, "outside both");

        // Clipped to its lower left quarter (canvas space 0..10), the red square shows there only.
        red->EnableRectClipping(Rectf(0, 0, 10, 10));
        pixels = DrawUIFrame();
        ExpectPixel(pixels, 37, 37, 255, 0, 0, "inside the clip");
        ExpectPixel(pixels, 47, 47, 0, 0, 255, "clipped away");

        // With its graphics.
        DestroyGameObject(*canvasObject);
        DestroyObject(square);
        DestroyObject(white);
        DestroyObject(material);
        DestroyObject(shader);
        SetICameraPlatform(nullptr);
    }

    void ExpectPixel(const std::vector<uint8_t>& pixels, int x, int y, int r, int g, int b, const char* what)
    {
        const std::vector<uint8_t> pixel = PixelAt(pixels, kScreenSize, x, y);
        EXPECT_NEAR(pixel[0], r, 3) << what;
        EXPECT_NEAR(pixel[1], g, 3) << what;
        EXPECT_NEAR(pixel[2], b, 3) << what;
    }
};
} // namespace

TEST_P(CanvasOnMesa, AnOverlayCanvasIsLaidOutBatchedAndDrawnThroughTheLoopsHooks)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            DrawCanvasFrames();
            EndCanvasChild();
        },
        testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Levels, CanvasOnMesa, testing::Values(3, 2),
                         [](const testing::TestParamInfo<int>& info) { return "GLES" + std::to_string(info.param); });
