/*
 * Runs grab passes against a fake camera and texture pool, then compares the log of pool calls
 * with the textures bound globally. The fake numbers its textures from 1 and gives number n the ID
 * 100 + n, so a log entry "grab 2" and a bound ID 102 mean the same texture. The fixture installs
 * the fake for each test and releases the grabs before taking it away.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Shaders/Materials/RenderLoopServices.h"
#include "Runtime/Shaders/Materials/Tests/MaterialsTestSupport.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"

namespace
{
// A camera and a texture pool that hand out numbered textures and log what the grab asks.
class FakeGrabServices : public IGrabPassServices
{
public:
    bool GetGrabArea(float& width, float& height, Rectf& renderRect, bool& hdr) override
    {
        if (!hasCamera)
            return false;
        // The fractions tell rounding rules apart. The size becomes 100x50. The rectangle's edges
        // 0.4 and 20.6 round to 0 and 21, giving width 21, where rounding the width 20.2 itself
        // would give 20. Vertically 1.6 and 12.1 round to 2 and 12, giving height 10.
        width = 99.6f;
        height = 50.2f;
        renderRect = Rectf(0.4f, 1.6f, 20.2f, 10.5f);
        hdr = cameraHDR;
        return true;
    }
    void* GetTemporary(int width, int height, int format, TextureInfo& info) override
    {
        // Numbers are never reused after a release, so every grab in the log can be told from
        // earlier ones.
        ++taken;
        info.textureID = 100 + taken;
        log.push_back("take " + std::to_string(width) + "x" + std::to_string(height) + " format " + std::to_string(format));
        return reinterpret_cast<void*>(static_cast<uintptr_t>(taken));
    }
    void ReleaseTemporary(void* texture) override { log.push_back("release " + std::to_string(reinterpret_cast<uintptr_t>(texture))); }
    void GrabPixels(void* texture, const RectInt& rect) override
    {
        log.push_back("grab " + std::to_string(reinterpret_cast<uintptr_t>(texture)) + " " + std::to_string(rect.x) + "," + std::to_string(rect.y) + " " +
                      std::to_string(rect.width) + "x" + std::to_string(rect.height));
    }

    bool hasCamera = true;
    bool cameraHDR = false;
    int taken = 0;
    std::vector<std::string> log;
};

class GrabPass : public MaterialsTest
{
protected:
    void SetUp() override
    {
        MaterialsTest::SetUp();
        SetIGrabPassServices(&m_Services);
    }
    void TearDown() override
    {
        // The textures go back through the installed services, so this has to come before the
        // services are unset.
        Pipeform::ReleaseGrabPassTextures();
        SetIGrabPassServices(nullptr);
        MaterialsTest::TearDown();
    }
    // The texture ID bound globally under the name, 0 when none.
    static TextureID GlobalTexture(const char* name)
    {
        // Stays 0 when the lookup finds nothing.
        TextureID bound = 0;
        Pipeform::GetGlobalShaderState().properties->FindTexture(FastPropertyName::Init(name), bound);
        return bound;
    }

    FakeGrabServices m_Services;
};

// Pass 0 is the unnamed grab, pass 1 the named one and pass 2 an ordinary pass that can draw.
const std::string kGrabShader = "Shader \"Grabs\" { SubShader { GrabPass { } GrabPass { \"_Named\" } " + SimplePass() + " } }";
}

TEST_F(GrabPass, UnnamedGrabsReplaceTheirTextureAndNamedOnesGrabOncePerCamera)
{
    Shader* shader = MakeShader(kGrabShader);
    ASSERT_TRUE(shader->IsSupported());
    const Pipeform::SubShader& subShader = *Parsed(shader).subShaders[0];
    ASSERT_EQ(subShader.passes.size(), 3u);
    EXPECT_EQ(subShader.passes[0]->kind, Pipeform::Pass::kGrab);
    // An unnamed grab carries -1 in place of a property name ID; its texture is bound as
    // "_GrabTexture".
    EXPECT_EQ(subShader.passes[0]->grabTextureName, -1);
    EXPECT_EQ(subShader.passes[1]->grabTextureName, FastPropertyName::Init("_Named"));
    Orlen::Material* material = MakeMaterial(shader);

    // Sizes round to the nearest pixel, the rectangle's edges each to the nearest integer.
    EXPECT_EQ(material->SetPass(0), nullptr);
    // The null result does not mean the grab failed: the log below shows that both passes took a
    // texture and filled it.
    EXPECT_EQ(material->SetPass(1), nullptr);
    EXPECT_EQ(m_Services.log, (std::vector<std::string>{"take 100x50 format 7", "grab 1 0,2 21x10", "take 100x50 format 7", "grab 2 0,2 21x10"}));
    EXPECT_EQ(GlobalTexture("_GrabTexture"), 101);
    EXPECT_EQ(GlobalTexture("_Named"), 102);

    m_Services.log.clear();
    m_Services.cameraHDR = true;
    material->SetPass(1);
    material->SetPass(0);
    // Pass 1 adds nothing to the log, as "_Named" was already grabbed for this camera. Pass 0
    // gives texture 1 back before taking texture 3, and the HDR camera changes the requested
    // format from 7 to 9.
    EXPECT_EQ(m_Services.log, (std::vector<std::string>{"release 1", "take 100x50 format 9", "grab 3 0,2 21x10"}));
    EXPECT_EQ(GlobalTexture("_GrabTexture"), 103);
    EXPECT_EQ(GlobalTexture("_Named"), 102);

    // The camera is done: every grab goes back to the pool and the named one is grabbed anew.
    m_Services.log.clear();
    Pipeform::ReleaseGrabPassTextures();
    // The unnamed grab's texture is returned first, then the named one.
    EXPECT_EQ(m_Services.log, (std::vector<std::string>{"release 3", "release 2"}));
    m_Services.log.clear();
    material->SetPass(1);
    // No release precedes the take, because the earlier textures have already gone back.
    EXPECT_EQ(m_Services.log, (std::vector<std::string>{"take 100x50 format 9", "grab 4 0,2 21x10"}));
}

TEST_F(GrabPass, WithoutACameraOrRenderTexturesNothingIsGrabbed)
{
    Shader* shader = MakeShader(kGrabShader);
    Orlen::Material* material = MakeMaterial(shader);
    m_Services.hasCamera = false;
    // Cleared after the shader and material are made, so the count below covers SetPass alone.
    m_Device.ClearCalls();
    EXPECT_EQ(material->SetPass(0), nullptr);
    EXPECT_TRUE(m_Services.log.empty());
    EXPECT_EQ(m_Device.Count("SetBlendState"), 0);
}

TEST_F(GrabPass, ADeviceThatCannotRunImageEffectsOrGrabLosesTheGrabPass)
{
    // A grab pass has no light mode, so the pass that cannot run takes its sub-shader along.
    struct Case
    {
        const char* missing;
        void (*remove)(GraphicsCaps&);
    };
    const Case cases[] = {
        {"render textures", [](GraphicsCaps& caps) { caps.hasRenderToTexture = false; }},
        {"render textures of any size", [](GraphicsCaps& caps) { caps.npotRenderTextures = 0; }},
        {"the grab capability", [](GraphicsCaps& caps) { caps.hasGrabPass = false; }},
    };
    // With the capabilities untouched the same text is supported, so each failure below comes from
    // the one removed.
    EXPECT_TRUE(MakeShader(kGrabShader)->IsSupported());
    for (const Case& c : cases)
    {
        const GraphicsCaps saved = gGraphicsCaps;
        c.remove(gGraphicsCaps);
        LogCapture log;
        Shader* shader = MakeShader(kGrabShader);
        // Restored before the check: support was settled while the shader was being made, and the
        // full capabilities do not bring it back.
        gGraphicsCaps = saved;
        EXPECT_FALSE(shader->IsSupported()) << "without " << c.missing;
    }
}
