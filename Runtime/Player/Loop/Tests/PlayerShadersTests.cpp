/*
 * Puts a real PlayerShaders in place of the loop fixture's recorder and checks its steps:
 * switching queued shaders to the error shader at the end of a frame, loading the error shader and
 * writing the time values to the device. The hooks that queue a shader and note its state take no
 * arguments, so they work through two static variables. The shader pointer must be set before a
 * frame runs with either hook installed.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Core/Foundation/Registration/PlayerLoopHooks.h"
#include "Runtime/Player/Loop/PlayerShaders.h"
#include "Runtime/Player/Loop/PlayerSubsystems.h"
#include "Runtime/Player/Loop/Tests/PlayerLoopTestFixture.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/PipeformParser.h"
#include "Runtime/Testing/GfxDevice/NullGfxDevice.h"

namespace
{
Shader* s_QueuedDuringFrame = nullptr;
bool s_SupportedBeforeFrameEnd = false;

void QueueShaderForTheErrorShader() { Shader::QueueForErrorShader(s_QueuedDuringFrame); }
void NoteSupportBeforeFrameEnd() { s_SupportedBeforeFrameEnd = s_QueuedDuringFrame->IsSupported(); }

// Builds a shader from text with one pass, whose vertex and fragment programs hold nothing but
// their header. The name is pasted between quotes, so it must not contain one. The caller destroys
// the result.
Shader* MakePlainShader(const char* name)
{
    Shader* shader = static_cast<Shader*>(CreateObjectOfClass(Shader::kClassID, 0, kMemShader, kCreateObjectDefault));
    shader->SetTextAndParse(std::string("Shader \"") + name +
                            "\" { SubShader { Pass { Program \"vp\" { SubProgram { \"!!GLESvp\" } } Program \"fp\" { SubProgram { \"!!GLESfp\" } } } } }");
    return shader;
}

// The player's own shader steps in place of the recorder's.
class PlayerShadersFrame : public PlayerLoopTest
{
protected:
    void SetUp() override
    {
        PlayerLoopTest::SetUp();
        m_ErrorShader = MakePlainShader("Hidden/InternalErrorShader");
        Shader::SetErrorShader(m_ErrorShader);
        SetIPlayerShaders(&m_PlayerShaders);
    }
    void TearDown() override
    {
        // The recorder returns first, so the loop no longer points at this fixture's member.
        // m_Shader may be using the shared error data after a repair, so it is destroyed before
        // that data is deleted.
        SetIPlayerShaders(&m_Shaders);
        s_QueuedDuringFrame = nullptr;
        if (m_Shader != nullptr)
            DestroyObject(m_Shader);
        DestroyObject(m_ErrorShader);
        Shader::DeleteErrorShaderData();
        Shader::SetErrorShader(nullptr);
        PlayerLoopTest::TearDown();
    }

    PlayerShaders m_PlayerShaders;
    Shader* m_ErrorShader = nullptr;
    Shader* m_Shader = nullptr;
};
} // namespace

TEST_F(PlayerShadersFrame, AShaderQueuedDuringTheFrameIsRepairedAtItsEnd)
{
    WarmUp();
    m_Shader = MakePlainShader("Queued");
    ASSERT_TRUE(m_Shader->IsSupported());
    s_QueuedDuringFrame = m_Shader;
    SetPlayerLoopHook(kDirectorStage0Hook, &QueueShaderForTheErrorShader);
    // This hook runs after the end-of-frame calls but before the repair, which is what lets the
    // test tell the two moments apart.
    SetPlayerLoopHook(kAfterEndOfFrameCallsHook, &NoteSupportBeforeFrameEnd);
    RunFrame();
    // Queued in the update, still itself when the frame's end-of-frame calls ran, switched after.
    EXPECT_TRUE(s_SupportedBeforeFrameEnd);
    EXPECT_FALSE(m_Shader->IsSupported());
    EXPECT_EQ(m_Shader->GetParsedShader(), Shader::GetSharedErrorParsedShader());

    // Nothing queued: the next frame leaves a new shader alone.
    SetPlayerLoopHook(kDirectorStage0Hook, nullptr);
    Shader* untouched = MakePlainShader("Untouched");
    // The support hook is still installed and reads this pointer during the frame, so it has to
    // name a live shader.
    s_QueuedDuringFrame = untouched;
    RunFrame();
    EXPECT_TRUE(untouched->IsSupported());
    EXPECT_TRUE(s_SupportedBeforeFrameEnd);
    DestroyObject(untouched);
}

TEST_F(PlayerShadersFrame, LoadingTheErrorShaderTakesTheDevicesProgramNames)
{
    // The name is given with a trailing space, yet the filter below accepts plain "gles3".
    gGraphicsCaps.gl.shaderTargets[0] = "gles3 ";
    gGraphicsCaps.gl.shaderTargetCount = 1;
    m_PlayerShaders.LoadErrorShader();
    // Reset before the checks, so the filter has to work from the names LoadErrorShader took, not
    // from the current caps.
    gGraphicsCaps.ResetToDefaults();
    EXPECT_FALSE(Pipeform::RendererFilterSkips(kGfxRendererOpenGLES3x, "gles3"));
    EXPECT_TRUE(Pipeform::RendererFilterSkips(kGfxRendererOpenGLES3x, "gles"));
    EXPECT_EQ(Shader::GetErrorShader(), m_ErrorShader);
    // Emptying the accepted names makes "gles3" skipped again and keeps the list from reaching
    // later tests.
    Pipeform::SetAcceptedGLESProgramFragments(nullptr, 0);
    EXPECT_TRUE(Pipeform::RendererFilterSkips(kGfxRendererOpenGLES3x, "gles3"));
}

TEST_F(PlayerShadersFrame, GraphicsStartUpWritesTheTimeBuiltIns)
{
    GfxDevice* previous = GetGfxDeviceUnchecked();
    NullGfxDevice device;
    SetGfxDevice(&device);
    m_PlayerShaders.SetGlobalShaderTime(10.0);
    // The device lives on the stack, so the previous one is put back before the test ends; the
    // values can still be read from the local object.
    SetGfxDevice(previous);
    const Vector4f time = device.GetBuiltinParamValues().GetVector(70);
    // For a time of 10, x is 10 / 20 = 0.5, y is the time itself and w is 3 * 10 = 30.
    EXPECT_FLOAT_EQ(time.x, 0.5f);
    EXPECT_FLOAT_EQ(time.y, 10.0f);
    EXPECT_FLOAT_EQ(time.w, 30.0f);
}

