#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Graphics/Renderers/BaseRenderer.h"
#include "Runtime/Graphics/Renderers/BatchInstance.h"
#include "Runtime/Camera/RenderLoops/LightmapSTSetter.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderPropertyBlock.h"

class ChannelBindingMap;
class GfxDevice;
namespace Pipeform
{
struct GlobalShaderState;
}

// Sits between a render loop and the renderers: collects consecutive draws of one applied pass and
// renderer type and hands them to the renderer's batched drawing in one call. One per loop run, on
// the stack, main thread only. Its owner flushes before anything that changes state outside the
// batch (a new pass, a light, SH or probe inputs, a queue boundary) and at the end.
class BatchRenderer
{
public:
    BatchRenderer();
    // Collects into a caller's kept array (its capacity reused from run to run); the array, emptied,
    // goes back to the caller when the batch renderer ends.
    explicit BatchRenderer(dynamic_array<BatchInstance>& keptInstances);
    ~BatchRenderer();
    BatchRenderer(const BatchRenderer&) = delete;
    BatchRenderer& operator=(const BatchRenderer&) = delete;

    // Queues the draw when it may join the collected ones, else flushes them and draws or starts
    // a new collection.
    void Add(BaseRenderer* renderer, const TransformInfo& transformInfo, int subsetIndex, const ChannelBindingMap* pass);
    void Flush();
    // Draws at once, never queued (the forward loop's additive passes).
    void DrawImmediate(BaseRenderer* renderer, const TransformInfo& transformInfo, int subsetIndex, const ChannelBindingMap* pass);
    // Uploads the pending per-draw properties to the device and empties them.
    void ApplyPendingProperties();

    bool HasQueuedDraws() const { return !instances.empty(); }
    ShaderPropertyBlock& GetPendingProperties() { return pendingProperties; }

    ShaderPropertyBlock pendingProperties;
    GfxDevice* device;
    dynamic_array<BatchInstance> instances;
    const ChannelBindingMap* lastPass = nullptr;
    uint8_t lastRendererType = 0;
    uint8_t allowDynamicBatching = 1;

private:
    dynamic_array<BatchInstance>* m_KeptInstances = nullptr;
};

// Per-object LOD cross-fade: the device's fade (its magnitude) and the two fade keywords of the
// pass context (crossfade for a positive fade, percentage for a negative one).
void SetObjectLODFade(GfxDevice& device, Pipeform::GlobalShaderState& context, float fade);
// Per-object winding sign: orlen_WorldTransformParams.w is -1 for a mirrored transform, else 1.
void SetObjectMirrored(GfxDevice& device, bool mirrored);

// The lightmap scale-offset setter works with the loop's batch through this view.
class BatchRendererLightmapST final : public LightmapSTBatch
{
public:
    explicit BatchRendererLightmapST(BatchRenderer& batch) : m_Batch(batch) {}
    bool HasQueuedDraws() const override { return m_Batch.HasQueuedDraws(); }
    void Flush() override { m_Batch.Flush(); }
    ShaderPropertyBlock& GetPendingProperties() override { return m_Batch.GetPendingProperties(); }

private:
    BatchRenderer& m_Batch;
};

