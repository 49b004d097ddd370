/*
 * Holds the render state of the Metal device and turns it into encoder calls at draw time. Setters
 * record values, with dirty flags for what the encoder must be told again; DrawBuffers builds a
 * pipeline key, has BeforeDrawCall open the pass and write the matrices, then sends what changed
 * since the last draw. State descriptions are interned, so equal ones share an address, and
 * pipeline and depth-stencil objects are cached under keys that hold such addresses.
 * InvalidateState has to run when a new encoder is coming, because the record of bound state
 * describes one encoder only.
 */
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/GfxDevice/Core/GpuProgramParameters.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/MetalShellGlue.h"

namespace
{
// Interns a description by its raw bytes, so equal bytes give the same record and the setters
// below can compare addresses. Padding is part of the key: two descriptions that differ only there
// get separate records. The pointer outlives the call, so the map must not move its entries.
template<class Record, class Description, class Map>
Record* FindOrInsertState(Map& map, const Description& description)
{
    std::array<uint8_t, sizeof(Description)> key;
    std::memcpy(key.data(), &description, sizeof(Description));
    auto [entry, inserted] = map.try_emplace(key);
    if (inserted)
        entry->second.sourceState = description;
    return &entry->second;
}

// A rectangle with a bottom-left origin on a back buffer of that height, as Metal's top-left
// origin wants it.
RectInt FlipForBackBuffer(const RectInt& rect, int targetHeight)
{
    // On a target 100 high, y 10 and height 20 give bottom 90 and top 70, so the result starts at
    // 70. A negative height swaps the two, and min and max restore the order. Parts above the
    // target are cut off: y 90 and height 20 give top -10, so y becomes 0 and the height 10.
    const int bottom = targetHeight - rect.y;
    const int top = bottom - rect.height;
    RectInt flipped = rect;
    flipped.y = std::max(0, std::min(top, bottom));
    flipped.height = std::max(0, std::max(top, bottom) - flipped.y);
    return flipped;
}

// Flips for a back buffer only; other targets use the rectangle as given. The answer depends on
// the active setup, so targets are set before the viewport and scissor.
RectInt ToTargetPixels(const RectInt& rect)
{
    const RenderTargetSetup& setup = GetMetalContext().activeSetup;
    const RenderSurfaceBase* color = setup.colorCount > 0 ? setup.color[0] : nullptr;
    return color != nullptr && color->backBuffer ? FlipForBackBuffer(rect, color->height) : rect;
}

void WriteMatrix(uint8_t* block, const BuiltinMatrixParamIndex& index, const Matrix4x4f& matrix)
{
    if (index.IsUsed())
        std::memcpy(block + index.gpuIndex, matrix.m_Data, sizeof(matrix.m_Data));
}
}

// Makes the next draw send its state again, as a new encoder remembers nothing. An offset of -1
// forces a bind even where the stream buffer is null, and a stencil reference of -1 keeps
// SetStencilState from returning early when the same state is set again. The last pipeline key
// stays, since pipeline objects belong to the device and not to an encoder.
void GfxDeviceMetal::InvalidateState()
{
    m_RasterDirty = true;
    m_DepthStencilDirty = true;
    m_TexturesDirty = true;
    for (int stream = 0; stream < kStreamCount; ++stream)
    {
        m_BoundStreamBuffers[stream] = nullptr;
        m_BoundStreamOffsets[stream] = -1;
    }
    m_LastPipelineState = nullptr;
    m_StencilRef = -1;
}

DeviceBlendState* GfxDeviceMetal::CreateBlendState(const GfxBlendState& state) { return FindOrInsertState<DeviceBlendStateMetal>(m_BlendStates, state); }
DeviceDepthState* GfxDeviceMetal::CreateDepthState(const GfxDepthState& state) { return FindOrInsertState<DeviceDepthStateMetal>(m_DepthStates, state); }
DeviceStencilState* GfxDeviceMetal::CreateStencilState(const GfxStencilState& state)
{
    return FindOrInsertState<DeviceStencilStateMetal>(m_StencilStates, state);
}
DeviceRasterState* GfxDeviceMetal::CreateRasterState(const GfxRasterState& state)
{
    return FindOrInsertState<DeviceRasterStateMetal>(m_RasterStates, state);
}

// Sets no dirty flag: the blend state is part of the pipeline key, which DrawBuffers rebuilds and
// compares for each call.
void GfxDeviceMetal::SetBlendState(const DeviceBlendState* state) { m_BlendState = static_cast<const DeviceBlendStateMetal*>(state); }

void GfxDeviceMetal::SetRasterState(const DeviceRasterState* state)
{
    if (state == m_RasterState)
        return;
    m_RasterState = static_cast<const DeviceRasterStateMetal*>(state);
    m_RasterDirty = true;
}

void GfxDeviceMetal::SetDepthState(const DeviceDepthState* state)
{
    if (state == m_DepthState)
        return;
    m_DepthState = static_cast<const DeviceDepthStateMetal*>(state);
    m_DepthStencilDirty = true;
}

void GfxDeviceMetal::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    if (state == m_StencilState && stencilRef == m_StencilRef)
        return;
    m_StencilState = static_cast<const DeviceStencilStateMetal*>(state);
    m_StencilRef = stencilRef;
    m_DepthStencilDirty = true;
}

void GfxDeviceMetal::SetRevertBackfacing(bool enable)
{
    if (enable == m_RevertBackfacing)
        return;
    m_RevertBackfacing = enable;
    m_RasterDirty = true;
}

void GfxDeviceMetal::SetForceCullMode(int cullMode)
{
    if (cullMode == m_ForcedCullMode)
        return;
    m_ForcedCullMode = cullMode;
    m_RasterDirty = true;
}

void GfxDeviceMetal::SetMirroredTransform(bool mirrored)
{
    if (mirrored == m_Mirrored)
        return;
    m_Mirrored = mirrored;
    m_RasterDirty = true;
}

void GfxDeviceMetal::SetWireframe(bool enable)
{
    if (enable == m_Wireframe)
        return;
    m_Wireframe = enable;
    m_RasterDirty = true;
}

void GfxDeviceMetal::SetGlobalDepthBias(float bias, float slopeBias)
{
    m_GlobalDepthBias = bias;
    m_GlobalSlopeDepthBias = slopeBias;
    m_RasterDirty = true;
}

void GfxDeviceMetal::SetInvertProjectionMatrix(bool enable)
{
    if (enable == m_InvertProjectionMatrix)
        return;
    GfxDevice::SetInvertProjectionMatrix(enable);
    m_MatrixDirty |= 4;
    // The inverted projection affects the winding chosen in ApplyRasterState and is part of the
    // depth-stencil key, so both must be sent again.
    m_RasterDirty = true;
    m_DepthStencilDirty = true;
}

// Bits of m_MatrixDirty: 1 for world, 2 for view, 4 for projection. Either of the low two makes
// the world-view product stale.
void GfxDeviceMetal::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_World = matrix;
    m_MatrixDirty |= 1;
}

// Resets the world matrix to identity, so a caller sets the view first and the world after it. The
// view-projection product is built from the projection in place at this moment, so the projection
// has to be set earlier still.
void GfxDeviceMetal::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_MatrixDirty |= 3;
    m_BuiltinParams.GetMatrix(kShaderMatView) = matrix;
    MultiplyMatrices4x4(m_BuiltinParams.GetMatrix(kShaderMatProj), matrix, m_BuiltinParams.GetMatrix(kShaderMatViewProj));
    m_World.SetIdentity();
}

// Keeps the caller's matrix in m_Projection and a converted one in the built-in parameters. The
// conversion reads m_InvertProjectionMatrix as it stands now, so that flag is to be set first.
void GfxDeviceMetal::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_Projection = matrix;
    Matrix4x4f& device = m_BuiltinParams.GetMatrix(kShaderMatProj);
    device = matrix;
    CalculateDeviceProjectionMatrix(device, gGraphicsCaps.usesOpenGLConventions, m_InvertProjectionMatrix);
    m_MatrixDirty |= 4;
}

const Matrix4x4f& GfxDeviceMetal::GetWorldViewMatrix()
{
    if ((m_MatrixDirty & 3) != 0)
    {
        MultiplyMatrices4x4(m_BuiltinParams.GetMatrix(kShaderMatView), m_World, m_WorldView);
        m_MatrixDirty &= ~3u;
    }
    return m_WorldView;
}

// m_Viewport keeps the caller's rectangle, while the context gets the one in target pixels.
// Setting new targets replaces the context's rectangle with the full target, so a smaller viewport
// has to be set again afterwards.
void GfxDeviceMetal::SetViewport(const RectInt& rect)
{
    m_Viewport = rect;
    MetalContext& context = GetMetalContext();
    context.viewport = ToTargetPixels(rect);
    MetalApplyViewport();
}

void GfxDeviceMetal::SetScissorRect(const RectInt& rect)
{
    m_Scissor = rect;
    MetalContext& context = GetMetalContext();
    context.scissor = ToTargetPixels(rect);
    MetalApplyScissor();
}

void GfxDeviceMetal::DisableScissor()
{
    MetalContext& context = GetMetalContext();
    const RenderTargetSetup& setup = context.activeSetup;
    const RenderSurfaceBase* color = setup.colorCount > 0 ? setup.color[0] : nullptr;
    if (color == nullptr)
        return;
    context.scissor = RectInt(0, 0, color->width, color->height);
    MetalApplyScissor();
}

// Needs a non-null m_RasterState, which DrawBuffers checks. A forced cull mode of -1 means no
// override.
void GfxDeviceMetal::ApplyRasterState(mtl::RenderCommandEncoder& encoder)
{
    const int cullMode = m_ForcedCullMode != -1 ? m_ForcedCullMode : m_RasterState->sourceState.cullMode;
    encoder.SetCullMode(GetMetalCullMode(cullMode));
    mtl::Winding winding = mtl::WindingClockwise;
    // Counter-clockwise when an odd number of the three flags is set, each one reversing the
    // winding once. A mirrored transform alone gives false == false, so counter-clockwise;
    // mirrored with an inverted projection gives false == true, so clockwise. With culling off the
    // winding stays clockwise.
    if (cullMode != kCullOff && ((m_Mirrored == m_RevertBackfacing) == m_InvertProjectionMatrix))
        winding = mtl::WindingCounterClockwise;
    encoder.SetFrontFacingWinding(winding);
    encoder.SetDepthBias(float(m_RasterState->sourceState.depthBias) + m_GlobalDepthBias, m_RasterState->sourceState.slopeScaledDepthBias + m_GlobalSlopeDepthBias,
                         0.0f);
    encoder.SetTriangleFillMode(m_Wireframe ? mtl::TriangleFillModeLines : mtl::TriangleFillModeFill);
}

// Builds the key, opens the pass, sends changed state, then draws the ranges. The order matters:
// the encoder can be relied on only after BeforeDrawCall, and the return for a missing encoder or
// pipeline comes before the dirty flags are cleared, so a later draw still sends that state.
void GfxDeviceMetal::DrawBuffers(IndexBuffer* indexBuffer, const VertexStreamSource* vertexStreams, int streamCount, const DrawBuffersRange* ranges,
                                 int rangeCount, VertexDeclaration* vertexDeclaration, const ChannelBindingMap* channels)
{
    if (vertexDeclaration == nullptr || channels == nullptr)
        return;
    const auto* declaration = static_cast<const VertexDeclarationMetal*>(vertexDeclaration);
    streamCount = std::clamp(streamCount, 0, kStreamCount);
    const RenderTargetSetup& setup = GetMetalContext().activeSetup;

    PipelineStateKey key;
    // Zeroed because the key is compared as raw bytes: padding and unused stream or colour slots
    // would otherwise make equal keys differ.
    std::memset(static_cast<void*>(&key), 0, sizeof(key));
    key.vertexProgram = m_Programs[kShaderVertex];
    key.fragmentProgram = m_Programs[kShaderFragment];
    key.vertexDeclaration = declaration;
    key.blendState = m_BlendState;
    key.channels = *channels;
    for (int stream = 0; stream < streamCount; ++stream)
        key.streamStrides[stream] = vertexStreams[stream].stride;
    for (int i = 0; i < setup.colorCount && i < kMaxSupportedRenderTargets; ++i)
        key.colorFormats[i] = MetalSurfaceColorFormat(setup.color[i]);
    key.sampleCount = setup.colorCount > 0 && setup.color[0] != nullptr ? setup.color[0]->samples : 0;
    key.depthFormat = MetalSurfaceColorFormat(setup.depth);
    key.stencilFormat = MetalSurfaceStencilFormat(setup.depth);
    key.depthWrite = m_DepthState != nullptr ? m_DepthState->sourceState.depthWrite : 0;
    key.hasStencil = HasStorageMetal(setup.depth) && key.stencilFormat != 0;
    // Vertex inputs start at 12. One that is in the input mask but that the declaration cannot
    // supply, because the channel is absent, out of range or has dimension 0, is fed from the
    // default stream. GetPipelineState repeats this test, and the two must agree, or the pipeline
    // would expect a buffer that is not bound.
    for (int input = 12; input < ChannelBindingMap::kMaxInputs; ++input)
    {
        if ((channels->GetInputMask() & (1u << input)) == 0)
            continue;
        const uint8_t channel = channels->GetChannel(input);
        if (channel == ChannelBindingMap::kNoChannel || channel >= kShaderChannelCount || declaration->GetChannel(channel).dimension == 0)
            key.needsDefaultStream = 1;
    }

    const mtl::RenderPipelineStateRef& pipeline = GetPipelineState(key);
    BeforeDrawCall();
    MetalContext& context = GetMetalContext();
    mtl::RenderCommandEncoder* encoder = context.encoder.get();
    // A refused pipeline draws nothing: Metal would fault on a draw without one.
    if (encoder == nullptr || pipeline == nullptr)
        return;
    if (pipeline.get() != m_LastPipelineState)
    {
        encoder->SetRenderPipelineState(pipeline);
        m_LastPipelineState = pipeline.get();
    }
    if (m_DepthStencilDirty)
    {
        m_DepthStencilDirty = false;
        encoder->SetDepthStencilState(GetDepthStencilState(m_DepthState, m_StencilState, m_InvertProjectionMatrix));
        encoder->SetStencilReferenceValue(static_cast<uint32_t>(m_StencilRef));
    }
    if (m_RasterDirty && m_RasterState != nullptr)
    {
        m_RasterDirty = false;
        ApplyRasterState(*encoder);
    }
    if (m_TexturesDirty)
        RebindTextures();

    const auto* indices = static_cast<IndexBufferMetal*>(indexBuffer);
    for (int r = 0; r < rangeCount; ++r)
    {
        const DrawBuffersRange& range = ranges[r];
        if (range.indexCount < 0 || range.vertexCount < 0 || range.firstVertex < 0 || range.firstIndex < 0)
            continue;
        if ((r == 0 || range.baseVertex != ranges[r - 1].baseVertex) && streamCount > 0)
        {
            for (int stream = 0; stream < streamCount; ++stream)
            {
                const auto* vertices = static_cast<const VertexBufferMetal*>(vertexStreams[stream].buffer);
                const mtl::BufferRef buffer = vertices != nullptr ? vertices->GetCurrentBuffer() : nullptr;
                // baseVertex is applied through the buffer offset: with a stride of 32 and a
                // baseVertex of 100 the stream starts at byte 3200. A range with the same
                // baseVertex as the one before it has the same offsets, so it skips this loop.
                const int64_t offset = int64_t(vertexStreams[stream].stride) * range.baseVertex;
                // A dynamic buffer that has moved to another copy shows another address here, so
                // it is bound again even though the VertexBuffer is the same.
                if (buffer.get() != m_BoundStreamBuffers[stream] || offset != m_BoundStreamOffsets[stream])
                {
                    encoder->SetVertexBuffer(buffer, uint64_t(std::max<int64_t>(0, offset)), uint64_t(stream + 1));
                    m_BoundStreamBuffers[stream] = buffer.get();
                    m_BoundStreamOffsets[stream] = offset;
                }
            }
        }
        // Streams occupy slots 1 and up, as the descriptor in GetPipelineState numbers them. Slot
        // 5 must equal the kStreamCount + 1 used there for the default stream.
        if (key.needsDefaultStream)
            encoder->SetVertexBuffer(m_DefaultVertexBuffer, 0, 5);
        const mtl::PrimitiveType primitive = GetMetalPrimitiveType(range.topology);
        int primitives = 0;
        if (indices != nullptr)
        {
            encoder->DrawIndexedPrimitives(primitive, uint64_t(range.indexCount), mtl::IndexTypeUInt16, indices->GetCurrentBuffer(), uint64_t(range.firstIndex));
            primitives = GetMetalPrimitiveCount(range.topology, range.indexCount);
        }
        else
        {
            encoder->DrawPrimitives(primitive, uint64_t(range.firstVertex), uint64_t(range.vertexCount));
            primitives = GetMetalPrimitiveCount(range.topology, range.vertexCount);
        }
        GfxDeviceStats::DrawCounters& draws = m_Stats.Draws();
        ++draws.drawCalls;
        draws.primitives += primitives;
        draws.primitivesSecondCount += primitives;
        draws.vertices += range.vertexCount;
        if (r == 0)
            ++draws.batches;
    }
}

// Tries the last key used, then the map, and only then creates a pipeline. The result is stored
// even when Metal refuses it, so that key keeps returning a null pipeline, with no second attempt.
// The active setup must still be the one the key was built from, as its colour count bounds the
// loop below.
const mtl::RenderPipelineStateRef& GfxDeviceMetal::GetPipelineState(const PipelineStateKey& key)
{
    if (m_LastKeyState != nullptr && std::memcmp(&key, &m_LastKey, sizeof(key)) == 0)
        return *m_LastKeyState;
    std::memcpy(static_cast<void*>(&m_LastKey), &key, sizeof(key));
    if (auto found = m_PipelineStates.find(key); found != m_PipelineStates.end())
    {
        m_LastKeyState = &found->second;
        return found->second;
    }
    const RenderTargetSetup& setup = GetMetalContext().activeSetup;
    mtl::RenderPipelineDescriptor descriptor;
    descriptor.depthAttachmentPixelFormat = static_cast<mtl::PixelFormat>(key.depthFormat);
    descriptor.stencilAttachmentPixelFormat = static_cast<mtl::PixelFormat>(key.stencilFormat);
    descriptor.sampleCount = uint64_t(std::max(1, key.sampleCount));
    for (int i = 0; i < setup.colorCount && i < kMaxSupportedRenderTargets; ++i)
    {
        mtl::RenderPipelineColorAttachmentDescriptor& attachment = descriptor.colorAttachments[i];
        attachment.pixelFormat = static_cast<mtl::PixelFormat>(key.colorFormats[i]);
        if (key.blendState == nullptr || attachment.pixelFormat == mtl::PixelFormatInvalid)
            continue;
        const GfxBlendState& blend = key.blendState->sourceState;
        const bool opaque = blend.srcBlend == 1 && blend.dstBlend == 0 && blend.srcBlendAlpha == 1 && blend.dstBlendAlpha == 0 &&
                            GetMetalBlendOperation(blend.blendOp) == mtl::BlendOperationAdd &&
                            GetMetalBlendOperation(blend.blendOpAlpha) == mtl::BlendOperationAdd;
        // An opaque state with write mask 15 needs nothing beyond the attachment's defaults. With
        // mask 7 the same factors take the blending path, since that is where writeMask is set.
        attachment.blendingEnabled = !opaque || blend.renderTargetWriteMask != 15;
        if (!attachment.blendingEnabled)
            continue;
        attachment.rgbBlendOperation = GetMetalBlendOperation(blend.blendOp);
        attachment.alphaBlendOperation = GetMetalBlendOperation(blend.blendOpAlpha);
        attachment.sourceRGBBlendFactor = GetMetalBlendFactor(blend.srcBlend);
        attachment.destinationRGBBlendFactor = GetMetalBlendFactor(blend.dstBlend);
        attachment.sourceAlphaBlendFactor = GetMetalBlendFactor(blend.srcBlendAlpha);
        attachment.destinationAlphaBlendFactor = GetMetalBlendFactor(blend.dstBlendAlpha);
        attachment.writeMask = blend.renderTargetWriteMask;
    }
    descriptor.vertexFunction = key.vertexProgram != nullptr ? key.vertexProgram->GetFunction() : nullptr;
    descriptor.fragmentFunction = key.fragmentProgram != nullptr ? key.fragmentProgram->GetFunction() : nullptr;
    if (key.fragmentProgram != nullptr && !key.fragmentProgram->GetLabel().empty())
        descriptor.label = key.fragmentProgram->GetLabel();

    auto vertices = std::make_shared<mtl::VertexDescriptor>();
    bool streamUsed[kStreamCount + 1] = {};
    for (int attribute = 0; attribute < 16; ++attribute)
    {
        // Attribute 0 is input 12, so a mask with bits 12 and 14 set fills attributes 0 and 2.
        const int input = 12 + attribute;
        if ((key.channels.GetInputMask() & (1u << input)) == 0)
            continue;
        const uint8_t channel = key.channels.GetChannel(input);
        ChannelInfo info = m_DefaultChannel;
        if (channel != ChannelBindingMap::kNoChannel && channel < kShaderChannelCount && key.vertexDeclaration->GetChannel(channel).dimension != 0)
            info = key.vertexDeclaration->GetChannel(channel);
        vertices->SetAttribute(attribute, GetMetalVertexFormat(info.format, info.dimension), info.offset, uint64_t(info.stream) + 1);
        if (info.stream <= kStreamCount)
            streamUsed[info.stream] = true;
    }
    for (int stream = 0; stream < kStreamCount; ++stream)
        if (key.streamStrides[stream] != 0 && streamUsed[stream])
            vertices->SetLayout(stream + 1, key.streamStrides[stream], mtl::VertexStepFunctionPerVertex, 1);
    // A constant step with rate 0 hands each vertex the same 16 bytes, so a channel the mesh lacks
    // reads one fixed value.
    if (streamUsed[kStreamCount])
        vertices->SetLayout(kStreamCount + 1, 16, mtl::VertexStepFunctionConstant, 0);
    descriptor.vertexDescriptor = std::move(vertices);

    mtl::ErrorRef error;
    mtl::RenderPipelineStateRef state = GetMetalContext().device->NewRenderPipelineStateWithDescriptor(descriptor, &error);
    if (error != nullptr)
        PrintfConsole("Metal: Error creating pipeline state: %s\n%s\n", error->localizedDescription.c_str(), error->localizedFailureReason.c_str());
    // Map entries stay where they are: the pointer to this one is good until the device goes.
    m_LastKeyState = &m_PipelineStates.emplace(key, std::move(state)).first->second;
    return *m_LastKeyState;
}

// Caches by state addresses and the invert flag. A null depth state gives a test that always
// passes and no depth writes. A null stencil state, or a compare function of 0 for a face, leaves
// the face descriptor null, which turns its stencil test off in Metal.
mtl::DepthStencilStateRef GfxDeviceMetal::GetDepthStencilState(const DeviceDepthStateMetal* depth, const DeviceStencilStateMetal* stencil, bool invert)
{
    DepthStencilStateKey key;
    std::memset(&key, 0, sizeof(key));
    key.depthState = depth;
    key.stencilState = stencil;
    key.invertProjection = invert ? 1 : 0;
    if (auto found = m_DepthStencilStates.find(key); found != m_DepthStencilStates.end())
        return found->second;
    std::shared_ptr<mtl::StencilDescriptor> front, back;
    if (stencil != nullptr)
    {
        const GfxStencilState& s = stencil->sourceState;
        auto make = [&s](uint8_t function, uint8_t fail, uint8_t depthFail, uint8_t pass) {
            auto face = std::make_shared<mtl::StencilDescriptor>();
            face->stencilCompareFunction = GetMetalCompareFunction(function);
            face->stencilFailureOperation = fail;
            face->depthFailureOperation = depthFail;
            face->depthStencilPassOperation = pass;
            face->readMask = s.readMask;
            face->writeMask = s.writeMask;
            return face;
        };
        if (s.stencilFuncFront != 0)
            front = make(s.stencilFuncFront, s.stencilFailOpFront, s.stencilZFailOpFront, s.stencilPassOpFront);
        if (s.stencilFuncBack != 0)
            back = make(s.stencilFuncBack, s.stencilFailOpBack, s.stencilZFailOpBack, s.stencilPassOpBack);
    }
    mtl::DepthStencilDescriptor descriptor;
    descriptor.depthCompareFunction = GetMetalCompareFunction(depth != nullptr ? int(depth->sourceState.depthFunc) : int(kFuncAlways));
    descriptor.depthWriteEnabled = depth != nullptr && depth->sourceState.depthWrite != 0;
    IMetalShellGlue* glue = GetIMetalShellGlue();
    // The faces are swapped only for an inverted projection on a system where the glue reports
    // IsOSVersion81OrLater as false; without glue they are not.
    const bool namesFacesAsWeDo = glue == nullptr || glue->IsOSVersion81OrLater();
    if (namesFacesAsWeDo || !invert)
    {
        descriptor.frontFaceStencil = front;
        descriptor.backFaceStencil = back;
    }
    else
    {
        descriptor.frontFaceStencil = back;
        descriptor.backFaceStencil = front;
    }
    char label[32];
    std::snprintf(label, sizeof(label), "DepthState_#%i", int(m_DepthStencilStates.size()));
    descriptor.label = label;
    mtl::DepthStencilStateRef state = GetMetalContext().device->NewDepthStencilStateWithDescriptor(descriptor);
    m_DepthStencilStates.emplace(key, state);
    return state;
}

// Prepares one draw: brings m_WorldView up to date, opens a pass if none is open, then for each
// stage with a program and parameters writes the matrices it uses into the stage's constant block.
// Those writes come before Bind, and CommitBlock runs once after the last stage.
void GfxDeviceMetal::BeforeDrawCall()
{
    if ((m_MatrixDirty & 3) != 0)
        GetWorldViewMatrix();
    MetalEnsureRenderPass();
    MetalContext& context = GetMetalContext();
    const Matrix4x4f& deviceProjection = m_BuiltinParams.GetMatrix(kShaderMatProj);
    for (int stage = 0; stage < kShaderStageCount; ++stage)
    {
        if (m_Programs[stage] == nullptr || m_Parameters[stage] == nullptr)
            continue;
        const GpuProgramParameters& parameters = *m_Parameters[stage];
        uint8_t* block = m_ConstantBuffers.GetStageData(stage);
        if (parameters.GetBuiltinPerDrawMatrix(kShaderMatMVP).IsUsed())
        {
            Matrix4x4f mvp;
            MultiplyMatrices4x4(deviceProjection, m_WorldView, mvp);
            WriteMatrix(block, parameters.GetBuiltinPerDrawMatrix(kShaderMatMVP), mvp);
        }
        WriteMatrix(block, parameters.GetBuiltinPerDrawMatrix(kShaderMatMV), m_WorldView);
        if (parameters.GetBuiltinPerDrawMatrix(kShaderMatTransMV).IsUsed())
        {
            Matrix4x4f transposed = m_WorldView;
            transposed.Transpose();
            WriteMatrix(block, parameters.GetBuiltinPerDrawMatrix(kShaderMatTransMV), transposed);
        }
        // The inverse transpose keeps normals perpendicular to their surface under non-uniform
        // scale, where the plain world-view matrix would tilt them.
        if (parameters.GetBuiltinPerDrawMatrix(kShaderMatInvTransMV).IsUsed())
        {
            Matrix4x4f inverse;
            InvertMatrix4x4General3D(m_WorldView, inverse);
            inverse.Transpose();
            WriteMatrix(block, parameters.GetBuiltinPerDrawMatrix(kShaderMatInvTransMV), inverse);
        }
        WriteMatrix(block, parameters.GetBuiltinPerDrawMatrix(kShaderMatObject2World), m_World);
        if (parameters.GetBuiltinPerDrawMatrix(kShaderMatWorld2Object).IsUsed())
        {
            Matrix4x4f inverse;
            InvertMatrix4x4General3D(m_World, inverse);
            WriteMatrix(block, parameters.GetBuiltinPerDrawMatrix(kShaderMatWorld2Object), inverse);
        }
        // The encoder is null when no pass could be opened; DrawBuffers then returns before
        // drawing.
        if (context.encoder != nullptr)
            m_ConstantBuffers.Bind(stage, *context.encoder);
    }
    m_ConstantBuffers.CommitBlock();
}
