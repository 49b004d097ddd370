#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Meshes/VertexFormat.h"
#include "Runtime/Mono/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Backend/ScriptingBackendApi.h"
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
        m_SavedCaps = gGraphicsCaps;
        gGraphicsCaps.clearRespectsViewport = false;
        SetGfxDevice(&m_Device);
        GetMeshVertexFormatManager().ForgetVertexDeclarations();
    }
    void TearDown() override
    {
        GetMeshVertexFormatManager().ForgetVertexDeclarations();
        SetGfxDevice(nullptr);
        gGraphicsCaps = m_SavedCaps;
    }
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
    std::vector<std::string> ArgumentsOf(const std::string& name) const
    {
        std::vector<std::string> out;
        for (const RecordedGfxCall& call : m_Device.Calls())
            if (call.name == name)
                out.push_back(call.arguments);
        return out;
    }

    RecordingGfxDevice m_Device{kGfxRendererNull, 64, 64};
    GraphicsCaps m_SavedCaps;
};
} // namespace

TEST_F(DrawingBindings, GLClearClearsTheWholeTargetThroughTheDevice)
{
    m_Device.SetViewport(RectInt(0, 0, 64, 64));
    m_Device.ClearCalls();
    ScriptingArguments none;
    Run("ClearDepthAndColor", none, 0);
    EXPECT_EQ(ArgumentsOf("Clear"), (std::vector<std::string>{"3, (1, 0, 0, 1), 0.5, 0", "1, (0, 0, 1, 1), 1, 0"}));
}

TEST_F(DrawingBindings, DrawMeshNowDrawsTheSubmeshAndRefusesANullMesh)
{
    for (int index : {-1, 0, 4})
    {
        m_Device.ClearDraws();
        ScriptingArguments arguments;
        arguments.AddInt(index);
        ScriptingObjectPtr threw = Run("DrawTriangle", arguments, 1);
        ASSERT_NE(threw, nullptr);
        EXPECT_TRUE(*static_cast<bool*>(GetScriptingObjectUnboxedData(threw))) << "a null mesh is an ArgumentNullException";
        ASSERT_EQ(m_Device.GetDraws().size(), 1u) << index;
        EXPECT_EQ(m_Device.GetDraws()[0].ranges[0].indexCount, 3);
    }
}
