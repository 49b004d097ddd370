/*
 * Skins vertices on the GPU: a generated vertex shader blends bone matrices, and transform
 * feedback captures the result in a destination vertex buffer while rasterisation is off.
 * UploadSkinPose must come first, since it picks how the matrices reach the shader and writes
 * them. SkinOnGPU then finds or builds the matching program and queues a job, and Flush runs the
 * queued jobs grouped by program. Jobs hold pointers to their pose and buffers, so these must stay
 * alive until Flush.
 */
#include "Runtime/GfxDevice/opengles/SkinningGLES.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/GfxDevice/Core/TextureFormatSizes.h"
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"

namespace
{
// A bone is stored as the top three rows of its matrix: 3 × 4 = 12 floats, or 48 bytes. The shader
// supplies the constant fourth row.
constexpr int kFloatsPerBone = 12;
constexpr int kBytesPerBone = 48;

// Bones the uniform array can hold: ten vec4 slots stay for the rest of the shader.
int UniformBoneLimit() { return (gGraphicsCaps.gl.maxVertexUniformComponents / 4 - 10) / 3; }
// The block size is divided by the bytes per bone, so a 16384-byte block holds 341 bones, and
// exactly 341 is still accepted.
bool UniformBufferCanHold(int boneCount)
{
    return gGraphicsCaps.gl.useUniformBufferSkinning && gGraphicsCaps.gl.maxUniformBlockSize / kBytesPerBone >= boneCount;
}

// Rasterisation is discarded during skinning, so its colour is never used; it exists because an ES
// program needs a fragment shader to link.
const char* const kSkinningFragmentShader =
    "#version 300 es\n\nprecision lowp float;\nout vec4 outcol;\nvoid main(void) { outcol = vec4(1.0, 1.0, 1.0, 1.0); }\n";
}

// ---- bone-matrix upload methods ----

float* UniformTFMethod::GetBuffer(int floatCount)
{
    // Resized to the exact count, because Bind derives the number of vec4 values from the size.
    // For 20 bones that is 240 floats and 60 vec4.
    m_Rows.resize(static_cast<size_t>(floatCount));
    return m_Rows.data();
}

void UniformTFMethod::Bind(GLint location)
{
    GLES_CALL(m_Api, glUniform4fv)(location, static_cast<GLsizei>(m_Rows.size() / 4), m_Rows.data());
}

// The comparison is strict. With 1024 uniform components there are 256 vec4, less 10 leaves 246,
// and at 3 per bone the limit is 82, so 81 bones is the largest count accepted.
bool UniformTFMethod::CanHandle(int boneCount) const { return boneCount < UniformBoneLimit(); }

UniformBufferTFMethod::~UniformBufferTFMethod()
{
    if (m_Buffer != nullptr)
        GetBufferManagerGLES().Release(m_Buffer);
}

float* UniformBufferTFMethod::GetBuffer(int floatCount)
{
    // The pool holds the previous buffer back while the GPU may still read it.
    if (m_Buffer != nullptr)
        GetBufferManagerGLES().Release(m_Buffer);
    const int bytes = floatCount * 4;
    m_Buffer = GetBufferManagerGLES().Acquire(bytes, kBufferUniform);
    // The mapping discards the old content, so the writer has to fill the whole range. A failed
    // mapping gives a null pointer, which UploadSkinPose checks before writing.
    m_Mapped = m_Buffer->Map(0, bytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
    return static_cast<float*>(m_Mapped);
}

void UniformBufferTFMethod::Commit()
{
    // Does nothing when no mapping is open, so a second call is harmless. The buffer has to be
    // unmapped here before a draw may read it.
    if (m_Buffer == nullptr || m_Mapped == nullptr)
        return;
    m_Buffer->Unmap();
    m_Mapped = nullptr;
    m_Buffer->MarkWritten();
}

void UniformBufferTFMethod::Bind(GLint)
{
    // Slot 0 is the one FindOrBuildProgram assigns to the shader's matrix block. The location
    // argument is not needed for a block.
    if (m_Buffer != nullptr)
        m_Api.BindUniformBuffer(0, m_Buffer->GetName());
}

void UniformBufferTFMethod::Unbind()
{
    // Called after the job's draw has been issued, so the mark covers that use of the buffer.
    if (m_Buffer != nullptr)
        m_Buffer->MarkDrawn();
}

bool UniformBufferTFMethod::CanHandle(int boneCount) const { return UniformBufferCanHold(boneCount); }

TextureTFMethod::TextureTFMethod(ApiLayerGLES& api) : TFMethod(api, kTexture)
{
    // Only the names are made here; storage waits until Commit knows how many rows are needed.
    for (GLuint& texture : m_Textures)
        texture = m_Api.CreateTexture(kTexDim2D);
}

TextureTFMethod::~TextureTFMethod()
{
    for (GLuint& texture : m_Textures)
        m_Api.DeleteTexture(texture);
}

float* TextureTFMethod::GetBuffer(int floatCount)
{
    // One texture row per bone. The CPU array only grows, so m_RowCount, not the array's size,
    // says how much of it is valid.
    m_RowCount = floatCount / kFloatsPerBone;
    if (m_Rows.size() < static_cast<size_t>(floatCount))
        m_Rows.resize(static_cast<size_t>(floatCount));
    return m_Rows.data();
}

void TextureTFMethod::Commit()
{
    GLuint& texture = m_Textures[m_Current];
    if (m_AllocatedHeights[m_Current] < m_RowCount)
    {
        // Storage is immutable: a taller pose needs a new texture.
        m_Api.DeleteTexture(texture);
        texture = m_Api.CreateTexture(kTexDim2D);
        m_Api.TextureStorage(texture, kTexDim2D, 1, kTexFormatRGBAFloat, false, 3, m_RowCount, 1, false);
        m_Api.BindTextureOnUnit(0, texture, kTexDim2D);
        m_Api.SetTextureSampling(kTexDim2D, 0, 1, 0, false, 0.0f);
        m_AllocatedHeights[m_Current] = m_RowCount;
    }
    // A row is 3 RGBA float texels, one per matrix row, which makes 48 bytes. A 32-row pose
    // therefore uploads 1536 bytes.
    m_Api.UploadTextureSubData(texture, kTexDim2D, 0, kTexFormatRGBAFloat, false, 0, 0, 0, 3, m_RowCount, 1,
                               static_cast<size_t>(m_RowCount) * kBytesPerBone, m_Rows.data());
}

void TextureTFMethod::Bind(GLint) { m_Api.BindTextureOnUnit(0, m_Textures[m_Current], kTexDim2D); }

// After the draw the index moves on, 0, 1, 2 and back to 0, so an upload that follows writes a
// different texture from the one the GPU may still be reading.
void TextureTFMethod::Unbind()
{
    m_Api.BindTextureOnUnit(0, 0, kTexDim2D);
    m_Current = (m_Current + 1) % 3;
}

// Each bone takes one row, so the height limit of a texture is the bone limit.
bool TextureTFMethod::CanHandle(int boneCount) const { return gGraphicsCaps.maxTextureSize >= boneCount; }

// The cheapest fitting method wins, and the texture is the fallback without a test of its own.
// With a uniform limit of 82, 60 bones use plain uniforms; 200 bones use a uniform buffer if that
// is enabled and its block is large enough, else a texture.
TFMethod::Kind ChooseTFMethodKind(int shaderBoneCount)
{
    if (shaderBoneCount < UniformBoneLimit())
        return TFMethod::kUniform;
    if (UniformBufferCanHold(shaderBoneCount))
        return TFMethod::kUniformBuffer;
    return TFMethod::kTexture;
}

// Packs the four values into separate bit ranges: the mask from bit 0, the bones per vertex from
// bit 16, the kind from bit 19 and the bone count from bit 25. Keys stay distinct only while the
// mask is below 65536 and the bones per vertex below 8. A mask of 7 with 4 bones per vertex
// contributes 262151.
uint64_t GetSkinningProgramKey(int bonesPerVertex, uint32_t channelMask, int shaderBoneCount, TFMethod::Kind kind)
{
    return uint64_t(bonesPerVertex) * 65536u + channelMask + uint64_t(shaderBoneCount) * 33554432u + uint64_t(kind) * 524288u;
}

// ---- the generated vertex shader ----

std::string GenerateSkinningVertexShader(int shaderBoneCount, int bonesPerVertex, uint32_t channelMask, TFMethod::Kind kind)
{
    // These flags decide which inputs and outputs the text declares. Which outputs are captured is
    // decided separately, by the list of varyings in FindOrBuildProgram.
    const bool positionBit = (channelMask & 1u) != 0;
    const bool anyOfFirstThree = (channelMask & 7u) != 0;
    std::string text = "#version 300 es\n\nconst int max_bone_count = " + std::to_string(shaderBoneCount) +
                       ";\nconst highp float max_bone_count_inv = 1.0 / float(max_bone_count); \nconst highp float half_texel = 0.5 * "
                       "max_bone_count_inv; \nlayout(location=0) in vec3 in_vertex;\n";
    if (positionBit)
        text += "layout(location=2) in vec3 in_normal;\n";
    if (anyOfFirstThree)
        text += "layout(location=3) in vec4 in_tangent;\n";
    // Any count other than 2 or 4 is treated as one bone per vertex, with a single index and no
    // weights.
    if (bonesPerVertex == 2)
        text += "layout(location=4) in ivec2 in_boneIndices;\nlayout(location=5) in vec2  in_boneWeights;\n";
    else if (bonesPerVertex == 4)
        text += "layout(location=4) in ivec4 in_boneIndices;\nlayout(location=5) in vec4  in_boneWeights;\n";
    else
        text += "layout(location=4) in int in_boneIndices;\n";
    text += "out vec3 out_pos;\n";
    if (positionBit)
        text += "out vec3 out_normal;\n";
    if (anyOfFirstThree)
        text += "out vec4 out_tangent;\n";
    text += "\n";
    // The array is called bones in all three forms, but in the uniform buffer form it sits inside
    // MtxBlock, and FindOrBuildProgram looks up that block name instead.
    if (kind == TFMethod::kUniformBuffer)
        text += "uniform MtxBlock { vec4 bones[max_bone_count*3]; } Matrices;\n";
    else if (kind == TFMethod::kTexture)
        text += "uniform sampler2D bones;\n";
    else
        text += "uniform vec4 bones[max_bone_count*3];\n";
    text += "#define GET_MATRIX(idx) ";
    // The macro hides where the matrices are stored from the rest of the shader. In the texture
    // form it samples texel centres: across three texels these are about 0.166, 0.5 and 0.833, and
    // down the rows bone 5 of 32 lies at 5/32 + 1/64 = 0.171875. The stored rows become the
    // columns of the mat4, so the result is the transpose of the bone matrix.
    if (kind == TFMethod::kUniformBuffer)
        text += "mat4( Matrices.bones[int(idx)*3 + 0], Matrices.bones[int(idx)*3 + 1], Matrices.bones[int(idx)*3 + 2]";
    else if (kind == TFMethod::kTexture)
        text += "mat4(textureLod(bones, vec2(0.166, (float(idx) * max_bone_count_inv) + half_texel), 0.0), "
                "textureLod(bones, vec2(0.5, (float(idx) * max_bone_count_inv) + half_texel), 0.0), "
                "textureLod(bones, vec2(0.833, (float(idx) * max_bone_count_inv) + half_texel), 0.0) ";
    else
        text += "mat4( bones[int(idx)*3 + 0], bones[int(idx)*3 + 1], bones[int(idx)*3 + 2]";
    text += ", vec4(0.0, 0.0, 0.0, 1.0))\n\nvoid main(void)\n{\n\tvec4 inpos = vec4(in_vertex.xyz, 1.0);\n";
    if (bonesPerVertex == 2 || bonesPerVertex == 4)
    {
        // The blend adds weighted matrices and skips further bones whose weight is zero. The
        // weights are not normalised here, so they must add up to 1 for the position to keep its
        // scale.
        text += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices.x) * in_boneWeights[0];\n";
        text += "\tif(in_boneWeights[1] > 0.0)\n";
        text += "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.y) * in_boneWeights[1] ;\n ";
        if (bonesPerVertex == 4)
        {
            text += "\tif(in_boneWeights[2] > 0.0)\n";
            text += "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.z) * in_boneWeights[2] ;\n ";
            text += "\tif(in_boneWeights[3] > 0.0)\n";
            text += "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.w) * in_boneWeights[3] ;\n ";
        }
    }
    else
        text += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices);\n";
    // The vector stands on the left of the product because the matrix is transposed; swapping the
    // operands would lose the translation.
    text += "\tout_pos = (inpos * localToWorldMatrix).xyz;\n\tgl_Position = vec4(out_pos.xyz, 1.0);\n";
    // A w of 0 keeps translation out of directions and also leaves the product's w at 0, so
    // normalising the vec4 gives the same result as normalising xyz. The tangent's own w is passed
    // through unchanged.
    if (positionBit)
        text += "\tout_normal = normalize( ( vec4(in_normal.xyz, 0.0) * localToWorldMatrix)).xyz;\n";
    if (anyOfFirstThree)
        text += "\tout_tangent = vec4( normalize( ( vec4(in_tangent.xyz, 0.0) * localToWorldMatrix)).xyz, in_tangent.w);\n";
    text += "}\n";
    return text;
}

// ---- the skinning module ----

SkinningGLES::SkinningGLES(GfxDeviceGLES& device) : m_Device(device), m_Api(device.GetApi()) {}

SkinningGLES::~SkinningGLES() { ReleaseSkinningPrograms(); }

void SkinningGLES::UploadSkinPose(TransformFeedbackSkinPoseBuffer& pose, const Matrix4x4f* matrices, int boneCount)
{
    const int shaderBones = GetShaderBoneCount(boneCount);
    // This compares with the previous bone count, so it must run before m_BoneCount is
    // overwritten. A method that can still hold the new count is kept together with its GL
    // objects.
    if (static_cast<uint32_t>(shaderBones) != pose.m_BoneCount && pose.m_Method != nullptr && !pose.m_Method->CanHandle(shaderBones))
        pose.m_Method.reset();
    pose.m_BoneCount = static_cast<uint32_t>(shaderBones);
    if (pose.m_Method == nullptr)
    {
        switch (ChooseTFMethodKind(shaderBones))
        {
            case TFMethod::kUniform: pose.m_Method = std::make_unique<UniformTFMethod>(m_Api); break;
            case TFMethod::kUniformBuffer: pose.m_Method = std::make_unique<UniformBufferTFMethod>(m_Api); break;
            default: pose.m_Method = std::make_unique<TextureTFMethod>(m_Api); break;
        }
    }
    float* rows = pose.m_Method->GetBuffer(shaderBones * kFloatsPerBone);
    // No memory to write to means nothing is committed for this pose.
    if (rows == nullptr)
        return;
    // Mapped memory has undefined content, and the shader's bone count may exceed the number of
    // matrices given. With 20 matrices and 32 shader bones, bones 20 to 31 become zero matrices.
    std::memset(rows, 0, sizeof(float) * static_cast<size_t>(shaderBones) * kFloatsPerBone);
    for (int bone = 0; bone < std::min(shaderBones, boneCount); ++bone)
    {
        const Matrix4x4f& m = matrices[bone];
        float* out = rows + bone * kFloatsPerBone;
        // The source is column-major and the output is row by row, so this transposes while
        // copying. The x translation, m[12], lands in out[3]; the fourth row is dropped.
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                out[row * 4 + column] = m[column * 4 + row];
    }
    pose.m_Method->Commit();
}

const SkinningGLES::ProgramEntry* SkinningGLES::FindOrBuildProgram(int shaderBoneCount, int bonesPerVertex, uint32_t channelMask, TFMethod::Kind kind)
{
    const uint64_t key = GetSkinningProgramKey(bonesPerVertex, channelMask, shaderBoneCount, kind);
    // Only successfully linked programs are stored, so a combination that failed is attempted
    // again on the next request.
    if (auto found = m_Programs.find(key); found != m_Programs.end())
        return &found->second;
    // One fragment shader serves all the programs. It is made on first need and remembered only
    // after it has compiled.
    if (m_FragmentShader == 0)
    {
        GLuint shader = m_Api.CreateShader(kGLESFragmentShader, kSkinningFragmentShader);
        if (!m_Api.CheckShader(shader))
        {
            PrintfConsole("ERROR: Unable to compile Transform Feedback fragment shader!\n");
            return nullptr;
        }
        m_FragmentShader = shader;
    }
    const std::string source = GenerateSkinningVertexShader(shaderBoneCount, bonesPerVertex, channelMask, kind);
    GLuint vertexShader = m_Api.CreateShader(kGLESVertexShader, source.c_str());
    if (!m_Api.CheckShader(vertexShader))
    {
        PrintfConsole("ERROR: Unable to compile Transform Feedback vertex shader!\n");
        return nullptr;
    }
    GLuint program = m_Api.CreateProgram();
    GLES_CALL(m_Api, glAttachShader)(program, vertexShader);
    GLES_CALL(m_Api, glAttachShader)(program, m_FragmentShader);
    std::vector<const char*> outputs;
    // The order of this list is the order of the captured data. Position, normal and tangent
    // together take 3 + 3 + 4 = 10 floats, or 40 bytes per vertex, and the destination's layout
    // must agree.
    if (channelMask & (1u << kShaderChannelVertex))
        outputs.push_back("out_pos");
    if (channelMask & (1u << kShaderChannelNormal))
        outputs.push_back("out_normal");
    if (channelMask & (1u << kShaderChannelTangent))
        outputs.push_back("out_tangent");
    // The captured outputs take effect at link time, so they must be set before LinkProgram.
    // Interleaved mode puts them into a single buffer.
    GLES_CALL(m_Api, glTransformFeedbackVaryings)(program, static_cast<GLsizei>(outputs.size()), outputs.data(), GL_INTERLEAVED_ATTRIBS);
    m_Api.LinkProgram(program);
    if (!m_Api.CheckProgram(program))
    {
        PrintfConsole("ERROR: Unable to link Transform Feedback shader!\n");
        m_Api.DeleteShader(vertexShader);
        return nullptr;
    }
    ProgramEntry entry;
    entry.program = program;
    entry.vertexShader = vertexShader;
    if (kind == TFMethod::kUniformBuffer)
    {
        const GLuint block = GLES_CALL(m_Api, glGetUniformBlockIndex)(program, "MtxBlock");
        GLES_CALL(m_Api, glUniformBlockBinding)(program, block, 0);
    }
    else
    {
        entry.boneLocation = GLES_CALL(m_Api, glGetUniformLocation)(program, "bones");
        if (kind == TFMethod::kTexture)
        {
            // glUniform1i writes to the program in use, so the new program is bound first. Unit 0
            // is where TextureTFMethod binds its texture.
            BindProgramGLES(program, false, 0);
            GLES_CALL(m_Api, glUniform1i)(entry.boneLocation, 0);
        }
    }
    return &m_Programs.emplace(key, entry).first->second;
}

void SkinningGLES::SkinOnGPU(VertexBuffer* source, const SkinSourceLayout& sourceLayout, VertexBuffer* boneInfluences, TransformFeedbackSkinPoseBuffer& pose,
                             VertexBuffer* destination, int vertexCount, int bonesPerVertex, uint32_t channelMask, bool flush)
{
    // Without an uploaded pose, or when the program cannot be built, no job is queued, but a
    // requested flush still runs the earlier ones.
    if (pose.m_Method != nullptr)
    {
        const ProgramEntry* entry = FindOrBuildProgram(static_cast<int>(pose.m_BoneCount), bonesPerVertex, channelMask, pose.m_Method->GetKind());
        if (entry != nullptr)
            m_Queue.push_back({entry, source, sourceLayout, boneInfluences, &pose, destination, vertexCount, bonesPerVertex, channelMask});
    }
    if (flush)
        Flush();
}

void SkinningGLES::Flush()
{
    if (m_Queue.empty())
        return;
    // Jobs of one program run together, each program's in arrival order.
    std::stable_sort(m_Queue.begin(), m_Queue.end(), [](const Job& a, const Job& b) { return a.entry->program < b.entry->program; });
    // Discarding happens after capture, so the vertex results are still written while no fragments
    // are produced. It must be turned off again below or later draws would show nothing.
    m_Api.Enable(kGLESRasterizerDiscard);
    for (const Job& job : m_Queue)
        RunJob(job);
    m_Queue.clear();
    m_Api.Disable(kGLESRasterizerDiscard);
    if (gGraphicsCaps.gl.maxUniformBufferBindings > 0)
        m_Api.BindUniformBuffer(0, 0);
    // Releases the last output from the capture binding, so that it can be used as a vertex source
    // by the draws that follow.
    m_Api.BindTransformFeedbackBuffer(0, 0);
}

void SkinningGLES::RunJob(const Job& job)
{
    auto* destination = static_cast<VertexBufferGLES*>(job.destination);
    DataBufferGLES* output = destination != nullptr ? destination->GetDataBuffer() : nullptr;
    TFMethod* method = job.pose->m_Method.get();
    // A job without an output buffer or a pose method is skipped while the rest of the queue
    // continues.
    if (output == nullptr || method == nullptr)
        return;
    // Storage has to exist at full size before the capture, because transform feedback writes into
    // a buffer but does not enlarge it.
    output->EnsureStorage(static_cast<int>(destination->size));
    m_Api.BindTransformFeedbackBuffer(0, output->GetName());
    BindProgramGLES(job.entry->program, false, 0);
    method->Bind(job.entry->boneLocation);

    const bool normals = (job.channelMask & (1u << kShaderChannelNormal)) != 0;
    const bool tangents = (job.channelMask & (1u << kShaderChannelTangent)) != 0;
    ChannelBindingMap channels;
    channels.Bind(kShaderChannelVertex, 0);
    if (normals)
        channels.Bind(kShaderChannelNormal, 2);
    if (tangents)
        channels.Bind(kShaderChannelTangent, 4);
    channels.Bind(kShaderChannelTexCoord1, 5);
    // A vertex with a single bone has no weights in its influence stream, so that channel stays
    // unbound.
    if (job.bonesPerVertex > 1)
        channels.Bind(kShaderChannelTexCoord2, 6);

    // Stream 0: the source vertices; stream 1: the bone influences (weights, then indices).
    VertexChannelLayout layout{};
    layout.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
    if (normals)
        layout.channels[kShaderChannelNormal] = ChannelInfo{0, job.sourceLayout.normalOffset, kChannelFormatFloat, 3};
    if (tangents)
        layout.channels[kShaderChannelTangent] = ChannelInfo{0, job.sourceLayout.tangentOffset, kChannelFormatFloat, 4};
    // Size of one influence record. Four bones take 16 bytes of weights and 16 of indices, 32 in
    // all; two bones take 8 + 8 = 16; one bone is a lone 4-byte index.
    uint32_t influenceStride = 4;
    if (job.bonesPerVertex == 4)
    {
        layout.channels[kShaderChannelTexCoord2] = ChannelInfo{1, 0, kChannelFormatFloat, 4};
        layout.channels[kShaderChannelTexCoord1] = ChannelInfo{1, 16, kChannelFormatUInt32, 4};
        influenceStride = 32;
    }
    else if (job.bonesPerVertex == 2)
    {
        layout.channels[kShaderChannelTexCoord2] = ChannelInfo{1, 0, kChannelFormatFloat, 2};
        layout.channels[kShaderChannelTexCoord1] = ChannelInfo{1, 8, kChannelFormatUInt32, 2};
        influenceStride = 16;
    }
    else
        layout.channels[kShaderChannelTexCoord1] = ChannelInfo{1, 0, kChannelFormatUInt32, 1};
    const VertexStreamSource streams[2] = {{job.source, job.sourceLayout.stride}, {job.boneInfluences, influenceStride}};
    m_Device.SetupVertexAttributes(channels, layout, streams, 0, 2, false, job.vertexCount);
    // Points make the vertex shader run once per vertex and capture one record each, in source
    // order. 500 vertices with all three outputs write 500 × 40 = 20000 bytes.
    m_Api.DrawCapture(kPrimitivePoints, job.vertexCount);
    // Has to follow the draw: for the texture method it also moves on to the next texture.
    method->Unbind();
    output->MarkWritten();
}

// Deletes through GL, so the owning context must be current. Queued jobs are dropped as well,
// because they point at the program entries cleared here.
void SkinningGLES::ReleaseSkinningPrograms()
{
    for (auto& [key, entry] : m_Programs)
    {
        m_Api.DeleteProgram(entry.program);
        m_Api.DeleteShader(entry.vertexShader);
    }
    m_Programs.clear();
    if (m_FragmentShader != 0)
        m_Api.DeleteShader(m_FragmentShader);
    m_FragmentShader = 0;
    m_Queue.clear();
}

// Drops the same records without any GL call, for use when the context and its objects are already
// gone and the names mean nothing.
void SkinningGLES::ForgetSkinningPrograms()
{
    m_Programs.clear();
    m_FragmentShader = 0;
    m_Queue.clear();
}
