/*
 * Collects consecutive draws that share a pass and a renderer type and issues them together. Add
 * uploads pending properties, flushes when the new draw cannot join, then queues it or draws it at
 * once; Flush empties the queue through one renderer. The queue, the last pass and the last
 * renderer type are the shared state, and the last two describe what is queued. The free functions
 * set the per-object fade and winding inputs that sit beside the batch.
 */
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Graphics/Renderers/Meshes/PropertyBlockSheet.h"
#include "Runtime/Camera/Core/RenderingProjectSettings.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/ShaderPropertySheet.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderKeywords.h"

namespace
{

// The ID is kept once found; while it is still negative, each call searches again.
int GetWorldTransformParamsVectorID()
{
    static int id = -1;
    if (id < 0)
        FindBuiltinVector("orlen_WorldTransformParams", &id);
    return id;
}
} // namespace

BatchRenderer::BatchRenderer() : device(&GetGfxDevice()), instances(kMemTempAlloc)
{
    ORLEN_ASSERT_MAIN_THREAD();
    instances.reserve(128);
}

// The queue is built with the kept array's memory label, so that swapping here and in the
// destructor exchanges storage between arrays of the same label.
BatchRenderer::BatchRenderer(dynamic_array<BatchInstance>& keptInstances)
    : device(&GetGfxDevice()), instances(keptInstances.get_label()), m_KeptInstances(&keptInstances)
{
    ORLEN_ASSERT_MAIN_THREAD();
    keptInstances.clear();
    instances.swap(keptInstances);
}

BatchRenderer::~BatchRenderer()
{
    if (m_KeptInstances == nullptr)
        return;
    instances.clear();
    instances.swap(*m_KeptInstances);
}

void BatchRenderer::ApplyPendingProperties()
{
    PropertyBlockSheet sheet(pendingProperties);
    device->SetShaderProperties(sheet);
    pendingProperties.Clear();
}

void BatchRenderer::Add(BaseRenderer* renderer, const TransformInfo& transformInfo, int subsetIndex, const ChannelBindingMap* pass)
{
    // A pass that could not be applied draws nothing.
    if (pass == nullptr || renderer == nullptr)
        return;
    // This upload comes before a possible flush, so whoever writes pending properties must flush
    // first; otherwise the draws already queued would be issued with the new values.
    if (pendingProperties.GetPropertyCount() > 0)
        ApplyPendingProperties();
    const bool batchable = (pass->GetFlags() & ChannelBindingMap::kAllowsBatching) != 0 && renderer->SupportsRenderMultiple();
    // An unbatchable draw flushes even when pass and type match, which keeps the drawing order.
    // Three queued draws of one type followed by one of another type become one RenderMultiple of
    // three and a new queue of one.
    if (pass != lastPass || renderer->GetRendererType() != lastRendererType || !batchable)
    {
        Flush();
        lastPass = pass;
        lastRendererType = renderer->GetRendererType();
    }
    if (batchable)
    {
        BatchInstance& instance = instances.push_back(BatchInstance());
        instance.worldMatrix = transformInfo.worldMatrix;
        instance.renderer = renderer;
        instance.subsetIndex = subsetIndex;
        instance.transformType = transformInfo.transformType;
        return;
    }
    device->SetWorldMatrixAndType(transformInfo.worldMatrix, static_cast<uint32_t>(transformInfo.transformType));
    renderer->Render(subsetIndex, *pass);
}

void BatchRenderer::Flush()
{
    if (instances.empty())
        return;
    if (instances.size() == 1)
    {
        // A lone draw needs no list: it takes the plain path with its own matrix, as in Add.
        const BatchInstance& instance = instances[0];
        device->SetWorldMatrixAndType(instance.worldMatrix, static_cast<uint32_t>(instance.transformType));
        instance.renderer->Render(instance.subsetIndex, *lastPass);
    }
    else
    {
        BatchInstanceList list;
        list.instances = instances.data();
        list.count = static_cast<uint32_t>(instances.size());
        list.dynamicBatching = (allowDynamicBatching != 0 && IsDynamicBatchingEnabledByBuild()) ? 1 : 0;
        // The first renderer can draw for the whole list because Add lets in just one pass and one
        // renderer type at a time.
        instances[0].renderer->RenderMultiple(&list, *lastPass);
    }
    // Cleared after the draw, since the list points into this array.
    instances.clear();
}

// Leaves the queue alone, so draws collected earlier are still issued later than this one.
void BatchRenderer::DrawImmediate(BaseRenderer* renderer, const TransformInfo& transformInfo, int subsetIndex, const ChannelBindingMap* pass)
{
    if (pass == nullptr || renderer == nullptr)
        return;
    if (pendingProperties.GetPropertyCount() > 0)
        ApplyPendingProperties();
    device->SetWorldMatrixAndType(transformInfo.worldMatrix, static_cast<uint32_t>(transformInfo.transformType));
    renderer->Render(subsetIndex, *pass);
}

void SetObjectLODFade(GfxDevice& device, Pipeform::GlobalShaderState& context, float fade)
{
    constexpr int percentage = ShaderKeyword::kLODFadePercentage;
    constexpr int crossfade = ShaderKeyword::kLODFadeCrossfade;
    device.SetLODFade(std::fabs(fade));
    // Both go off first, so a change of sign between objects cannot leave two fade keywords on; a
    // fade of zero leaves both off.
    context.keywords.Disable(percentage);
    context.keywords.Disable(crossfade);
    if (fade > 0.0f)
        context.keywords.Enable(crossfade);
    else if (fade < 0.0f)
        context.keywords.Enable(percentage);
}

void SetObjectMirrored(GfxDevice& device, bool mirrored)
{
    const int id = GetWorldTransformParamsVectorID();
    if (id >= 0)
        device.GetBuiltinParamValues().GetVector(id).w = mirrored ? -1.0f : 1.0f;
}

