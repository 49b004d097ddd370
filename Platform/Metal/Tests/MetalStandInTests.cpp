#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <thread>
#include "Platform/Metal/Device.h"
#include "Platform/Metal/Layer.h"
#include "Platform/Metal/PixelFormats.h"

namespace
{
mtl::TextureRef MakeTexture(const mtl::Device& device, mtl::PixelFormat format, uint64_t width, uint64_t height, uint64_t samples = 1)
{
    mtl::TextureDescriptor descriptor = mtl::TextureDescriptor::Texture2D(format, width, height, false);
    descriptor.sampleCount = samples;
    descriptor.textureType = samples > 1 ? mtl::TextureType2DMultisample : mtl::TextureType2D;
    return device.NewTextureWithDescriptor(descriptor);
}

uint32_t PixelAt(const mtl::Texture& texture, uint64_t x, uint64_t y, uint64_t level = 0)
{
    uint32_t pixel = 0;
    EXPECT_TRUE(texture.GetBytes(&pixel, 4, mtl::Region::Make2D(x, y, 1, 1), level));
    return pixel;
}
}

TEST(MetalStandIn, LibrariesFindVertexAndFragmentFunctionsAndReportErrorsAndWarnings)
{
    mtl::DeviceRef device = mtl::CreateSystemDefaultDevice();
    mtl::ErrorRef error;
    mtl::LibraryRef library = device->NewLibraryWithSource(
        "struct V { float4 p [[position]]; };\nvertex V xlatMtlMain(uint id [[vertex_id]]) { V v; return v; }\n"
        "fragment half4 fshader(V in [[stage_in]]) { return half4(1); }\n",
        &error);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(error, nullptr);
    ASSERT_NE(library->NewFunctionWithName("xlatMtlMain"), nullptr);
    EXPECT_EQ(library->NewFunctionWithName("xlatMtlMain")->GetKind(), mtl::Function::kVertex);
    EXPECT_EQ(library->NewFunctionWithName("fshader")->GetKind(), mtl::Function::kFragment);
    EXPECT_EQ(library->NewFunctionWithName("missing"), nullptr);

    EXPECT_EQ(device->NewLibraryWithSource("vertex float4 f() {\n#error broken here\n}\n", &error), nullptr);
    ASSERT_NE(error, nullptr);
    EXPECT_NE(error->localizedFailureReason.find("program_source:2: error: #error broken here"), std::string::npos);
    EXPECT_EQ(device->NewLibraryWithSource("vertex float4 f() {\n", &error), nullptr);

    error = nullptr;
    library = device->NewLibraryWithSource("#warning careful\nfragment half4 f() { return 0; }\n", &error);
    EXPECT_NE(library, nullptr);
    ASSERT_NE(error, nullptr);
    EXPECT_NE(error->localizedFailureReason.find("warning: #warning careful"), std::string::npos);
}

TEST(MetalStandIn, PipelineStatesRefuseWhatMetalRefuses)
{
    mtl::DeviceRef device = mtl::CreateSystemDefaultDevice();
    mtl::LibraryRef library = device->NewLibraryWithSource("vertex float4 v() { }\nfragment half4 f() { }\n", nullptr);
    struct Case
    {
        const char* name;
        void (*change)(mtl::RenderPipelineDescriptor&);
        bool accepted;
    };
    const Case cases[] = {
        {"complete", [](mtl::RenderPipelineDescriptor&) {}, true},
        {"no vertex function", [](mtl::RenderPipelineDescriptor& d) { d.vertexFunction = nullptr; }, false},
        {"invalid attribute format", [](mtl::RenderPipelineDescriptor& d) { d.vertexDescriptor->SetAttribute(1, mtl::VertexFormatInvalid, 0, 1); }, false},
        {"attribute without layout", [](mtl::RenderPipelineDescriptor& d) { d.vertexDescriptor->SetAttribute(1, mtl::VertexFormatFloat2, 0, 3); }, false},
        {"depth format as colour", [](mtl::RenderPipelineDescriptor& d) { d.colorAttachments[0].pixelFormat = mtl::PixelFormatDepth32Float; }, false},
        {"stencil format as depth", [](mtl::RenderPipelineDescriptor& d) { d.depthAttachmentPixelFormat = mtl::PixelFormatStencil8; }, false},
    };
    for (const Case& row : cases)
    {
        mtl::RenderPipelineDescriptor descriptor;
        descriptor.vertexFunction = library->NewFunctionWithName("v");
        descriptor.fragmentFunction = library->NewFunctionWithName("f");
        descriptor.vertexDescriptor = std::make_shared<mtl::VertexDescriptor>();
        descriptor.vertexDescriptor->SetAttribute(0, mtl::VertexFormatFloat3, 0, 1);
        descriptor.vertexDescriptor->SetLayout(1, 12, mtl::VertexStepFunctionPerVertex, 1);
        descriptor.colorAttachments[0].pixelFormat = mtl::PixelFormatBGRA8Unorm;
        row.change(descriptor);
        mtl::ErrorRef error;
        const bool accepted = device->NewRenderPipelineStateWithDescriptor(descriptor, &error) != nullptr;
        EXPECT_EQ(accepted, row.accepted) << row.name;
        EXPECT_EQ(error == nullptr, row.accepted) << row.name;
    }
}

TEST(MetalStandIn, CommittedBuffersRunLoadAndStoreActionsAndHandlersOnTheQueueThread)
{
    mtl::DeviceRef device = mtl::CreateSystemDefaultDevice();
    mtl::CommandQueueRef queue = device->NewCommandQueue();
    mtl::TextureRef multisampled = MakeTexture(*device, mtl::PixelFormatRGBA8Unorm, 4, 2, 4);
    mtl::TextureRef resolved = MakeTexture(*device, mtl::PixelFormatRGBA8Unorm, 4, 2);
    mtl::TextureRef depth = MakeTexture(*device, mtl::PixelFormatDepth32Float, 4, 2);
    ASSERT_NE(multisampled, nullptr);

    mtl::CommandBufferRef buffer = queue->NewCommandBuffer();
    mtl::RenderPassDescriptor pass;
    pass.colorAttachments[0].texture = multisampled;
    pass.colorAttachments[0].loadAction = mtl::LoadActionClear;
    pass.colorAttachments[0].storeAction = mtl::StoreActionMultisampleResolve;
    pass.colorAttachments[0].resolveTexture = resolved;
    pass.colorAttachments[0].clearColor = {1.0, 0.0, 0.5, 1.0};
    pass.depthAttachment.texture = depth;
    pass.depthAttachment.loadAction = mtl::LoadActionClear;
    pass.depthAttachment.clearDepth = 0.25;
    mtl::RenderCommandEncoderRef encoder = buffer->RenderCommandEncoderWithDescriptor(pass);
    ASSERT_NE(encoder, nullptr);
    EXPECT_EQ(buffer->NewBlitCommandEncoder(), nullptr) << "one encoder at a time";
    encoder->DrawPrimitives(mtl::PrimitiveTypeTriangle, 0, 3);
    encoder->EndEncoding();
    encoder->DrawPrimitives(mtl::PrimitiveTypeTriangle, 0, 3);

    std::atomic<bool> ranElsewhere{false};
    const std::thread::id committer = std::this_thread::get_id();
    buffer->AddCompletedHandler([&](mtl::CommandBuffer&) { ranElsewhere = std::this_thread::get_id() != committer; });
    buffer->Commit();
    buffer->WaitUntilCompleted();
    EXPECT_EQ(buffer->GetStatus(), mtl::CommandBufferStatusCompleted);
    EXPECT_TRUE(ranElsewhere.load());
    ASSERT_EQ(buffer->GetRenderPasses().size(), 1u);
    EXPECT_EQ(buffer->GetRenderPasses()[0]->commands.size(), 1u) << "nothing is recorded after the pass ended";
    EXPECT_EQ(PixelAt(*resolved, 3, 1), 0xFF8000FFu);
    float depthValue = 0.0f;
    ASSERT_TRUE(depth->GetBytes(&depthValue, 4, mtl::Region::Make2D(0, 0, 1, 1), 0));
    EXPECT_FLOAT_EQ(depthValue, 0.25f);
}

TEST(MetalStandIn, TexturesBoundTheirRegionsAndBlitsCopyAndMakeMipmaps)
{
    mtl::DeviceRef device = mtl::CreateSystemDefaultDevice();
    EXPECT_EQ(MakeTexture(*device, mtl::PixelFormatInvalid, 4, 4), nullptr);
    EXPECT_EQ(MakeTexture(*device, mtl::PixelFormatRGBA8Unorm, 0, 4), nullptr);
    mtl::TextureRef source = device->NewTextureWithDescriptor(mtl::TextureDescriptor::Texture2D(mtl::PixelFormatRGBA8Unorm, 4, 4, true));
    ASSERT_EQ(source->GetMipmapLevelCount(), 3u);
    const uint32_t pixels[16] = {0x10101010u, 0x30303030u, 0, 0, 0x50505050u, 0x70707070u, 0, 0};
    EXPECT_TRUE(source->ReplaceRegion(mtl::Region::Make2D(0, 0, 4, 4), 0, pixels, 16));
    EXPECT_FALSE(source->ReplaceRegion(mtl::Region::Make2D(2, 2, 4, 4), 0, pixels, 16)) << "outside the level";
    EXPECT_FALSE(source->ReplaceRegion(mtl::Region::Make2D(0, 0, 1, 1), 3, pixels, 4)) << "no such level";
    uint32_t unread = 0;
    EXPECT_FALSE(source->GetBytes(&unread, 4, mtl::Region::Make2D(4, 0, 1, 1), 0));

    mtl::TextureRef copy = MakeTexture(*device, mtl::PixelFormatRGBA8Unorm, 2, 2);
    mtl::CommandBufferRef buffer = device->NewCommandQueue()->NewCommandBuffer();
    mtl::BlitCommandEncoderRef blit = buffer->NewBlitCommandEncoder();
    blit->GenerateMipmapsForTexture(source);
    blit->CopyFromTexture(source, 0, 0, {1, 1, 0}, {1, 1, 1}, copy, 0, 0, {0, 1, 0});
    blit->EndEncoding();
    buffer->Commit();
    buffer->WaitUntilCompleted();
    EXPECT_EQ(PixelAt(*source, 0, 0, 1), 0x40404040u) << "the average of the four pixels above";
    EXPECT_EQ(source->GetMipmapGenerationCount(), 1);
    EXPECT_EQ(PixelAt(*copy, 0, 1), 0x70707070u);
}

TEST(MetalStandIn, LayersHandOutDrawablesInTurnAndCountPresents)
{
    mtl::MetalLayer layer;
    EXPECT_EQ(layer.NextDrawable(), nullptr) << "no device yet";
    layer.device = mtl::CreateSystemDefaultDevice();
    layer.drawableWidth = 8;
    layer.drawableHeight = 4;
    mtl::DrawableRef first = layer.NextDrawable();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->GetTexture(), nullptr);
    EXPECT_EQ(first->GetTexture()->GetWidth(), 8u);
    EXPECT_NE(layer.NextDrawable()->GetTexture(), first->GetTexture());

    mtl::CommandBufferRef buffer = layer.device->NewCommandQueue()->NewCommandBuffer();
    buffer->PresentDrawable(first);
    buffer->Commit();
    buffer->WaitUntilCompleted();
    EXPECT_TRUE(first->IsPresented());
    EXPECT_EQ(layer.GetPresentedCount(), 1);
    EXPECT_EQ(layer.GetLastPresentedTexture(), first->GetTexture());

    layer.SetDrawableTexturesAvailable(false);
    ASSERT_NE(layer.NextDrawable(), nullptr);
    EXPECT_EQ(layer.NextDrawable()->GetTexture(), nullptr);
    layer.SetDrawablesAvailable(false);
    EXPECT_EQ(layer.NextDrawable(), nullptr);
}

TEST(MetalStandIn, ClearValuesFollowThePixelFormat)
{
    unsigned char pixel[16] = {};
    ASSERT_TRUE(mtl::EncodeClearValue(mtl::PixelFormatBGRA8Unorm, {1.0, 0.5, 0.0, 1.0}, 1.0, 0, pixel));
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 128);
    EXPECT_EQ(pixel[2], 255);
    ASSERT_TRUE(mtl::EncodeClearValue(mtl::PixelFormatRGBA16Float, {1.0, 0.0, 0.0, 0.5}, 1.0, 0, pixel));
    uint16_t halves[4];
    std::memcpy(halves, pixel, 8);
    EXPECT_EQ(halves[0], 0x3C00);
    EXPECT_EQ(halves[3], 0x3800);
    ASSERT_TRUE(mtl::EncodeClearValue(mtl::PixelFormatStencil8, {}, 1.0, 7, pixel));
    EXPECT_EQ(pixel[0], 7);
    EXPECT_FALSE(mtl::EncodeClearValue(mtl::PixelFormatPVRTC_RGB_2BPP, {}, 1.0, 0, pixel));
    EXPECT_EQ(mtl::GetImageBytes(mtl::PixelFormatPVRTC_RGB_2BPP, 16, 16), 2u * 4u * 8u);
}
