#include <gtest/gtest.h>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>
#include "Runtime/Camera/RenderLoops/CubeMapRendering.h"
#include "Runtime/Camera/RenderLoops/Tests/CameraRenderTestSupport.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Testing/GfxDevice/RenderTextureTestCaps.h"

namespace
{
class CubeMapDrawing : public CameraRenderTest
{
protected:
    void SetUp() override
    {
        CameraRenderTest::SetUp();
        // Cubes with mip levels to draw into (the test device's own record has none).
        m_RenderTextureCaps.emplace();
        m_Mapper = static_cast<ScriptMapper*>(CreateObjectOfClass(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(m_Mapper);
        SetManagerInSlot(kScriptMapperSlot, m_Mapper);
    }
    void TearDown() override
    {
        DestroyCubeMapMaterials();
        SetManagerInSlot(kScriptMapperSlot, nullptr);
        m_RenderTextureCaps.reset();
        CameraRenderTest::TearDown();
    }
    void AddCubeShaders(std::initializer_list<const char*> names)
    {
        std::vector<std::pair<int, std::string>> pairs;
        for (const char* name : names)
        {
            Shader* shader = MakeShader(std::string("Shader \"") + name + "\" { SubShader { " + RenderLoopsTestPass() + " } }");
            pairs.emplace_back(shader->GetInstanceID(), name);
        }
        m_Mapper->GetShaders().Assign(pairs);
    }
    RenderTexture* MakeCube(int width)
    {
        RenderTexture* texture = static_cast<RenderTexture*>(CreateObjectOfClass(RenderTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(texture);
        texture->SetWidth(width);
        texture->SetHeight(width);
        texture->SetDimension(kTexDimCube);
        texture->SetMipMap(true);
        EXPECT_TRUE(texture->Create());
        return texture;
    }
    // The mip and face of every target the draws made active, as "mip/face".
    std::vector<std::string> FaceTargets() const
    {
        std::vector<std::string> out;
        for (const RecordedGfxCall& call : m_Device.Calls())
        {
            int colors = 0, mip = 0, face = 0;
            if (call.name == "SetRenderTargets" && std::sscanf(call.arguments.c_str(), "{colors %d, mip %d, face %d}", &colors, &mip, &face) == 3 && face >= 0)
                out.push_back(std::to_string(mip) + "/" + std::to_string(face));
        }
        return out;
    }

    std::optional<ScopedRenderTextureCaps> m_RenderTextureCaps;
    ScriptMapper* m_Mapper = nullptr;
};
} // namespace

TEST_F(CubeMapDrawing, WithoutTheCubeShadersNothingIsDrawn)
{
    RenderTexture* a = MakeCube(16);
    RenderTexture* b = MakeCube(16);
    m_Device.ClearCalls();
    EXPECT_FALSE(BlendCubemap(a, b, a, 0.5f));
    EXPECT_EQ(CopyOrBlurCubemap(a, b, false, 63, 1, 10, true), -1);
    EXPECT_EQ(CopyOrBlurCubemap(nullptr, b, false, 63, 1, 10, true), -1);
    EXPECT_EQ(m_Device.Count("ImmediateEnd"), 0);
    // Only one of the pair is not enough.
    AddCubeShaders({"Hidden/CubeCopy"});
    EXPECT_EQ(CopyOrBlurCubemap(a, b, false, 63, 1, 10, true), -1);
    EXPECT_EQ(m_Device.Count("ImmediateEnd"), 0);
}

TEST_F(CubeMapDrawing, BlendingDrawsEveryFaceOfEveryLevelWithAClampedFactor)
{
    AddCubeShaders({"Hidden/CubeBlend"});
    RenderTexture* a = MakeCube(16);
    RenderTexture* b = MakeCube(16);
    RenderTexture* destination = MakeCube(128);
    m_Device.ClearCalls();
    ASSERT_TRUE(BlendCubemap(a, b, destination, 1.5f));
    // 128 → 1: eight levels of six faces.
    EXPECT_EQ(m_Device.Count("ImmediateEnd"), 48);
    const std::vector<std::string> targets = FaceTargets();
    ASSERT_EQ(targets.size(), 48u);
    EXPECT_EQ(targets.front(), "0/0");
    EXPECT_EQ(targets[5], "0/5");
    EXPECT_EQ(targets.back(), "7/5");
    // The back buffer is active again.
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
}

TEST_F(CubeMapDrawing, AFaceIsAQuadWhoseCornersCarryTheFaceDirections)
{
    AddCubeShaders({"Hidden/CubeBlend"});
    RenderTexture* target = MakeCube(4);
    CubeDrawState state;
    state.device = &m_Device;
    m_Device.ClearCalls();
    DrawCubeFace(m_Device, state, target, 1, 4, 0.5f);
    std::vector<std::string> coords;
    std::vector<std::string> vertices;
    for (const RecordedGfxCall& call : m_Device.Calls())
    {
        if (call.name == "ImmediateTexCoordAll")
            coords.push_back(call.arguments);
        if (call.name == "ImmediateVertex")
            vertices.push_back(call.arguments);
    }
    EXPECT_EQ(vertices, (std::vector<std::string>{"0, 0, 0.5", "0, 1, 0.5", "1, 1, 0.5", "1, 0, 0.5"}));
    // Face 4: corners (-1,1,1), (1,1,1), (1,-1,1), (-1,-1,1); (0, 1) takes corner 3, (1, 0) corner 1.
    EXPECT_EQ(coords, (std::vector<std::string>{"-1, 1, 1", "-1, -1, 1", "1, -1, 1", "1, 1, 1"}));
    EXPECT_EQ(FaceTargets(), (std::vector<std::string>{"1/4"}));
}

TEST_F(CubeMapDrawing, AnEmptyFaceMaskDrawsNothingAndAFullChainEndsTrilinear)
{
    AddCubeShaders({"Hidden/CubeCopy", "Hidden/CubeBlur"});
    RenderTexture* a = MakeCube(8);
    RenderTexture* b = MakeCube(8);
    m_Device.ClearCalls();
    EXPECT_EQ(CopyOrBlurCubemap(a, b, false, 0, 1, 10, true), 0);
    EXPECT_EQ(m_Device.Count("ImmediateEnd"), 0);
    // The finished chain leaves B trilinear; A only when the result says face 5 was done.
    EXPECT_EQ(a->GetFilterMode(), 0);
    EXPECT_EQ(b->GetFilterMode(), 2);

    m_Device.ClearCalls();
    EXPECT_EQ(CopyOrBlurCubemap(a, b, false, 63, 1, 10, true), 1);
    EXPECT_EQ(a->GetFilterMode(), 2);
    EXPECT_EQ(b->GetFilterMode(), 2);
    // 8 wide: blur levels 1-3 (18 faces), copies of levels 0 and 2 into B (and 1 and 3 below the
    // first blur level: none), then levels 1-3 of A from B: 18 + 12 + 18 draws.
    EXPECT_EQ(m_Device.Count("ImmediateEnd"), 48);

    // Face 5 outside the mask: the chain is finished but reported as 0.
    EXPECT_EQ(CopyOrBlurCubemap(a, b, false, 31, 1, 10, true), 0);
}

TEST_F(CubeMapDrawing, AChainStoppedEarlyCopiesTheOddLevelsBack)
{
    AddCubeShaders({"Hidden/CubeCopy", "Hidden/CubeBlur"});
    RenderTexture* a = MakeCube(16);
    RenderTexture* b = MakeCube(16);
    m_Device.ClearCalls();
    // Levels 1 and 2 blurred (12 draws); the odd level 1 copied back from B into A (6 draws).
    EXPECT_EQ(CopyOrBlurCubemap(a, b, false, 63, 1, 2, true), 0);
    EXPECT_EQ(m_Device.Count("ImmediateEnd"), 18);
    EXPECT_EQ(a->GetFilterMode(), 0);
}
