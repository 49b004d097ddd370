/*
 * Checks that drawing, clearing, matrix and blit calls made by scripts arrive at a recording
 * device with the right arguments, and that bad calls are refused with the right message. Most
 * tests go through Run, which finds a managed method by name and argument count and invokes it,
 * and then read the device's record. AppliedPass must come first where a draw should succeed,
 * since drawing depends on a global record of the last pass set. The fixture clears that record,
 * the cached vertex declarations and the changed capabilities afterwards, so that nothing leaks
 * into the next test.
 */
#include <algorithm>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Meshes/VertexFormat.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Mono/ScriptBindings/GraphicsBindings.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

namespace
{
// Scripts' Graphics and GL drawing reaches a recording device with a 64 x 64 back buffer.
class DrawingBindings : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(IsScriptingRuntimeRunning() && GetTestScriptImage() != nullptr) << "the managed runtime did not start";
        // Saved before the next line changes a capability, since TearDown writes the whole
        // structure back.
        m_SavedCaps = gGraphicsCaps;
        gGraphicsCaps.clearRespectsViewport = false;
        SetGfxDevice(&m_Device);
        // Vertex declarations are forgotten here and again in TearDown before the device is
        // removed, so none passes from one test's device to the next.
        GetMeshVertexFormatManager().ForgetVertexDeclarations();
    }
    void TearDown() override
    {
        // The record may hold a pointer to m_Channels, which dies with the fixture, so it is reset
        // before anything else.
        GetLastScriptSetPass() = LastScriptSetPass();
        if (m_Material != nullptr)
        {
            // The shader is reached through the material, so its pointer is read before the
            // material is destroyed.
            Shader* shader = m_Material->GetShader();
            DestroyObject(m_Material);
            DestroyObject(shader);
        }
        GetMeshVertexFormatManager().ForgetVertexDeclarations();
        SetGfxDevice(nullptr);
        gGraphicsCaps = m_SavedCaps;
    }
    // Invokes a static method of the managed DrawCases class and returns its result, or null if
    // the method is not found. Failures are reported with EXPECT because the fatal ASSERT macros
    // cannot be used in a function that returns a value; callers that need the result check it for
    // null themselves.
    ScriptingObjectPtr Run(const char* method, ScriptingArguments& arguments, int argumentCount)
    {
        ScriptingClassPtr klass = GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests.Drawing", "DrawCases");
        EXPECT_NE(klass, nullptr);
        ScriptingMethod found = klass != nullptr ? FindScriptingMethod(klass, method, argumentCount) : ScriptingMethod{};
        EXPECT_FALSE(found.IsNull()) << method;
        if (found.IsNull())
            return nullptr;
        ScriptingExceptionPtr thrown = nullptr;
        ScriptingObjectPtr result = InvokeScriptingMethodNoConvert(found, nullptr, arguments, &thrown);
        EXPECT_EQ(thrown, nullptr) << method << " threw " << GetScriptingExceptionMessage(thrown);
        return result;
    }
    // Gives the argument text of the calls with exactly this name, in the order in which the
    // device received them.
    std::vector<std::string> ArgumentsOf(const std::string& name) const
    {
        std::vector<std::string> out;
        for (const RecordedGfxCall& call : m_Device.Calls())
            if (call.name == name)
                out.push_back(call.arguments);
        return out;
    }

    // What a script's material.SetPass leaves behind: a material with a shader and its pass's channels.
    void AppliedPass()
    {
        // Programs the null device accepts.
        m_Material = Orlen::Material::CreateMaterialWithShaderText(
            "Shader \"Test/Draw\" { SubShader { Pass { Program \"vp\" { SubProgram { \"!!GLESvp\" } } "
            "Program \"fp\" { SubProgram { \"!!GLESfp\" } } } } }",
            0);
        // Fills the global record by hand instead of running a script's SetPass. The draw tests
        // below rely on both the instance ID and the channels being present.
        LastScriptSetPass& last = GetLastScriptSetPass();
        last.materialInstanceID = m_Material->GetInstanceID();
        last.channels = &m_Channels;
    }

    RecordingGfxDevice m_Device{kGfxRendererNull, 64, 64};
    GraphicsCaps m_SavedCaps;
    // Stays null in tests that do not call AppliedPass; TearDown then has nothing to destroy.
    Orlen::Material* m_Material = nullptr;
    ChannelBindingMap m_Channels;
};
} // namespace

TEST_F(DrawingBindings, GLClearClearsTheWholeTargetThroughTheDevice)
{
    m_Device.SetViewport(RectInt(0, 0, 64, 64));
    // Drops the viewport call and whatever came before it, so that the record holds just what the
    // script causes.
    m_Device.ClearCalls();
    ScriptingArguments none;
    Run("ClearDepthAndColor", none, 0);
    // Depth clears take the stencil with them (6).
    EXPECT_EQ(ArgumentsOf("Clear"), (std::vector<std::string>{"7, (1, 0, 0, 1), 0.5, 0", "1, (0, 0, 1, 1), 1, 0"}));
}

TEST_F(DrawingBindings, DrawMeshNowBeforeAnySetPassDrawsNothing)
{
    // AppliedPass is deliberately not called, so the record of the last pass is still the empty
    // one.
    LogCapture log;
    ScriptingArguments arguments;
    arguments.AddInt(-1);
    Run("DrawTriangle", arguments, 1);
    EXPECT_TRUE(m_Device.GetDraws().empty());
    EXPECT_EQ(log.Count("DrawMesh requires material.SetPass before!"), 1);
}

TEST_F(DrawingBindings, DrawMeshNowDrawsTheSubmeshAndRefusesANullMesh)
{
    AppliedPass();
    // Each of these indices, -1 and 4 included, must end in one draw of 3 indices. The draws are
    // cleared in every round so that the size check counts one round.
    for (int index : {-1, 0, 4})
    {
        m_Device.ClearDraws();
        ScriptingArguments arguments;
        arguments.AddInt(index);
        // The managed method hands back a boxed bool that tells whether its call with a null mesh
        // threw.
        ScriptingObjectPtr threw = Run("DrawTriangle", arguments, 1);
        ASSERT_NE(threw, nullptr);
        EXPECT_TRUE(*static_cast<bool*>(GetScriptingObjectUnboxedData(threw))) << "a null mesh is an ArgumentNullException";
        ASSERT_EQ(m_Device.GetDraws().size(), 1u) << index;
        EXPECT_EQ(m_Device.GetDraws()[0].ranges[0].indexCount, 3);
    }
}

TEST_F(DrawingBindings, GLBeginMapsTheFourScriptModesAndRefusesEveryOther)
{
    AppliedPass();
    m_Device.ClearCalls();
    ScriptingArguments none;
    ScriptingObjectPtr failures = Run("ImmediateModes", none, 0);
    ASSERT_NE(failures, nullptr);
    // The managed case collects its own failures as text, so an empty string means that its checks
    // held.
    EXPECT_EQ(ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(failures)), "");
    // Lines, triangles, a strip and quads: device primitives 3, 0, 1 and 2, each with four vertices.
    std::vector<std::string> primitives;
    // The primitive is the first argument, so the text up to the first comma is kept.
    for (const std::string& arguments : ArgumentsOf("ImmediateBegin"))
        primitives.push_back(arguments.substr(0, arguments.find(',')));
    EXPECT_EQ(primitives, (std::vector<std::string>{"3", "0", "1", "2"}));
    // Four modes with four vertices each make 16 vertices, and each begin has one matching end.
    EXPECT_EQ(ArgumentsOf("ImmediateVertex").size(), 16u);
    EXPECT_EQ(ArgumentsOf("ImmediateEnd").size(), 4u);
    EXPECT_EQ(ArgumentsOf("ImmediateTexCoordAll").front(), "0.5, 0.25, 0");
    const std::vector<std::string> unitCoordinates = ArgumentsOf("ImmediateTexCoord");
    // The first number is the texture unit and the rest its coordinate, so this looks for (0.75,
    // 1, 0) on unit 1 at any place in the record.
    EXPECT_NE(std::find(unitCoordinates.begin(), unitCoordinates.end(), "1, 0.75, 1, 0"), unitCoordinates.end());
}

TEST_F(DrawingBindings, GLMatrixCallsSetTheWorldViewAndDeviceProjection)
{
    for (bool intoTexture : {false, true})
    {
        // The view starts away from the origin. Finding it at (0, 0, 0) afterwards therefore
        // proves that the script's call replaced it.
        Matrix4x4f moved;
        moved.SetTranslate(Vector3f(5, 5, 5));
        m_Device.SetViewMatrix(moved);
        ScriptingArguments arguments;
        arguments.AddBoolean(intoTexture);
        Run("LoadMatrices", arguments, 1);
        Matrix4x4f world;
        world.SetTranslate(Vector3f(1, 2, 3));
        EXPECT_EQ(m_Device.GetWorldMatrix().GetPosition(), world.GetPosition());
        EXPECT_EQ(m_Device.GetViewMatrix().GetPosition(), Vector3f(0, 0, 0));
        Matrix4x4f expected;
        expected.SetPerspective(60.0f, 1.0f, 1.0f, 10.0f);
        // The script's projection reaches the device in converted form, so the expected matrix
        // goes through the same conversion. The last argument is true just for a texture target on
        // a device without OpenGL conventions; with those conventions both rounds expect the same
        // matrix.
        m_Device.CalculateDeviceProjectionMatrix(expected, gGraphicsCaps.usesOpenGLConventions,
                                                 intoTexture && !gGraphicsCaps.usesOpenGLConventions);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(m_Device.GetProjectionMatrix()[i], expected[i], 1e-5f) << i << (intoTexture ? " into a texture" : "");
    }
}

TEST_F(DrawingBindings, RenderTargetsMixOnlyTextureBuffersOrOnlyScreenBuffers)
{
    // This test calls the binding functions directly and needs no managed method. An instance ID
    // of 0 marks a screen buffer, and the ID of a live render texture marks a texture buffer.
    auto* texture = static_cast<RenderTexture*>(CreateObjectOfClass(kClassRenderTexture, 0, kMemBaseObject, kCreateObjectDefault));
    const ScriptingRenderBuffer fromTexture{texture->GetInstanceID(), nullptr};
    const ScriptingRenderBuffer fromScreen{0, nullptr};
    LogCapture log;
    // Colour comes first and depth second. A texture colour with a screen depth is reported as a
    // wrong depth buffer, and the swapped pair as a wrong colour buffer.
    Graphics_CUSTOM_Internal_SetRTSimple(fromTexture, fromScreen, 0, -1);
    Graphics_CUSTOM_Internal_SetRTSimple(fromScreen, fromTexture, 0, -1);
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{
        "SetRenderTarget can only mix color & depth buffers from RenderTextures. You're trying to set depth buffer from the screen.",
        "SetRenderTarget can only mix color & depth buffers from RenderTextures. You're trying to set color buffer from the screen."}));
    // A refused pair must stop before the device, not just log.
    EXPECT_EQ(ArgumentsOf("SetRenderTargets").size(), 0u);
    // Both from the screen: the back buffer, without a word.
    Graphics_CUSTOM_Internal_SetRTSimple(fromScreen, fromScreen, 0, -1);
    EXPECT_EQ(log.Messages().size(), 2u);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    DestroyObject(texture);
}

TEST_F(DrawingBindings, BlitsRefuseMissingMaterialsAndOffsetsAndPassesTheMaterialLacks)
{
    AppliedPass();
    m_Device.ClearCalls();
    // Kept for the comparison at the end: the blits set matrices of their own and must put these
    // values back, even when a blit is refused.
    const Matrix4x4f projection = m_Device.GetProjectionMatrix();
    LogCapture capture;
    ScriptingArguments arguments;
    // The managed method takes a managed material, so the native one is passed by its wrapper.
    arguments.AddObject(GetOrCreateScriptingWrapper(m_Material));
    Run("Blits", arguments, 1);
    EXPECT_EQ(capture.Count("Graphics.Blit: material is null"), 2) << capture.Console();
    EXPECT_EQ(capture.Count("Graphics.BlitMultiTap: material is null"), 1);
    EXPECT_EQ(capture.Count("Graphics.BlitMultiTap: offsets is null"), 1);
    // The shader made in AppliedPass has a single pass, which is why the message reports npasses=1
    // and pass 5 is out of range.
    EXPECT_EQ(capture.Count("Invalid pass number (5) for Graphics.Blit. Material=" + std::string(m_Material->GetName()) + ", npasses=1"), 1)
        << capture.Console();
    // This level's script mapper lists no copy shader.
    EXPECT_EQ(capture.Count("Unable to use Blit. Shader is not yet initialized!"), 1);
    // Pass -1 and pass 0 each draw one full-screen quad; the refused pass still restores the matrices.
    EXPECT_EQ(m_Device.Count("ImmediateBegin"), 2);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m_Device.GetProjectionMatrix()[i], projection[i]) << "projection element " << i;
}

TEST_F(DrawingBindings, MultiTapBlitsGiveEachTapItsOffsetInTexels)
{
    AppliedPass();
    m_Device.ClearCalls();
    ScriptingArguments arguments;
    arguments.AddObject(GetOrCreateScriptingWrapper(m_Material));
    Run("MultiTap", arguments, 1);
    // Corners (0, 0), (0, 1), (1, 1), (1, 0); the taps move by (1/4, 0) and (0, -1/2).
    EXPECT_EQ(ArgumentsOf("ImmediateTexCoord"),
              (std::vector<std::string>{"0, 0.25, 0, 0", "1, 0, -0.5, 0", "0, 0.25, 1, 0", "1, 0, 0.5, 0", "0, 1.25, 1, 0", "1, 1, 0.5, 0",
                                        "0, 1.25, 0, 0", "1, 1, -0.5, 0"}));
    // The taps change texture coordinates alone: there is still one quad of four vertices, however
    // many offsets are given.
    EXPECT_EQ(ArgumentsOf("ImmediateVertex"), (std::vector<std::string>{"0, 0, 0.1", "0, 1, 0.1", "1, 1, 0.1", "1, 0, 0.1"}));
}
