/*
 * Draws particle systems singly or in batches. RenderParticles chooses the storage, sorts it,
 * prepares colours and sizes, computes the pass constants and hands over to the mesh or quad
 * writers; particles of descendants without a renderer are first gathered into a temporary
 * world-space storage. RenderParticleBatches packs consecutive renderers into batches, and a flush
 * lets RenderParticles fill one shared vertex chunk that is then drawn once. The view matrix is
 * read from the device, so it must be set before a call. Working buffers are temporary and freed
 * before RenderParticles returns.
 */
#include "Runtime/Particles/Rendering/ParticleRenderPass.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/GfxDevice/Core/DynamicVBO.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Meshes/VertexFormat.h"
#include "Runtime/Graphics/Renderers/BatchInstance.h"
#include "Runtime/Graphics/Renderers/Meshes/PropertyBlockSheet.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/Rendering/ParticleMeshes.h"
#include "Runtime/Particles/Rendering/ParticleQuads.h"
#include "Runtime/Particles/Rendering/ParticleRenderData.h"
#include "Runtime/Particles/Rendering/ParticleSorting.h"
#include "Runtime/Particles/Rendering/ParticleSystemRenderer.h"
#include "Runtime/Particles/Rendering/RendererlessDescendants.h"

namespace
{
VertexDeclaration* QuadDeclaration(const ChannelBindingMap& channels)
{
    static CachedVertexFormat s_QuadFormat(kParticleQuadChannels);
    return s_QuadFormat.Get()->GetVertexDeclaration(channels.GetChannelMask(), nullptr);
}

// One system's share of GatherParticles; false when its particles no longer fit.
bool GatherOwnParticles(ParticleSystem& system, ParticleStorage& combined, ParticleRenderData& data, uint64_t& offset, bool withAxes)
{
    const ParticleStorage& own = system.GetParticles();
    const uint64_t count = own.GetCount();
    // The offset grows only after this test has passed, so it stays within the combined count and
    // the unsigned subtraction cannot wrap.
    if (count > combined.GetCount() - offset)
        return false;
    if (count != 0)
    {
        combined.AppendFrom(own, offset, withAxes, false);
        // Particles that move with their transform are brought to world space here, so that one
        // identity matrix serves the whole combined storage. Positions take the translation;
        // velocities and axes do not.
        if (system.GetSettings().moveWithTransform)
        {
            const Matrix4x4f& toWorld = system.GetState().localToWorld;
            for (uint64_t i = offset; i < offset + count; ++i)
            {
                combined.position[i] = toWorld.MultiplyPoint3(combined.position[i]);
                combined.velocity[i] = toWorld.MultiplyVector3(combined.velocity[i]);
                combined.animatedVelocity[i] = toWorld.MultiplyVector3(combined.animatedVelocity[i]);
                if (withAxes)
                    combined.rotationAxis[i] = toWorld.MultiplyVector3(combined.rotationAxis[i]);
            }
        }
        // Each system fills only its own range, end excluded, so that its own modules decide its
        // particles' colours and sizes.
        system.PrepareRenderData(combined, data, offset, offset + count);
        offset += count;
    }
    return true;
}

// Copies the particles of the system and its renderer-less descendants into the combined storage
// in world space, each system preparing the render data of its own range. A system whose particles
// no longer fit (they were counted for a smaller room) ends the gathering.
bool GatherParticles(ParticleSystem& system, ParticleStorage& combined, ParticleRenderData& data, uint64_t& offset, bool withAxes)
{
    if (!GatherOwnParticles(system, combined, data, offset, withAxes))
        return false;
    bool complete = true;
    ForEachRendererlessDescendant(system, [&](ParticleSystem& below) {
        // Once one system does not fit, the short circuit keeps later ones from being appended.
        complete = complete && GatherOwnParticles(below, combined, data, offset, withAxes);
        return complete;
    });
    return complete;
}

// The largest size a particle may be drawn with, as constant + slope × camera-space depth: a share
// of the view width at the particle's distance (at any distance for an orthographic camera).
void ComputeScreenSizeLimit(const ParticleSystemRenderer& renderer, ParticleRenderParams& params)
{
    const CameraRegistry* registry = GetCameraRegistryPtr();
    const Camera* camera = registry != nullptr ? registry->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return; // no camera, no limit
    const Rectf rect = camera->GetPixelRect();
    const float far = camera->GetFarClipPlane();
    const Vector3f left = camera->ScreenToWorldPoint(Vector3f(rect.x, rect.y, far));
    const Vector3f right = camera->ScreenToWorldPoint(Vector3f(rect.x + rect.width, rect.y, far));
    const float width = Magnitude(right - left);
    if (camera->GetOrthographic())
    {
        params.maxSizeConstant = width * renderer.GetMaxParticleSize();
        params.maxSizeSlope = 0.0f;
    }
    else
    {
        // In perspective the visible width grows in proportion to distance, so the far plane's
        // width divided by far is the width per unit of depth; the minus sign matches view-space
        // z, negative in front. Far 1000, width 2000 and a maximum size of 0.5 give slope -1: at z
        // = -10 the limit is 10, half of the 20 units visible there.
        params.maxSizeSlope = -(width * renderer.GetMaxParticleSize()) / far;
        params.maxSizeConstant = 0.0f;
    }
}

Vector3f NormalizedOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    // A vector too short to have a usable direction is not divided by its length.
    return length > 1e-5f ? v / length : Vector3f();
}

void ComputePassParameters(ParticleSystem& system, const ParticleSystemRenderer& renderer, int mode, bool hasSheet, ParticleRenderParams& params)
{
    GfxDevice& device = GetGfxDevice();
    params.settings = &renderer;
    params.viewMatrix = device.GetViewMatrix();
    // The caller must have set simulationToWorld by now, as this product depends on it.
    MultiplyMatrices4x4(params.viewMatrix, params.simulationToWorld, params.simulationToView);
    InvertMatrix4x4General3D(params.viewMatrix, params.viewToWorld);
    const CameraRegistry* registry = GetCameraRegistryPtr();
    if (const Camera* camera = registry != nullptr ? registry->GetCurrentCamera() : nullptr)
        params.cameraVelocityInView = params.viewMatrix.MultiplyVector3(camera->GetVelocity());
    // Meshes count up to the first empty slot; one after a gap is not drawn. The params keep bare
    // pointers into the renderer's index lists, which must stay unchanged until the pass has
    // drawn.
    for (int i = 0; i < ParticleSystemRenderer::kMaxMeshes && renderer.GetCachedMesh(i) != nullptr; ++i)
    {
        params.meshIndexLists[i] = renderer.GetCachedMeshIndices(i).data();
        params.meshIndexCounts[i] = uint32_t(renderer.GetCachedMeshIndices(i).size());
        params.meshCount = i + 1;
    }
    system.GetTileCounts(params.tilesX, params.tilesY);
    params.tileCount = float(params.tilesX) * float(params.tilesY);
    params.invTilesX = 1.0f / float(params.tilesX);
    params.invTilesY = 1.0f / float(params.tilesY);
    params.hasSheet = hasSheet;
    ComputeScreenSizeLimit(renderer, params);

    Vector3f axisA(-1.0f, 0.0f, 0.0f), axisB(0.0f, 0.0f, 1.0f);
    if (mode == kParticleRenderUprightVertical)
    {
        // Upright quads keep world up as one axis and take a level one across the view, so they
        // turn with the camera only about the vertical. For a camera looking along world +Z, u is
        // (0, 0, -1) and axisA is (-1, 0, 0).
        const Vector3f u = params.viewMatrix.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f));
        axisA = NormalizedOrZero(Vector3f(u.z, 0.0f, -u.x));
        axisB = Vector3f(0.0f, 1.0f, 0.0f);
    }
    // Stored in view space, because the axis writer takes its offsets back to world space with
    // viewToWorld.
    params.axisA = params.viewMatrix.MultiplyVector3(axisA);
    params.axisB = params.viewMatrix.MultiplyVector3(axisB);

    // The setting blends two kinds of normal: at 0 the normals point outwards from the centre, and
    // at 1 theta is 90 degrees and all four corners share the base normal.
    const float theta = renderer.GetNormalDirection() * 90.0f * 0.017453292f;
    Vector3f direction(0.0f, 0.0f, 1.0f);
    if (mode == kParticleRenderFlatHorizontal || mode == kParticleRenderUprightVertical)
        direction = params.viewMatrix.MultiplyVector3(NormalizedOrZero(Cross(params.axisA, params.axisB)));
    params.baseNormal = params.viewToWorld.MultiplyVector3(direction) * std::sin(theta);
    // Facing corner offsets are longer than h by the square root of 2, so 0.7071 brings their lean
    // back to that of the other modes.
    params.cornerNormalWeight = std::cos(theta) * (mode == kParticleRenderFacingCamera ? 0.70710677f : 1.0f);
}

// The quads in chunks of the device's dynamic buffer; a chunk that cannot be had ends the drawing.
void DrawQuadsInOwnChunks(const ParticleRenderParams& params, const ParticleStorage& storage, const ParticleRenderData& data,
                          const ChannelBindingMap& channels, uint64_t count, int mode)
{
    GfxDevice& device = GetGfxDevice();
    // The vertices are already in world space, so the world matrix must add nothing.
    device.SetWorldMatrix(Matrix4x4f::identity);
    DynamicVBO& vbo = device.GetDynamicVBO();
    for (uint64_t done = 0; done < count;)
    {
        // 12000 particles are drawn as chunks of 5333, 5333 and 1334 quads.
        const uint64_t quads = std::min(count - done, kMaxParticleQuadsPerChunk);
        const uint32_t vertices = uint32_t(quads * 4);
        DynamicVBOChunkHandle chunk;
        if (!vbo.GetChunk(kParticleQuadStride, vertices, 0, kPrimitiveQuads, chunk))
            return;
        WriteQuads(params, storage, data, static_cast<ParticleQuadVertex*>(chunk.vertices), done, quads, mode);
        vbo.ReleaseChunk(chunk, vertices, 0);
        vbo.DrawChunk(chunk, &channels, QuadDeclaration(channels));
        done += quads;
    }
}

// The systems of one renderer batch and the particles each brings.
struct BatchEntry
{
    // Null for a renderer that is not attached; its count is then 0 and the flush skips it.
    ParticleSystem* system;
    const ParticleSystemRenderer* renderer;
    uint64_t count;
};

// Up to 5333 particles go through one shared chunk and one draw. A larger total arrives only as a
// single entry, which gets a null destination and so draws its own chunks.
void FlushBatch(const BatchEntry* entries, uint64_t entryCount, uint64_t total, const ChannelBindingMap& channels)
{
    GfxDevice& device = GetGfxDevice();
    // The first renderer's property block serves the whole batch, so batched renderers must agree
    // on it.
    if (entryCount > 0)
        if (ShaderPropertyBlock* properties = entries[0].renderer->GetCustomProperties())
        {
            PropertyBlockSheet sheet(*properties);
            device.SetShaderProperties(sheet);
        }
    DynamicVBO& vbo = device.GetDynamicVBO();
    DynamicVBOChunkHandle chunk;
    const bool shared = total <= kMaxParticleQuadsPerChunk;
    if (shared && !vbo.GetChunk(kParticleQuadStride, uint32_t(total * 4), 0, kPrimitiveQuads, chunk))
        return;
    uint64_t written = 0;
    for (uint64_t e = 0; e < entryCount; ++e)
    {
        const BatchEntry& entry = entries[e];
        if (entry.system == nullptr || entry.count == 0)
            continue;
        // A shared chunk holds total quads; an entry whose particles grew since they were counted
        // writes only what still fits.
        const uint64_t count = shared ? std::min(entry.count, total - written) : entry.count;
        if (count == 0)
            continue;
        ParticleQuadVertex* destination = shared ? static_cast<ParticleQuadVertex*>(chunk.vertices) + written * 4 : nullptr;
        RenderParticles(*entry.system, *entry.renderer, channels, destination, count);
        written += count;
    }
    if (!shared)
        return;
    // The chunk is closed with the vertices accounted for, which can be fewer than the total it
    // was sized for.
    vbo.ReleaseChunk(chunk, uint32_t(written * 4), 0);
    device.SetWorldMatrixAndType(Matrix4x4f::identity, 0);
    vbo.DrawChunk(chunk, &channels, QuadDeclaration(channels));
    // A quad is two triangles and four vertices. A lone renderer has been merged with nothing, so
    // it adds no batch statistics.
    if (entryCount >= 2)
        device.AddDynamicBatchStats(int(written * 2), int(written * 4), int(entryCount));
}
} // namespace

void PrepareRotationAxes(ParticleSystem& system)
{
    system.EnableRotationAxes();
    ForEachRendererlessDescendant(system, [](ParticleSystem& below) {
        below.EnableRotationAxes();
        return true;
    });
}

void RenderParticles(ParticleSystem& system, const ParticleSystemRenderer& renderer, const ChannelBindingMap& channels,
                     ParticleQuadVertex* destination, uint64_t count)
{
    const int mode = renderer.GetRenderMode();
    const int sortMode = renderer.GetSortMode();
    const bool meshes = mode == kParticleRenderMeshInstances;
    Matrix4x4f cameraToWorld;
    InvertMatrix4x4Full(GetGfxDevice().GetViewMatrix(), cameraToWorld);

    // Children without a renderer add particles: they are drawn from one combined storage. A
    // destination holds count quads, never more.
    const bool combine = system.GetParticleCount() < count;
    if (!combine)
        count = destination != nullptr ? std::min(count, system.GetParticleCount()) : system.GetParticleCount();
    if (count == 0)
        return;
    // The axes must exist in every source system before the gathering copies them.
    if (meshes)
        PrepareRotationAxes(system);

    ParticleStorage combined;
    void* block = nullptr;
    if (combine)
    {
        if (meshes)
            combined.EnableRotationAxes();
        // Sized by the most bytes a particle can take. The combined storage only views this block,
        // so it is freed by hand at the end.
        block = ORLEN_MALLOC(kMemTempAlloc, count * ParticleStorage::GetMaxBytesPerParticle());
        combined.ViewExternal(block, count);
    }
    ParticleStorage& storage = combine ? combined : system.GetParticles();

    ParticleRenderParams params;
    // Combined particles are already in world space, so only a system drawn from its own storage
    // needs its transform.
    if (!combine && system.GetSettings().moveWithTransform && system.IsAttached())
        if (const Transform* transform = system.GetGameObject().GetTransformComponent())
            params.simulationToWorld = transform->GetLocalToWorldMatrixNoScale();

    ParticleRenderData data;
    data.capacity = count;
    data.colors = static_cast<ColorRGBA32*>(ORLEN_MALLOC(kMemTempAlloc, count * sizeof(ColorRGBA32)));
    data.sizes = static_cast<float*>(ORLEN_MALLOC(kMemTempAlloc, count * sizeof(float)));
    if (combine)
    {
        uint64_t offset = 0;
        GatherParticles(system, combined, data, offset, meshes);
        // The gathering can stop early or find fewer particles, so from here on only those really
        // copied count.
        count = offset;
        combined.Resize(count); // shrinking keeps the external arrays where they are
        // Colours and sizes were prepared system by system before this sort, so they must be
        // swapped along with the particles.
        if (sortMode != kParticleSortUnsorted)
            SortParticles(cameraToWorld, combined, sortMode, &data);
    }
    else
    {
        if (system.GetUVModule().enabled)
            data.sheetPositions = static_cast<float*>(ORLEN_MALLOC(kMemTempAlloc, count * sizeof(float)));
        // Here the sort comes first and the render data is then made in sorted order, so nothing
        // else needs swapping. It reorders the system's own storage in place.
        if (sortMode != kParticleSortUnsorted)
        {
            Matrix4x4f sortMatrix;
            MultiplyMatrices3x4(cameraToWorld, params.simulationToWorld, sortMatrix);
            SortParticles(sortMatrix, storage, sortMode, nullptr);
        }
        system.PrepareRenderData(storage, data, 0, count);
    }

    ComputePassParameters(system, renderer, mode, data.sheetPositions != nullptr, params);
    // With a destination the quads are only written; the caller owns the chunk and draws it after
    // its last system.
    if (meshes)
        RenderMeshParticles(params, storage, data, channels);
    else if (destination != nullptr)
        WriteQuads(params, storage, data, destination, 0, count, mode);
    else
        DrawQuadsInOwnChunks(params, storage, data, channels, count, mode);

    ORLEN_FREE(kMemTempAlloc, data.colors);
    ORLEN_FREE(kMemTempAlloc, data.sizes);
    if (data.sheetPositions != nullptr)
        ORLEN_FREE(kMemTempAlloc, data.sheetPositions);
    if (block != nullptr)
        ORLEN_FREE(kMemTempAlloc, block);
}

void RenderParticleBatches(const BatchInstanceList& instances, const ChannelBindingMap& channels)
{
    dynamic_array<BatchEntry> entries(kMemTempAlloc);
    entries.reserve(instances.count);
    for (uint32_t i = 0; i < instances.count; ++i)
    {
        const auto* renderer = static_cast<const ParticleSystemRenderer*>(instances.instances[i].renderer);
        auto* system = renderer->IsAttached()
                           ? static_cast<ParticleSystem*>(renderer->GetGameObject().FindComponentDerivedFrom(kClassParticleSystem))
                           : nullptr;
        uint64_t count = 0;
        if (system != nullptr)
            ParticleSystemRenderer::CountParticles(*system, count, true);
        entries.push_back(BatchEntry{system, renderer, count});
    }
    // start is the first entry not yet flushed and total the particles gathered since. Counts of
    // 3000, 2000, 1000 and 6000 give one batch of the first two, one of the third, and the fourth
    // alone in its own chunks.
    uint64_t start = 0, total = 0;
    for (uint64_t i = 0; i < entries.size();)
    {
        const uint64_t count = entries[i].count;
        if (total + count <= kMaxParticleQuadsPerChunk)
        {
            total += count;
            ++i;
        }
        else if (total == 0)
        {
            FlushBatch(&entries[i], 1, count, channels);
            start = ++i;
        }
        else
        {
            // i stays where it is, so the entry that did not fit is tried again against an empty
            // batch.
            FlushBatch(&entries[start], i - start, total, channels);
            start = i;
            total = 0;
        }
    }
    // The loop flushes only when an entry does not fit, so the last batch is still waiting here.
    if (total > 0)
        FlushBatch(&entries[start], entries.size() - start, total, channels);
}
