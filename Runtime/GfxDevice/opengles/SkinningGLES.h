#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/opengles/ApiLayerGLES.h"

class DataBufferGLES;
class GfxDeviceGLES;

// How a pose buffer's bone matrices reach the skinning shader. Each bone is three rows of four
// floats: the first three rows of its matrix.
class TFMethod
{
public:
    enum Kind : int32_t
    {
        kUniform = 0,
        kUniformBuffer = 1,
        kTexture = 2,
    };
    virtual ~TFMethod() = default;
    // Writable space for the floats of the next upload.
    virtual float* GetBuffer(int floatCount) = 0;
    virtual void Commit() = 0;
    virtual void Bind(GLint location) = 0;
    virtual void Unbind() = 0;
    virtual bool CanHandle(int boneCount) const = 0;
    Kind GetKind() const { return m_Kind; }

protected:
    TFMethod(ApiLayerGLES& api, Kind kind) : m_Api(api), m_Kind(kind) {}
    ApiLayerGLES& m_Api;
    Kind m_Kind;
};

// The rows as a uniform vec4 array.
class UniformTFMethod : public TFMethod
{
public:
    explicit UniformTFMethod(ApiLayerGLES& api) : TFMethod(api, kUniform) {}
    float* GetBuffer(int floatCount) override;
    void Commit() override {}
    void Bind(GLint location) override;
    void Unbind() override {}
    bool CanHandle(int boneCount) const override;

private:
    std::vector<float> m_Rows;
};

// The rows in a pooled uniform buffer, bound as uniform buffer 0.
class UniformBufferTFMethod : public TFMethod
{
public:
    explicit UniformBufferTFMethod(ApiLayerGLES& api) : TFMethod(api, kUniformBuffer) {}
    ~UniformBufferTFMethod() override;
    float* GetBuffer(int floatCount) override;
    void Commit() override;
    void Bind(GLint location) override;
    void Unbind() override;
    bool CanHandle(int boneCount) const override;

private:
    DataBufferGLES* m_Buffer = nullptr;
    void* m_Mapped = nullptr;
};

// The rows as a 3-wide float texture, one row of texels per bone, from a ring of three textures
// so that an upload never waits for one the GPU may still read.
class TextureTFMethod : public TFMethod
{
public:
    explicit TextureTFMethod(ApiLayerGLES& api);
    ~TextureTFMethod() override;
    float* GetBuffer(int floatCount) override;
    void Commit() override;
    void Bind(GLint location) override;
    void Unbind() override;
    bool CanHandle(int boneCount) const override;

private:
    std::vector<float> m_Rows;
    GLuint m_Textures[3] = {};
    int m_AllocatedHeights[3] = {};
    int m_Current = 0;
    int m_RowCount = 0;
};

// The skin pose of one mesh for transform-feedback skinning.
class TransformFeedbackSkinPoseBuffer : public GpuSkinPoseBuffer
{
public:
    // Bones of the last upload rounded up to a multiple of 8; 0 when new.
    uint32_t GetBoneCount() const { return m_BoneCount; }
    TFMethod* GetMethod() const { return m_Method.get(); }

private:
    friend class SkinningGLES;
    uint32_t m_BoneCount = 0;
    std::unique_ptr<TFMethod> m_Method;
};

// The smallest multiple of 8 at or above the count: what the generated shader is sized for.
constexpr int GetShaderBoneCount(int boneCount) { return (boneCount + 7) / 8 * 8; }
// The method a new pose of that shader bone count gets from the capabilities.
TFMethod::Kind ChooseTFMethodKind(int shaderBoneCount);
// The skinning vertex shader for the shader bone count, bones per vertex (1, 2 or 4), channel mask
// and method kind.
std::string GenerateSkinningVertexShader(int shaderBoneCount, int bonesPerVertex, uint32_t channelMask, TFMethod::Kind kind);
uint64_t GetSkinningProgramKey(int bonesPerVertex, uint32_t channelMask, int shaderBoneCount, TFMethod::Kind kind);

// Transform-feedback skinning: the bone uploads, the program cache, the job queue and its flush.
// Where the skinned channels lie in the source stream.
struct SkinSourceLayout
{
    uint32_t stride;
    uint8_t normalOffset;
    uint8_t tangentOffset;
};

class SkinningGLES
{
public:
    explicit SkinningGLES(GfxDeviceGLES& device);
    ~SkinningGLES();
    SkinningGLES(const SkinningGLES&) = delete;
    SkinningGLES& operator=(const SkinningGLES&) = delete;

    void UploadSkinPose(TransformFeedbackSkinPoseBuffer& pose, const Matrix4x4f* matrices, int boneCount);
    // Queues one job (dropped when its program cannot be built) and, with flush, runs the queue.
    void SkinOnGPU(VertexBuffer* source, const SkinSourceLayout& sourceLayout, VertexBuffer* boneInfluences, TransformFeedbackSkinPoseBuffer& pose,
                   VertexBuffer* destination, int vertexCount, int bonesPerVertex, uint32_t channelMask, bool flush);
    // Deletes the shared fragment shader and every cached program and vertex shader.
    void ReleaseSkinningPrograms();
    // After a context loss: the GL names died with the context.
    void ForgetSkinningPrograms();

    size_t GetProgramCount() const { return m_Programs.size(); }
    size_t GetQueuedJobCount() const { return m_Queue.size(); }

private:
    struct ProgramEntry
    {
        GLuint program = 0;
        GLuint vertexShader = 0;
        GLint boneLocation = -1;
    };
    struct Job
    {
        const ProgramEntry* entry;
        VertexBuffer* source;
        SkinSourceLayout sourceLayout;
        VertexBuffer* boneInfluences;
        TransformFeedbackSkinPoseBuffer* pose;
        VertexBuffer* destination;
        int vertexCount;
        int bonesPerVertex;
        uint32_t channelMask;
    };
    const ProgramEntry* FindOrBuildProgram(int shaderBoneCount, int bonesPerVertex, uint32_t channelMask, TFMethod::Kind kind);
    void Flush();
    void RunJob(const Job& job);

    GfxDeviceGLES& m_Device;
    ApiLayerGLES& m_Api;
    std::map<uint64_t, ProgramEntry> m_Programs;
    GLuint m_FragmentShader = 0;
    std::vector<Job> m_Queue;
};
