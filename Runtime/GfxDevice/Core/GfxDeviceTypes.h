#pragma once
#include <cstddef>
#include <cstdint>

// The identifiers and records that cross the graphics-device interface.

// A texture known to the device; 0 is none. Handed out by GfxDevice::CreateTextureID, never reused.
using TextureID = uint32_t;
// A compute buffer; 0 is none. Handed out by GfxDevice::CreateComputeBufferID, never reused.
using ComputeBufferID = uint32_t;

enum GfxDeviceRenderer : int32_t
{
    kGfxRendererNull = 4,       // no device
    kGfxRendererOpenGLES20 = 8,
    kGfxRendererOpenGLES3x = 11, // also 3.1 and 3.1 with the extension pack
    kGfxRendererMetal = 16,
    kGfxRendererOpenGLCore = 17, // the GL device's desktop levels
};

// True for the renderers the OpenGL device drives.
constexpr bool IsOpenGLRenderer(int renderer)
{
    return renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x || renderer == kGfxRendererOpenGLCore;
}

enum GfxPrimitiveType : int32_t
{
    kPrimitiveTriangles = 0,
    kPrimitiveTriangleStrip = 1,
    kPrimitiveQuads = 2,
    kPrimitiveLines = 3,
    kPrimitiveLineStrip = 4,
    kPrimitivePoints = 5,
};

// Primitives drawn by count indices (or vertices) of the type; 0 for any other type value.
constexpr int GetPrimitiveCount(int count, int primitiveType)
{
    switch (primitiveType)
    {
        case kPrimitiveTriangles: return count / 3;
        case kPrimitiveTriangleStrip: return count - 2;
        case kPrimitiveQuads: return count / 4;
        case kPrimitiveLines: return count / 2;
        case kPrimitiveLineStrip: return count - 1;
        case kPrimitivePoints: return count;
        default: return 0;
    }
}

enum TextureDimension : int32_t
{
    kTexDimNone = 0,
    kTexDim1D = 1,
    kTexDim2D = 2,
    kTexDim3D = 3,
    kTexDimCube = 4,
    kTexDimAny = 5, // accepts every dimension
};

// "NONE", "1D", "2D", "3D", "cubemap" or "any"; "" for a value outside the enumeration.
const char* GetTextureDimensionName(int dimension);

// Program slots per draw; the OpenGL ES and Metal devices use the first two.
enum ShaderStage : int32_t
{
    kShaderVertex = 0,
    kShaderFragment = 1,
    kShaderStageCount = 6,
};

enum RenderSurfaceFlags : uint32_t
{
    kSurfaceCreateMipmap = 0x2,
    kSurfaceCreateSRGB = 0x4,
    kSurfaceCreateShadowmap = 0x8,     // depth compare
    kSurfaceCreateDepthBufferOption = 0x20, // the temporary pool's depth-buffer request
    kSurfaceCreateNeverUsed = 0x40,    // a dummy record without storage for an absent attachment
    kSurfaceCreateAutoGenMips = 0x80,  // generate mipmaps when rendering into it ends
    kSurfaceCreateResolveTarget = 0x200, // the single-sampled copy a multisampled surface resolves into
    kSurfaceCreateVRProvided = 0x400,  // storage provided by the virtual-reality module
};

enum RenderSurfaceLoadAction : uint8_t { kLoadActionLoad = 0, kLoadActionDontCare = 2 };
enum RenderSurfaceStoreAction : uint8_t { kStoreActionStore = 0, kStoreActionDontCare = 1 };

// The common first part of every device's render-surface record (a colour or depth buffer of a
// render texture or of the back buffer). Devices allocate larger records that begin with it; the
// engine holds only pointers.
struct RenderSurfaceBase
{
    TextureID textureID = 0; // 0 for plain buffers
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 1;
    int32_t samples = 1;
    uint32_t flags = 0;      // RenderSurfaceFlags
    uint8_t loadAction = kLoadActionLoad;
    uint8_t storeAction = kStoreActionStore;
    uint8_t colorSurface = 0;
    uint8_t backBuffer = 0;
};

inline constexpr int kMaxSupportedRenderTargets = 8;

struct RenderTargetSetup
{
    RenderSurfaceBase* color[kMaxSupportedRenderTargets] = {};
    RenderSurfaceBase* depth = nullptr;
    int32_t colorCount = 0;
    int32_t mipLevel = 0;
    int32_t cubeFace = -1; // -1 none
    // The first colour surface's actions (what devices with one action per bind read) and each
    // surface's own.
    int32_t colorLoadAction = 0;
    int32_t colorStoreAction = 0;
    uint8_t colorLoadActions[kMaxSupportedRenderTargets] = {};
    uint8_t colorStoreActions[kMaxSupportedRenderTargets] = {};
    int32_t depthLoadAction = 0;
    int32_t depthStoreAction = 0;
    uint32_t flags = 0;
};

// Compare functions of depth and stencil descriptors.
enum CompareFunction : uint8_t
{
    kFuncDisabled = 0,
    kFuncNever = 1,
    kFuncLess = 2,
    kFuncEqual = 3,
    kFuncLEqual = 4,
    kFuncGreater = 5,
    kFuncNotEqual = 6,
    kFuncGEqual = 7,
    kFuncAlways = 8,
};

// Render-state descriptors: devices key their state caches on the descriptor bytes, so every byte
// (padding included) is set.
struct GfxBlendState
{
    uint32_t renderTargetWriteMask = 0xF; // bit 3 red, 2 green, 1 blue, 0 alpha
    uint8_t srcBlend = 1;
    uint8_t dstBlend = 0;
    uint8_t srcBlendAlpha = 1;
    uint8_t dstBlendAlpha = 0;
    uint8_t blendOp = 0;
    uint8_t blendOpAlpha = 0;
    uint8_t alphaToMask = 0;
    uint8_t reserved = 0;
};
static_assert(sizeof(GfxBlendState) == 12);

struct GfxDepthState
{
    uint8_t depthWrite = 1;
    uint8_t depthFunc = kFuncLess;
};

// Stencil operations, as the state's operation fields hold them.
enum StencilOperation : uint8_t
{
    kStencilOpKeep = 0,
    kStencilOpZero = 1,
    kStencilOpReplace = 2,
    kStencilOpIncrementSaturate = 3,
    kStencilOpDecrementSaturate = 4,
    kStencilOpInvert = 5,
    kStencilOpIncrementWrap = 6,
    kStencilOpDecrementWrap = 7,
};

struct GfxStencilState
{
    uint8_t stencilEnable = 0;
    uint8_t readMask = 0xFF;
    uint8_t writeMask = 0xFF;
    uint8_t reserved = 0;
    uint8_t stencilFuncFront = kFuncAlways;
    uint8_t stencilPassOpFront = 0;
    uint8_t stencilFailOpFront = 0;
    uint8_t stencilZFailOpFront = 0;
    uint8_t stencilFuncBack = kFuncAlways;
    uint8_t stencilPassOpBack = 0;
    uint8_t stencilFailOpBack = 0;
    uint8_t stencilZFailOpBack = 0;
};
static_assert(sizeof(GfxStencilState) == 12);

enum CullMode : int32_t { kCullUnknown = -1, kCullOff = 0, kCullFront = 1, kCullBack = 2 };

struct GfxRasterState
{
    int32_t cullMode = kCullBack;
    int32_t depthBias = 0;
    float slopeScaledDepthBias = 0.0f;
};

// The device-owned state objects the create-state operations answer: equal descriptors give the
// same object, which lives as long as the device.
struct DeviceBlendState { GfxBlendState sourceState; };
struct DeviceDepthState { GfxDepthState sourceState; };
struct DeviceStencilState { GfxStencilState sourceState; };
struct DeviceRasterState { GfxRasterState sourceState; };

// Links of the device's buffer lists: circular, a head links to itself when empty.
struct GfxBufferListElement
{
    GfxBufferListElement* prev = nullptr;
    GfxBufferListElement* next = nullptr;
    bool IsInList() const { return prev != nullptr; }
};

// The common part of index and vertex buffers.
struct GfxBuffer : GfxBufferListElement
{
    uint32_t usage = 0;      // as passed to the last update
    uint32_t updateMode = 0;
    uint64_t size = 0;       // bytes
    virtual ~GfxBuffer() = default;
};
struct IndexBuffer : GfxBuffer {};
struct VertexBuffer : GfxBuffer {};

// The bone matrices a device keeps for skinning one mesh on the device; each device derives its own.
class GpuSkinPoseBuffer
{
public:
    virtual ~GpuSkinPoseBuffer() = default;
};

// What device skinning (GfxDevice::SkinOnGPU) reads besides its source, pose and destination: the
// per-vertex bone records (32, 16 or 4 bytes for 4, 2 or 1 bones a vertex), how many vertices,
// the source stream's channels and whether this is the last device-skinned mesh of the frame's
// pass (the device may queue the others and run them together then).
struct GpuSkinData
{
    VertexBuffer* skinWeights = nullptr;
    uint32_t vertexCount = 0;
    int32_t bonesPerVertex = 0;
    uint32_t channelMask = 0;
    bool lastOfPass = false;
    // The source stream as the mesh lays it out: its stride and where normal and tangent lie (a
    // mesh of one stream carries its other channels among them). A zero stride: the skinned
    // channels packed (position, normal, tangent).
    uint32_t sourceStride = 0;
    uint8_t normalOffset = 12;
    uint8_t tangentOffset = 24;
};

// Bit 0 of the buffer-update flags: the data outlives the call (only a recording client cares).
inline constexpr uint32_t kGfxBufferDataOutlivesCall = 0x1;

// One range of a draw: seven int32.
struct DrawBuffersRange
{
    int32_t topology = kPrimitiveTriangles;
    int32_t firstIndex = 0;
    int32_t indexCount = 0;
    int32_t baseVertex = 0;
    int32_t firstVertex = 0;
    int32_t vertexCount = 0;
    int32_t instanceCount = 0;
};

struct VertexStreamSource
{
    VertexBuffer* buffer = nullptr;
    uint32_t stride = 0;
};

// One texture binding of SetTextures.
struct GfxTextureBinding
{
    int32_t textureUnit = 0;
    int32_t samplerIndex = -1; // -1 when the program has no separate samplers
    TextureID texture = 0;
};

// The atomic counter that goes with a storage buffer: the counter-buffer slot and the byte offset
// of its 4-byte counter there; a negative slot or offset is none.
struct ComputeBufferCounter
{
    int32_t slot = -1;
    int32_t offset = -1;
};

// A plain uniform of a compute program (or a member of one of its uniform blocks, where location is
// the byte offset). type: 0 float, 1 int, any other unsigned int; rows and columns are the
// dimension counts (1 x n a vector, r x c a matrix).
struct ComputeUniform
{
    int32_t nameID = -1;
    int32_t location = -1;
    int32_t arraySize = 1;
    int32_t type = 0;
    int32_t rows = 1;
    int32_t columns = 1;
};

// A texture a compute kernel samples: on its unit, with the sampler mode (0-3 sampler objects, 4
// the texture's own parameters). The texture's dimension is the device's own record of it.
struct ComputeTextureBinding
{
    TextureID texture = 0;
    int32_t unit = 0;
    int32_t samplerMode = 4;
};

// A buffer a compute kernel reads or writes at a storage binding, with its counter. As a
// random-write target a negative binding names an image unit instead (the binding without its
// sign bit) and resource is the TextureID bound there.
struct ComputeBufferBinding
{
    uint32_t resource = 0; // ComputeBufferID, or TextureID for an image
    int32_t binding = 0;
    ComputeBufferCounter counter;
};
static_assert(sizeof(ComputeBufferBinding) == 16);

// The binding tables and uniform lists ResolveComputeProgramResources fills (ComputeResources.h).
struct ComputeProgramResources;
struct ComputeConstantBufferList;
struct ComputeUniformList;

class GpuProgram;
class GpuProgramParameters;

// The programs, and their parameter tables, bound for one draw.
struct ShaderStagePrograms
{
    GpuProgram* programs[kShaderStageCount] = {};
    const GpuProgramParameters* parameters[kShaderStageCount] = {};
};

struct GfxPresentParams
{
    int32_t syncInterval = 0;
    uint32_t flags = 0;
};

// A shader's compiled variant as the device destroys it (SubProgram.h).
class SubProgram;
// Records defined by the subsystems that own them; the interface only passes them through.
struct ChannelInfo;
class ChannelBindingMap;
class VertexDeclaration;
class ShaderPropertySheet;
class ImageReference;
class ThreadSharedObject;
struct GeometryJobInstruction;
class DynamicVBO;
struct DynamicVBOChunkHandle;
// A geometry job: called on a worker with its GeometryJobOutput.
using GeometryJobFunction = void (*)(void* output);
using GeometryJobFence = uint32_t;
using ComputeProgramHandle = void*;
using ConstantBufferHandle = void*;
using GfxPluginEventCallback = void (*)(int eventID);
