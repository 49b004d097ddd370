#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include "Platform/Metal/States.h"
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"

class GpuProgramMetal;
class VertexDeclarationMetal;

// The Metal device keeps the engine's state descriptions as they are: they are folded into the
// pipeline and depth-stencil keys at each draw.
struct DeviceBlendStateMetal : DeviceBlendState {};
struct DeviceDepthStateMetal : DeviceDepthState {};
struct DeviceStencilStateMetal : DeviceStencilState {};
struct DeviceRasterStateMetal : DeviceRasterState {};

// Keys compared as raw bytes: zero-filled before they are built, so padding compares equal.
template<class Key>
struct RawKeyLess
{
    bool operator()(const Key& a, const Key& b) const { return std::memcmp(&a, &b, sizeof(Key)) < 0; }
};

struct PipelineStateKey
{
    const GpuProgramMetal* vertexProgram;
    const GpuProgramMetal* fragmentProgram;
    const VertexDeclarationMetal* vertexDeclaration;
    const DeviceBlendStateMetal* blendState;
    ChannelBindingMap channels;
    // Whole strides: a byte would make layouts of 256 bytes or more alias smaller ones.
    uint32_t streamStrides[4];
    uint64_t colorFormats[8];
    uint64_t depthFormat;
    uint64_t stencilFormat;
    int32_t sampleCount;
    uint8_t depthWrite;
    uint8_t hasStencil;
    uint8_t needsDefaultStream;
};

struct DepthStencilStateKey
{
    const DeviceDepthStateMetal* depthState;
    const DeviceStencilStateMetal* stencilState;
    uint8_t invertProjection;
};

// The engine's values in Metal's numbering.
mtl::BlendFactor GetMetalBlendFactor(int factor);
mtl::BlendOperation GetMetalBlendOperation(int operation);
mtl::CompareFunction GetMetalCompareFunction(int function);
mtl::CullMode GetMetalCullMode(int cullMode);
// The primitive type a topology is drawn as (quads as triangles).
mtl::PrimitiveType GetMetalPrimitiveType(int topology);
// Primitives drawn by count indices or vertices of a topology: quads count two triangles each.
int GetMetalPrimitiveCount(int topology, int count);
// A vertex channel's format and dimension as a vertex format; 0 (invalid) where Metal has none.
mtl::VertexFormat GetMetalVertexFormat(int channelFormat, int dimension);
