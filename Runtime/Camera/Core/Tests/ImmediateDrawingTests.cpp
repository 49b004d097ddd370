/*
 * Tests drawing that bypasses the render queues: meshes drawn at once, and clears of the current
 * target. A clear goes either to the device or to a quad drawn with the clear shader, depending on
 * the viewport, the device's capabilities and the shader available. The recording device logs
 * calls with formatted arguments, which shows both what ran in between and that state was put back
 * afterwards. Because the device, capabilities, clear shader and vertex declarations are global,
 * the fixture sets them up and restores them around a test.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Camera/Core/ImmediateDrawing.h"
#include "Runtime/Camera/Core/Tests/CameraTestSupport.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/VertexFormat.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"

namespace
{
// Compares bits, not values, with no tolerance: a restored matrix has to be an exact copy, and
// even 0 and -0 would count as different.
bool SameMatrix(const Matrix4x4f& a, const Matrix4x4f& b)
{
    return std::memcmp(a.m_Data, b.m_Data, sizeof(a.m_Data)) == 0;
}

// A recording device with a 640 x 480 back buffer as the current one.
class ImmediateDrawingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedCaps = gGraphicsCaps;
        // Starts from a device whose clears ignore the viewport, the case in which a partial clear
        // needs the quad. A test that wants the other behaviour switches it on itself.
        gGraphicsCaps.clearRespectsViewport = false;
        SetGfxDevice(&m_Device);
        // The format manager outlives the fixture's device, so its declarations are dropped both
        // before and after a test.
        GetMeshVertexFormatManager().ForgetVertexDeclarations();
    }
    void TearDown() override
    {
        // Objects go in reverse order of creation while the recording device is still current. The
        // clear shader may be one of them, so the global pointer to it is reset right after.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyObject(*it);
        Shader::SetClearShader(nullptr);
        GetMeshVertexFormatManager().ForgetVertexDeclarations();
        SetGfxDevice(nullptr);
        gGraphicsCaps = m_SavedCaps;
    }
    // One triangle per submesh, each starting at its own vertex.
    Mesh* MakeMesh(uint32_t subMeshes)
    {
        auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(mesh);
        std::vector<Vector3f> positions;
        // Submesh s uses vertices s, s + 1 and s + 2, so n submeshes need n + 2 vertices; two
        // submeshes share four.
        for (uint32_t i = 0; i < subMeshes + 2; ++i)
            positions.emplace_back(static_cast<float>(i), 0.0f, 0.0f);
        mesh->SetVertices(positions.data(), static_cast<uint32_t>(positions.size()));
        // The submesh count is set before the loop fills in triangles by submesh index.
        mesh->SetSubMeshCount(subMeshes);
        for (uint32_t s = 0; s < subMeshes; ++s)
        {
            const uint32_t triangle[3] = {s, s + 1, s + 2};
            mesh->SetTriangles(triangle, 3, s);
        }
        return mesh;
    }
    // Takes the first range of a draw, which is enough here because a submesh is drawn as one
    // range.
    std::vector<int> DrawnFirstIndices() const
    {
        std::vector<int> out;
        for (const NullDrawRecord& draw : m_Device.GetDraws())
            out.push_back(draw.ranges[0].firstIndex);
        return out;
    }
    std::vector<std::string> ArgumentsOf(const std::string& name) const
    {
        std::vector<std::string> out;
        for (const RecordedGfxCall& call : m_Device.Calls())
            if (call.name == name)
                out.push_back(call.arguments);
        return out;
    }

    RecordingGfxDevice m_Device{kGfxRendererNull, 640, 480};
    GraphicsCaps m_SavedCaps;
    ChannelBindingMap m_Channels;
    std::vector<Object*> m_Objects;
};
} // namespace

TEST_F(ImmediateDrawingTest, DrawMeshNowClampsTheSubmeshAndMinusOneDrawsThemAll)
{
    Mesh* two = MakeMesh(2);
    // Submesh 7 does not exist in a mesh of two, so the last one, index 1, is drawn instead.
    DrawMeshNow(m_Channels, *two, Matrix4x4f().SetTranslate(Vector3f(1, 0, 0)), 7);
    EXPECT_EQ(DrawnFirstIndices(), std::vector<int>{static_cast<int>(two->GetSubMesh(1).firstByte)});

    Mesh* three = MakeMesh(3);
    const Matrix4x4f view = Matrix4x4f().SetTranslate(Vector3f(0, 0, -5));
    const Matrix4x4f world = Matrix4x4f().SetTranslate(Vector3f(0, 2, 0));
    m_Device.SetViewMatrix(view);
    m_Device.SetWorldMatrix(world);
    // Forgets the first mesh's draw and the matrix calls made during setup, so the expectations
    // below see nothing but the second DrawMeshNow.
    m_Device.ClearDraws();
    m_Device.ClearCalls();
    DrawMeshNow(m_Channels, *three, Matrix4x4f().SetTranslate(Vector3f(4, 0, 0)), -1);
    // The recorded starts are byte offsets: three 16-bit indices take 6 bytes, so the submeshes
    // begin at 0, 6 and 12.
    EXPECT_EQ(DrawnFirstIndices(), (std::vector<int>{0, 6, 12}));
    EXPECT_TRUE(SameMatrix(m_Device.GetViewMatrix(), view));
    EXPECT_TRUE(SameMatrix(m_Device.GetWorldMatrix(), world));
    // The draws ran under the given matrix.
    EXPECT_EQ(ArgumentsOf("SetWorldMatrixAndType"),
              std::vector<std::string>{gfxrecording::FormatArguments(Matrix4x4f().SetTranslate(Vector3f(4, 0, 0)), 1u)});
}

TEST_F(ImmediateDrawingTest, AWholeTargetClearGoesToTheDeviceAndAPartialOneDrawsTheQuad)
{
    const ColorRGBAf red(1, 0, 0, 1);
    // The viewport matches the 640 by 480 back buffer exactly, which makes this a whole-target
    // clear.
    m_Device.SetViewport(RectInt(0, 0, 640, 480));
    m_Device.ClearCalls();
    ClearCurrentTarget(3, red, 1.0f, 0, nullptr);
    EXPECT_EQ(ArgumentsOf("Clear"), std::vector<std::string>{"3, (1, 0, 0, 1), 1, 0"});

    // Without a clear shader a partial clear does nothing at all.
    m_Device.SetViewport(RectInt(10, 0, 630, 480));
    m_Device.ClearCalls();
    ClearCurrentTarget(3, red, 1.0f, 0, nullptr);
    EXPECT_EQ(m_Device.Count("Clear"), 0);
    EXPECT_EQ(m_Device.Count("ImmediateBegin"), 0);

    // A device whose clears keep to the viewport clears the part itself.
    gGraphicsCaps.clearRespectsViewport = true;
    ClearCurrentTarget(1, red, 1.0f, 0, nullptr);
    // The recorded calls were last emptied before the partial clear that did nothing, so the one
    // counted comes from this call.
    EXPECT_EQ(m_Device.Count("Clear"), 1);
}

TEST_F(ImmediateDrawingTest, TheClearQuadUsesThePassOfTheClearBitsAndPutsTheStateBack)
{
    std::string passes;
    // Eight passes cover the values 0 to 7 that three clear bits can form, so the bits can select
    // a pass by index.
    for (int i = 0; i < 8; ++i)
        passes += "Pass { Name \"P" + std::to_string(i) +
                  "\" Program \"vp\" { SubProgram { \"!!GLESvp\" } } Program \"fp\" { SubProgram { \"!!GLESfp\" } } } ";
    auto* shader = static_cast<Shader*>(CreateObjectOfClass(Shader::kClassID, 0, kMemShader, kCreateObjectDefault));
    m_Objects.push_back(shader);
    shader->SetTextAndParse("Shader \"Hidden/Internal-Clear\" { SubShader { " + passes + "} }");
    Shader::SetClearShader(shader);

    Matrix4x4f projection;
    // Projection and wireframe get distinctive values before the clear, so that a failure to
    // restore either would show.
    projection.SetOrtho(-2, 2, -1, 1, 0.5f, 10);
    m_Device.SetProjectionMatrix(projection);
    m_Device.SetWireframe(true);
    m_Device.SetViewport(RectInt(10, 0, 630, 480));
    m_Device.ClearCalls();
    ClearCurrentTarget(3, ColorRGBAf(0, 1, 0, 1), 0.5f, 7, nullptr);
    EXPECT_EQ(m_Device.Count("Clear"), 0);
    // The quad spans the unit square from (0, 0) to (1, 1), so it fills whatever viewport is set,
    // here the 630 pixel wide part.
    EXPECT_EQ(ArgumentsOf("ImmediateVertex"), (std::vector<std::string>{"0, 0, -100", "0, 1, -100", "1, 1, -100", "1, 0, -100"}));
    EXPECT_EQ(ArgumentsOf("ImmediateColor"), std::vector<std::string>{"0, 1, 0, 1"});
    // Wireframe has to be off while the quad is drawn, or its edges alone would be coloured; the
    // next line checks that it is on again.
    EXPECT_EQ(ArgumentsOf("SetWireframe").front(), "false");
    EXPECT_TRUE(m_Device.GetWireframe());
    EXPECT_TRUE(SameMatrix(m_Device.GetProjectionMatrix(), projection));

    // Another pass count: nothing is drawn.
    auto* seven = static_cast<Shader*>(CreateObjectOfClass(Shader::kClassID, 0, kMemShader, kCreateObjectDefault));
    m_Objects.push_back(seven);
    // This shader has a single pass instead of eight, so the clear bits cannot be used as a pass
    // index.
    seven->SetTextAndParse("Shader \"Hidden/Seven\" { SubShader { Pass { Program \"vp\" { SubProgram { \"!!GLESvp\" } } "
                           "Program \"fp\" { SubProgram { \"!!GLESfp\" } } } } }");
    Shader::SetClearShader(seven);
    m_Device.ClearCalls();
    // Calls the quad path directly, so the result does not depend on the choice between device and
    // quad.
    ClearCurrentTargetWithQuad(1, ColorRGBAf(0, 1, 0, 1), nullptr);
    EXPECT_EQ(m_Device.Count("ImmediateBegin"), 0);
}

TEST_F(CameraTest, DrawMeshNowDrawsUnderTheCurrentCamerasViewAndPutsTheViewBack)
{
    GetMeshVertexFormatManager().ForgetVertexDeclarations();
    Camera& camera = MakeCamera("Eye");
    SceneBuilder::TransformOf(camera.GetGameObject()).SetPosition(Vector3f(0, 0, -10));
    // With a current camera set, DrawMeshNow takes the view from it instead of the one on the
    // device.
    GetCameraRegistry().SetCurrentCamera(&camera);
    auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    const Vector3f corners[3] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
    mesh->SetVertices(corners, 3);
    const uint32_t triangle[3] = {0, 1, 2};
    mesh->SetTriangles(triangle, 3, 0);
    // Differs from the camera's view, so the two recorded SetViewMatrix calls can be told apart.
    const Matrix4x4f before = Matrix4x4f().SetTranslate(Vector3f(7, 7, 7));
    m_Device->SetViewMatrix(before);
    m_Device->ClearCalls();

    ChannelBindingMap channels;
    DrawMeshNow(channels, *mesh, Matrix4x4f().SetTranslate(Vector3f(1, 0, 0)), 0);
    std::vector<std::string> views;
    for (const RecordedGfxCall& call : m_Device->Calls())
        if (call.name == "SetViewMatrix")
            views.push_back(call.arguments);
    // Exactly two calls in this order: the camera's view for the draw, then the earlier view
    // again. Checking the final matrix alone would miss a draw under the wrong view.
    EXPECT_EQ(views, (std::vector<std::string>{gfxrecording::FormatArguments(camera.GetWorldToCameraMatrix()),
                                               gfxrecording::FormatArguments(before)}));
    EXPECT_EQ(m_Device->GetDraws().size(), 1u);
    // The test created the mesh itself and destroys it here, before the vertex declarations are
    // dropped.
    DestroyObject(mesh);
    GetMeshVertexFormatManager().ForgetVertexDeclarations();
}
