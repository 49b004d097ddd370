// A shader's programs belong to the real device that made them: however the engine reaches that
// device, each program goes back to it, on the thread that holds its context.
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/Core/GpuProgram.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderKeywords.h"
#include "Runtime/Shaders/Materials/Pipeform/ShaderProgram.h"
#include "Runtime/Shaders/Materials/Tests/MaterialsTestSupport.h"
#include "Runtime/Testing/GfxDevice/CountedGpuProgram.h"

namespace
{
// Ignores its argument and always makes an OpenGL ES 3 recorder. The test casts the client's real
// device to RecordingGfxDevice, so this must keep returning that type.
GfxDevice* CreateRecordingGLESDevice(int) { return ORLEN_NEW(RecordingGfxDevice, kMemGfxDevice)(kGfxRendererOpenGLES3x); }

class ShaderProgramsOnTheDeviceThread : public MaterialsTest
{
protected:
    void SetUp() override
    {
        MaterialsTest::SetUp();
        gGraphicsCaps.gl.level = kGLLevelES30;
        SetGLSLGpuProgramFactory(&CountedGpuProgram::Create);
        m_PreviousCreator = GetGLESDeviceCreator();
        SetGLESDeviceCreator(&CreateRecordingGLESDevice);
        ShaderKeyword::Create("VAR_BAD");
    }
    void TearDown() override
    {
        // Comes first, while the factory and the test's own device are still in place. It also
        // cleans up when a failed assertion leaves the test before its own DropClient call; after
        // a normal run m_Client is already null and nothing is deleted twice.
        DropClient();
        SetGLESDeviceCreator(m_PreviousCreator);
        SetGLSLGpuProgramFactory(nullptr);
        MaterialsTest::TearDown();
    }
    // The test's device back in place of the client, which goes with its worker.
    void DropClient()
    {
        // The global device is switched before the delete, so it never points at a destroyed
        // client.
        SetGfxDevice(&m_Device);
        if (m_Client != nullptr)
            ORLEN_DELETE(m_Client, kMemGfxDevice);
        m_Client = nullptr;
        SetGfxThreadingMode(0);
    }
    // Made, bound, its failed variant pruned, destroyed: every way a shader lets a program go.
    void PlayShaderLife()
    {
        // Each life compiles three programs: "good", "bad" and "goodfp". With VAR_BAD set, the
        // draw tries "bad" first, which fails to compile, and falls back to "good", so SetPass
        // still returns a pass.
        Shader* shader = MakeShader("Shader \"Lives\" { SubShader { Pass { Program \"vp\" { SubProgram { \"!!GLESgood\" } "
                                    "SubProgram { Keywords { \"VAR_BAD\" } \"!!GLESbad\" } } "
                                    "Program \"fp\" { SubProgram { \"!!GLESgoodfp\" } } } } }");
        ASSERT_TRUE(shader->IsSupported());
        Orlen::Material* material = MakeMaterial(shader);
        material->SetShaderKeywords("VAR_BAD");
        ASSERT_NE(material->SetPass(0), nullptr);
        Shader::FinalizePendingShaders();
        ASSERT_EQ(Parsed(shader).subShaders[0]->passes[0]->state.GetProgram(1)->GetSubProgramCount(), 1u) << "the failed variant pruned";
        // Reverse order of creation, so each pop_back removes exactly the object about to be
        // destroyed, and the material goes before the shader it uses.
        for (Object* object : {static_cast<Object*>(material), static_cast<Object*>(shader)})
        {
            m_Objects.pop_back();
            DestroyObject(object);
        }
    }

    GfxDeviceClient* m_Client = nullptr;
    GfxDeviceCreator m_PreviousCreator = nullptr;
};
}

TEST_F(ShaderProgramsOnTheDeviceThread, EachIsDestroyedByTheRealDeviceThroughEitherClient)
{
    constexpr int kLives = 5;
    for (const bool threaded : {false, true})
    {
        SCOPED_TRACE(threaded ? "threaded client" : "forwarding client");
        m_Client = static_cast<GfxDeviceClient*>(CreateClientGfxDevice(kGfxRendererOpenGLES3x, threaded ? kGfxClientThreaded : 0u));
        ASSERT_NE(m_Client, nullptr);
        // Refers to a device that belongs to the client, so it must not be used after DropClient
        // at the end of the loop body.
        const RecordingGfxDevice& real = *static_cast<RecordingGfxDevice*>(m_Client->GetRealDevice());
        SetGfxDevice(m_Client);
        // Reset for each client, so the totals of the forwarding run do not leak into the threaded
        // one.
        CountedGpuProgram::ResetCounts();
        for (int life = 0; life < kLives; ++life)
            PlayShaderLife();
        // With a threaded client, destructions may still be waiting for the worker; they have to
        // be done before the counters are read.
        m_Client->FinishRendering();

        // Three programs over five lives make 15. Checked first, since the comparisons below would
        // also hold if nothing had been compiled.
        ASSERT_EQ(CountedGpuProgram::Made(), 3 * kLives) << "both stages and the failed variant, each life";
        EXPECT_EQ(CountedGpuProgram::Alive(), 0);
        // Equal counts, together with none left alive, mean that no program bypassed the real
        // device on its way out.
        EXPECT_EQ(real.Count("DestroyGpuProgram"), CountedGpuProgram::Made());
        EXPECT_EQ(real.Count("DestroySubProgram"), 3 * kLives);
        EXPECT_EQ(CountedGpuProgram::DestroyedOffTheDeviceThread(), 0);

        DropClient();
    }
}
