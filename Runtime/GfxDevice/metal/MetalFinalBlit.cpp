/*
 * Copies one texture over the whole of a target surface by drawing a textured quad. Prepare has to
 * run first: it keeps the target's texture and builds a pipeline for its pixel format. Draw then
 * encodes a render pass of its own into the context's command buffer. Both share one
 * heap-allocated state that lives until Release, so a new target, or a new texture behind the same
 * surface, needs another Prepare.
 */
#include <cstdint>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"

namespace
{
// Position comes from xy and the texture coordinate from zw of a single float4. Attribute 0 and
// texture 0 must agree with the vertex descriptor in Prepare and the bindings in Draw.
constexpr const char* kFinalBlitSource =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct BlitInput { float4 position [[attribute(0)]]; };\n"
    "struct BlitOutput { float4 position [[position]]; float2 uv; };\n"
    "struct BlitColor { half4 color [[color(0)]]; };\n"
    "vertex BlitOutput vprog(BlitInput input [[stage_in]])\n"
    "{\n"
    "    BlitOutput output;\n"
    "    output.position = float4(input.position.x, input.position.y, 0.0, 1.0);\n"
    "    output.uv = input.position.zw;\n"
    "    return output;\n"
    "}\n"
    "constexpr sampler blitSampler(address::clamp_to_edge, filter::linear);\n"
    "fragment BlitColor fshader(BlitOutput input [[stage_in]], texture2d<half> source [[texture(0)]])\n"
    "{\n"
    "    BlitColor output;\n"
    "    output.color = source.sample(blitSampler, input.uv);\n"
    "    return output;\n"
    "}\n";

// Position x, y and texture coordinate u, v of the four corners, and the two triangles over them.
constexpr float kQuadVertices[16] = {-1.0f, 1.0f, 0.0f, 0.0f, -1.0f, -1.0f, 0.0f, 1.0f, 1.0f, -1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f};
// The corners run top left, bottom left, bottom right, top right, and the two triangles share the
// diagonal between corners 0 and 2. Clip y = 1 goes with v = 0, so the source's first row lands at
// the top of the target.
constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 2, 3, 0};

struct FinalBlitState
{
    mtl::FunctionRef vertexFunction;
    mtl::FunctionRef fragmentFunction;
    mtl::BufferRef vertices;
    mtl::BufferRef indices;
    std::shared_ptr<mtl::VertexDescriptor> vertexDescriptor;
    mtl::RenderPipelineStateRef pipeline;
    mtl::PixelFormat pipelineFormat = mtl::PixelFormatInvalid;
    bool prepared = false;
    mtl::TextureRef target;
};
FinalBlitState* s_FinalBlit = nullptr;
}

namespace MetalFinalBlit
{
bool Prepare(RenderSurfaceBase* targetSurface)
{
    const mtl::DeviceRef& device = GetMetalContext().device;
    if (device == nullptr)
        return false;
    if (s_FinalBlit == nullptr)
        s_FinalBlit = new FinalBlitState();
    FinalBlitState& blit = *s_FinalBlit;
    if (!blit.prepared)
    {
        // Set before the work, so a failed compile is not repeated at each Prepare; Release
        // discards the flag with the rest of the state.
        blit.prepared = true;
        if (const mtl::LibraryRef library = NewMetalLibraryFromSource(kFinalBlitSource))
        {
            blit.vertexFunction = library->NewFunctionWithName("vprog");
            blit.fragmentFunction = library->NewFunctionWithName("fshader");
        }
        blit.vertices = MetalNewBuffer(kQuadVertices, sizeof(kQuadVertices));
        blit.indices = MetalNewBuffer(kQuadIndices, sizeof(kQuadIndices));
        blit.vertexDescriptor = std::make_shared<mtl::VertexDescriptor>();
        blit.vertexDescriptor->SetAttribute(0, mtl::VertexFormatFloat4, 0, 0);
        // A vertex is four floats, 4 * 4 = 16 bytes, so the 64 bytes of kQuadVertices hold four.
        blit.vertexDescriptor->SetLayout(0, 16, mtl::VertexStepFunctionPerVertex, 1);
    }
    blit.target = HasStorageMetal(targetSurface) ? static_cast<RenderSurfaceMetal*>(targetSurface)->texture : nullptr;
    const mtl::PixelFormat format = MetalSurfaceColorFormat(targetSurface);
    // Metal requires the pipeline's attachment format to match the pass, so a change of format
    // rebuilds it. The null test covers the first call and tries again after a failed build.
    if (format != blit.pipelineFormat || blit.pipeline == nullptr)
    {
        mtl::RenderPipelineDescriptor descriptor;
        descriptor.label = "Final Blit";
        descriptor.vertexFunction = blit.vertexFunction;
        descriptor.fragmentFunction = blit.fragmentFunction;
        descriptor.vertexDescriptor = blit.vertexDescriptor;
        descriptor.colorAttachments[0].pixelFormat = format;
        descriptor.sampleCount = 1;
        mtl::ErrorRef error;
        blit.pipeline = device->NewRenderPipelineStateWithDescriptor(descriptor, &error);
        if (error != nullptr)
            PrintfConsole("Metal: Error creating pipeline state: %s\n%s\n", error->localizedDescription.c_str(), error->localizedFailureReason.c_str());
        blit.pipelineFormat = format;
    }
    // Reports on the shader only; Draw tests the target and the pipeline itself.
    return blit.vertexFunction != nullptr;
}

void Draw(TextureID source)
{
    MetalContext& context = GetMetalContext();
    if (s_FinalBlit == nullptr || s_FinalBlit->target == nullptr)
        return;
    FinalBlitState& blit = *s_FinalBlit;
    // A Metal command buffer has one open encoder at a time, so the device's pass must end before
    // this one begins.
    MetalEndRenderPass();
    MetalEnsureCommandBuffer();
    if (context.commandBuffer == nullptr)
        return;
    mtl::RenderPassDescriptor pass;
    pass.colorAttachments[0].texture = blit.target;
    // The quad covers the full target, so its old contents need not be loaded.
    pass.colorAttachments[0].loadAction = mtl::LoadActionDontCare;
    pass.colorAttachments[0].storeAction = mtl::StoreActionStore;
    mtl::RenderCommandEncoderRef encoder = context.commandBuffer->RenderCommandEncoderWithDescriptor(pass);
    if (encoder == nullptr)
        return;
    encoder->SetLabel("Final Blit");
    // Without a pipeline there is nothing Metal could draw.
    if (blit.pipeline != nullptr)
    {
        encoder->SetRenderPipelineState(blit.pipeline);
        encoder->SetCullMode(mtl::CullModeNone);
        encoder->SetVertexBuffer(blit.vertices, 0, 0);
        const MetalTextureRecord* record = FindMetalTextureRecord(source);
        encoder->SetFragmentTexture(record != nullptr ? record->texture : nullptr, 0);
        encoder->DrawIndexedPrimitives(mtl::PrimitiveTypeTriangle, 6, mtl::IndexTypeUInt16, blit.indices, 0);
    }
    encoder->EndEncoding();
}

void Release()
{
    delete s_FinalBlit;
    s_FinalBlit = nullptr;
}
}
