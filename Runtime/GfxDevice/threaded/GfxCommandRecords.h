/*
 * Fixed-layout structs that the client copies whole into the command stream and the worker reads
 * where they lie, through WriteRecord and ReadRecord. Both sides compile the same struct, so a
 * field added, resized or moved changes the format for writer and reader together. The
 * static_asserts pin sizes that assume 8-byte pointers, and explicit pad members fill the holes
 * alignment would otherwise leave. A record holding pointers or 64-bit integers starts at a
 * multiple of 8, the others at a multiple of 4. Pointers travel as bare addresses, so what they
 * point at must stay alive until the worker has used it.
 */
#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"

// The payload records of the commands that do not carry their arguments field by field. Sizes are
// part of the stream format.
struct GfxCmdClearRecord
{
    uint32_t clearFlags;
    float color[4];
    float depth;
    int32_t stencil;
};
// Seven 4-byte values: flags, four colour floats, depth and stencil. With no 8-byte member the
// record may start at any 4-byte slot.
static_assert(sizeof(GfxCmdClearRecord) == 28);

struct GfxCmdTexturesHeader
{
    int32_t stage;
    int32_t count;
};

struct GfxCmdTextureParamsRecord
{
    TextureID texture;
    int32_t dimension;
    int32_t filterMode;
    int32_t wrapMode;
    int32_t anisoLevel;
    float mipBias;
    uint8_t hasMipMap;
    // Rounds the one-byte flag up to a full slot, which puts colorSpace at offset 28.
    uint8_t pad[3];
    int32_t colorSpace;
};
static_assert(sizeof(GfxCmdTextureParamsRecord) == 32);

// Shader properties travel as the values the bound programs look up: one entry per name and kind,
// its value in the value words.
struct GfxCmdShaderPropertiesHeader
{
    int32_t entryCount;
    int32_t valueWordCount;
};
struct GfxCmdShaderPropertyEntry
{
    enum Kind : int32_t { kVector = 0, kMatrix = 1, kTexture = 2, kBuffer = 3 };
    int32_t nameID;
    // Holds a Kind, whose underlying type is int32_t too, so every enumerator fits unchanged.
    int32_t kind;
    int32_t firstWord;
    int32_t sheetIndex; // what the sheet's lookup answered
};
static_assert(sizeof(GfxCmdShaderPropertyEntry) == 16);

struct CreateGpuProgramOutput;
class GpuProgram;
class GpuProgramParameters;
struct GfxCmdCreateGpuProgramRecord
{
    const char* source;
    CreateGpuProgramOutput* output;
    GpuProgram** result;
};
static_assert(sizeof(GfxCmdCreateGpuProgramRecord) == 24);

struct GfxCmdSetShadersRecord
{
    GpuProgram* programs[kShaderStageCount];
    const GpuProgramParameters* parameters[kShaderStageCount];
    int32_t bufferSizes[kShaderStageCount];
};
// The size holds for six stages: 6 * 8 + 6 * 8 + 6 * 4 = 120. Another stage trips this assertion.
static_assert(sizeof(GfxCmdSetShadersRecord) == 120);

struct GfxCmdPresentRecord
{
    // Set only when no earlier present is still waiting to be collected by BeginFrame.
    uint8_t signal;
    // When 1, a GfxPresentParams record follows this one; the reader must check it before reading
    // on.
    uint8_t hasParameters;
    uint8_t pad[2];
    uint32_t presentCount;
};
static_assert(sizeof(GfxCmdPresentRecord) == 8 && alignof(GfxCmdPresentRecord) == 4);

struct GfxCmdBufferUpdateRecord
{
    void* buffer;
    uint32_t usage;
    uint32_t updateMode;
    uint64_t dataSize;
    uint32_t flags;
    uint32_t hasData;
};
static_assert(sizeof(GfxCmdBufferUpdateRecord) == 32);

struct GfxCmdBufferWriteRecord
{
    void* buffer;
    uint64_t offset;
    uint64_t size;
};
static_assert(sizeof(GfxCmdBufferWriteRecord) == 24);

struct GfxCmdDrawBuffersRecord
{
    // The two counts after this pointer share 8 bytes, so declaration falls at offset 16 without a
    // hole.
    IndexBuffer* indexBuffer;
    int32_t streamCount;
    int32_t rangeCount;
    VertexDeclaration* declaration;
    ChannelBindingMap channels; // 40 bytes
};
static_assert(sizeof(GfxCmdDrawBuffersRecord) == 64);

struct GfxCmdVertexStreamRecord
{
    VertexBuffer* buffer;
    uint32_t stride;
    // Fills the tail, so in an array of these every buffer pointer stays on a multiple of 8.
    uint32_t pad;
};
static_assert(sizeof(GfxCmdVertexStreamRecord) == 16);

struct GfxCmdReadPixelsRecord
{
    int32_t x, y, width, height;
    uint8_t* destination;
    bool* result;
};
static_assert(sizeof(GfxCmdReadPixelsRecord) == 32);

class ImageReference;
struct GfxCmdReadbackImageRecord
{
    ImageReference* image;
    // Six 4-byte values take 24 bytes, which puts result at offset 32 with no padding.
    int32_t x, y, width, height, destinationX, destinationY;
    bool* result;
};
static_assert(sizeof(GfxCmdReadbackImageRecord) == 40);

struct GfxCmdGrabRecord
{
    RenderSurfaceBase* colorSurface;
    RenderSurfaceBase* depthSurface;
    int32_t x, y, width, height;
};
static_assert(sizeof(GfxCmdGrabRecord) == 32);

struct GfxCmdSurfacePairRecord
{
    RenderSurfaceBase* first;
    RenderSurfaceBase* second;
};

struct GfxCmdSurfaceHintRecord
{
    RenderSurfaceBase* surface;
    int32_t mode;
    int32_t value;
};

struct GfxCmdRegisterNativeTextureRecord
{
    TextureID texture;
    // Moves nativeTexture to offset 8, where a 64-bit member has to start.
    uint32_t pad;
    uint64_t nativeTexture;
    int32_t reserved;
    uint8_t zero;
    uint8_t pad2[3];
};
static_assert(sizeof(GfxCmdRegisterNativeTextureRecord) == 24);

// Texture uploads: the operation's 32-bit arguments in order with the data size in the data
// pointer's place.
struct GfxCmdUploadTexture2DRecord
{
    TextureID texture;
    int32_t dimension;
    // Only 32 bits wide, so the byte count of an upload has to fit in them.
    uint32_t dataSize;
    int32_t width, height, format, mipCount;
    uint32_t uploadFlags;
    int32_t usageMode, colorSpace;
};
static_assert(sizeof(GfxCmdUploadTexture2DRecord) == 40);
struct GfxCmdUploadTextureSubDataRecord
{
    TextureID texture;
    uint32_t dataSize;
    int32_t mipLevel, x, y, width, height, format, colorSpace;
};
// Nine slots make 36 bytes, not a multiple of 8; an 8-byte field written next skips 4 bytes, and
// the reader skips the same 4.
static_assert(sizeof(GfxCmdUploadTextureSubDataRecord) == 36);
struct GfxCmdUploadTextureCubeRecord
{
    TextureID texture;
    uint32_t dataSize;
    int32_t faceSize, mipCount, format;
    uint32_t uploadFlags;
    int32_t colorSpace;
};
struct GfxCmdUploadTexture3DRecord
{
    TextureID texture;
    uint32_t dataSize;
    int32_t width, height, depth, format, mipCount;
    uint32_t uploadFlags;
};
static_assert(sizeof(GfxCmdUploadTexture3DRecord) == 32);

struct GfxCmdReservedTextureQueryRecord
{
    uint32_t a;
    int32_t b, c, d, e, f;
    int32_t* results; // two values
};
static_assert(sizeof(GfxCmdReservedTextureQueryRecord) == 32);
struct GfxCmdReservedTextureUploadRecord
{
    int32_t a, b, c, d, e, f;
    uint32_t dataSize;
    uint32_t hasData;
};

struct GfxCmdImmediateBeginRecord
{
    uint32_t primitiveType;
    uint32_t hasParameters;
};

struct GfxCmdTextureNameRecord
{
    TextureID texture;
    // Counts the terminating zero: "abc" gives 4 and fills one slot, "abcd" gives 5 and its bytes
    // are padded to 8.
    uint32_t nameLength;
};
static_assert(sizeof(GfxCmdTextureNameRecord) == 8);
struct GfxCmdObjectNameRecord
{
    const void* object;
    uint32_t nameLength;
    uint32_t pad;
};
static_assert(sizeof(GfxCmdObjectNameRecord) == 16);

struct GfxCmdSkinOnGPURecord
{
    GpuSkinData skinData;
    VertexBuffer* sourceBuffer;
    GpuSkinPoseBuffer* poseBuffer;
    VertexBuffer* destinationBuffer;
};

struct GfxCmdDynamicBatchingRecord
{
    ChannelBindingMap channels;
    uint32_t channelMask;
    uint32_t stride;
    VertexDeclaration* declaration;
    uint64_t vertexCapacity;
    uint64_t indexCapacity;
    int32_t primitiveType;
    int32_t pad;
};
static_assert(sizeof(GfxCmdDynamicBatchingRecord) == 80);

struct GfxCmdComputeResolveRecord
{
    void* program;
    ComputeProgramResources* resources;
    ComputeConstantBufferList* constantBuffers;
    ComputeUniformList* uniforms;
    uint8_t update;
    uint8_t pad[7];
};
static_assert(sizeof(GfxCmdComputeResolveRecord) == 40);

// One buffer of UpdateComputeConstantBuffers: the client holder, then its size, offset into the
// data and binding.
struct GfxCmdComputeConstantBufferEntry
{
    void* buffer;
    int32_t size;
    int32_t offset;
    int32_t binding;
    // Makes an entry 24 bytes, so consecutive entries keep their pointers aligned to 8.
    int32_t pad;
};
