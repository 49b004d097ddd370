/*
 * Runs GPU skinning through transform feedback and compares the vertices read back with values
 * worked out by hand. Bone matrices go into a pose buffer, whose update settles the bone count and
 * the method (uniforms, uniform block or texture); SkinOnGPU then writes to a destination buffer
 * that the test maps and reads. The choice of method depends on the global gGraphicsCaps, which
 * tests overwrite before the call that reads it. Other tests look at the choice itself, the
 * generated shader text, a program that cannot be built and a source with its own stride.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/opengles/SkinningGLES.h"
#include "Runtime/GfxDevice/opengles/Tests/GLESDeviceTestContext.h"

namespace
{
class SkinningGLESTest : public GLESDeviceTest
{
protected:
    void SetUp() override { StartDevice(3); }

    // A translation by (x, y, z).
    static Matrix4x4f Translation(float x, float y, float z)
    {
        Matrix4x4f matrix;
        // Elements 12 to 14 are the fourth column of a column-major matrix. The rest must already
        // be the identity from the default constructor, or the skinned points would be more than
        // shifted.
        matrix[12] = x;
        matrix[13] = y;
        matrix[14] = z;
        return matrix;
    }
    // The fixture keeps the buffer in m_Buffers and deletes it in TearDown, so callers must not
    // delete it themselves.
    VertexBuffer* MakeBuffer(uint32_t usage, size_t size, const void* data)
    {
        VertexBuffer* buffer = m_Device->CreateVertexBuffer();
        m_Device->UpdateVertexBuffer(buffer, usage, 0, size, data, 0);
        m_Buffers.push_back(buffer);
        return buffer;
    }
    std::vector<float> ReadFloats(VertexBuffer* buffer, size_t count)
    {
        // Starts out as zeros, so a failed map gives zeros for the caller to compare instead of a
        // read through null.
        std::vector<float> values(count);
        DataBufferGLES* data = static_cast<VertexBufferGLES*>(buffer)->GetDataBuffer();
        const void* mapped = data->Map(0, int(count * sizeof(float)), GL_MAP_READ_BIT);
        if (mapped != nullptr)
            std::memcpy(values.data(), mapped, count * sizeof(float));
        data->Unmap();
        return values;
    }
    void TearDown() override
    {
        for (VertexBuffer* buffer : m_Buffers)
            m_Device->DeleteVertexBuffer(buffer);
        m_Buffers.clear();
        GLESDeviceTest::TearDown();
    }

    // Skins two vertices of position only with one bone each (bone 0 and bone 1) and answers what
    // transform feedback wrote.
    std::vector<float> SkinTwoPoints(int boneCount)
    {
        // Needs a boneCount of at least 2, since matrices 0 and 1 are written without a check.
        const float positions[] = {1.0f, 2.0f, 3.0f, -1.0f, 0.0f, 0.5f};
        const int32_t bones[] = {0, 1};
        VertexBuffer* source = MakeBuffer(0, sizeof(positions), positions);
        VertexBuffer* influences = MakeBuffer(0, sizeof(bones), bones);
        // No expected result contains -9, so a destination that was not written can be told from a
        // skinned one.
        const float cleared[6] = {-9.0f, -9.0f, -9.0f, -9.0f, -9.0f, -9.0f};
        VertexBuffer* destination = MakeBuffer(3, sizeof(cleared), cleared);
        GpuSkinPoseBuffer* pose = m_Device->CreateSkinPoseBuffer();
        std::vector<Matrix4x4f> matrices(static_cast<size_t>(boneCount));
        matrices[0] = Translation(10.0f, 0.0f, 0.0f);
        matrices[1] = Translation(0.0f, 20.0f, 0.0f);
        m_Device->UpdateSkinPoseBuffer(pose, matrices.data(), boneCount);
        GpuSkinData data;
        data.skinWeights = influences;
        data.vertexCount = 2;
        data.bonesPerVertex = 1;
        // With position as the sole channel, each vertex comes out as three floats, six for the
        // two.
        data.channelMask = 1u << kShaderChannelVertex;
        data.lastOfPass = true;
        m_Device->SkinOnGPU(source, &data, pose, destination);
        // The method has to be asked for before the pose is deleted. A pose without one gives -1,
        // which equals none of the three kinds.
        m_LastMethod = static_cast<TransformFeedbackSkinPoseBuffer*>(pose)->GetMethod() != nullptr
                           ? static_cast<TransformFeedbackSkinPoseBuffer*>(pose)->GetMethod()->GetKind()
                           : TFMethod::Kind(-1);
        const std::vector<float> written = ReadFloats(destination, 6);
        m_Device->DeleteSkinPoseBuffer(pose);
        return written;
    }

    std::vector<VertexBuffer*> m_Buffers;
    TFMethod::Kind m_LastMethod = TFMethod::kUniform;
};
}

TEST_F(SkinningGLESTest, TheMethodFollowsTheShaderBoneCountAndTheLimits)
{
    // 1024 components are 256 vectors of four. Ten are set aside and a bone takes three, hence 82.
    gGraphicsCaps.gl.maxVertexUniformComponents = 1024; // (256 - 10) / 3 = 82 bones in uniforms
    // A bone's three vectors take 48 bytes, and 16384 / 48 rounds down to 341.
    gGraphicsCaps.gl.maxUniformBlockSize = 16384;       // 341 bones in a uniform block
    struct Case
    {
        int bones;
        bool uniformBuffers;
        TFMethod::Kind expected;
    };
    for (const Case& c : {Case{60, true, TFMethod::kUniform}, Case{100, true, TFMethod::kUniformBuffer}, Case{100, false, TFMethod::kTexture},
                          Case{400, true, TFMethod::kTexture}})
    {
        gGraphicsCaps.gl.useUniformBufferSkinning = c.uniformBuffers;
        // The rounded count is what gets compared: 60 becomes 64 and fits 82; 100 becomes 104,
        // which needs the block or, without uniform buffers, the texture; 400 exceeds 341 too.
        EXPECT_EQ(ChooseTFMethodKind(GetShaderBoneCount(c.bones)), c.expected) << c.bones << " bones";
    }
    EXPECT_EQ(GetShaderBoneCount(13), 16);
    EXPECT_EQ(GetShaderBoneCount(16), 16);
    // The inputs sit in separate bit ranges: the mask from bit 0, the bone count from bit 25, and
    // the two values of 2 from bits 16 and 19. The sum here is 806486147.
    EXPECT_EQ(GetSkinningProgramKey(2, 0x83, 24, TFMethod::kTexture), 2u * 65536u + 0x83u + 24u * 33554432u + 2u * 524288u);
}

TEST_F(SkinningGLESTest, APoseCountsItsBonesInEightsAndKeepsAMethodThatStillFits)
{
    auto* pose = static_cast<TransformFeedbackSkinPoseBuffer*>(m_Device->CreateSkinPoseBuffer());
    ASSERT_NE(pose, nullptr);
    EXPECT_EQ(pose->GetBoneCount(), 0u);
    // The pose rounds 23 bones up to 24, but the vector holds 23 matrices, so copying the rounded
    // count would run past its end.
    std::vector<Matrix4x4f> matrices(23);
    m_Device->UpdateSkinPoseBuffer(pose, matrices.data(), 13);
    EXPECT_EQ(pose->GetBoneCount(), 16u);
    m_Device->UpdateSkinPoseBuffer(pose, matrices.data(), 20);
    // Taken at 20 bones, which round to 24 just as 23 do; the next update therefore has no reason
    // to pick another method, and the pointer must stay the same.
    const TFMethod* method = pose->GetMethod();
    m_Device->UpdateSkinPoseBuffer(pose, matrices.data(), 23);
    EXPECT_EQ(pose->GetBoneCount(), 24u);
    EXPECT_EQ(pose->GetMethod(), method);
    m_Device->DeleteSkinPoseBuffer(pose);

    // Without transform feedback the device answers null instead of a pose, so callers have to
    // check for it.
    gGraphicsCaps.hasTransformFeedback = false;
    EXPECT_EQ(m_Device->CreateSkinPoseBuffer(), nullptr);
}

TEST_F(SkinningGLESTest, EveryMethodMovesTheVerticesByTheirBones)
{
    // Bone 0 adds 10 to x of the first point and bone 1 adds 20 to y of the second. These small
    // values are exact in floats, so comparing for equality works.
    const std::vector<float> expected = {11.0f, 2.0f, 3.0f, -1.0f, 20.0f, 0.5f};
    struct Case
    {
        int uniformComponents;
        bool uniformBuffers;
        TFMethod::Kind method;
    };
    // 4096 components leave room for (1024 - 10) / 3 = 338 bones. With 64 it is (16 - 10) / 3 = 2,
    // too few for 8 bones, which forces the block or the texture.
    for (const Case& c : {Case{4096, false, TFMethod::kUniform}, Case{64, true, TFMethod::kUniformBuffer}, Case{64, false, TFMethod::kTexture}})
    {
        gGraphicsCaps.gl.maxVertexUniformComponents = c.uniformComponents;
        gGraphicsCaps.gl.useUniformBufferSkinning = c.uniformBuffers;
        const std::vector<float> written = SkinTwoPoints(8);
        EXPECT_EQ(m_LastMethod, c.method);
        EXPECT_EQ(written, expected) << "method " << c.method;
    }
    EXPECT_EQ(m_Device->GetSkinning().GetQueuedJobCount(), 0u);
    // The poses are deleted by now, so the programs outlive them and stay with the skinning
    // object.
    EXPECT_EQ(m_Device->GetSkinning().GetProgramCount(), 3u) << "one program per method";
}

TEST_F(SkinningGLESTest, GeneratedShadersDeclareWhatTheirChannelsAndBonesNeed)
{
    // The mask 1 sets bit 0 alone, and the text must still declare both the normal and the
    // tangent.
    const std::string uniformOneBone = GenerateSkinningVertexShader(8, 1, 1u, TFMethod::kUniform);
    EXPECT_EQ(uniformOneBone.rfind("#version 300 es\n\nconst int max_bone_count = 8;\n", 0), 0u);
    for (const char* piece : {"layout(location=2) in vec3 in_normal;\n", "layout(location=3) in vec4 in_tangent;\n",
                              "layout(location=4) in int in_boneIndices;\n", "uniform vec4 bones[max_bone_count*3];\n",
                              " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices);\n", "\tout_pos = (inpos * localToWorldMatrix).xyz;\n"})
        EXPECT_NE(uniformOneBone.find(piece), std::string::npos) << piece;
    // Several influences need an index vector and a weight vector, while the single bone above
    // gets a plain int index.
    const std::string blockFourBones = GenerateSkinningVertexShader(16, 4, 0x83u, TFMethod::kUniformBuffer);
    for (const char* piece : {"layout(location=4) in ivec4 in_boneIndices;\nlayout(location=5) in vec4  in_boneWeights;\n",
                              "uniform MtxBlock { vec4 bones[max_bone_count*3]; } Matrices;\n", "GET_MATRIX(in_boneIndices.w) * in_boneWeights[3]"})
        EXPECT_NE(blockFourBones.find(piece), std::string::npos) << piece;
    const std::string textureTwoBones = GenerateSkinningVertexShader(8, 2, 0u, TFMethod::kTexture);
    EXPECT_NE(textureTwoBones.find("uniform sampler2D bones;\n"), std::string::npos);
    EXPECT_EQ(textureTwoBones.find("in_normal"), std::string::npos) << "no channel bits 0 to 2: no normal and no tangent";
    EXPECT_EQ(textureTwoBones.find("in_tangent"), std::string::npos);

    // Every kind and influence count compiles and links on this driver.
    ApiLayerGLES& api = m_Device->GetApi();
    // Three kinds by three influence counts make nine shaders. At 32 bones the uniform kind takes
    // 96 vectors, within the 256 that GLES 3.0 guarantees.
    for (TFMethod::Kind kind : {TFMethod::kUniform, TFMethod::kUniformBuffer, TFMethod::kTexture})
        for (int bonesPerVertex : {1, 2, 4})
        {
            GLuint shader = api.CreateShader(kGLESVertexShader, GenerateSkinningVertexShader(32, bonesPerVertex, 0x83u, kind).c_str());
            EXPECT_TRUE(api.CheckShader(shader)) << "kind " << kind << ", " << bonesPerVertex << " bones a vertex";
            api.DeleteShader(shader);
        }
}

TEST_F(SkinningGLESTest, AProgramThatCannotBeBuiltLeavesTheDestinationAsItWas)
{
    // Far more bones than uniforms a vertex shader may have: the program cannot be built.
    gGraphicsCaps.gl.maxVertexUniformComponents = 1 << 24;
    LogCapture log;
    // The raised limit gives (4194304 - 10) / 3 = 1398098 bones, so 100000 bones still choose
    // uniforms and the shader asks for 300000 vectors.
    const std::vector<float> written = SkinTwoPoints(100000);
    EXPECT_EQ(written, std::vector<float>(6, -9.0f));
    // Drivers differ in whether they reject the oversized array when compiling or when linking, so
    // either message counts.
    const bool reported = log.Console().find("ERROR: Unable to compile Transform Feedback vertex shader!\n") != std::string::npos ||
                          log.Console().find("ERROR: Unable to link Transform Feedback shader!\n") != std::string::npos;
    EXPECT_TRUE(reported) << log.Console();
    EXPECT_EQ(m_Device->GetSkinning().GetProgramCount(), 0u);
}

// A mesh of one stream carries its UVs among the skinned channels: the device reads the stream with
// the layout the renderer hands it, not the packed one.
TEST_F(SkinningGLESTest, TheSourceIsReadWithTheMeshsOwnStrideAndOffsets)
{
    // position, normal, then a UV pair: 32 bytes a vertex.
    const float vertices[] = {1.0f, 2.0f, 3.0f, 0.0f, 1.0f, 0.0f, 7.0f, 7.0f, -1.0f, 0.0f, 0.5f, 0.0f, 0.0f, 1.0f, 7.0f, 7.0f};
    const int32_t bones[] = {0, 1};
    VertexBuffer* source = MakeBuffer(0, sizeof(vertices), vertices);
    VertexBuffer* influences = MakeBuffer(0, sizeof(bones), bones);
    // Two vertices of position and normal make 12 floats; the UVs are not part of the output.
    std::vector<float> cleared(12, -9.0f);
    VertexBuffer* destination = MakeBuffer(3, int(cleared.size() * sizeof(float)), cleared.data());
    GpuSkinPoseBuffer* pose = m_Device->CreateSkinPoseBuffer();
    std::vector<Matrix4x4f> matrices(8);
    matrices[0] = Translation(10.0f, 0.0f, 0.0f);
    matrices[1] = Translation(0.0f, 20.0f, 0.0f);
    m_Device->UpdateSkinPoseBuffer(pose, matrices.data(), 8);
    GpuSkinData data;
    data.skinWeights = influences;
    data.vertexCount = 2;
    data.bonesPerVertex = 1;
    data.channelMask = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelTexCoord0);
    data.lastOfPass = true;
    // Eight floats make 32 bytes, and the normal follows 12 bytes of position. With a packed
    // stride of 24, the second vertex would be read from the first one's UVs.
    data.sourceStride = 32;
    data.normalOffset = 12;
    m_Device->SkinOnGPU(source, &data, pose, destination);
    // The normals come out as they went in, because a translation moves points but not directions.
    const std::vector<float> expected = {11.0f, 2.0f, 3.0f, 0.0f, 1.0f, 0.0f, -1.0f, 20.0f, 0.5f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(ReadFloats(destination, 12), expected);
    m_Device->DeleteSkinPoseBuffer(pose);
}
