#pragma once
#include <memory>
#include "Platform/Metal/Resources.h"

namespace mtl
{
struct SamplerDescriptor
{
    SamplerMinMagFilter minFilter = SamplerMinMagFilterNearest;
    SamplerMinMagFilter magFilter = SamplerMinMagFilterNearest;
    SamplerMipFilter mipFilter = SamplerMipFilterNotMipmapped;
    uint64_t maxAnisotropy = 1;
    SamplerAddressMode sAddressMode = SamplerAddressModeClampToEdge;
    SamplerAddressMode tAddressMode = SamplerAddressModeClampToEdge;
    SamplerAddressMode rAddressMode = SamplerAddressModeClampToEdge;
    std::string label;
};
class SamplerState : public Object
{
public:
    explicit SamplerState(const SamplerDescriptor& descriptor) : m_Descriptor(descriptor) { SetLabel(descriptor.label); }
    const SamplerDescriptor& GetDescriptor() const { return m_Descriptor; }

private:
    SamplerDescriptor m_Descriptor;
};
using SamplerStateRef = Ref<SamplerState>;

struct StencilDescriptor
{
    CompareFunction stencilCompareFunction = CompareFunctionAlways;
    StencilOperation stencilFailureOperation = 0;
    StencilOperation depthFailureOperation = 0;
    StencilOperation depthStencilPassOperation = 0;
    uint32_t readMask = 0xFFFFFFFFu;
    uint32_t writeMask = 0xFFFFFFFFu;
};
struct DepthStencilDescriptor
{
    CompareFunction depthCompareFunction = CompareFunctionAlways;
    bool depthWriteEnabled = false;
    // Absent faces pass without a stencil test.
    std::shared_ptr<StencilDescriptor> frontFaceStencil;
    std::shared_ptr<StencilDescriptor> backFaceStencil;
    std::string label;
};
class DepthStencilState : public Object
{
public:
    explicit DepthStencilState(const DepthStencilDescriptor& descriptor) : m_Descriptor(descriptor) { SetLabel(descriptor.label); }
    const DepthStencilDescriptor& GetDescriptor() const { return m_Descriptor; }

private:
    DepthStencilDescriptor m_Descriptor;
};
using DepthStencilStateRef = Ref<DepthStencilState>;

struct VertexAttributeDescriptor
{
    VertexFormat format = VertexFormatInvalid;
    uint64_t offset = 0;
    uint64_t bufferIndex = 0;
};
struct VertexBufferLayoutDescriptor
{
    uint64_t stride = 0;
    VertexStepFunction stepFunction = VertexStepFunctionPerVertex;
    uint64_t stepRate = 1;
};
struct VertexDescriptor
{
    static constexpr int kMaxAttributes = 31;
    static constexpr int kMaxBufferLayouts = 31;
    VertexAttributeDescriptor attributes[kMaxAttributes];
    VertexBufferLayoutDescriptor layouts[kMaxBufferLayouts];
    // Which attributes were given a format (the rest are not read).
    uint32_t usedAttributes = 0;
    uint32_t usedLayouts = 0;
    void SetAttribute(int index, VertexFormat format, uint64_t offset, uint64_t bufferIndex)
    {
        attributes[index] = {format, offset, bufferIndex};
        usedAttributes |= 1u << index;
    }
    void SetLayout(int index, uint64_t stride, VertexStepFunction stepFunction, uint64_t stepRate)
    {
        layouts[index] = {stride, stepFunction, stepRate};
        usedLayouts |= 1u << index;
    }
};

struct RenderPipelineColorAttachmentDescriptor
{
    PixelFormat pixelFormat = PixelFormatInvalid;
    bool blendingEnabled = false;
    BlendFactor sourceRGBBlendFactor = BlendFactorOne;
    BlendFactor destinationRGBBlendFactor = BlendFactorZero;
    BlendOperation rgbBlendOperation = BlendOperationAdd;
    BlendFactor sourceAlphaBlendFactor = BlendFactorOne;
    BlendFactor destinationAlphaBlendFactor = BlendFactorZero;
    BlendOperation alphaBlendOperation = BlendOperationAdd;
    uint64_t writeMask = ColorWriteMaskAll;
};
struct RenderPipelineDescriptor
{
    static constexpr int kMaxColorAttachments = 8;
    FunctionRef vertexFunction;
    FunctionRef fragmentFunction;
    std::shared_ptr<VertexDescriptor> vertexDescriptor;
    RenderPipelineColorAttachmentDescriptor colorAttachments[kMaxColorAttachments];
    PixelFormat depthAttachmentPixelFormat = PixelFormatInvalid;
    PixelFormat stencilAttachmentPixelFormat = PixelFormatInvalid;
    uint64_t sampleCount = 1;
    std::string label;
};
class RenderPipelineState : public Object
{
public:
    explicit RenderPipelineState(const RenderPipelineDescriptor& descriptor) : m_Descriptor(descriptor) { SetLabel(descriptor.label); }
    const RenderPipelineDescriptor& GetDescriptor() const { return m_Descriptor; }

private:
    RenderPipelineDescriptor m_Descriptor;
};
using RenderPipelineStateRef = Ref<RenderPipelineState>;
}
