/*
 * Renders the shadow map of one light into a temporary texture. RenderShadowMap gets the texture,
 * waits for the culling job, then sets matrices, bias and projection values for each view: six
 * faces for a point light, one tile per cascade for a directional light, one view otherwise. For
 * every view it calls RenderShadowCasters, which gathers the parts whose caster has that view's
 * mask bit, sorts them by a 64-bit key and draws runs of equal state in batches. The matrices and
 * the target must be set before that call, because it draws with whatever the device holds.
 */
#include "Runtime/Camera/RenderLoops/ShadowMapRendering.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Camera/Core/CameraUtility.h"
#include "Runtime/Camera/Core/ImmediateDrawing.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderLoops/RenderObjectPassKey.h"
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Renderers/BaseRenderer.h"
#include "Runtime/Graphics/Renderers/CullingGeometry.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Camera/RenderLoops/RenderingCommandBufferPlayback.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/RenderSettingsShadowKeywords.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"

namespace
{
// Keys for fewer parts than this many bytes sort on the stack.
constexpr size_t kStackKeyBytes = 2000;
// As the highest bit of the key, it sorts all two-sided casters behind the one-sided ones.
constexpr uint64_t kTwoSidedBit = 1ull << 63;
// Renderer kinds whose caster pass takes no normal-bias offset.
constexpr uint8_t kFirstUnbiasedRenderer = 5, kLastUnbiasedRenderer = 8;
// RenderTexture::SetActive flags for a shadow map's faces and tiles.
constexpr uint32_t kShadowTargetFlags = 12;

// The three built-in IDs stay -1 if the name is unknown, and SetBuiltinVector then does nothing.
struct ShadowBuiltins
{
    int lightPosition = -1, positionRange = -1, shadowBias = -1;
    // A property name for the global property sheet, not an index into the device's built-in
    // values like the three above.
    int32_t projectionParams = -1;
};

const ShadowBuiltins& Builtins()
{
    // The lookups run once, on the first call, and the IDs are kept for the process.
    static ShadowBuiltins builtins = [] {
        ShadowBuiltins b;
        FindBuiltinVector("_WorldSpaceLightPos0", &b.lightPosition);
        FindBuiltinVector("_LightPositionRange", &b.positionRange);
        FindBuiltinVector("orlen_LightShadowBias", &b.shadowBias);
        b.projectionParams = FastPropertyName::Init("_ShadowProjectionParams");
        return b;
    }();
    return builtins;
}

void SetBuiltinVector(GfxDevice& device, int id, const Vector4f& value)
{
    if (id >= 0)
        device.GetBuiltinParamValues().GetVector(id) = value;
}

void SetProjectionParams(Pipeform::GlobalShaderState& passContext, float nearPlane, float farPlane)
{
    if (passContext.properties != nullptr)
        passContext.properties->SetVector(Builtins().projectionParams, Vector4f(0.0f, nearPlane, farPlane, 0.0f));
}

void SetMatrices(GfxDevice& device, const Matrix4x4f& projection, const Matrix4x4f& view)
{
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(view);
    // Comes last because it is given only the device, which must already hold both new matrices.
    UpdateCameraClipPlanes(device);
}

// Clears whatever target is current, so the shadow map must have been made active first.
void ClearShadowTarget(Pipeform::GlobalShaderState& passContext)
{
    ClearCurrentTarget(7, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), 1.0f, 0, passContext.properties);
}

// Depth of the caster's centre under the camera's culling clip matrix, within 0 … 1.
float CasterDepth(const Matrix4x4f& clip, const Vector3f& centre)
{
    // Only the third and fourth rows are needed for depth: z = 3 and w = 4 give 0.75.
    const float z = clip.Get(2, 0) * centre.x + clip.Get(2, 1) * centre.y + clip.Get(2, 2) * centre.z + clip.Get(2, 3);
    const float w = clip.Get(3, 0) * centre.x + clip.Get(3, 1) * centre.y + clip.Get(3, 2) * centre.z + clip.Get(3, 3);
    const float depth = w != 0.0f ? z / w : 0.0f;
    // A non-finite quotient is replaced before clamping, since clamp would let NaN through and the
    // key's conversion to an integer would then be undefined.
    return std::clamp(std::isfinite(depth) ? depth : 0.0f, 0.0f, 1.0f);
}
} // namespace

// Bit 63 is two-sidedness, bits 32-62 the material state, 16-31 the mesh pool and 0-13 the depth.
// One-sided, state 5, pool 2 and depth 0.5 (8191 after truncation) give 0x0000000500021FFF.
// Sorting thus groups by state first, then by mesh pool, and goes by growing depth within those.
uint64_t MakeShadowCasterKey(bool twoSided, uint32_t materialStateKey, int meshPoolID, float depth)
{
    const uint64_t depthBits = uint64_t(int(std::clamp(depth, 0.0f, 1.0f) * 16383.0f)) & 0x3FFFu;
    return (twoSided ? kTwoSidedBit : 0) | (uint64_t(materialStateKey & 0x7FFFFFFFu) << 32) | (uint64_t(uint32_t(meshPoolID) & 0xFFFFu) << 16) |
           depthBits;
}

// Only the upper half of the keys counts, so parts with different mesh pools or depths can still
// share a run. Property blocks and fades are not in the key and are compared separately.
bool SameShadowCasterState(uint64_t keyA, uint32_t blockA, float fadeA, uint64_t keyB, uint32_t blockB, float fadeB)
{
    return (keyA >> 32) == (keyB >> 32) && blockA == blockB && !LODFadesDiffer(fadeA, fadeB);
}

// The index selects the bit of cascadeMask to test. It is the cascade number for directional
// lights and 0 for the others.
void RenderShadowCasters(int index, const ShadowCullData& cullData, Pipeform::GlobalShaderState& passContext,
                         const dynamic_array<ShadowCasterData>& casters, const dynamic_array<ShadowCasterPart>& parts,
                         const dynamic_array<ShadowCasterRenderer>& renderers)
{
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    alignas(ShadowCasterKey) uint8_t stack[kStackKeyBytes];
    dynamic_array<ShadowCasterKey> heap(kMemTempAlloc);
    ShadowCasterKey* keys = reinterpret_cast<ShadowCasterKey*>(stack);
    // Room is reserved for every part before any caster is skipped. The casters' part ranges must
    // not overlap, or the keys could outgrow the buffer.
    if (parts.size() * sizeof(ShadowCasterKey) >= kStackKeyBytes)
    {
        heap.resize_uninitialized(parts.size());
        keys = heap.data();
    }
    size_t count = 0;
    for (size_t c = 0; c < casters.size(); ++c)
    {
        const ShadowCasterData& caster = casters[c];
        if ((caster.cascadeMask & (1u << index)) == 0)
            continue;
        const BaseRenderer& renderer = *renderers[size_t(caster.rendererIndex)].renderer;
        for (int64_t p = caster.firstPart; p < caster.endPart; ++p)
        {
            Orlen::Material& material = *parts[size_t(p)].material;
            // The property sheet and the state keys must be current before GetStateKey, because a
            // stale key would sort the part into the wrong run.
            if (material.GetPropertySheet() == nullptr)
                material.BuildProperties();
            if (material.AreStateKeysStale())
                material.RecomputeStateKeys();
            ShadowCasterKey& key = keys[count++];
            key.key = MakeShadowCasterKey(renderer.GetCastShadows() == 2, material.GetStateKey(), renderer.GetMeshPoolID(),
                                          CasterDepth(cullData.cullingClip, caster.bounds->m_Center));
            // Sorting moves the keys away from their casters, so each carries the two indices
            // needed to find its data again.
            key.casterIndex = int32_t(c);
            key.partIndex = p;
        }
    }
    std::sort(keys, keys + count, [](const ShadowCasterKey& a, const ShadowCasterKey& b) { return a.key < b.key; });
    // Counts parts, not casters: a caster with three parts adds 3 for every view it is drawn in.
    device.GetFrameStats().Draws().shadowCasters += int32_t(count);
    if (count != 0)
    {
        // Applies to this call's draws only and is set back to zero at the end.
        device.SetGlobalDepthBias(1.0f, 1.0f);
        SetObjectLODFade(device, passContext, 0.0f);
        BatchRenderer batch;
        // The applied pass of the current run. If it is null, the run's parts are passed over.
        const ChannelBindingMap* pass = nullptr;
        bool havePrevious = false, twoSided = false;
        uint64_t previousKey = 0;
        uint32_t previousBlock = 0;
        float previousFade = 0.0f;
        for (size_t k = 0; k < count; ++k)
        {
            const ShadowCasterData& caster = casters[size_t(keys[k].casterIndex)];
            const ShadowCasterPart& part = parts[size_t(keys[k].partIndex)];
            BaseRenderer* renderer = renderers[size_t(caster.rendererIndex)].renderer;
            // Must come before the transform is handed to the batch below, which would otherwise
            // get outdated matrices.
            if (renderer->IsTransformInfoDirty())
                renderer->RefreshTransformInfo();
            const uint32_t block = PropertyBlockIdentity(renderer->GetCustomProperties());
            const float fade = caster.lodFade;
            if (havePrevious && SameShadowCasterState(previousKey, previousBlock, previousFade, keys[k].key, block, fade))
            {
                // The pass stays applied, but the parts gathered so far are drawn first, so this
                // one does not join them in a batch.
                if (part.shader->IsBatchingDisabled(fade))
                    batch.Flush();
            }
            else
            {
                // The waiting parts belong to the previous state and must be drawn before fade,
                // cull mode or pass change.
                batch.Flush();
                SetObjectLODFade(device, passContext, fade);
                const bool casterTwoSided = (keys[k].key & kTwoSidedBit) != 0;
                // Because two-sided casters sort last, the cull mode switches at most once in this
                // loop.
                if (casterTwoSided != twoSided)
                {
                    device.SetForceCullMode(casterTwoSided ? 0 : -1);
                    twoSided = casterTwoSided;
                }
                // Billboards and the like take no normal bias while their pass is applied.
                const bool unbiased = renderer->GetRendererType() >= kFirstUnbiasedRenderer && renderer->GetRendererType() <= kLastUnbiasedRenderer;
                const int biasID = Builtins().shadowBias;
                Vector4f savedBias;
                if (unbiased && biasID >= 0)
                {
                    // Only z is cleared, the component where the directional path stores its
                    // normal bias. The depth bias in x stays in force.
                    savedBias = device.GetBuiltinParamValues().GetVector(biasID);
                    device.GetBuiltinParamValues().GetVector(biasID).z = 0.0f;
                }
                int passIndex = 0;
                Pipeform::Pass* casterPass = part.shader->GetShadowCasterPass(part.subShaderIndex, passIndex);
                pass = casterPass != nullptr ? part.material->ApplyPass(*casterPass, passContext, part.shader, passIndex) : nullptr;
                // Restored as soon as the pass is applied, so the next run starts from the view's
                // full bias.
                if (unbiased && biasID >= 0)
                    device.GetBuiltinParamValues().GetVector(biasID) = savedBias;
                // Remembered only when a run starts, so later fades are compared with the run's
                // first part.
                previousKey = keys[k].key;
                previousBlock = block;
                previousFade = fade;
                havePrevious = true;
            }
            if (pass != nullptr)
                batch.Add(renderer, renderer->GetTransformInfo(), part.subsetIndex, pass);
        }
        batch.Flush();
    }
    // Runs even if nothing was drawn. View and world return to their saved values, while depth
    // bias and cull mode go to fixed defaults. The projection is left alone, as RenderShadowMap
    // sets it anew for every view.
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
    device.SetGlobalDepthBias(0.0f, 0.0f);
    device.SetForceCullMode(-1);
}

// Returns a pool temporary that has to be released after use, or null if no texture could be had.
// The job is changed too: it receives the texture, and for point lights the casters' masks are
// rewritten.
RenderTexture* RenderShadowMap(ShadowMapJobHeader& job, Pipeform::GlobalShaderState& passContext)
{
    TempTexturePool* pool = GetTempTexturePool();
    if (pool == nullptr)
        return nullptr;
    RenderTexture* texture = pool->GetTemporary(job.width, job.height, 1, job.format, job.cube ? kTempTextureCubemap : 0u, 1, 1);
    if (texture == nullptr)
        return nullptr;
    texture->SetName("Shadowmap");
    // Filtering needs the shadow-map format. The force flag wins over the disable flag. Without
    // either, a device lacking cascade support filters shadow type 2 but not type 1.
    const bool filtered = job.format == kRTFormatShadowMap &&
                          (gGraphicsCaps.forceShadowMapFiltering ||
                           ((gGraphicsCaps.supportsShadowCascades || job.shadowType > 1) && !gGraphicsCaps.disableShadowMapFiltering));
    texture->SetFilterMode(filtered ? 1 : 0);
    texture->ApplySettings();
    if (!texture->IsCreated() && !texture->Create())
    {
        // The texture goes back to the pool on failure, as the caller gets no pointer to release.
        pool->ReleaseTemporary(texture);
        return nullptr;
    }
    job.shadowMap = texture;
    // The casters, parts, cascades and matrices are read only below this wait, since jobs may
    // still be writing them until then.
    WaitForJobGroup(job.fence);

    GfxDevice& device = GetGfxDevice();
    const ShadowBuiltins& builtins = Builtins();
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    const bool revertBackfacing = device.GetRevertBackfacing();
    // Set to true for point lights and false for all others, whatever it was before. The old value
    // returns after the last view.
    device.SetRevertBackfacing(job.lightType == kLightPoint);
    const Vector3f& position = job.lightPosition;
    // The light's own command buffers run with the shadow map as the target: before it is drawn
    // (point lights: on face 0 only) and after.
    CommandBufferEventLists* lightBuffers =
        job.visibleLight != nullptr && job.visibleLight->light != nullptr ? &job.visibleLight->light->GetCommandBuffers() : nullptr;
    const auto runLightEvent = [&](int event) {
        if (lightBuffers != nullptr)
            ExecuteCommandBufferEvent(*lightBuffers, event, passContext);
    };

    if (job.lightType == kLightPoint)
    {
        // The fourth component is the inverse range, 0.1 for a range of 10. A range of 0 gives 0
        // instead of a division by zero.
        SetBuiltinVector(device, builtins.positionRange, Vector4f(position.x, position.y, position.z, job.range > 0.0f ? 1.0f / job.range : 0.0f));
        SetBuiltinVector(device, builtins.lightPosition, Vector4f(position.x, position.y, position.z, 1.0f));
        for (int face = 0; face < 6; ++face)
        {
            RenderTexture::SetActive(texture, 0, face, kShadowTargetFlags);
            ClearShadowTarget(passContext);
            if (face == 0)
                runLightEvent(kLightEventBeforeShadowMap);
            SetMatrices(device, job.pointProjections[face], job.pointViews[face]);
            // A caster outside the face's four side planes stays out of it.
            Plane planes[6];
            ExtractProjectionPlanes(job.pointProjections[face] * job.pointViews[face], planes);
            for (ShadowCasterData& caster : job.casters)
                caster.cascadeMask = IntersectAABBPlanesMasked(*caster.bounds, planes, 15) ? 1u : 0u;
            // A range of 10 gives planes at 0.01 and 10.1, and a range of 0.5 gives 0.005 and
            // 0.505.
            SetProjectionParams(passContext, std::min(0.01f, job.range * 0.01f), job.range * 1.01f);
            RenderShadowCasters(0, job.cullData, passContext, job.casters, job.casterParts, job.renderers);
        }
    }
    else if (job.lightType == kLightDirectional)
    {
        // The fourth component is 0 for a direction, where the other light types pass 1 with a
        // position.
        SetBuiltinVector(device, builtins.lightPosition, Vector4f(job.lightDirection.x, job.lightDirection.y, job.lightDirection.z, 0.0f));
        RenderTexture::SetActive(texture, 0, -1, kShadowTargetFlags);
        ClearShadowTarget(passContext);
        runLightEvent(kLightEventBeforeShadowMap);
        const bool softNormalBias = job.shadowType == kLightShadowsSoft && gGraphicsCaps.shaderLevel >= 30 && gGraphicsCaps.supportsShadowCascades &&
                                    AreSoftShadowsEnabled();
        // Soft filtering reads a wider area of the map, so the offset grows with it: 0.4 becomes
        // 1.0.
        const float normalBias = job.normalBias * (softNormalBias ? 2.5f : 1.0f);
        for (int row = 0; row < job.cascadeRows; ++row)
            for (int column = 0; column < job.cascadeColumns; ++column)
            {
                // Tiles are numbered row by row: with two columns, row 1 and column 0 is cascade
                // 2.
                const int k = row * job.cascadeColumns + column;
                // The grid can have more tiles than cascades, such as three cascades in two by
                // two. Unused and invalid tiles keep their cleared content.
                if (k >= job.cascadeCount || !job.cascades[k].valid)
                    continue;
                const ShadowCascade& cascade = job.cascades[k];
                SetMatrices(device, cascade.projection, cascade.view);
                // Read after SetMatrices, since it must be the device's form of this cascade's
                // projection.
                const float p = device.GetDeviceProjectionMatrix().Get(2, 2);
                // The factor p turns the bias into the cascade's depth scale: 0.05 with p = -0.02
                // gives 0.001. The normal bias is measured in texels, so 0.4 with texel sizes 0.01
                // and 0.02 gives 0.008.
                SetBuiltinVector(device, builtins.shadowBias,
                                 Vector4f(-job.bias * p, 1.0f, normalBias * std::max(cascade.texelSizeX, cascade.texelSizeY), 0.0f));
                SetProjectionParams(passContext, cascade.nearPlane, cascade.farPlane);
                // One cascade keeps a texel free on every side.
                const RectInt tile = job.cascadeCount == 1
                                         ? RectInt(column * job.tileWidth + 1, row * job.tileHeight + 1, job.tileWidth - 2, job.tileHeight - 2)
                                         : RectInt(column * job.tileWidth, row * job.tileHeight, job.tileWidth, job.tileHeight);
                // The clear above covered the whole texture once, and from here each cascade draws
                // into its own tile. A single 1024 by 1024 tile becomes the rectangle (1, 1, 1022,
                // 1022).
                device.SetViewport(tile);
                RenderShadowCasters(k, job.cullData, passContext, job.casters, job.casterParts, job.renderers);
            }
    }
    else
    {
        // Any type that is neither point nor directional is drawn as a spot light, with one view
        // over the whole texture.
        SetBuiltinVector(device, builtins.lightPosition, Vector4f(position.x, position.y, position.z, 1.0f));
        RenderTexture::SetActive(texture, 0, -1, kShadowTargetFlags);
        ClearShadowTarget(passContext);
        runLightEvent(kLightEventBeforeShadowMap);
        SetMatrices(device, job.spotProjection, job.spotView);
        // The bias is passed on without the projection scale used for cascades, and z = 0 means no
        // normal bias.
        SetBuiltinVector(device, builtins.shadowBias, Vector4f(job.bias * (gGraphicsCaps.doubleSpotShadowBias ? 2.0f : 1.0f), 0.0f, 0.0f, 0.0f));
        // The near value is 4 percent of the range, so 0.4 for a range of 10.
        SetProjectionParams(passContext, job.range * 0.04f, job.range);
        RenderShadowCasters(0, job.cullData, passContext, job.casters, job.casterParts, job.renderers);
    }

    device.SetRevertBackfacing(revertBackfacing);
    // The shadow map is still the target here, with face 5 active for point lights. Wireframe
    // stays off until these command buffers have run.
    runLightEvent(kLightEventAfterShadowMap);
    device.SetWireframe(wireframe);
    return texture;
}
