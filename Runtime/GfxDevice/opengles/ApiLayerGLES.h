#pragma once
#include <GLES3/gl32.h>
#include <GLES2/gl2ext.h>
#include <cstdint>
#include <string>
#include <type_traits>
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLESEntryPointNames.h"

// The one place where the OpenGL ES device calls OpenGL: the GL entry points, the translation of
// engine enumerations to GL values, and a cache of the GL state it has set, so that a call that
// would not change the state is not made. Main thread; one current layer per process.

enum GLESEntryPoint : int
{
#define ORLEN_GLES_ENTRY_POINT_ENUM(name) kGLES_##name,
    ORLEN_GLES_ENTRY_POINTS(ORLEN_GLES_ENTRY_POINT_ENUM)
#undef ORLEN_GLES_ENTRY_POINT_ENUM
    kGLESEntryPointCount
};
static_assert(kGLESEntryPointCount <= 300);

const char* GetGLESEntryPointName(int slot);

// Resolves a GL function name; null when it does not resolve.
using GLESProcResolver = void* (*)(const char* name);
// The program's own symbols (dlsym on the handle of the running program), then the EGL driver's.
void* ResolveGLESProcAddress(const char* name);

inline constexpr uint32_t kGLESNoObject = 0xFFFFFFFFu;
// An engine value without a GL counterpart; GL rejects it.
inline constexpr GLenum kGLESInvalidEnum = 0xBEEFBEEFu;

enum GLESEnableCapability : int
{
    kGLESBlend = 0, kGLESColorLogicOp = 1, kGLESCullFace = 2, kGLESDebugOutput = 3, kGLESDebugOutputSynchronous = 4,
    kGLESDepthClamp = 5, kGLESDepthTest = 6, kGLESDither = 7, kGLESFramebufferSRGB = 8, kGLESLineSmooth = 9,
    kGLESMultisample = 10, kGLESPolygonOffsetFill = 11, kGLESPolygonOffsetLine = 12, kGLESPolygonOffsetPoint = 13,
    kGLESPolygonSmooth = 14, kGLESPrimitiveRestart = 15, kGLESPrimitiveRestartFixedIndex = 16, kGLESRasterizerDiscard = 17,
    kGLESSampleAlphaToCoverage = 18, kGLESSampleAlphaToOne = 19, kGLESSampleCoverage = 20, kGLESSampleShading = 21,
    kGLESSampleMask = 22, kGLESScissorTest = 23, kGLESStencilTest = 24, kGLESTextureCubeMapSeamless = 25,
    kGLESProgramPointSize = 26, kGLESEnableCapabilityCount = 27,
};
GLenum GetGLESEnableCapability(int index);

inline constexpr int kGLESBufferTargetCount = 14;
GLenum GetGLESBufferTarget(int index);

// The shader stages of the GL layer (not the device's program slots).
enum GLESShaderStage : int
{
    kGLESVertexShader = 0, kGLESTessControlShader = 1, kGLESTessEvaluationShader = 2, kGLESGeometryShader = 3,
    kGLESFragmentShader = 4, kGLESComputeShader = 5,
};

// Constant translation tables (engine index → GL value, kGLESInvalidEnum where GL has none).
GLenum TranslateGLESCompareFunction(int function);
GLenum TranslateGLESStencilOperation(int operation);
GLenum TranslateGLESBlendFactor(int factor);
GLenum TranslateGLESBlendOperation(int operation);
GLenum TranslateGLESTopology(int primitiveType);
GLenum TranslateGLESShaderStage(int stage);
const char* GetGLESShaderStageName(int stage);
GLenum TranslateGLESReadDrawBuffer(int buffer);
GLenum TranslateGLESMinFilter(int filter, bool hasMipMaps);
GLenum TranslateGLESMagFilter(int filter);
GLenum TranslateGLESWrapMode(int wrap);
GLbitfield TranslateGLESBlitMask(int mask);
GLbitfield TranslateGLESBarrier(int kind);
// The four swizzle sources of a swizzle kind (0-8).
void TranslateGLESSwizzle(int kind, GLint swizzle[4]);

// The columns of a texture format's row; a format without GL entry has kGLESInvalidEnum in every
// column but the flags, which are 0.
enum GLESTextureFormatColumn : int
{
    kGLESTextureInternal = 0,     // what glTexImage takes: unsized on ES 2.0 without texture storage
    kGLESTextureSRGBInternal = 1,
    kGLESTextureFormat = 2,       // pixel-transfer format
    kGLESTextureType = 3,
    kGLESTextureFlags = 4,
    kGLESTextureSized = 5,
    kGLESTextureChannels = 6,     // 1 R, 2 RG, 3 RGB, 4 RGBA, 5 BGR, 6 BGRA, 7 alpha, 8 ARGB
    kGLESTextureFormatColumnCount = 7,
};
enum GLESTextureFormatFlags : uint32_t
{
    kGLESTextureFlagCompressed = 1u << 0,
    kGLESTextureFlagETC = 1u << 1,
    kGLESTextureFlagStorage = 1u << 2, // immutable texture storage may be used
};
void BuildTextureFormatTableGLES(const GraphicsCaps& caps, int level, GLenum (&table)[kTextureFormatCount][kGLESTextureFormatColumnCount]);

// The per-layer tables: depend on the capabilities and level, computed once per process.
struct EnumTablesGLES
{
    GLenum framebufferTargets[2] = {};    // draw, read
    GLenum textureTargets[5] = {};        // by dimension
    GLenum textureFormats[kTextureFormatCount][kGLESTextureFormatColumnCount] = {};
    GLenum renderTextureFormats[kRenderTextureFormatCount] = {};
    GLenum depthFormats[3] = {};
    GLenum vertexFormats[5] = {};
    GLenum bufferTargets[kGLESBufferTargetCount] = {};
    GLenum labelObjectTypes[11] = {};

    void Init(const GraphicsCaps& caps, int level);
    // The next Init computes the process's tables again (tests that start layers of several levels).
    static void ForgetProcessTables();
};

// The last pointer set for a vertex attribute; compared as a whole.
struct VertexAttribKeyGLES
{
    uint64_t offset = 0;
    uint32_t stride = 0;
    uint32_t buffer = 0;
    uint8_t packedFormat = 0; // bits 0-1 kind, 2-3 component count - 1, 4-6 vertex format
    bool operator==(const VertexAttribKeyGLES& other) const
    {
        return offset == other.offset && stride == other.stride && buffer == other.buffer && packedFormat == other.packedFormat;
    }
};

struct GLBlendStateGLES
{
    uint8_t source[12];   // the engine description
    uint16_t factors[4];  // source colour, destination colour, source alpha, destination alpha
    uint16_t equations[2];
    uint16_t mode;        // bit 0 min or max, bit 1 advanced
};
struct GLStencilStateGLES
{
    uint8_t source[12];
    uint16_t values[8];   // front function, pass, fail, depth-fail; the same for the back
};
GLBlendStateGLES TranslateBlendState(const GfxBlendState& state);
GLStencilStateGLES TranslateStencilState(const GfxStencilState& state);

class DebugOutputGLES;

class ApiLayerGLES
{
public:
    static constexpr int kMaxTextureUnits = 32;
    static constexpr int kMaxVertexAttributes = 11;

    ApiLayerGLES();
    ~ApiLayerGLES();
    ApiLayerGLES(const ApiLayerGLES&) = delete;
    ApiLayerGLES& operator=(const ApiLayerGLES&) = delete;

    // Makes this the current layer, loads the entry points, fills the capabilities, builds the
    // tables and tests the render-texture formats. The GL context must be current.
    void Init(GraphicsCaps& caps, int level, GLESProcResolver resolver = &ResolveGLESProcAddress);
    void LoadEntryPoints(int level, GLESProcResolver resolver);

    void* GetEntryPoint(int slot) const { return m_EntryPoints[slot]; }
    // Tests put counting wrappers into slots.
    void SetEntryPoint(int slot, void* function) { m_EntryPoints[slot] = function; }

    bool HasExtension(const char* name) const;
    std::string GetExtensionsString() const;
    // 0 vendor, 1 renderer, 2 version, 3 extensions.
    const char* GetDriverString(int index) const;
    GLint GetInteger(GLenum name) const;
    // Red, green, blue, alpha, depth, stencil, samples, sample buffers, coverage samples, coverage
    // buffers of the bound framebuffer; zero where not queried.
    void QueryFramebufferBits(GLint bits[10]) const;

    // Puts the GL state of the current context into the known default and rebuilds the cache.
    // contextVertexArray: the vertex array object of the current context.
    void ResetGLState(uint32_t contextVertexArray);
    bool IsCacheEnabled() const { return m_CacheEnabled; }

    void Enable(int capability);
    void Disable(int capability);
    bool IsCapabilityEnabledInCache(int capability) const { return (m_EnabledCapabilities >> capability) & 1u; }
    void BindProgram(GLuint program, bool hasTessellation);
    GLuint GetBoundProgram() const { return m_Program; }
    // Answers whether GL was called.
    bool BindFramebuffer(int index, GLuint framebuffer);
    GLuint GetFramebufferBinding(int index) const { return m_FramebufferBindings[index]; }
    void ActiveTexture(int unit);
    void BindTexture(GLuint texture, int dimension);
    void BindTextureOnUnit(int unit, GLuint texture, int dimension);
    void BindSampler(int unit, GLuint sampler);
    // Answers the GL target used.
    GLenum BindBuffer(GLuint buffer, int targetIndex);
    void BindElementArrayBuffer(GLuint buffer);
    void BindDrawIndirectBuffer(GLuint buffer);
    void BindUniformBuffer(int index, GLuint buffer);
    void BindTransformFeedbackBuffer(int index, GLuint buffer);
    void BindShaderStorageBuffer(int index, GLuint buffer);
    void BindAtomicCounterBuffer(int index, GLuint buffer);
    void BindVertexArray(GLuint vertexArray);
    void SetVertexAttrib(int attribute, GLuint buffer, int kind, int componentCount, int vertexFormat, uint32_t stride, uint64_t offset);
    void DisableVertexAttrib(int attribute);
    // Grows whenever the vertex input state GL holds may have changed (an attribute pointer or its
    // enable bit, the vertex array object, a buffer an attribute reads deleted, a reset): a caller
    // that set the inputs up and sees the same count knows GL still has what it set.
    uint64_t GetVertexInputChanges() const { return m_VertexInputChanges; }
    void SetPatchVertices(int count);
    void SetStencilState(const GfxStencilState* state, int reference);
    void SetPolygonMode(bool wireframe);
    void SetCullMode(int cullMode);
    int GetCullMode() const { return m_CullMode; }

    // Shader compilation, linking and framebuffer checks. Names are 0xFFFFFFFF for none.
    GLuint CreateShader(int stage, const char* source);
    // False (after reporting and deleting the shader) when compilation failed.
    bool CheckShader(GLuint& shader);
    void DeleteShader(GLuint& shader);
    GLuint CreateProgram();
    GLuint CreateGraphicsProgram(GLuint vertex, GLuint tessControl, GLuint tessEvaluation, GLuint geometry, GLuint fragment);
    GLuint CreateComputeProgram(GLuint compute);
    void LinkProgram(GLuint program);
    bool CheckProgram(GLuint& program);
    void DeleteProgram(GLuint& program);
    bool CheckFramebufferStatus(GLuint framebuffer, uint32_t flags);

    // GL objects: creation, filling, copies and deletion. Deletes ignore 0 and 0xFFFFFFFF, take the
    // object out of the cache first and leave 0xFFFFFFFF in the name (vertex arrays: 0).
    GLuint CreateBuffer(int targetIndex, size_t size, const void* data, GLenum usage);
    void BufferData(GLuint buffer, int targetIndex, size_t size, const void* data, GLenum usage);
    void BufferSubData(GLuint buffer, int targetIndex, size_t offset, size_t size, const void* data);
    void* MapBuffer(GLuint buffer, int targetIndex, size_t offset, size_t length, GLbitfield access);
    void UnmapBuffer(GLuint buffer, int targetIndex);
    void FlushMappedBuffer(GLuint buffer, int targetIndex, size_t offset, size_t length);
    void CopyBufferSubData(GLuint readBuffer, GLuint writeBuffer, size_t readOffset, size_t writeOffset, size_t size);
    void DeleteBuffer(GLuint& buffer);
    GLuint CreateVertexArray();
    void DeleteVertexArray(GLuint& vertexArray);

    GLuint CreateTexture(int dimension);
    GLuint CreateTextureWithStorage(int dimension, int mipCount, int format, bool sRGB, int width, int height, int depth, bool generateMips);
    void TextureStorage(GLuint texture, int dimension, int mipCount, int format, bool sRGB, int width, int height, int depth, bool generateMips);
    // On the texture bound to the active unit. filter: 0 point, 1 bilinear, 2 trilinear; wrap: 0 repeat, 1 clamp.
    void SetTextureSampling(int dimension, int filter, int wrap, int anisoLevel, bool mipmapped, float lodBias);
    void SetTextureSwizzle(int dimension, int swizzle);
    // Uploads read tightly packed rows from the data's start whatever other code left in the
    // context's unpack state (the shell's camera textures set their own alignment), and never more
    // than the data holds: a size short of the image is refused with an error and nothing is read.
    void UploadTextureImage(int dimension, GLenum target, int format, bool sRGB, int level, int width, int height, int depth, const void* data,
                            size_t dataSize);
    void UploadTextureSubData(GLuint texture, int dimension, int level, int format, bool sRGB, int x, int y, int z, int width, int height,
                              int depth, size_t byteSize, const void* data);
    void GenerateMipmap(GLuint texture, int dimension);
    // The unpack state an upload of the image reads with (alignment 1, no row length or skips), and
    // whether `dataSize` holds it; false after the error.
    bool PrepareUnpack(int width, int height, int depth, int format, size_t dataSize);
    void DeleteTexture(GLuint& texture);
    GLuint CreateSampler(int filter, int wrap, int anisoLevel);
    void DeleteSampler(GLuint& sampler);

    GLuint CreateRenderbuffer(int samples, GLenum internalFormat, int width, int height);
    void DeleteRenderbuffer(GLuint& renderbuffer);
    void DeleteFramebuffer(GLuint& framebuffer);
    void DrawBuffers(int count, const GLenum* buffers);
    // readBuffer: read-buffer table index, 1 leaves the read buffer alone; mask: blit-mask index.
    void BlitFramebuffer(GLuint source, int readBuffer, GLuint destination, GLuint intermediate, int sx, int sy, int sw, int sh, int dx,
                         int dy, int dw, int dh, int mask);
    void ResolveBlit(GLuint source, int readBuffer, GLuint destination, int width, int height, int mask);

    void DrawArrays(int topology, int first, int count, int instances);
    void DrawElements(int topology, size_t indexByteOffset, int indexCount, int baseVertex, int instances);
    void DrawCapture(int topology, int vertexCount);
    void DrawArraysIndirect(int topology, size_t indirectOffset);
    // The clear values are not cached.
    void Clear(GLbitfield bits, const float color[4], float depth, int stencil);
    void ObjectLabel(int labelType, GLuint name, GLsizei length, const char* text);
    void GetObjectLabel(int labelType, GLuint name, GLsizei bufferSize, GLsizei* length, char* text);

    int GetActiveTextureUnit() const { return m_ActiveUnit; }
    GLuint GetBoundTexture(int unit) const { return m_UnitTextures[unit]; }
    int GetBoundTextureDimension(int unit) const { return m_UnitDimensions[unit]; }
    GLuint GetBufferBinding(int targetIndex) const { return m_BufferBindings[targetIndex]; }
    GLenum GetTextureTarget(int dimension) const;

    const EnumTablesGLES& GetEnumTables() const { return *m_EnumTables; }
    void* GetContextIdentity() const { return m_ContextIdentity; }
    int GetLevel() const { return m_Level; }
    // The device's dirty word: element-array binds set bits 1, 2 and 4 of it. Null: no device.
    void SetDeviceStateDirtyBits(uint32_t* dirtyBits) { m_DeviceStateDirtyBits = dirtyBits; }

private:
    void* m_EntryPoints[kGLESEntryPointCount] = {};
    EnumTablesGLES* m_EnumTables = nullptr;
    DebugOutputGLES* m_DebugOutput = nullptr;
    GLuint m_Program = 0;
    uint32_t m_ProgramHasTessellation = 0;
    GLuint m_FramebufferBindings[2] = {};
    GLuint m_BufferBindings[kGLESBufferTargetCount] = {};
    GLuint m_UniformBufferBindings[64] = {};
    GLuint m_TransformFeedbackBindings[4] = {};
    GLuint m_ShaderStorageBindings[24] = {};
    GLuint m_AtomicCounterBindings[8] = {};
    GLuint m_VertexArray = 0;
    VertexAttribKeyGLES m_VertexAttributes[kMaxVertexAttributes];
    GLuint m_ContextVertexArray = 0;
    uint32_t m_EnabledAttributes = 0;
    uint64_t m_VertexInputChanges = 0;
    int32_t m_CullMode = 0;
    int32_t m_PatchVertices = 0;
    const GfxStencilState* m_StencilState = nullptr;
    int32_t m_StencilReference = 0;
    uint64_t m_EnabledCapabilities = 0;
    int32_t m_PolygonMode = 0;
    int32_t m_ActiveUnit = 0;
    GLuint m_UnitTextures[kMaxTextureUnits] = {};
    int32_t m_UnitDimensions[kMaxTextureUnits] = {};
    GLuint m_UnitSamplers[kMaxTextureUnits] = {};
    void* m_ContextIdentity = nullptr;
    bool m_CacheEnabled = false;
    int m_Level = 0;
    uint32_t* m_DeviceStateDirtyBits = nullptr;

    void MarkElementArrayDirty();
    template<class Function>
    Function Entry(int slot) const { return reinterpret_cast<Function>(m_EntryPoints[slot]); }
    friend class DebugOutputGLES;
};

// The current layer (set by Init; not cleared when a layer is destroyed).
ApiLayerGLES* GetCurrentApiLayerGLES();

// Calls a GL function through the layer's table: GLES_CALL(api, glBindTexture)(target, texture).
#define GLES_CALL(api, name) (reinterpret_cast<decltype(&::name)>((api).GetEntryPoint(kGLES_##name)))
// The same for functions the OpenGL ES headers do not declare (desktop and direct-state-access
// ones), with their signature spelled out.
#define GLES_CALL_AS(api, name, ...) (reinterpret_cast<std::add_pointer_t<__VA_ARGS__>>((api).GetEntryPoint(kGLES_##name)))
