#include <gtest/gtest.h>
#include <string>
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Camera/RenderLoops/Tests/CameraRenderTestSupport.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Graphics/Renderers/CullResults.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Lighting/Flare.h"
#include "Runtime/Lighting/FlareLayer.h"
#include "Runtime/Lighting/FlareManager.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Testing/Foundation/AnalyticRaycastWorld.h"

namespace
{
// A camera at the origin looking down +z with a flare layer, the flare shader known by name, and a
// flare asset of two elements over a 4 x 4 texture.
class FlareRendering : public CameraRenderTest
{
protected:
    void SetUp() override
    {
        CameraRenderTest::SetUp();
        m_Mapper = static_cast<ScriptMapper*>(CreateObjectOfClass(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(m_Mapper);
        SetManagerInSlot(kScriptMapperSlot, m_Mapper);
        Shader* shader = MakeShader("Shader \"Hidden/Internal-Flare\" { SubShader { " + RenderLoopsTestPass() + " } }");
        m_Mapper->GetShaders().Assign({{shader->GetInstanceID(), "Hidden/Internal-Flare"}});
        auto* texture = static_cast<Texture2D*>(CreateObjectOfClass(Texture2D::kClassID, 0, kMemTexture, kCreateObjectDefault));
        texture->Reset();
        texture->InitTexture(4, 4, static_cast<TextureFormat>(kTexFormatRGBA32), 0, 1, -1, 0);
        texture->AwakeAfterLoad(kAwakeCreatedFromCode);
        m_Objects.push_back(texture);
        m_Flare = static_cast<Flare*>(CreateObjectOfClass(Flare::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(m_Flare);
        m_Flare->textureID = texture->GetInstanceID();
        m_Flare->elements.resize_initialized(2);
        m_Flare->elements[1].position = 1.0f;
        m_FlareID = m_Flare->GetInstanceID();
        m_Camera = &MakeCamera("Main");
        LabelledString error;
        m_Layer = static_cast<FlareLayer*>(AddComponentWithRequirements(m_Camera->GetGameObject(), kClassFlareLayer, nullptr, &error));
    }
    void TearDown() override
    {
        SetManagerInSlot(kScriptMapperSlot, nullptr);
        CameraRenderTest::TearDown();
    }
    int32_t AddFlareAt(const Vector3f& position, float fadeSpeed = 3.0f)
    {
        FlareManager& flares = GetFlareManager();
        const int32_t handle = flares.AddFlare();
        flares.UpdateFlare(handle, m_FlareID, position, false, ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f), 1u, 6u, 1.0f, fadeSpeed);
        return handle;
    }
    // The draws of one render of the camera (the scene holds nothing else; the device has no native
    // quads, so they arrive as triangles), and the vertex count of the last.
    int QuadDraws(Shader* replacement = nullptr)
    {
        m_Device.ClearDraws();
        CullResults results;
        m_Camera->Cull(results);
        results.replacementShader = replacement;
        m_Camera->Render(results, kCameraRenderSetTargets);
        int quads = 0;
        for (const NullDrawRecord& draw : m_Device.GetDraws())
        {
            if (draw.ranges.empty() || draw.ranges[0].topology != kPrimitiveTriangles)
                continue;
            ++quads;
            m_QuadVertices = draw.ranges[0].vertexCount;
        }
        return quads;
    }
    float Brightness(int32_t handle) const { return (*GetFlareManager().GetBrightness(m_Camera))[size_t(handle)]; }

    ScriptMapper* m_Mapper = nullptr;
    Flare* m_Flare = nullptr;
    int32_t m_FlareID = 0;
    Camera* m_Camera = nullptr;
    FlareLayer* m_Layer = nullptr;
    int m_QuadVertices = 0;
};
} // namespace

TEST_F(FlareRendering, TheLayersCameraDrawsTheFlaresItSeesAfterItsScene)
{
    ASSERT_NE(m_Layer, nullptr);
    ASSERT_NE(GetFlareManager().GetBrightness(m_Camera), nullptr) << "the layer registers its camera";
    EXPECT_EQ(QuadDraws(), 0) << "no flares";
    const int32_t visible = AddFlareAt(Vector3f(0.0f, 0.0f, 10.0f));
    AddFlareAt(Vector3f(100.0f, 0.0f, 10.0f)); // off screen
    EXPECT_EQ(QuadDraws(), 1);
    EXPECT_EQ(m_QuadVertices, 4 * 2) << "four corners an element";
    EXPECT_FLOAT_EQ(Brightness(visible), 1.0f) << "one second at fade speed 3";

    EXPECT_EQ(QuadDraws(m_ErrorShader), 0) << "a replacement render draws no flares";
    m_Layer->SetEnabled(false);
    EXPECT_EQ(GetFlareManager().GetBrightness(m_Camera), nullptr) << "a disabled layer leaves the manager";
    EXPECT_EQ(QuadDraws(), 0);
}

TEST_F(FlareRendering, FlaresFadeInAtTheirSpeedAndOutAtHalfOfIt)
{
    // Without a time manager each update is one second long.
    const int32_t handle = AddFlareAt(Vector3f(0.0f, 0.0f, 10.0f), 0.5f);
    QuadDraws();
    EXPECT_FLOAT_EQ(Brightness(handle), 0.5f);
    QuadDraws();
    EXPECT_FLOAT_EQ(Brightness(handle), 1.0f);
    // Off screen: down by half the speed.
    GetFlareManager().UpdateFlare(handle, m_FlareID, Vector3f(100.0f, 0.0f, 10.0f), false, ColorRGBAf(1, 1, 1, 1), 1u, 6u, 1.0f, 0.5f);
    QuadDraws();
    EXPECT_FLOAT_EQ(Brightness(handle), 0.75f);

    // Deleted and added again: the same handle, dark for every camera.
    GetFlareManager().DeleteFlare(handle);
    EXPECT_EQ(AddFlareAt(Vector3f(0.0f, 0.0f, 10.0f)), handle);
    EXPECT_EQ(Brightness(handle), 0.0f);
}

TEST_F(FlareRendering, ARayFromTheCameraDecidesWhetherAFlareIsSeen)
{
    AnalyticRaycastWorld world;
    // Between the camera and a flare at 10: blocked; beyond it: not in the way.
    world.AddSphere(Vector3f(0.0f, 0.0f, 5.0f), 1.0f, 1, 1);
    const int32_t blocked = AddFlareAt(Vector3f(0.0f, 0.0f, 10.0f));
    const int32_t clear = AddFlareAt(Vector3f(0.0f, 3.0f, 10.0f));
    world.AddSphere(Vector3f(0.0f, 3.0f, 12.0f), 1.0f, 2, 2);
    QuadDraws();
    EXPECT_EQ(Brightness(blocked), 0.0f);
    EXPECT_FLOAT_EQ(Brightness(clear), 1.0f);

    // A directional flare is tested along the opposite of its direction over 10,000 units.
    world.shapes.clear();
    FlareManager& flares = GetFlareManager();
    const int32_t sun = flares.AddFlare();
    flares.UpdateFlare(sun, m_FlareID, Vector3f(0.0f, 0.0f, 1.0f), true, ColorRGBAf(1, 1, 1, 1), 1u, 6u, 1.0f, 3.0f);
    world.AddSphere(Vector3f(0.0f, 0.0f, -20000.0f), 1.0f, 3, 3);
    QuadDraws();
    EXPECT_FLOAT_EQ(Brightness(sun), 1.0f) << "beyond the ray's 10,000 units";
    world.AddSphere(Vector3f(0.0f, 0.0f, -50.0f), 1.0f, 4, 4);
    QuadDraws();
    EXPECT_FLOAT_EQ(Brightness(sun), 0.0f) << "behind the camera, along the ray";
}

TEST_F(FlareRendering, WithoutTheFlareShaderNothingIsDrawnAndNothingFades)
{
    // The manager is made again while no shader is known: it has no material.
    DestroyFlareManager();
    m_Mapper->GetShaders().Assign({});
    GetFlareManager().AddCamera(m_Camera);
    EXPECT_EQ(GetFlareManager().GetMaterialID(), 0);
    const int32_t handle = AddFlareAt(Vector3f(0.0f, 0.0f, 10.0f));
    EXPECT_EQ(QuadDraws(), 0);
    EXPECT_EQ(Brightness(handle), 0.0f);
}

TEST(FlareElements, TextureRectanglesFollowTheLayoutAndTheHalfTexelInset)
{
    struct Row
    {
        int layout;
        int image;
        float uMin, uMax, vMin, vMax;
    };
    const float h = 0.125f;
    const Row rows[] = {
        {0, 0, h, 1 - h, h, 0.5f - h},
        {0, 1, h, 0.5f - h, 0.5f + h, 0.75f - h},
        {0, 2, 0.5f + h, 1 - h, 0.5f + h, 0.75f - h},
        {0, 3, h, 0.5f - h, 0.75f + h, 1 - h},
        {1, 0, 0, 1 - h, 0, 0.5f - h},
        {1, 2, 0, 0.5f - h, 0.75f, 1 - h},
        {1, 4, 0.75f + h, 1 - h, 0.5f + h, 0.625f - h},
        {3, 3, 0.5f + h, 1 - h, 0.5f + h, 1 - h}, // a 2 x 2 grid
    };
    for (const Row& row : rows)
    {
        float uMin, uMax, vMin, vMax;
        FlareElementTextureRect(row.layout, row.image, h, h, uMin, uMax, vMin, vMax);
        EXPECT_FLOAT_EQ(uMin, row.uMin) << row.layout << "/" << row.image;
        EXPECT_FLOAT_EQ(uMax, row.uMax) << row.layout << "/" << row.image;
        EXPECT_FLOAT_EQ(vMin, row.vMin) << row.layout << "/" << row.image;
        EXPECT_FLOAT_EQ(vMax, row.vMax) << row.layout << "/" << row.image;
    }
}

TEST_F(FlareRendering, ElementsSitAlongTheLineThroughTheScreenCentre)
{
    Flare& flare = *m_Flare;
    flare.halfTexel = Vector2f(0.0f, 0.0f);
    flare.elements.resize_initialized(3);
    flare.elements[0].position = 0.0f;
    flare.elements[1].position = 1.0f;
    flare.elements[2].position = 2.0f;
    for (Flare::Element& element : flare.elements)
        element.size = 100.0f;
    FlareManager::Entry entry;
    FlareVertex vertices[12];
    const Vector3f light(2.0f, 1.0f, 10.0f);
    ASSERT_EQ(MakeFlareElementVertices(flare, light, entry, 1.0f, false, 0.0f, vertices), 12);
    // Size 100 at depth 10: half-width 10; the first corner is the centre minus the axes.
    EXPECT_FLOAT_EQ(vertices[0].position.x, 2.0f - 10.0f);
    EXPECT_FLOAT_EQ(vertices[0].position.y, 1.0f - 10.0f);
    EXPECT_FLOAT_EQ(vertices[4].position.x + 10.0f, 0.0f) << "position 1: the screen centre";
    EXPECT_FLOAT_EQ(vertices[8].position.x + 10.0f, -2.0f) << "position 2: across the centre";
    EXPECT_FLOAT_EQ(vertices[8].position.y + 10.0f, -1.0f);
    EXPECT_EQ(vertices[0].position.z, 10.0f);
    // Full brightness encodes to white; fog takes all of it away.
    EXPECT_EQ(vertices[0].color, ColorRGBA32(255, 255, 255, 255));
    flare.useFog = true;
    MakeFlareElementVertices(flare, light, entry, 1.0f, false, 1.0f, vertices);
    EXPECT_EQ(vertices[0].color, ColorRGBA32(0, 0, 0, 0));
}

// A light's stored flare is a flare asset: it resolves by instance ID, the light enters the
// manager with it and the layer's camera draws it; a reference to another kind of object does not.
TEST_F(FlareRendering, ALightsStoredFlareResolvesAndIsDrawn)
{
    Light& sun = MakeDirectionalLight("Sun", ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    sun.SetFlareInstanceID(m_Mapper->GetInstanceID());
    sun.UpdateDerivedValues();
    EXPECT_EQ(ResolveFlare(m_Mapper->GetInstanceID()), nullptr);
    EXPECT_EQ(sun.GetFlareHandle(), -1) << "not a flare";
    sun.SetFlareInstanceID(m_FlareID);
    sun.UpdateDerivedValues();
    EXPECT_EQ(ResolveFlare(m_FlareID), m_Flare);
    ASSERT_NE(sun.GetFlareHandle(), -1);
    EXPECT_EQ(QuadDraws(), 1);
    EXPECT_EQ(m_QuadVertices, 4 * 2);
}
