/*
 * Tests how a GUI layer orders, filters, draws and hit-tests its elements, and what geometry a GUI
 * texture turns into. Elements join a shared registry when activated, and the layer takes up such
 * additions when it renders, so a test has to render before it can expect hits. Drawing order is
 * read from a static list in the test element, and geometry from the raw vertex and index bytes
 * kept by the recording device. The camera supplies the viewport and culling mask that decide
 * which elements count.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/Camera/Core/CameraPlatform.h"
#include "Runtime/Camera/Core/GUITextureDrawing.h"
#include "Runtime/Camera/Core/Tests/CameraTestSupport.h"
#include "Runtime/Camera/Core/Tests/TestGUIElement.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// The screen of the recording device: 1024 × 768.
class ScreenOfTheDevice final : public ICameraPlatform
{
public:
    int GetScreenWidth() const override { return 1024; }
    int GetScreenHeight() const override { return 768; }
    int GetDisplayCount() const override { return 1; }
    // Answers with the caller's default, so no stored preference of the machine can influence a
    // test.
    int GetPreferenceInt(const char*, int defaultValue) const override { return defaultValue; }
};

class GUILayerTest : public CameraTest
{
protected:
    // The element registry has to exist before elements are activated. The drawn list is static
    // and would otherwise carry entries over from the previous test.
    void SetUp() override
    {
        CameraTest::SetUp();
        GUILayer::InitializeClass(); // the class start-up: the element registry
        SetICameraPlatform(&m_Screen);
        TestGUIElement::s_Drawn.clear();
        m_Camera = &MakeCamera("Camera");
        LabelledString error;
        m_Layer = static_cast<GUILayer*>(AddComponentWithRequirements(m_Camera->GetGameObject(), kClassGUILayer, nullptr, &error));
    }
    // The base teardown runs while the element registry still exists. The platform pointer refers
    // to a member of this fixture, so it is cleared before the fixture is destroyed.
    void TearDown() override
    {
        CameraTest::TearDown();
        GUILayer::CleanupClass();
        SetICameraPlatform(nullptr);
    }
    // The z position serves as the element's depth. Position, layer and rectangle are in place
    // before activation.
    TestGUIElement& MakeElement(const char* name, float z, const Rectf& rect, int layer = 0)
    {
        GameObject& gameObject = m_Scene->Create(name);
        LabelledString error;
        auto* element = static_cast<TestGUIElement*>(AddComponentWithRequirements(gameObject, TestGUIElement::kClassID, nullptr, &error));
        gameObject.GetTransformComponent()->SetLocalPosition(Vector3f(0.0f, 0.0f, z));
        gameObject.SetLayer(layer);
        element->screenRect = rect;
        SceneBuilder::Activate(gameObject);
        return *element;
    }
    ScreenOfTheDevice m_Screen;
    Camera* m_Camera = nullptr;
    GUILayer* m_Layer = nullptr;
};

// Mirrors the recorded vertex layout so the bytes can be copied straight in: 12 bytes of position,
// 4 of colour and 8 of texture coordinates make the stride of 24 checked below.
struct GUIVertex
{
    float x, y, z;
    uint8_t colour[4];
    float u, v;
};
} // namespace

TEST_F(GUILayerTest, WithoutElementsTheLayerDrawsNothingAndHitsNothing)
{
    ASSERT_NE(nullptr, m_Layer);
    EXPECT_TRUE(m_Layer->GetEnabled()) << "a new layer is enabled";
    EXPECT_EQ(m_Layer, FindEnabledGUILayer(*m_Camera));
    m_Device->ClearCalls();
    m_Layer->RenderGUILayer();
    EXPECT_TRUE(m_Device->Calls().empty()) << "not even the sRGB state is touched";
    // Both extreme corners and the centre of the 1024 by 768 screen.
    for (const Vector2f& point : {Vector2f(0, 0), Vector2f(512, 384), Vector2f(1023, 767)})
        EXPECT_EQ(nullptr, m_Layer->HitTest(point));
    m_Layer->SetEnabled(false);
    EXPECT_EQ(nullptr, FindEnabledGUILayer(*m_Camera));
}

TEST_F(GUILayerTest, ElementsDrawByDepthAndTheDeepestUnderThePointIsHit)
{
    TestGUIElement& far = MakeElement("Far", 2.0f, Rectf(0, 0, 100, 100));
    TestGUIElement& near = MakeElement("Near", 1.0f, Rectf(50, 50, 100, 100));
    // Deepest and largest of the three, it covers every point inside the viewport tested below, so
    // a missing layer 2 exclusion would make it win those hits.
    TestGUIElement& ignored = MakeElement("IgnoreRaycast", 3.0f, Rectf(0, 0, 200, 200), 2);
    EXPECT_EQ(nullptr, m_Layer->HitTest(Vector2f(60, 60))) << "additions wait for the next layer render";

    m_Layer->RenderGUILayer();
    EXPECT_EQ((std::vector<int>{near.GetInstanceID(), far.GetInstanceID(), ignored.GetInstanceID()}), TestGUIElement::s_Drawn)
        << "smaller z first; layer 2 is drawn";
    // Later drawing covers earlier drawing, so the greater depth is also what appears on top: Far
    // spans 0 to 100, Near 50 to 150, and Far has z 2 against 1.
    EXPECT_EQ(&far, m_Layer->HitTest(Vector2f(60, 60))) << "both under the point: the greater depth";
    EXPECT_EQ(&near, m_Layer->HitTest(Vector2f(120, 120)));
    EXPECT_EQ(nullptr, m_Layer->HitTest(Vector2f(180, 180))) << "layer 2 is never hit";
    EXPECT_EQ(nullptr, m_Layer->HitTest(Vector2f(-1, 60))) << "outside the camera's viewport";

    // Clears bit 0 alone, hiding Near and Far on layer 0. The third element is still drawn, but
    // its layer keeps it from being hit.
    m_Camera->SetCullingMask(~(1u << 0));
    TestGUIElement::s_Drawn.clear();
    m_Layer->RenderGUILayer();
    EXPECT_EQ((std::vector<int>{ignored.GetInstanceID()}), TestGUIElement::s_Drawn) << "only elements the camera sees";
    EXPECT_EQ(nullptr, m_Layer->HitTest(Vector2f(60, 60)));

    // An ID that resolves to nothing is skipped when drawing and hit testing.
    m_Camera->SetCullingMask(~0u);
    GetGUILayerElementRegistry()->Add(987654);
    TestGUIElement::s_Drawn.clear();
    m_Layer->RenderGUILayer();
    EXPECT_EQ(3u, TestGUIElement::s_Drawn.size());
    EXPECT_EQ(&far, m_Layer->HitTest(Vector2f(60, 60)));
    // Removal is queued like addition; applying the changes directly gives the final count without
    // another render.
    GetGUILayerElementRegistry()->Remove(987654);
    GetGUILayerElementRegistry()->ApplyPendingChanges();
    EXPECT_EQ(3u, GetGUILayerElementRegistry()->GetElements().size());
}

TEST_F(GUILayerTest, BordersSplitTheRectangleIntoNineCells)
{
    Texture2D* texture = CreateTexture2DObject(kAwakeCreatedFromCode, kMemTexture);
    ASSERT_TRUE(texture->InitTexture(32, 32, kTextureFormatRGBA32, 0, 1, 1, 0));
    m_Device->ClearDynamicChunks();
    // Borders of 4 on a 32 pixel texture put the inner coordinates at 4/32 = 0.125 and 28/32 =
    // 0.875. On screen the inner columns are 10 + 4 = 14 and 110 - 4 = 106.
    DrawTextureFullSourceRect(Rectf(10, 10, 100, 50), texture, 4, 4, 4, 4, ColorRGBA32(10, 20, 30, 40), nullptr);
    DrawTextureFullSourceRect(Rectf(10.4f, -0.6f, 20, 20), texture, 0, 0, 0, 0, ColorRGBA32(255, 255, 255, 255), nullptr);
    ASSERT_EQ(2u, m_Device->DynamicChunks().size());

    const RecordedDynamicChunk& nine = m_Device->DynamicChunks()[0];
    EXPECT_EQ(24u, nine.stride);
    EXPECT_EQ(16u, nine.vertexCount);
    // Nine cells of two triangles take 9 * 6 = 54 indices, and neighbouring cells share the 4 by 4
    // grid of vertices.
    EXPECT_EQ(54u, nine.indexCount);
    std::vector<GUIVertex> vertices(16);
    std::memcpy(vertices.data(), nine.vertexBytes.data(), 16 * sizeof(GUIVertex));
    const float xs[4] = {10, 14, 106, 110};
    const float us[4] = {0, 0.125f, 0.875f, 1};
    // Rows start at the bottom edge, 10 + 50 = 60, where v is 0, and move up to y 10, where v is
    // 1.
    const float ys[4] = {60, 56, 14, 10};
    const float vs[4] = {0, 0.125f, 0.875f, 1};
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            const GUIVertex& vertex = vertices[size_t(row * 4 + column)];
            EXPECT_EQ(xs[column], vertex.x) << row << "," << column;
            EXPECT_EQ(ys[row], vertex.y) << row << "," << column;
            EXPECT_FLOAT_EQ(us[column], vertex.u);
            EXPECT_FLOAT_EQ(vs[row], vertex.v);
            // The escaped bytes are 10, 20, 30 and 40 in hexadecimal: the colour is stored as red,
            // green, blue, alpha without conversion.
            EXPECT_EQ(0, std::memcmp(vertex.colour, "\x0a\x14\x1e\x28", 4));
        }
    }
    // Vertex 4 begins the next row, so the first cell uses corners 0, 1, 4 and 5 and its two
    // triangles share the edge from 1 to 4.
    EXPECT_EQ((std::vector<uint16_t>{0, 4, 1, 1, 4, 5}), std::vector<uint16_t>(nine.indices.begin(), nine.indices.begin() + 6));

    const RecordedDynamicChunk& plain = m_Device->DynamicChunks()[1];
    EXPECT_EQ(4u, plain.vertexCount);
    // Without borders the grid shrinks to one cell with two vertices per row, so the next row
    // starts at 2 instead of 4.
    EXPECT_EQ((std::vector<uint16_t>{0, 2, 1, 1, 2, 3}), plain.indices);
    std::vector<GUIVertex> corners(4);
    std::memcpy(corners.data(), plain.vertexBytes.data(), 4 * sizeof(GUIVertex));
    EXPECT_EQ(10.0f, corners[0].x) << "10.4 to the nearest pixel";
    // The right edge is 10.4 + 20 = 30.4, which rounds to 30.
    EXPECT_EQ(30.0f, corners[1].x);
    EXPECT_EQ(19.0f, corners[0].y) << "the bottom row: -0.6 + 20 to the nearest pixel";
    EXPECT_EQ(-1.0f, corners[2].y) << "below zero, -0.6 rounds to -1";

    LogCapture log;
    DrawTextureFullSourceRect(Rectf(0, 0, 1, 1), nullptr, 0, 0, 0, 0, ColorRGBA32(0, 0, 0, 0), nullptr);
    EXPECT_EQ(1, log.Count("DrawGUITexture: texture is null"));
    // Still the two chunks from before: the null texture was reported and nothing was submitted.
    EXPECT_EQ(2u, m_Device->DynamicChunks().size());
    DestroyObject(texture);
}
