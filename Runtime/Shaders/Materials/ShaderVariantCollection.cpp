/*
 * Compiles shader variants ahead of use by applying each one's pass and drawing one tiny triangle
 * with it. A single vertex chunk, filled with zeros, serves every draw, and only its layout
 * changes with the channels a pass reads. Global keywords and the device matrices are borrowed for
 * the loop and put back afterwards, and a device frame is opened only when none is running.
 */
#include "Runtime/Shaders/Materials/ShaderVariantCollection.h"
#include <cstring>
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"
#include "Runtime/GfxDevice/Core/DynamicVBO.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Shaders/Materials/Pipeform/ParsedShader.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"

namespace
{
// The warm-up triangle's vertex: every channel a program may read, 60 bytes.
constexpr uint32_t kWarmUpStride = 60;
constexpr uint32_t kWarmUpVertices = 3;

// The layout of the warm-up vertex for the channels a pass reads.
VertexChannelLayout WarmUpLayout(uint32_t channelMask)
{
    struct Place
    {
        int channel;
        ChannelInfo info;
    };
    // Offsets follow the sizes: position 0, normal 12, a four-byte colour at 24, texture
    // coordinates at 28 and 36, tangent at 44. The tangent's 16 bytes end at 60, which must stay
    // equal to kWarmUpStride.
    static const Place kPlaces[] = {
        {kShaderChannelVertex, {0, 0, kChannelFormatFloat, 3}},    {kShaderChannelNormal, {0, 12, kChannelFormatFloat, 3}},
        {kShaderChannelColor, {0, 24, kChannelFormatColor, 4}},    {kShaderChannelTexCoord0, {0, 28, kChannelFormatFloat, 2}},
        {kShaderChannelTexCoord1, {0, 36, kChannelFormatFloat, 2}}, {kShaderChannelTangent, {0, 44, kChannelFormatFloat, 4}},
    };
    VertexChannelLayout layout{};
    for (const Place& place : kPlaces)
        if ((channelMask & (1u << place.channel)) != 0)
            layout.channels[place.channel] = place.info;
    return layout;
}

// The first pass of that pass type in the first sub-shader within the LOD that has one.
Pipeform::Pass* FindWarmUpPass(const Pipeform::ParsedShader& parsed, int passType)
{
    for (const Pipeform::SubShader* subShader : parsed.subShaders)
    {
        if (subShader == nullptr || subShader->lod > Shader::GetGlobalMaximumLOD())
            continue;
        for (Pipeform::Pass* pass : subShader->passes)
            if (pass != nullptr && pass->state.lightMode == passType)
                return pass;
    }
    return nullptr;
}
}

void ShaderVariantCollection::WarmUp(ShaderVariantCollection& collection)
{
    if (collection.m_WarmedUp)
        return;
    // Set before the checks below, so a call with an empty list or without a device also uses up
    // the collection's one warm-up.
    collection.m_WarmedUp = true;
    if (collection.shaders.empty() || !IsGfxDeviceCreated())
        return;
    GfxDevice& device = GetGfxDevice();
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
    {
        device.BeginFrame();
        if (!device.IsValidState())
        {
            // The frame was begun even though the device state is invalid, so it is ended before
            // leaving.
            device.EndFrame();
            return;
        }
    }

    DynamicVBOChunkHandle chunk;
    bool reserved = false;
    // On the null renderer no geometry is reserved: passes are still applied below, but nothing is
    // drawn.
    if (device.GetRenderer() != kGfxRendererNull)
    {
        DynamicVBO& dynamic = device.GetDynamicVBO();
        if (dynamic.GetChunk(kWarmUpStride, kWarmUpVertices, 0, kPrimitiveTriangleStrip, chunk))
        {
            // With all positions at zero the three corners coincide. The chunk is released once
            // here and then drawn again for each variant.
            std::memset(chunk.vertices, 0, kWarmUpStride * kWarmUpVertices);
            dynamic.ReleaseChunk(chunk, kWarmUpVertices, 0);
            reserved = true;
        }
    }

    Pipeform::GlobalShaderState& global = Pipeform::GetGlobalShaderState();
    const Matrix4x4f world = device.GetWorldMatrix();
    const Matrix4x4f view = device.GetViewMatrix();
    const Matrix4x4f projection = device.GetProjectionMatrix();
    const ShaderKeywordSet keywords = global.keywords;
    if (reserved)
    {
        Matrix4x4f ortho;
        ortho.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f);
        device.SetProjectionMatrix(ortho);
        device.SetViewMatrix(Matrix4x4f());
    }

    for (const auto& [shaderPointer, variants] : collection.shaders)
    {
        Shader* shader = shaderPointer;
        Pipeform::ParsedShader* parsed = shader != nullptr ? shader->GetParsedShader() : nullptr;
        if (parsed == nullptr)
            continue;
        for (const Variant& variant : variants)
        {
            // Outside the light modes 0 to 11 there is no pass to look for; 12, for example, is
            // skipped.
            if (variant.passType < 0 || variant.passType > 11)
                continue;
            Pipeform::Pass* pass = FindWarmUpPass(*parsed, variant.passType);
            // Passes of another kind, such as grab passes, are not applied here.
            if (pass == nullptr || pass->kind != Pipeform::Pass::kNormal)
                continue;
            // The pass receives the variant's keywords twice, through the global state and as an
            // argument, so both must agree.
            global.keywords = variant.keywords;
            const ChannelBindingMap* channels = pass->ApplyPass(0, parsed->defaultProperties, global, shader, variant.keywords);
            if (!reserved || channels == nullptr)
                continue;
            const VertexChannelLayout layout = WarmUpLayout(channels->GetChannelMask());
            device.GetDynamicVBO().DrawChunk(chunk, channels, device.GetVertexDeclaration(layout.channels));
        }
    }

    // Restored even when nothing was reserved, because the loop overwrites the keywords in either
    // case.
    global.keywords = keywords;
    if (reserved)
    {
        device.SetViewMatrix(view);
        device.SetWorldMatrix(world);
        device.SetProjectionMatrix(projection);
    }
    if (beganFrame)
        device.EndFrame();
}
