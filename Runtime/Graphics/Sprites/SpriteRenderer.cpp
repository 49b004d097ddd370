/*
 * Draws sprites one by one or in batches and keeps a renderer's bounds and property block in step
 * with its sprite. Setting a sprite, or loading, writes its textures and texel size into the block
 * and hashes it; batching then compares those blocks to decide which neighbours can share a draw.
 * A single draw copies the geometry into a dynamic buffer chunk untransformed, while a batch hands
 * each sprite's arrays to the device with its world matrix and marks the sprite with a fence.
 * Class start-up arranges for the default material to be looked up once graphics is ready.
 */
#include "Runtime/Graphics/Sprites/SpriteRenderer.h"
#include <cmath>
#include <cstring>
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Math/BatchTransformKernels.h"
#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Files/Resources/BuiltinResourceManager.h"
#include "Runtime/GfxDevice/Core/DynamicVBO.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Meshes/VertexFormat.h"
#include "Runtime/Graphics/Meshes/VertexTransforms.h"
#include "Runtime/Graphics/Sprites/SpritePropertySheet.h"
#include "Runtime/Graphics/Sprites/SpriteRendererAnimationBinding.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderPropertyBlock.h"

namespace
{
PPtr<Orlen::Material> gDefaultSpriteMaterial;
int32_t gMainTexID = -1;
int32_t gMainTexTexelSizeID = -1;
int32_t gAlphaTexID = -1;
int32_t gAlphaSplitEnabledID = -1;
constexpr int kTextureDimension2D = 2;

// The IDs are asked for at class start-up; a process whose name registry started later (or was
// made again) gets them on first use.
void EnsureSpritePropertyIDs()
{
    // The first ID stands for all four, which are set together below; without a registry they stay
    // -1 and a later call tries again.
    if (gMainTexID != -1 || !FastPropertyName::RegistryExists())
        return;
    gMainTexID = FastPropertyName::Init("_MainTex");
    gMainTexTexelSizeID = FastPropertyName::Init("_MainTex_TexelSize");
    gAlphaTexID = FastPropertyName::Init("_AlphaTex");
    gAlphaSplitEnabledID = FastPropertyName::Init("_AlphaSplitEnabled");
}

// Converts one sRGB channel to linear: 0.5 gives about 0.214. Values of 1 and above follow a plain
// 2.2 power, so 2 gives about 4.59.
float SpriteGammaToLinear(float c)
{
    if (c <= 0.04045f)
        return c / 12.92f;
    if (c < 1.0f)
        return std::pow((c + 0.055f) / 1.055f, 2.4f);
    return std::pow(c, 2.2f);
}

uint8_t SpriteColorByte(float c) { return ColorChannelToByte(c); }

const Sprite* ResolveInstanceSprite(const BatchInstance& instance)
{
    const SpriteRenderer* renderer = static_cast<const SpriteRenderer*>(instance.renderer);
    return renderer->GetSprite().Resolve();
}

// Sprites in one run draw with the first one's properties; only equal blocks share a run.
bool SpritePropertiesMatch(const BatchInstance& first, const BatchInstance& other)
{
    const ShaderPropertyBlock* a = first.renderer->GetCustomProperties();
    const ShaderPropertyBlock* b = other.renderer->GetCustomProperties();
    if (a == b)
        return true;
    // A missing block and one without entries count as equal, since ApplySpriteProperties sends
    // nothing for either.
    const bool aEmpty = a == nullptr || a->GetPropertyCount() == 0;
    const bool bEmpty = b == nullptr || b->GetPropertyCount() == 0;
    if (aEmpty || bEmpty)
        return aEmpty == bEmpty;
    // Differing hashes settle it cheaply; equal ones may be a collision, so the contents are
    // compared too.
    return a->GetHash() == b->GetHash() && *a == *b;
}

void ApplySpriteProperties(const ShaderPropertyBlock* block)
{
    if (block == nullptr || block->GetPropertyCount() == 0)
        return;
    const ShaderPropertyBlockSheet sheet(*block);
    GetGfxDevice().SetShaderProperties(sheet);
}
} // namespace

uint32_t GetSpriteVertexStride(uint32_t spriteChannels)
{
    // The base 24 bytes are position 12, colour 4 and texture coordinate 8. A tangent counts only
    // beside a normal: mask 0x82 gives 24 + 12 + 16 = 52, mask 0x80 alone gives 24.
    const bool normal = (spriteChannels & 0x2u) != 0;
    const bool tangent = normal && (spriteChannels & 0x80u) != 0;
    return 24u + (normal ? 12u : 0u) + (tangent ? 16u : 0u);
}

void FillSpriteChunk(const Matrix4x4f& matrix, uint16_t* destinationIndices, uint32_t channelMask, uint8_t* destinationVertices,
                     const SpriteVertex* vertices, uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount, uint32_t color,
                     uint32_t indexOffset)
{
    const uint8_t* source = reinterpret_cast<const uint8_t*>(vertices);
    TransformVerticesStrided(source, source + size_t(vertexCount) * sizeof(SpriteVertex), matrix, destinationVertices, color,
                             (channelMask & 0x2u) != 0, (channelMask & 0x80u) != 0);
    // Indices are moved to where this sprite's vertices start in the destination: 0, 1, 2 with
    // offset 4 become 4, 5, 6. The sum is cut to 16 bits, so it has to stay at or below 65535.
    for (uint32_t i = 0; i < indexCount; ++i)
        destinationIndices[i] = static_cast<uint16_t>(indices[i] + indexOffset);
}

SpriteRenderer::SpriteRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(kRendererSprite, label, mode)
{
    m_CastShadows = 0;
    m_ReceiveShadows = 0;
    m_ReflectionProbeUsage = 0;
    m_UseLightProbes = 0;
}

void SpriteRenderer::InitializeClass()
{
    GetCallbackListRegistry().afterGraphicsInitialized.Register(&SpriteRenderer::LoadDefaultMaterial);
    RegisterSpriteRendererAnimationBinding();
    EnsureSpritePropertyIDs();
}

void SpriteRenderer::CleanupClass()
{
    GetCallbackListRegistry().afterGraphicsInitialized.Unregister(&SpriteRenderer::LoadDefaultMaterial);
    CleanupSpriteRendererAnimationBinding();
    gDefaultSpriteMaterial = PPtr<Orlen::Material>();
}

void SpriteRenderer::LoadDefaultMaterial()
{
    // The built-in row's instance ID; the material itself loads when a renderer first draws with
    // it, so a player without sprites never reads it (nor complains when its data lacks it).
    gDefaultSpriteMaterial = PPtr<Orlen::Material>(GetBuiltinResourceManager().GetResourceInstanceID(Orlen::Material::kClassID, "Sprites-Default.mat"));
}

Orlen::Material* SpriteRenderer::GetDefaultSpriteMaterial()
{
    return gDefaultSpriteMaterial.Resolve();
}


void SpriteRenderer::AwakeAfterLoad(int awakeMode)
{
    Renderer::AwakeAfterLoad(awakeMode);
    MarkBoundsDirty();
    UpdateSpriteProperties();
}

void SpriteRenderer::ResetFromContext()
{
    // The slot has to exist before a material goes into it. Until LoadDefaultMaterial has run, the
    // reference stored here is empty.
    SetMaterialCount(1);
    SetMaterial(gDefaultSpriteMaterial, 0);
}

void SpriteRenderer::SetSprite(PPtr<Sprite> sprite)
{
    if (sprite == m_Sprite)
        return;
    // The new reference goes in first, because UpdateSpriteProperties reads it. Setting the same
    // sprite again returns above, so it refreshes neither the bounds nor the block.
    m_Sprite = sprite;
    MarkBoundsDirty();
    UpdateSpriteProperties();
}

void SpriteRenderer::UpdateSpriteProperties()
{
    const Sprite* sprite = m_Sprite.Resolve();
    if (sprite == nullptr)
        return;
    EnsureSpritePropertyIDs();
    ShaderPropertyBlock& block = GetOrCreateCustomProperties();
    const SpriteRenderData& rd = sprite->GetRenderData();
    const Texture2D* texture = rd.texture.Resolve();
    // A sprite without a texture still writes the entry, with a default ID, so that the previous
    // sprite's texture does not remain.
    block.SetTexture(gMainTexID, kTextureDimension2D, texture != nullptr ? texture->GetTextureID() : TextureID());
    float texelSize[4] = {0, 0, 0, 0};
    if (texture != nullptr)
    {
        texelSize[0] = texture->GetTexelSizeX();
        texelSize[1] = texture->GetTexelSizeY();
        texelSize[2] = float(texture->GetDataWidth());
        texelSize[3] = float(texture->GetDataHeight());
    }
    block.SetVector(gMainTexTexelSizeID, texelSize);
    const Texture2D* alpha = rd.alphaTexture.Resolve();
    if (alpha != nullptr)
        block.SetTexture(gAlphaTexID, kTextureDimension2D, alpha->GetTextureID());
    // When the new sprite has no separate alpha, an earlier _AlphaTex entry stays in the block;
    // this 0 is what marks it as not in use.
    block.SetFloat(gAlphaSplitEnabledID, alpha != nullptr ? 1.0f : 0.0f);
    // Comes after the last write, because SpritePropertiesMatch takes blocks with different hashes
    // for different.
    block.ComputeHash();
}

bool SpriteRenderer::GetGeometrySize(uint32_t& indexCount, uint32_t& vertexCount) const
{
    // Zeroed before any return: RenderMultiple ignores the result and adds these counts to its
    // run.
    indexCount = vertexCount = 0;
    const Sprite* sprite = m_Sprite.Resolve();
    if (sprite == nullptr)
        return false;
    const SpriteRenderData& rd = sprite->GetRenderData();
    if (rd.vertices.empty() || rd.indices.empty())
        return false;
    indexCount = static_cast<uint32_t>(rd.indices.size());
    vertexCount = static_cast<uint32_t>(rd.vertices.size());
    return true;
}

void SpriteRenderer::GetGeometryPointers(const SpriteVertex*& vertices, const uint16_t*& indices) const
{
    vertices = nullptr;
    indices = nullptr;
    const Sprite* sprite = m_Sprite.Resolve();
    if (sprite == nullptr || sprite->GetRenderData().vertices.empty() || sprite->GetRenderData().indices.empty())
        return;
    // These point into the sprite's own arrays. The emptiness test matches GetGeometrySize, so
    // after that succeeds both are set.
    vertices = sprite->GetRenderData().vertices.data();
    indices = sprite->GetRenderData().indices.data();
}

ColorRGBA32 SpriteRenderer::GetVertexColor() const
{
    ColorRGBAf color = m_Color;
    if (GetActiveColorSpace() == kLinearColorSpace)
    {
        color.r = SpriteGammaToLinear(color.r);
        color.g = SpriteGammaToLinear(color.g);
        color.b = SpriteGammaToLinear(color.b);
    }
    return ColorRGBA32(SpriteColorByte(color.r), SpriteColorByte(color.g), SpriteColorByte(color.b), SpriteColorByte(color.a));
}

void SpriteRenderer::UpdateLocalAABB()
{
    const Sprite* sprite = m_Sprite.Resolve();
    SetLocalAABB(sprite != nullptr ? sprite->GetBounds(0.0f, 0.0f) : AABB::zero);
}

void SpriteRenderer::UpdateTransformInfo()
{
    // Read before the refresh, after which the flag need not show that the matrix was stale. The
    // low three bits of the type are then replaced by 2: a type of 13 becomes 10.
    const bool transformWasDirty = m_TransformDirty;
    RefreshWorldMatrixIfDirty();
    // Sprites are always drawn as scaled non-uniformly and never mirrored.
    if (transformWasDirty)
        m_TransformInfo.transformType = (m_TransformInfo.transformType & ~7) | 2;
    if (m_BoundsDirty)
        UpdateLocalAABB();
    // The exact box of the eight transformed corners (sprites are flat, so the conservative box
    // would be needlessly thick).
    MinMaxAABB local(m_TransformInfo.localAABB);
    Vector3f corners[8];
    local.GetCorners(corners);
    MinMaxAABB world;
    // A flat 2 x 1 box turned by 90 degrees about z ends up 1 x 2; growing the box around all
    // eight corners holds for any rotation.
    for (const Vector3f& corner : corners)
        world.Encapsulate(m_TransformInfo.worldMatrix.MultiplyPoint3(corner));
    m_TransformInfo.worldAABB = AABB(world.GetCenter(), world.GetExtent());
}

void SpriteRenderer::Render(int subsetIndex, const ChannelBindingMap& channels)
{
    if (m_Sprite.Resolve() == nullptr)
        return;
    if (subsetIndex >= 1)
    {
        WarningStringObject(Format("%s has more than 1 material attached to its SpriteRenderer. Use Debug Inspector to reset the "
                                   "SpriteRenderer's material list.",
                                   GetName()),
                            GetInstanceID());
        return;
    }
    uint32_t indexCount = 0;
    uint32_t vertexCount = 0;
    if (!GetGeometrySize(indexCount, vertexCount))
        return;
    const uint32_t spriteChannels = GetSpriteChannelMask(channels.GetChannelMask());
    const uint32_t stride = GetSpriteVertexStride(spriteChannels);
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    DynamicVBOChunkHandle chunk;
    if (!vbo.GetChunk(stride, vertexCount, indexCount, kPrimitiveTriangles, chunk))
        return;
    const SpriteVertex* vertices = nullptr;
    const uint16_t* indices = nullptr;
    GetGeometryPointers(vertices, indices);
    // The caller set the world matrix: the vertices go in as they are.
    FillSpriteChunk(Matrix4x4f(), chunk.indices, spriteChannels, static_cast<uint8_t*>(chunk.vertices), vertices, vertexCount, indices,
                    indexCount, GetVertexColor().AsUInt32(), 0);
    // The chunk is released with its final counts after the last write and before DrawChunk uses
    // it.
    vbo.ReleaseChunk(chunk, vertexCount, indexCount);
    ApplySpriteProperties(GetCustomProperties());
    VertexDeclaration* declaration =
        GetMeshVertexFormatManager().GetVertexFormatForChannels(spriteChannels)->GetVertexDeclaration(channels.GetChannelMask(), nullptr);
    vbo.DrawChunk(chunk, &channels, declaration);
}

void SpriteRenderer::RenderMultiple(const void* instanceList, const ChannelBindingMap& channels)
{
    // Runs are consecutive slices of the list; an instance whose sprite is gone is passed over
    // (the flush skips it inside a run).
    const BatchInstanceList& list = *static_cast<const BatchInstanceList*>(instanceList);
    // Take three sprites of 6 indices and 4 vertices, the third with other properties: the first
    // two make a run of 12 and 8, the mismatch flushes them, and the end of the list flushes the
    // third with 6 and 4.
    uint32_t runStart = 0;
    uint32_t runIndices = 0;
    uint32_t runVertices = 0;
    uint32_t i = 0;
    while (i < list.count)
    {
        const BatchInstance& instance = list.instances[i];
        if (ResolveInstanceSprite(instance) == nullptr)
        {
            ++i;
            // runStart has to name a live sprite, because its properties stand for the run; while
            // the run has no indices it moves past missing ones.
            if (runIndices == 0)
                runStart = i;
            continue;
        }
        uint32_t indices = 0;
        uint32_t vertices = 0;
        // A sprite without geometry adds 0 and 0, so if it opens a run, the run still counts as
        // empty and the next sprite takes over runStart.
        static_cast<const SpriteRenderer*>(instance.renderer)->GetGeometrySize(indices, vertices);
        const bool runIsEmpty = runIndices == 0;
        // An empty run takes no property check, so it can refuse a sprite only for its index
        // count.
        if (runIndices + indices <= kMaxBatchIndices && (runIsEmpty || SpritePropertiesMatch(list.instances[runStart], instance)))
        {
            if (runIsEmpty)
                runStart = i;
            runIndices += indices;
            runVertices += vertices;
            ++i;
            continue;
        }
        // Without this branch an oversized sprite would flush an empty run and be looked at again
        // forever.
        if (runIsEmpty)
        {
            // More indices than any run holds: drawn alone.
            FlushSpriteBatch(&instance, 1, indices, vertices, channels);
            ++i;
            runStart = i;
            continue;
        }
        // The run is full, or this sprite's properties differ: draw it and look at this one again.
        FlushSpriteBatch(&list.instances[runStart], i - runStart, runIndices, runVertices, channels);
        runStart = i;
        runIndices = runVertices = 0;
    }
    // The slice reaches the end of the list, so it may include trailing instances without a
    // sprite, which the flush skips.
    if (runIndices > 0)
        FlushSpriteBatch(&list.instances[runStart], list.count - runStart, runIndices, runVertices, channels);
}

void SpriteRenderer::FlushSpriteBatch(const BatchInstance* instances, uint32_t count, uint32_t totalIndices, uint32_t totalVertices,
                                      const ChannelBindingMap& channels)
{
    if (totalIndices == 0 || totalVertices == 0 || count == 0)
        return;
    ApplySpriteProperties(instances[0].renderer->GetCustomProperties());
    GfxDevice& device = GetGfxDevice();
    const uint32_t spriteChannels = GetSpriteChannelMask(channels.GetChannelMask());
    const uint32_t stride = GetSpriteVertexStride(spriteChannels);
    // The fence number is fetched before the batch so that each sprite drawn can carry it, and the
    // matching fence goes in at the end. Sprite::CleanupBeforeDestroy waits on it.
    const uint32_t fence = device.GetNextCPUFence();
    VertexDeclaration* declaration =
        GetMeshVertexFormatManager().GetVertexFormatForChannels(spriteChannels)->GetVertexDeclaration(channels.GetChannelMask(), nullptr);
    device.BeginDynamicBatching(&channels, spriteChannels, stride, declaration, totalVertices, totalIndices, kPrimitiveTriangles);
    for (uint32_t i = 0; i < count; ++i)
    {
        const SpriteRenderer* renderer = static_cast<const SpriteRenderer*>(instances[i].renderer);
        Sprite* sprite = renderer->GetSprite().Resolve();
        uint32_t indices = 0;
        uint32_t vertices = 0;
        // The same test as in RenderMultiple's counting, so the geometry handed over adds up to
        // the totals given to BeginDynamicBatching.
        if (sprite == nullptr || !renderer->GetGeometrySize(indices, vertices))
            continue;
        sprite->SetGPUFence(fence);
        const SpriteRenderData& rd = sprite->GetRenderData();
        device.DynamicBatchRawGeometry(instances[i].worldMatrix, rd.vertices.data(), vertices, rd.indices.data(), indices,
                                       renderer->GetVertexColor().AsUInt32());
    }
    device.EndDynamicBatching(2);
    // Has to follow EndDynamicBatching, so that passing the fence means this batch's reads are
    // done.
    device.InsertCPUFence();
}

void RegisterClassCallbacks_SpriteRenderer()
{
    RegisterClassCallbacks(SpriteRenderer::kClassID, &RegisterObjectClass<SpriteRenderer>, &SpriteRenderer::InitializeClass, nullptr,
                           &SpriteRenderer::CleanupClass);
}
