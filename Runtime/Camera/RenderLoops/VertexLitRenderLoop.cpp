/*
 * Draws a list of objects with vertex lighting. RenderVertexLitLoop gathers each object's lights
 * and accepted passes into a VertexLitFrame, sorts the pass entries in the opaque or the
 * transparent order and hands the frame to DrawPasses. That walks the entries once and sets pass,
 * lights and lightmaps only where consecutive entries differ, so the sort decides how well draws
 * are batched. Entries refer to their object by index, so the object list must keep its order
 * until drawing has ended.
 */
#include "Runtime/Camera/RenderLoops/VertexLitRenderLoop.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Camera/RenderLoops/LightmapSTSetter.h"
#include "Runtime/Camera/RenderLoops/ObjectLighting.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopCustomRenderers.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPassState.h"
#include "Runtime/Camera/RenderLoops/RenderObjectPassKey.h"
#include "Runtime/Camera/RenderLoops/RenderingCommandBufferPlayback.h"
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Renderers/CullResults.h"
#include "Runtime/Lighting/LightSetup.h"
#include "Runtime/Lighting/LightingSceneInputs.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Pipeform/ParsedShader.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"

namespace
{
// The keys both orders share after their own leading ones: first passes first, the distance bucket
// when asked, then what keeps consecutive draws in one state (lightmap, static batch, material,
// pass). Negative, zero or positive as a sorts before, with or after b.
int CompareFirstPassAndDrawState(const RenderObjectData& x, const VertexLitPassEntry& a, const RenderObjectData& y, const VertexLitPassEntry& b,
                                 bool distanceBuckets)
{
    // Called only for values already known to differ, so equality needs no answer here.
    auto order = [](auto u, auto v) { return u < v ? -1 : 1; };
    if (a.IsFirstPass() != b.IsFirstPass())
        return a.IsFirstPass() ? -1 : 1;
    // Whole buckets are compared, not exact distances, so objects at a similar distance stay tied
    // and can still be grouped by the keys below.
    if (distanceBuckets && GetDistanceBucket(x.distance) != GetDistanceBucket(y.distance))
        return order(GetDistanceBucket(x.distance), GetDistanceBucket(y.distance));
    // Only the low 16 bits are compared; the high half holds a second index that DrawPasses hands
    // on separately.
    if ((x.lightmapIndex & 0xFFFF) != (y.lightmapIndex & 0xFFFF))
        return order(x.lightmapIndex & 0xFFFF, y.lightmapIndex & 0xFFFF);
    if (x.staticBatchIndex != y.staticBatchIndex)
        return order(x.staticBatchIndex, y.staticBatchIndex);
    // A missing material counts as ID 0.
    const int xMaterial = x.material != nullptr ? x.material->GetInstanceID() : 0;
    const int yMaterial = y.material != nullptr ? y.material->GetInstanceID() : 0;
    if (xMaterial != yMaterial)
        return order(xMaterial, yMaterial);
    if (a.GetPassIndex() != b.GetPassIndex())
        return order(a.GetPassIndex(), b.GetPassIndex());
    return 0;
}

// The lights the cull gave the object, as the vertex-light set-up takes them.
struct ObjectVertexLights
{
    // Positions in VertexLitFrame::lights. They are indices and not pointers because that array
    // still grows while later objects are collected, and its storage may move.
    uint32_t begin = 0;
    uint32_t count = 0;
};

struct VertexLitFrame
{
    // The frame only refers to the loop and the object list, so it must not outlive the call that
    // made it.
    RenderLoop& loop;
    dynamic_array<RenderObjectData>& objects;
    const bool opaque;
    // One entry for each accepted pass, so an object may have none or several. After the sort,
    // only objectIndex leads back to the object.
    dynamic_array<VertexLitPassEntry> entries{kMemTempAlloc};
    // Indexed by object, not by entry: the passes of one object share a range.
    dynamic_array<ObjectVertexLights> lightRanges{kMemTempAlloc};
    dynamic_array<const VisibleLight*> lights{kMemTempAlloc};

    VertexLitFrame(RenderLoop& renderLoop, dynamic_array<RenderObjectData>& list, bool isOpaque) : loop(renderLoop), objects(list), opaque(isOpaque) {}

    bool SameLights(uint32_t a, uint32_t b) const
    {
        const ObjectVertexLights& x = lightRanges[a];
        const ObjectVertexLights& y = lightRanges[b];
        // Compares the pointers in order, so the same lights in another order count as different.
        // The counts are compared first because std::equal gets no end for the second range and
        // would otherwise read past it. Two empty ranges are equal.
        return x.count == y.count && std::equal(lights.begin() + x.begin, lights.begin() + x.begin + x.count, lights.begin() + y.begin);
    }
};

void CollectObjectLights(VertexLitFrame& frame, const RenderObjectData& object, const dynamic_array<VisibleLight>& visibleLights)
{
    ObjectVertexLights range;
    range.begin = static_cast<uint32_t>(frame.lights.size());
    const CullResults* results = frame.loop.cullResults;
    // The offsets have one element more than there are nodes, and node n owns the lights from
    // offsets[n] up to offsets[n + 1]. For three nodes the offsets 0, 2, 2, 5 mean two, no and
    // three lights. A table of another size is not used, and the object then gets no lights.
    if (results != nullptr && results->perObjectLightOffsets.size() == results->visibleNodes.size() + 1 && !results->visibleNodes.empty())
    {
        // The index comes from the pointer's place in the array, so visibleNode has to point into
        // this cull's own nodes.
        const size_t node = static_cast<size_t>(object.visibleNode - results->visibleNodes.data());
        if (node < results->visibleNodes.size())
        {
            for (uint32_t i = results->perObjectLightOffsets[node]; i < results->perObjectLightOffsets[node + 1]; ++i)
            {
                const int32_t index = results->perObjectLights[i].lightIndex;
                // Entries without a usable light are left out, so count can be smaller than the
                // offsets suggest. The address is kept, so visibleLights must not change until
                // drawing has ended.
                if (index >= 0 && size_t(index) < visibleLights.size() && visibleLights[size_t(index)].light != nullptr)
                    frame.lights.push_back(&visibleLights[size_t(index)]);
            }
        }
    }
    range.count = static_cast<uint32_t>(frame.lights.size()) - range.begin;
    // Pushed even when empty: each object adds exactly one range, which keeps lightRanges[k] the
    // range of object k.
    frame.lightRanges.push_back(range);
}

// The state compared between consecutive entries: pass key, pass and the object's lights.
struct VertexLitDrawState
{
    RenderObjectPassKey key;
    const Pipeform::Pass* pass = nullptr;
    uint32_t objectIndex = 0;
    // False until the first entry has set its state, which forces that entry through the full
    // set-up.
    bool valid = false;
};

void DrawPasses(VertexLitFrame& frame, bool clearFirst)
{
    RenderLoop& loop = frame.loop;
    GfxDevice& device = GetGfxDevice();
    Pipeform::GlobalShaderState& context = Pipeform::GetGlobalShaderState();
    device.SetViewMatrix(loop.worldToCameraMatrix);
    if (clearFirst)
        loop.camera->ClearForRenderLoop(false);
    if (const RenderSettings* settings = GetRenderSettings())
        settings->SetupAmbient();
    ExecuteCommandBufferEvent(loop.camera->GetCommandBuffers(), frame.opaque ? kCameraEventBeforeForwardOpaque : kCameraEventBeforeForwardAlpha, context);

    BatchRenderer batch;
    BatchRendererLightmapST lightmapSTBatch(batch);
    LightmapSTSetter lightmapST(lightmapSTBatch, context);
    RenderLoopCustomRenderers customRenderers(loop);
    int currentQueue = loop.queueStart;
    VertexLitDrawState previous;
    const ChannelBindingMap* applied = nullptr;
    for (const VertexLitPassEntry& entry : frame.entries)
    {
        RenderObjectData& object = frame.objects[entry.objectIndex];
        const VisibleNode& node = *object.visibleNode;
        BaseRenderer* renderer = node.renderer;
        // Batched draws go out first, or the custom renderers would overtake objects sorted before
        // them. With objects at 2600 and 3100, a custom renderer at 3000 runs between the two. The
        // sorting key outranks the queue, so a later entry may have a lower queue; currentQueue
        // then stays as it is.
        if (object.queue > currentQueue)
        {
            batch.Flush();
            customRenderers.RunUpTo(object.queue);
            currentQueue = object.queue;
        }
        VertexLitDrawState state;
        state.key = MakeRenderObjectPassKey(object);
        state.pass = entry.pass;
        state.objectIndex = entry.objectIndex;
        state.valid = true;
        // Objects with several accepted passes are drawn one by one unless they belong to a static
        // batch.
        const bool multiPassUnbatched = object.staticBatchIndex == 0 && (entry.flags & VertexLitPassEntry::kMultiplePassesBit) != 0;
        bool stateChanged = false;
        if (previous.valid && state.pass == previous.pass && !RenderObjectPassKey::Differs(state.key, previous.key) &&
            frame.SameLights(state.objectIndex, previous.objectIndex))
        {
            // The state on the device already fits, but this object may not join the batch in
            // progress. Flushing is enough, and nothing is applied again.
            if (multiPassUnbatched || (object.shader != nullptr && object.shader->IsBatchingDisabled(node.lodFade)))
                batch.Flush();
        }
        else
        {
            // Must come before the changes below, because the renderers still waiting in the batch
            // have to be drawn under the state they were added with.
            batch.Flush();
            // Replaced only here; in the other branch it already equals the new state in
            // everything that is compared.
            previous = state;
            SetObjectLODFade(device, context, node.lodFade);
            SetObjectMirrored(device, object.IsMirrored());
            stateChanged = true;
        }
        // The object's own transform goes to the batch through Add below, so the device's world
        // matrix stays neutral.
        device.SetWorldMatrix(Matrix4x4f::identity);
        // Done for each entry and not only on a state change, because these settings depend on the
        // renderer, which can differ between entries that share a state.
        lightmapST.SetForRenderer(*renderer, object.staticBatchIndex != 0);
        SetLightmapMatrix(*renderer, device, object.staticBatchIndex != 0);
        if (stateChanged)
        {
            // The low and the high half are two separate 16-bit indices: 0xFFFF0003 splits into 3
            // and 0xFFFF.
            SetLightmapInputs(GetLightmapInputSource(), static_cast<uint16_t>(object.lightmapIndex & 0xFFFF), static_cast<uint16_t>(object.lightmapIndex >> 16));
            const ObjectVertexLights& range = frame.lightRanges[entry.objectIndex];
            // Comes before ApplyPass because it is given the context's keywords, and the pass is
            // then applied with that same context.
            CollectVertexLights(int(range.count), frame.lights.data() + range.begin, context.keywords);
            applied = object.material->ApplyPass(*const_cast<Pipeform::Pass*>(entry.pass), context, object.shader, entry.GetPassIndex());
        }
        // The binding map is kept for the following entries with the same state. If ApplyPass
        // returned null, this entry and those after it are skipped until another state is applied.
        if (applied != nullptr)
            batch.Add(renderer, node.transformInfo, object.subsetIndex, applied);
    }
    // No further state change follows to push out the last batch.
    batch.Flush();
    device.SetViewMatrix(loop.worldToCameraMatrix);
    // These lie beyond the queue of the last object, such as one at 3000 when the objects end at
    // 2600. With no entries at all, every custom renderer left to this loop is handled here.
    customRenderers.RunRemaining();
    ExecuteCommandBufferEvent(loop.camera->GetCommandBuffers(), frame.opaque ? kCameraEventAfterForwardOpaque : kCameraEventAfterForwardAlpha, context);
}
} // namespace

bool VertexLitPassAllowed(uint32_t qualityOptions, uint32_t requiredOptions, int lightMode, bool lightmapped, bool rgbmLightmaps)
{
    // Each required bit must be on offer: requiring 1 with options 0 leaves 1 and refuses the
    // pass, with options 1 it leaves 0. The comparison of modes relies on their numeric order, so
    // a mode numbered above kVertexLitVertexLMRGBM is refused.
    if ((requiredOptions & ~qualityOptions) != 0 || lightMode > kVertexLitVertexLMRGBM)
        return false;
    if (lightMode == kVertexLitVertex && lightmapped)
        return false;
    if ((lightMode == kVertexLitVertexLM || lightMode == kVertexLitVertexLMRGBM) && !lightmapped)
        return false;
    if (lightMode == kVertexLitVertexLM && rgbmLightmaps)
        return false;
    if (lightMode == kVertexLitVertexLMRGBM && !rgbmLightmaps)
        return false;
    // A kVertexLitAlways pass is stopped by none of the lightmap checks, so it is drawn with and
    // without a lightmap.
    return true;
}

// The flag turns the distance buckets on, and objects must be the array that the entries' indices
// refer to. The result is true when a has to be drawn before b.
bool CompareVertexLitOpaque(const RenderObjectData* objects, bool flag, const VertexLitPassEntry& a, const VertexLitPassEntry& b)
{
    const RenderObjectData& x = objects[a.objectIndex];
    const RenderObjectData& y = objects[b.objectIndex];
    if (x.sortingKey != y.sortingKey)
        return x.sortingKey < y.sortingKey;
    if (x.queue != y.queue)
        return x.queue < y.queue;
    // Comes before the exact distance, so draws that share a state stay next to each other and the
    // distance only orders them within such a group.
    if (const int order = CompareFirstPassAndDrawState(x, a, y, b, flag); order != 0)
        return order < 0;
    if (x.distance != y.distance)
        return x.distance > y.distance;
    if (x.secondarySortIndex != y.secondarySortIndex)
        return x.secondarySortIndex > y.secondarySortIndex;
    // std::sort does not keep the order of equal elements, so the index makes the result
    // repeatable. Passes of one object have already been told apart by their pass index.
    return a.objectIndex < b.objectIndex;
}

bool CompareVertexLitTransparent(const RenderObjectData* objects, bool flag, const VertexLitPassEntry& a, const VertexLitPassEntry& b)
{
    const RenderObjectData& x = objects[a.objectIndex];
    const RenderObjectData& y = objects[b.objectIndex];
    if (x.sortingKey != y.sortingKey)
        return x.sortingKey < y.sortingKey;
    if (x.queue != y.queue)
        return x.queue < y.queue;
    // Distance comes before first pass and draw state here, because blending depends on the order
    // of drawing. For two objects at different distances with two passes each, the passes of one
    // object stay together: a, a, b, b. The opaque order would draw a, b, a, b.
    if (x.distance != y.distance)
        return x.distance < y.distance;
    if (x.secondarySortIndex != y.secondarySortIndex)
        return x.secondarySortIndex < y.secondarySortIndex;
    if (x.materialIndex != y.materialIndex)
        return x.materialIndex < y.materialIndex;
    if (const int order = CompareFirstPassAndDrawState(x, a, y, b, flag); order != 0)
        return order < 0;
    return a.objectIndex < b.objectIndex;
}

void AppendVertexLitPasses(RenderObjectData& object, uint32_t objectIndex, uint32_t qualityOptions, bool rgbmLightmaps,
                           dynamic_array<VertexLitPassEntry>& entries)
{
    if (object.shader == nullptr || object.shader->GetParsedShader() == nullptr)
        return;
    const Pipeform::ParsedShader& parsed = *object.shader->GetParsedShader();
    // The two highest values, 0xFFFE and 0xFFFF, count as no lightmap, so 0xFFFD is the last
    // usable index.
    const bool lightmapped = (object.lightmapIndex & 0xFFFF) < 0xFFFE;
    // The choice is stored in the object, so a later call keeps the sub-shader found the first
    // time.
    if (object.GetSubShader() == RenderObjectData::kSubShaderNotChosen)
    {
        const int sub = parsed.subShaderForPath[lightmapped ? Pipeform::kSubShaderPathVertexLitLightmapped : Pipeform::kSubShaderPathVertexLit];
        // The shader has no sub-shader for this path. The object gets no entries and is not drawn.
        if (sub < 0)
            return;
        // The mirrored bit shares this field with the index and has to survive the assignment.
        object.subShaderIndex = static_cast<uint16_t>((object.subShaderIndex & RenderObjectData::kMirroredBit) | static_cast<uint16_t>(sub));
    }
    const int sub = object.GetSubShader();
    // The index may have been on the object before this call, so it is checked against this
    // shader's list.
    if (sub < 0 || size_t(sub) >= parsed.subShaders.size())
        return;
    const Pipeform::SubShader& subShader = *parsed.subShaders[size_t(sub)];
    auto allowed = [&](const Pipeform::Pass& pass) {
        return VertexLitPassAllowed(qualityOptions, pass.requiresSoftVegetation ? 1u : 0u, pass.state.lightMode, lightmapped, rgbmLightmaps);
    };
    // A first sweep counts the accepted passes, because even the first entry has to carry the
    // multiple-pass bit. It stops at two, since only one or several matters.
    int accepted = 0;
    for (int p = 0; p < subShader.passCount && accepted < 2; ++p)
        accepted += allowed(*subShader.passes[p]) ? 1 : 0;
    bool first = true;
    for (int p = 0; p < subShader.passCount; ++p)
    {
        const Pipeform::Pass& pass = *subShader.passes[p];
        if (!allowed(pass))
            continue;
        VertexLitPassEntry entry;
        entry.pass = &pass;
        entry.objectIndex = objectIndex;
        // The low byte is the index within the sub-shader, counting refused passes too. If pass 0
        // is refused and 1 and 2 are accepted, the entries hold 1 and 2, both with the
        // multiple-pass bit, and pass 1 is the first pass.
        entry.flags = (uint32_t(p) & 0xFF) | (accepted > 1 ? VertexLitPassEntry::kMultiplePassesBit : 0u) | (first ? VertexLitPassEntry::kFirstPassBit : 0u);
        first = false;
        entries.push_back(entry);
    }
}

void RenderVertexLitLoop(RenderLoop& loop, dynamic_array<RenderObjectData>& objects, bool opaque, const dynamic_array<VisibleLight>& lights,
                         bool clearFirst)
{
    VertexLitFrame frame(loop, objects, opaque);
    // Room for one pass per object, the least that a fully drawn list needs; objects with more
    // passes make the array grow.
    frame.entries.reserve(objects.size());
    frame.lightRanges.reserve(objects.size());
    const uint32_t qualityOptions = GetQualityPassOptions();
    // Decides between the two lightmap modes for the whole list: with RGBM the VertexLM passes are
    // refused, without it the VertexLMRGBM passes.
    const bool rgbmLightmaps = gGraphicsCaps.maxTexUnits >= 3 && gGraphicsCaps.shaderLevel >= 30;
    // The per-object light lists read in the loop below come from this job, so it has to be
    // finished first.
    if (loop.cullResults != nullptr)
        WaitForJobGroup(loop.cullResults->forwardLightsJob);
    for (size_t k = 0; k < objects.size(); ++k)
    {
        CollectObjectLights(frame, objects[k], lights);
        AppendVertexLitPasses(objects[k], uint32_t(k), qualityOptions, rgbmLightmaps, frame.entries);
    }
    // The camera's opaque sort mode decides about the buckets for both orders, the transparent one
    // included.
    const bool flag = UsesDistanceBuckets(loop.camera->GetOpaqueSortMode());
    // The list is not resized from here on, so the pointer stays valid throughout the sort.
    const RenderObjectData* data = objects.data();
    if (opaque)
        std::sort(frame.entries.begin(), frame.entries.end(),
                  [&](const VertexLitPassEntry& a, const VertexLitPassEntry& b) { return CompareVertexLitOpaque(data, flag, a, b); });
    else
        std::sort(frame.entries.begin(), frame.entries.end(),
                  [&](const VertexLitPassEntry& a, const VertexLitPassEntry& b) { return CompareVertexLitTransparent(data, flag, a, b); });
    DrawPasses(frame, clearFirst);
}
