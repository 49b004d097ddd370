/*
 * Draws one camera's list of objects with forward lighting, either opaque or transparent. A run
 * first gives each drawable object a sub-shader, a light block and one entry per pass it uses,
 * while gathering the boxes that receive shadows. Shadow jobs then start, and the entries are
 * sorted partly on workers while the calling thread draws shadow maps and clears the target. After
 * waiting for the sort, drawing walks the entries and merges neighbours of equal state into
 * batches. All steps share one ForwardFrame, whose entries refer to objects by index, so the
 * object list must keep its order and size throughout.
 */
#include "Runtime/Camera/RenderLoops/ForwardRenderLoop.h"
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Camera/Core/QualitySettings.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderLoops/CameraRender.h"
#include "Runtime/Camera/RenderLoops/ForwardRenderLoopSort.h"
#include "Runtime/Camera/RenderLoops/LightmapSTSetter.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopCustomRenderers.h"
#include "Runtime/Camera/RenderLoops/RenderObjectPassKey.h"
#include "Runtime/Camera/RenderLoops/RenderingCommandBufferPlayback.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Renderers/CullResults.h"
#include "Runtime/Graphics/Renderers/CullingGeometry.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightingSceneInputs.h"
#include "Runtime/Lighting/ReflectionProbes.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Lighting/RenderSettingsShadowKeywords.h"
#include "Runtime/Lighting/ShadowMapCache.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Pipeform/ParsedShader.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderKeywords.h"

// FindObjectLights reinterprets the cull's array without copying it, so a change to one struct has
// to be made to the other as well.
static_assert(sizeof(PerObjectLight) == sizeof(ForwardLightEntry) && offsetof(PerObjectLight, importance) == offsetof(ForwardLightEntry, importance),
              "the cull's light lists are read as the lighting library's entries");

// A non-null override replaces the whole table of lighting functions, not single entries of it.
ORLEN_DEFINE_TEST_HOOK(const ForwardLightingFunctions*, ForwardLightingOverride)

namespace
{
constexpr ForwardLightingFunctions kLibraryLighting;

// The chosen sub-shader index is stored as a 16-bit value, so bit 16 is free: index 2 with shadows
// becomes 0x10002. Without the bit, a shadowed and an unshadowed object could share one set-up.
constexpr uint32_t kReceivesShadowsBit = 1u << 16;

// The draw state compared between consecutive entries to skip redundant set-up: the pass key (with
// the receives-shadows bit in its sub-shader field), the pass and the light block.
struct ForwardDrawState
{
    RenderObjectPassKey key;
    const Pipeform::Pass* pass = nullptr;
    const ForwardLightsBlock* lights = nullptr;
    // False makes SameDrawState fail against anything, which forces a full set-up for the next
    // entry.
    bool valid = false;
};


// Compares content, not just addresses, because every object has a block of its own and objects
// lit alike must still batch. Light order counts: lights A, B and B, A are different. The
// spherical harmonics are left out of the comparison, since ForwardObjectInputs sets them for each
// object anyway.
bool SameLightBlocks(const ForwardLightsBlock* a, const ForwardLightsBlock* b)
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr)
        return false;
    if (a->mainLight != b->mainLight || a->pixelLightCount != b->pixelLightCount || a->vertexLightCount != b->vertexLightCount)
        return false;
    // Fades within 1e-6 count as equal: 0.5 and 0.5000005 can share a set-up, 0.5 and 0.51 cannot.
    if (std::fabs(a->lastPixelLightFade - b->lastPixelLightFade) > 1e-6f || std::fabs(a->lastVertexLightFade - b->lastVertexLightFade) > 1e-6f)
        return false;
    // The counts were found equal above, so both pointer arrays have this length and comparing
    // their bytes compares the light identities.
    const int count = a->GetTotalLightCount();
    return std::memcmp(a->GetLights(), b->GetLights(), sizeof(const VisibleLight*) * static_cast<size_t>(count)) == 0;
}

bool SameDrawState(const ForwardDrawState& a, const ForwardDrawState& b)
{
    return a.valid && b.valid && !RenderObjectPassKey::Differs(a.key, b.key) && a.pass == b.pass && SameLightBlocks(a.lights, b.lights);
}

// A missing shader or material sorts as ID 0, so the comparison stays defined without one.
int GetShaderInstanceIDForSort(const Shader* shader) { return shader != nullptr ? shader->GetInstanceID() : 0; }
int GetMaterialInstanceIDForSort(const Orlen::Material* material) { return material != nullptr ? material->GetInstanceID() : 0; }


void SetupNoVertexLights() { GetForwardLightingFunctions().setupVertexLights(0, nullptr); }

// The loop's working arrays, kept from run to run: a frame that allocates and frees them again
// hands large blocks back to the heap each time, and the heap gives the pages back to the system
// and faults them in anew on the next frame (the driver's own per-draw allocations then land on
// fresh pages too). A run nested in another on the same thread (a camera rendered from a custom
// renderer) gets arrays of its own.
struct ForwardLoopKeptArrays
{
    // Light blocks packed one after another as raw bytes. They are addressed by offset because the
    // array can move when it grows, which would leave stored pointers dangling.
    dynamic_array<uint8_t> lightBlocks{kMemRenderer};
    // Indexed like the object list; -1 marks an object that got no block.
    dynamic_array<int32_t> blockOffsets{kMemRenderer};
    dynamic_array<ForwardPassEntry> entries{kMemRenderer};
    dynamic_array<BatchInstance> batchInstances{kMemRenderer};
    bool inUse = false;
};

// Borrows the thread's kept arrays for one run, or owns a private set when an outer run already
// holds them. Either way the run starts with empty arrays.
class ForwardLoopArrays
{
public:
    ForwardLoopArrays()
    {
        // One set per thread, so taking it needs no lock; inUse only has to tell nested runs on
        // the same thread apart.
        thread_local ForwardLoopKeptArrays kept;
        if (!kept.inUse)
            m_Arrays = &kept;
        else
        {
            // Example: an outer run has set inUse on the kept arrays, so a nested run allocates
            // here. Clearing the kept ones instead would wipe the entries the outer run is still
            // walking.
            m_Nested = std::make_unique<ForwardLoopKeptArrays>();
            m_Arrays = m_Nested.get();
        }
        m_Arrays->inUse = true;
        m_Arrays->lightBlocks.clear();
        m_Arrays->blockOffsets.clear();
        m_Arrays->entries.clear();
        m_Arrays->batchInstances.clear();
    }
    // Marks the arrays as free for the next run on this thread. The contents stay until that run
    // clears them, and a nested set is freed with its unique_ptr.
    ~ForwardLoopArrays() { m_Arrays->inUse = false; }
    // A copy would clear inUse while the other object still used the same arrays.
    ForwardLoopArrays(const ForwardLoopArrays&) = delete;
    ForwardLoopArrays& operator=(const ForwardLoopArrays&) = delete;
    ForwardLoopKeptArrays* operator->() const { return m_Arrays; }

private:
    ForwardLoopKeptArrays* m_Arrays = nullptr;
    std::unique_ptr<ForwardLoopKeptArrays> m_Nested;
};
} // namespace

// The override is looked up on each call, but ForwardFrame keeps the reference it got at
// construction, so the calls it makes through that reference use one table for the whole run.
const ForwardLightingFunctions& GetForwardLightingFunctions()
{
    const ForwardLightingFunctions* override = GetForwardLightingOverride();
    return override != nullptr ? *override : kLibraryLighting;
}

// The weight scales the light's contribution: DrawAdditivePass passes the block's fade for its
// last pixel light and 1 for the others. An entry without a light sets nothing.
void SetupForwardAdditiveLight(const VisibleLight& light, float weight)
{
    if (light.light == nullptr)
        return;
    SetupLightForPass(*light.light, weight);
}

// Zero or negative counts and a null list still make a set-up call, with no lights, rather than
// returning early. Passing (0, nullptr) is therefore the way to ask for no vertex lights.
void SetupForwardVertexLights(int count, const VisibleLight* const* lights)
{
    ShaderKeywordSet& keywords = Pipeform::GetGlobalShaderState().keywords;
    if (count <= 0 || lights == nullptr)
        SetupVertexLights(0, nullptr, keywords);
    else
        CollectVertexLights(count, lights, keywords);
}

// Decides from plain values whether an object draws a pass. AppendForwardPasses asks twice per
// pass, once to count and once to append, so the answer must depend on nothing but the arguments.
bool IsForwardPassUsed(uint32_t qualityOptions, uint32_t passRequiredOptions, int passType, bool isLightmapped, bool rgbmLightmaps,
                       bool vertexLitMode, bool hasAddLights)
{
    // Every required bit has to be on: a pass requiring 1 is dropped at options 0, while one
    // requiring 0 passes at any setting.
    if ((passRequiredOptions & qualityOptions) != passRequiredOptions)
        return false;
    // At most one of the three vertex types survives for an object. Without a lightmap that is
    // kForwardPassVertex; with one it is kForwardPassVertexLMRGBM when rgbmLightmaps is set and
    // kForwardPassVertexLM otherwise.
    if (vertexLitMode)
    {
        // This relies on the numeric order of the pass types, so a new type's position in the enum
        // decides whether vertex-lit mode can draw it.
        if (passType > kForwardPassVertexLMRGBM)
            return false;
        if (passType == kForwardPassVertex && isLightmapped)
            return false;
        if ((passType == kForwardPassVertexLM || passType == kForwardPassVertexLMRGBM) && !isLightmapped)
            return false;
        if (passType == kForwardPassVertexLM && rgbmLightmaps)
            return false;
        if (passType == kForwardPassVertexLMRGBM && !rgbmLightmaps)
            return false;
        return true;
    }
    if (passType == kForwardPassUnlit || passType == kForwardPassBase)
        return true;
    // An additive pass draws once per pixel light, so without one it would only add an entry that
    // draws nothing.
    return passType == kForwardPassAdd && hasAddLights;
}

namespace
{
// The draw-state keys both sort orders share, in their order: lightmap, static batch (higher
// first), shader, material, pass. Negative when a goes first, positive when b does, 0 on a tie.
int CompareDrawStateForSort(const ForwardPassEntry& a, const RenderObjectData& x, const ForwardPassEntry& b, const RenderObjectData& y)
{
    if (x.lightmapIndex != y.lightmapIndex)
        return x.lightmapIndex < y.lightmapIndex ? -1 : 1;
    // Index 0 means the object is in no static batch, so batches 5 and 3 come before loose
    // objects, and members of one batch end up next to each other where they can be merged.
    if (x.staticBatchIndex != y.staticBatchIndex)
        return x.staticBatchIndex > y.staticBatchIndex ? -1 : 1;
    const int shaderX = GetShaderInstanceIDForSort(x.shader), shaderY = GetShaderInstanceIDForSort(y.shader);
    if (shaderX != shaderY)
        return shaderX < shaderY ? -1 : 1;
    const int materialX = GetMaterialInstanceIDForSort(x.material), materialY = GetMaterialInstanceIDForSort(y.material);
    if (materialX != materialY)
        return materialX < materialY ? -1 : 1;
    // Entries of one object tie on all keys above, so this keeps its later passes in shader order.
    if (a.GetPassIndex() != b.GetPassIndex())
        return a.GetPassIndex() < b.GetPassIndex() ? -1 : 1;
    return 0;
}
} // namespace

// Puts draw state ahead of exact distance, since opaque objects can be drawn in any order within a
// bucket and equal neighbours batch. Sorting key and queue come first because they are fixed
// orders.
bool ForwardOpaqueLess::operator()(const ForwardPassEntry& a, const ForwardPassEntry& b) const
{
    const RenderObjectData& x = objects[a.objectIndex];
    const RenderObjectData& y = objects[b.objectIndex];
    if (x.sortingKey != y.sortingKey)
        return x.sortingKey < y.sortingKey;
    if (x.queue != y.queue)
        return x.queue < y.queue;
    // Within one sorting key and queue, all first passes go before any later pass: objects A and B
    // with two passes each draw as A0, B0, A1, B1. Later passes thus find every first pass already
    // drawn.
    if (a.IsFirstPass() != b.IsFirstPass())
        return a.IsFirstPass();
    if (distanceBuckets)
    {
        // Comparing coarse buckets keeps some depth order while objects within a bucket can still
        // be grouped by state.
        const uint32_t bucketX = GetDistanceBucket(x.distance), bucketY = GetDistanceBucket(y.distance);
        if (bucketX != bucketY)
            return bucketX < bucketY;
    }
    if (const int order = CompareDrawStateForSort(a, x, b, y); order != 0)
        return order < 0;
    // Larger values go first here, the reverse of ForwardTransparentLess, which puts smaller ones
    // first. The secondary index is reversed in the same way.
    if (x.distance != y.distance)
        return x.distance > y.distance;
    if (x.secondarySortIndex != y.secondarySortIndex)
        return x.secondarySortIndex > y.secondarySortIndex;
    // Two entries of one object already differ in pass index, so with this no two entries tie and
    // the result does not depend on how the sort was split among workers.
    return a.objectIndex < b.objectIndex;
}

// Distance outranks draw state here, because blending depends on draw order. Objects batch only
// where the distance order happens to leave equal states side by side.
bool ForwardTransparentLess::operator()(const ForwardPassEntry& a, const ForwardPassEntry& b) const
{
    const RenderObjectData& x = objects[a.objectIndex];
    const RenderObjectData& y = objects[b.objectIndex];
    if (x.sortingKey != y.sortingKey)
        return x.sortingKey < y.sortingKey;
    if (x.queue != y.queue)
        return x.queue < y.queue;
    if (x.distance != y.distance)
        return x.distance < y.distance;
    if (x.secondarySortIndex != y.secondarySortIndex)
        return x.secondarySortIndex < y.secondarySortIndex;
    if (x.materialIndex != y.materialIndex)
        return x.materialIndex < y.materialIndex;
    // Coming after distance, this usually keeps an object's passes together: A0, A1, B0, B1 for
    // two objects at different distances, unlike the opaque order.
    if (a.IsFirstPass() != b.IsFirstPass())
        return a.IsFirstPass();
    if (const int order = CompareDrawStateForSort(a, x, b, y); order != 0)
        return order < 0;
    return a.objectIndex < b.objectIndex;
}

// Mode 1 turns buckets on for any device, mode 0 leaves the choice to the device, and other values
// turn them off, so that opaque objects sort by state straight after the first-pass test.
bool UsesDistanceBuckets(int opaqueSortMode)
{
    // The OpenGL ES device removes hidden surfaces itself.
    return opaqueSortMode == 1 || (opaqueSortMode == 0 && !gGraphicsCaps.usesOpenGLES);
}

namespace
{
// One run of the loop over a list of objects: what its preparation, sort and drawing share.
struct ForwardFrame
{
    ForwardFrame(RenderLoop& renderLoop, dynamic_array<RenderObjectData>& objectList, bool opaque, bool unbatched)
        : loop(renderLoop), objects(objectList), results(renderLoop.cullResults), isOpaque(opaque), forceUnbatched(unbatched)
    {
        // Without quality settings the run goes on with no pixel lights and no shadows.
        const QualitySettings* quality = GetQualitySettingsPointer();
        const QualitySetting* current = quality != nullptr ? &quality->GetCurrent() : nullptr;
        pixelLightCount = current != nullptr ? current->pixelLightCount : 0;
        // Shadows only for opaque objects, with shadows on and a projection without an oblique near plane.
        const Matrix4x4f& projection = loop.camera->GetProjectionMatrix();
        // The two projection elements are compared with exactly zero, so even a slight obliqueness
        // turns shadows off for the run.
        shadowsConsidered = isOpaque && gGraphicsCaps.hasShadows && current != nullptr && current->shadows != 0 &&
                            current->shadowDistance > 0.0f && projection[2] == 0.0f && projection[6] == 0.0f;
        shadowDistance = current != nullptr ? current->shadowDistance : 0.0f;
    }

    // Valid only for an object that got a block; an offset of -1 would index far out of range.
    // Entries exist just for objects with blocks, so the drawing code can call this freely. The
    // reference lasts until another block is built.
    const ForwardLightsBlock& BlockOf(int objectIndex) const
    {
        return GetForwardLightsBlock(arrays->lightBlocks, static_cast<size_t>(arrays->blockOffsets[objectIndex]));
    }

    // The shadow record of a light whose shadow map was made this run, or null.
    const ShadowLightRecord* FindShadowRecord(const VisibleLight* light) const
    {
        if (light == nullptr)
            return nullptr;
        // The main light is kept outside shadowRecords, so it is tried first. A record without a
        // texture is passed over, and its light then draws unshadowed.
        if (light == mainShadowLight && mainShadowRecord.shadowTexture != nullptr)
            return &mainShadowRecord;
        for (const ShadowLightRecord& record : shadowRecords)
            if (record.light == light && record.shadowTexture != nullptr)
                return &record;
        return nullptr;
    }

    RenderLoop& loop;
    dynamic_array<RenderObjectData>& objects;
    // Can be null; the run then has no per-object lights and no shadows.
    CullResults* results;
    const bool isOpaque;
    const bool forceUnbatched;
    const ForwardLightingFunctions& lighting = GetForwardLightingFunctions();
    const uint32_t qualityOptions = GetQualityPassOptions();
    // Selects between the two lightmapped vertex pass types in IsForwardPassUsed.
    const bool rgbmLightmaps = gGraphicsCaps.maxTexUnits >= 3 && gGraphicsCaps.shaderLevel >= 30;
    int pixelLightCount = 0;
    bool shadowsConsidered = false;
    float shadowDistance = 0.0f;
    ForwardLoopArrays arrays;

    // Receivers gathered while preparing; shadow maps made once they are known.
    ShadowLightRecord mainShadowRecord;
    bool hasMainShadowRecord = false;
    dynamic_array<ShadowLightRecord> shadowRecords{kMemTempAlloc};
    // Set by StartForwardShadows; null means the main record has no shadow map to draw.
    const VisibleLight* mainShadowLight = nullptr;
    // True once at least one record has a shadow texture. While it is false, drawing skips the
    // shadow region test for every object.
    bool shadowsInCall = false;
    // The camera's shadow fade distance and radius, for every light's "_LightShadowData".
    float shadowFadeDistance = 0.0f;
    float shadowFadeRadius = 0.0f;
};

// What preparing an object chose for it.
struct ForwardObjectChoice
{
    const Pipeform::SubShader* subShader = nullptr;
    bool lightmapped = false;
    bool vertexLitMode = false;
};

// The object's sub-shader (chosen and remembered on first use: the forward one, else a vertex-lit
// one) and whether it draws in vertex-lit mode; false when it has none to draw with.
bool ChooseForwardSubShader(RenderObjectData& object, const Pipeform::ParsedShader& parsed, ForwardObjectChoice& choice)
{
    // The low 16 bits hold the lightmap index, with 0xFFFE and 0xFFFF meaning none: index 3 is
    // lightmapped, 0xFFFE is not. The high 16 bits are masked off because they hold a second
    // index.
    choice.lightmapped = (object.lightmapIndex & 0xFFFF) < 0xFFFE;
    int sub = object.GetSubShader();
    if (sub == RenderObjectData::kSubShaderNotChosen)
    {
        sub = parsed.subShaderForPath[Pipeform::kSubShaderPathForward];
        if (sub == -1)
        {
            sub = parsed.subShaderForPath[choice.lightmapped ? Pipeform::kSubShaderPathVertexLitLightmapped : Pipeform::kSubShaderPathVertexLit];
            choice.vertexLitMode = true;
        }
        if (sub == -1)
            return false;
        // The mirrored flag shares this field, so it is kept while the not-chosen marker is
        // replaced by the index.
        object.subShaderIndex = static_cast<uint16_t>((object.subShaderIndex & RenderObjectData::kMirroredBit) | static_cast<uint16_t>(sub));
    }
    // An index remembered from earlier or set elsewhere may not fit this shader, so the range is
    // checked even when nothing was chosen here.
    if (sub < 0 || static_cast<size_t>(sub) >= parsed.subShaders.size())
        return false;
    choice.subShader = parsed.subShaders[static_cast<size_t>(sub)];
    if (object.GetSubShader() != RenderObjectData::kSubShaderNotChosen && parsed.subShaderForPath[Pipeform::kSubShaderPathForward] != sub)
    {
        // A sub-shader chosen before (a replacement) without base passes but with vertex-lit ones
        // is drawn in vertex-lit mode.
        bool hasBase = false, hasVertex = false;
        // A vertex-lit fallback picked just above comes through this scan too, so its mode also
        // follows from its pass types: vertex passes alone give true, a base pass among them gives
        // false.
        for (int p = 0; p < choice.subShader->passCount; ++p)
        {
            const int type = choice.subShader->passes[p]->state.lightMode;
            hasBase |= type == kForwardPassBase;
            hasVertex |= type >= kForwardPassVertex && type <= kForwardPassVertexLMRGBM;
        }
        choice.vertexLitMode = !hasBase && hasVertex;
    }
    return true;
}

// The object's per-object light list from the cull, if it made one.
void FindObjectLights(const ForwardFrame& frame, const RenderObjectData& object, const ForwardLightEntry*& entries, int& count)
{
    entries = nullptr;
    count = 0;
    const CullResults* results = frame.results;
    // The offsets array needs one element more than there are nodes, because each node's end is
    // the next node's start. Any other size means no usable lists, and the object gets none.
    if (results == nullptr || results->perObjectLightOffsets.size() != results->visibleNodes.size() + 1 || results->visibleNodes.empty())
        return;
    // The node's index is recovered from its address. A node before the array gives a negative
    // difference, which becomes huge as size_t and fails the range test below.
    const size_t node = static_cast<size_t>(object.visibleNode - results->visibleNodes.data());
    if (node >= results->visibleNodes.size())
        return;
    // With offsets 0, 2, 2, 5, node 0 has entries 0 and 1, node 1 has none, and node 2 has entries
    // 2 to 4.
    const uint32_t begin = results->perObjectLightOffsets[node], end = results->perObjectLightOffsets[node + 1];
    entries = reinterpret_cast<const ForwardLightEntry*>(results->perObjectLights.data() + begin);
    count = static_cast<int>(end - begin);
}

// A receiver of the lights whose shadows it may receive: the main light's box grows with it, the
// others collect it in records of their own.
void NoteShadowReceiver(ForwardFrame& frame, const ForwardLightsBlock& block, const Pipeform::SubShader& subShader, const AABB& box)
{
    auto castsShadows = [](const VisibleLight* light) {
        return light != nullptr && light->light != nullptr && light->light->GetShadows().m_Type != kLightShadowsNone;
    };
    if (castsShadows(block.mainLight))
    {
        // The first shadow-casting main light met claims the main record. If objects have main
        // lights A, A and B, the box for A grows over the first two and B goes into shadowRecords.
        if (!frame.hasMainShadowRecord)
        {
            frame.hasMainShadowRecord = true;
            frame.mainShadowRecord.light = block.mainLight;
        }
        if (frame.mainShadowRecord.light == block.mainLight)
        {
            frame.mainShadowRecord.receiverMin = Min(frame.mainShadowRecord.receiverMin, box.GetMin());
            frame.mainShadowRecord.receiverMax = Max(frame.mainShadowRecord.receiverMax, box.GetMax());
        }
        else
        {
            ForwardLoop::AddShadowReceiver(box, *block.mainLight, frame.loop.worldToCameraMatrix, frame.shadowRecords, frame.shadowDistance);
        }
    }
    // Lights of additive passes need shadow maps only if the sub-shader can receive them there, so
    // other objects do not enlarge the receiver boxes.
    if (subShader.forwardAddShadows)
        for (int i = 0; i < block.pixelLightCount; ++i)
        {
            const VisibleLight* light = block.GetPixelLights()[i];
            // The light in the main record is skipped, so it does not get a second record and a
            // second shadow map.
            if (castsShadows(light) && light != frame.mainShadowRecord.light && light->shadowCullRecord != nullptr)
                ForwardLoop::AddShadowReceiver(box, *light, frame.loop.worldToCameraMatrix, frame.shadowRecords, frame.shadowDistance);
        }
}

// One entry per pass of the sub-shader the object draws with, in pass order.
void AppendForwardPasses(ForwardFrame& frame, const ForwardObjectChoice& choice, int objectIndex, bool hasAddLights)
{
    const Pipeform::SubShader& subShader = *choice.subShader;
    auto isUsed = [&](const Pipeform::Pass& pass) {
        return IsForwardPassUsed(frame.qualityOptions, pass.requiresSoftVegetation ? 1u : 0u, pass.state.lightMode, choice.lightmapped,
                                 frame.rgbmLightmaps, choice.vertexLitMode, hasAddLights);
    };
    // Counting stops at two, since the flag below only tells one pass from several.
    int chosen = 0;
    for (int p = 0; p < subShader.passCount && chosen < 2; ++p)
        if (isUsed(*subShader.passes[p]))
            ++chosen;
    bool first = true;
    for (int p = 0; p < subShader.passCount; ++p)
    {
        const Pipeform::Pass& pass = *subShader.passes[p];
        if (!isUsed(pass))
            continue;
        ForwardPassEntry entry;
        entry.pass = &pass;
        entry.objectIndex = objectIndex;
        // The pass index takes the low 8 bits and the light mode starts at bit 8: pass 2 with mode
        // 4 gives 0x402. An index of 256 or more would run into the mode. The first-pass bit marks
        // the first used pass, which need not be pass 0.
        entry.flags = static_cast<uint32_t>(p) | (static_cast<uint32_t>(pass.state.lightMode) << 8) |
                      (first ? ForwardPassEntry::kFirstPassBit : 0u) | (chosen >= 2 ? ForwardPassEntry::kMultiplePassesBit : 0u);
        first = false;
        frame.arrays->entries.push_back(entry);
    }
}

// Preparation: every object's sub-shader, light block and chosen passes, and the shadow receivers.
void PrepareForwardObjects(ForwardFrame& frame)
{
    // The job fills the per-object light lists that FindObjectLights reads, so it has to finish
    // before the loop starts.
    if (frame.results != nullptr)
        WaitForJobGroup(frame.results->forwardLightsJob);
    const int objectCount = static_cast<int>(frame.objects.size());
    // The reserved sizes are estimates, 160 bytes and two entries per object; the arrays can grow
    // past them.
    frame.arrays->lightBlocks.reserve(static_cast<size_t>(objectCount) * 160);
    frame.arrays->blockOffsets.resize_initialized(static_cast<size_t>(objectCount), -1);
    frame.arrays->entries.reserve(static_cast<size_t>(objectCount) * 2);
    // Stands in for missing cull results, because the block builder takes them by reference.
    static const CullResults emptyResults;
    const CullResults& results = frame.results != nullptr ? *frame.results : emptyResults;
    ForwardLightsObjectSettings blockParameters;
    blockParameters.pixelLightLimit = frame.pixelLightCount;
    const ProbeLightingInputs probes = GetLightingSceneInputs().GetProbeLightingInputs();
    blockParameters.ambientSH = probes.ambient;
    const uint32_t probeFlags =
        (probes.hasProbeTetrahedra ? kForwardObjectHasProbeTetrahedra : 0u) | (probes.hasProbePositions ? kForwardObjectHasProbePositions : 0u);

    for (int objectIndex = 0; objectIndex < objectCount; ++objectIndex)
    {
        RenderObjectData& object = frame.objects[objectIndex];
        const Pipeform::ParsedShader* parsed = object.shader != nullptr ? object.shader->GetParsedShader() : nullptr;
        ForwardObjectChoice choice;
        // An object skipped here keeps offset -1 and gets no entries, so the later steps never
        // reach it.
        if (parsed == nullptr || object.visibleNode == nullptr || !ChooseForwardSubShader(object, *parsed, choice))
            continue;
        // The flags are rebuilt for each object from its choice, and only the probe bits are
        // shared by the run. The no-additive bit concerns forward mode alone.
        blockParameters.flags = (choice.lightmapped ? kForwardObjectLightmapped : 0u) | (choice.vertexLitMode ? kForwardObjectVertexLit : 0u) |
                                (!choice.vertexLitMode && !choice.subShader->hasForwardAddPass ? kForwardObjectNoAdditivePass : 0u) |
                                probeFlags;
        const ForwardLightEntry* lightEntries = nullptr;
        int lightEntryCount = 0;
        FindObjectLights(frame, object, lightEntries, lightEntryCount);
        frame.arrays->blockOffsets[objectIndex] = static_cast<int32_t>(
            frame.lighting.buildBlock(frame.arrays->lightBlocks, lightEntries, lightEntryCount, results, *object.visibleNode, blockParameters));
        // Fetched after the block is built, since building can move the array. It is used only
        // before the next object's block is added.
        const ForwardLightsBlock& block = frame.BlockOf(objectIndex);

        const AABB& box = object.visibleNode->transformInfo.worldAABB;
        // The cheap tests come first, and the null test on results has to precede the region test
        // that reads its cull data.
        if (frame.shadowsConsidered && frame.results != nullptr && object.visibleNode->renderer->GetReceiveShadows() &&
            IntersectShadowRegion(frame.results->shadowCullData, box))
            NoteShadowReceiver(frame, block, *choice.subShader, box);
        AppendForwardPasses(frame, choice, objectIndex, block.pixelLightCount > 0);
    }
}

// Shadow maps for the receivers found: the main light's and the others'.
void StartForwardShadows(ForwardFrame& frame)
{
    // Runs after all objects are prepared, because the receiver boxes are complete only then. A
    // null main record tells the call that no object had a shadow-casting main light.
    frame.mainShadowLight = ForwardLoop::StartShadowJobs(frame.hasMainShadowRecord ? &frame.mainShadowRecord : nullptr, frame.shadowRecords,
                                                         frame.loop.shadowCache, frame.results);
}

// The shadow maps of the records that have one coming (cached or from a job), drawn before the
// lit passes; afterwards the camera draws into its own target again.
void RenderForwardShadowMaps(ForwardFrame& frame)
{
    Camera& camera = *frame.loop.camera;
    Pipeform::GlobalShaderState& context = Pipeform::GetGlobalShaderState();
    bool anyRecord = false;
    auto render = [&](ShadowLightRecord& record) {
        // A record with neither a cached map nor a job has nothing to draw and keeps its light
        // unshadowed.
        if (record.light == nullptr || (record.cachedShadow == nullptr && record.shadowJob == nullptr))
            return;
        anyRecord = true;
        // Reads the fade distance and radius that DrawForwardPasses stores in the frame just
        // before, so that order has to hold.
        CalculateLightShadowFade(camera, record.lightShadowData, record.light->light->GetShadows().m_Strength, frame.shadowFadeDistance,
                                 frame.shadowFadeRadius);
        ForwardLoop::RenderShadowMaps(record, camera, frame.loop.shadowCache, context);
        frame.shadowsInCall |= record.shadowTexture != nullptr;
    };
    if (frame.mainShadowLight != nullptr)
        render(frame.mainShadowRecord);
    for (ShadowLightRecord& record : frame.shadowRecords)
        render(record);
    // With no record handled, the render target was never switched, so the restoring below can be
    // left out.
    if (!anyRecord)
        return;
    RenderTexture::SetActive(camera.GetCurrentTargetTexture());
    CameraSetupRender(camera, context, camera.GetRenderingParams(), kCameraRenderSetTargets);
    // Drawing the maps can leave shadow keywords on, which would carry over into the first lit
    // pass.
    ResetShadowKeywords(Pipeform::GetGlobalShaderState().keywords);
}

// Sort: the top level here, parts on workers; the caller waits on the group before drawing.
JobGroupHandle SortForwardPasses(ForwardFrame& frame)
{
    // The workers hold raw pointers into the entries and the objects. Neither array may be resized
    // or reordered until the returned group has been waited on.
    JobGroupHandle sortDone;
    dynamic_array<ForwardPassEntry>& entries = frame.arrays->entries;
    if (frame.isOpaque)
        ParallelIntroSort(entries.data(), static_cast<int>(entries.size()),
                          ForwardOpaqueLess{frame.objects.data(), UsesDistanceBuckets(frame.loop.camera->GetOpaqueSortMode())}, sortDone);
    else
        ParallelIntroSort(entries.data(), static_cast<int>(entries.size()), ForwardTransparentLess{frame.objects.data()}, sortDone);
    return sortDone;
}

// The record's texture, matrix and fade into the pass inputs, and the light's shadow keywords.
void ReceiveShadowsFrom(const ShadowLightRecord& record)
{
    // Needs a record that has both a light and a texture, as those from FindShadowRecord do. The
    // keywords set here stay on until ResetShadowKeywords is called.
    const Texture* texture = static_cast<const RenderTexture*>(record.shadowTexture);
    const Light& light = *record.light->light;
    Pipeform::GlobalShaderState& context = Pipeform::GetGlobalShaderState();
    ForwardLoop::SetupShadowReceiving(*record.light, texture->GetTextureID(), texture->GetDataWidth(), texture->GetDataHeight(),
                                      record.shadowMatrix, record.lightShadowData, context);
    SetShadowKeywords(context.keywords, record.light->lightType, light.GetShadows().m_Type, record.screenSpace, AreSoftShadowsEnabled());
}

// The per-object inputs every pass of an object reads, kept across objects so that a value equal to
// the last one sets nothing.
struct ForwardObjectInputs
{
    ForwardObjectInputs(BatchRenderer& batch, RenderLoop& loop)
        : lightmapSTBatch(batch), lightmapST(lightmapSTBatch, Pipeform::GetGlobalShaderState())
    {
        // The caches get the batch renderer as well as the loop, because objects with different
        // inputs can meet in one batch.
        shCache.Init(batch, &loop);
        probeCache.Init(batch, &loop);
        // Renderers that use no probe, and every renderer while no probe is registered, get the
        // default reflection.
        defaultBlend.Clear();
        if (const ReflectionProbes* probes = GetReflectionProbes())
            defaultBlend = probes->GetDefaultBlendData();
    }

    // Called for every entry, including those that reuse the previous set-up, since the pass key
    // and light comparison do not cover these values.
    void Set(const RenderObjectData& object, const ForwardLightsBlock& block, int passType)
    {
        const VisibleNode& node = *object.visibleNode;
        lightmapST.SetForRenderer(*node.renderer, object.staticBatchIndex != 0);
        // Only a base pass gets the block's harmonics. Other types get default coefficients, so
        // that values from an earlier base pass do not linger.
        if (passType == kForwardPassBase)
        {
            SHCoefficients sh;
            std::memcpy(sh.values, block.sh.sh, sizeof(sh.values));
            shCache.Set(sh);
        }
        else
        {
            shCache.Set(SHCoefficients());
        }
        GetRendererReflectionBlendData(*node.renderer, node.transformInfo.worldAABB, defaultBlend, objectBlend);
        ToReflectionProbeData(objectBlend, objectProbes);
        probeCache.Set(objectProbes);
    }

    // Must stay declared before lightmapST, which is constructed from it; members are initialised
    // in declaration order.
    BatchRendererLightmapST lightmapSTBatch;
    LightmapSTSetter lightmapST;
    SHInputCache shCache;
    ReflectionProbeInputCache probeCache;
    ReflectionBlendData defaultBlend;
    ReflectionBlendData objectBlend;
    ReflectionProbeData objectProbes;
};

// An additive pass: drawn once per pixel light, each scissored to the light unless directional.
void DrawAdditivePass(ForwardFrame& frame, BatchRenderer& batch, const RenderObjectData& object, const ForwardPassEntry& entry,
                      const ForwardLightsBlock& block, bool receivesShadows, bool scissorWasEnabled, const RectInt& savedScissor)
{
    GfxDevice& device = GetGfxDevice();
    const VisibleNode& node = *object.visibleNode;
    // ApplyPass takes a non-const pass, while entries hold const pointers.
    Pipeform::Pass& pass = const_cast<Pipeform::Pass&>(*entry.pass);
    for (int i = 0; i < block.pixelLightCount; ++i)
    {
        const VisibleLight& light = *block.GetPixelLights()[i];
        // Only the last pixel light fades: three lights with a fade of 0.25 get weights 1, 1 and
        // 0.25.
        const float weight = i == block.pixelLightCount - 1 ? block.lastPixelLightFade : 1.0f;
        frame.lighting.setupAdditiveLight(light, weight);
        const ShadowLightRecord* shadowRecord = receivesShadows ? frame.FindShadowRecord(&light) : nullptr;
        if (shadowRecord != nullptr)
            ReceiveShadowsFrom(*shadowRecord);
        // A directional light has no bounded screen area to clip to.
        const bool scissored = light.lightType != kLightDirectional;
        if (scissored)
            SetScissorToLightRect(light.screenRect, frame.loop.renderRect, 0, device);
        // Applied after the light, shadow and scissor set-up, because the pass picks up the global
        // state as it is at this moment.
        const ChannelBindingMap* channels =
            object.material->ApplyPass(pass, Pipeform::GetGlobalShaderState(), object.shader, entry.GetPassIndex());
        // Drawn at once rather than batched, as the next light changes the state. With null
        // channels the draw is skipped, but the clean-up below still runs.
        if (channels != nullptr)
            batch.DrawImmediate(node.renderer, node.transformInfo, object.subsetIndex, channels);
        // Otherwise the next light would draw with this one's shadow keywords even if it has no
        // shadow map.
        if (shadowRecord != nullptr)
            ResetShadowKeywords(Pipeform::GetGlobalShaderState().keywords);
        if (scissored)
            RestoreScissor(scissorWasEnabled, savedScissor, device);
    }
}

// Sets up the lights of a base or vertex-lit pass and applies it; the pass's channels, or null when
// it cannot draw.
const ChannelBindingMap* ApplyLitPass(ForwardFrame& frame, const RenderObjectData& object, const ForwardPassEntry& entry,
                                      const ForwardLightsBlock& block, bool receivesShadows)
{
    GfxDevice& device = GetGfxDevice();
    // The index is split into two 16-bit halves: 0x00010003 gives 3 and 1.
    SetLightmapInputs(GetLightmapInputSource(), static_cast<uint16_t>(object.lightmapIndex & 0xFFFF),
                      static_cast<uint16_t>(object.lightmapIndex >> 16));
    switch (entry.GetPassType())
    {
    case kForwardPassVertex:
    case kForwardPassVertexLM:
    case kForwardPassVertexLMRGBM:
        device.SetWorldMatrix(Matrix4x4f());
        // At most eight lights are passed on: a block with ten vertex lights sets the first eight.
        frame.lighting.setupVertexLights(std::min(block.vertexLightCount, 8), block.GetVertexLights());
        break;
    case kForwardPassBase:
        // The whole block is handed over, but shadows come from its main light only; shadows of
        // other pixel lights belong to the additive passes.
        frame.lighting.setupBaseLights(block);
        if (receivesShadows)
            if (const ShadowLightRecord* shadowRecord = frame.FindShadowRecord(block.mainLight))
                ReceiveShadowsFrom(*shadowRecord);
        break;
    default:
        // Clears vertex lights left by an earlier pass, which an unlit pass would otherwise
        // inherit.
        SetupNoVertexLights();
        break;
    }
    Pipeform::Pass& pass = const_cast<Pipeform::Pass&>(*entry.pass);
    return object.material->ApplyPass(pass, Pipeform::GetGlobalShaderState(), object.shader, entry.GetPassIndex());
}

// Drawing, in sorted order: queue boundaries run the custom renderers, consecutive draws of one
// state are batched, additive passes draw once per pixel light.
void DrawForwardPasses(ForwardFrame& frame, bool clearFirst, JobGroupHandle sortDone)
{
    GfxDevice& device = GetGfxDevice();
    RenderLoop& loop = frame.loop;
    // Additive passes change the scissor, so its state is saved to be restored after each light
    // and at the end.
    const bool scissorWasEnabled = device.IsScissorEnabled();
    const RectInt savedScissor = device.GetScissorRect();
    Vector4f fadeCenterAndType;
    // Fills the frame's fade values before the shadow maps are drawn, because each light's shadow
    // data is computed from them.
    GetShadowFadeCenterAndType(*loop.camera, fadeCenterAndType, frame.shadowFadeDistance, frame.shadowFadeRadius);
    static int fadeCenterAndTypeParam = -1;
    // The index is kept across runs once found; while it is negative, the lookup is tried again on
    // each run.
    if (fadeCenterAndTypeParam < 0)
        FindBuiltinVector("orlen_ShadowFadeCenterAndType", &fadeCenterAndTypeParam);
    if (fadeCenterAndTypeParam >= 0)
        device.GetBuiltinParamValues().GetVector(fadeCenterAndTypeParam) = fadeCenterAndType;
    // Comes before the clear and the view matrix, since drawing shadow maps switches the render
    // target and the camera set-up.
    RenderForwardShadowMaps(frame);
    SetLightmapDecodeInputs(GetLightmapInputSource());
    device.SetViewMatrix(loop.worldToCameraMatrix);
    if (clearFirst)
        loop.camera->ClearForRenderLoop(false);
    else
        device.ResetActiveRenderTargetFlags();
    if (const RenderSettings* settings = GetRenderSettings())
        settings->SetupAmbient();
    ExecuteCommandBufferEvent(loop.camera->GetCommandBuffers(), frame.isOpaque ? kCameraEventBeforeForwardOpaque : kCameraEventBeforeForwardAlpha,
                              Pipeform::GetGlobalShaderState());

    BatchRenderer batch(frame.arrays->batchInstances);
    ForwardObjectInputs inputs(batch, loop);
    // Placed as late as possible, so the sort overlaps the work above. No entry may be read before
    // this point.
    WaitForJobGroup(sortDone);

    Pipeform::GlobalShaderState& context = Pipeform::GetGlobalShaderState();
    RenderLoopCustomRenderers customRenderers(loop);
    int currentQueue = loop.queueStart;
    ForwardDrawState previous;
    // Channels of the last pass applied, reused while the state stays equal; null means nothing
    // can be reused.
    const ChannelBindingMap* appliedPass = nullptr;

    for (const ForwardPassEntry& entry : frame.arrays->entries)
    {
        RenderObjectData& object = frame.objects[entry.objectIndex];
        const VisibleNode& node = *object.visibleNode;
        BaseRenderer* renderer = node.renderer;
        const int passType = entry.GetPassType();
        const ForwardLightsBlock& block = frame.BlockOf(entry.objectIndex);

        // Pending draws are flushed first so that custom renderers of earlier queues come after
        // them. The current queue only rises: since the sorting key outranks the queue, a lower
        // queue can follow a higher one, and then nothing runs.
        if (object.queue > currentQueue)
        {
            batch.Flush();
            customRenderers.RunUpTo(object.queue);
            currentQueue = object.queue;
        }

        const bool receivesShadows = frame.shadowsInCall && renderer->GetReceiveShadows() && frame.results != nullptr &&
                                     IntersectShadowRegion(frame.results->shadowCullData, node.transformInfo.worldAABB);
        ForwardDrawState state;
        RenderObjectPassKeySource keySource;
        keySource.material = object.material;
        keySource.shader = object.shader;
        keySource.propertyBlockID = PropertyBlockIdentity(renderer->GetCustomProperties());
        // The mirrored flag travels in this field too, next to the shadow bit, so objects that
        // differ only in mirroring are told apart.
        keySource.subShaderIndex = object.subShaderIndex | (receivesShadows ? kReceivesShadowsBit : 0u);
        keySource.lightmapIndex = object.lightmapIndex;
        keySource.lodFade = node.lodFade;
        MakeRenderObjectPassKey(state.key, keySource);
        state.pass = entry.pass;
        state.lights = &block;
        state.valid = true;

        bool setUp = true;
        // Additive entries always take the other branch, because each of their lights needs its
        // own set-up.
        if (passType != kForwardPassAdd && SameDrawState(state, previous) && appliedPass != nullptr)
        {
            setUp = false;
            const bool multiplePasses = (entry.flags & ForwardPassEntry::kMultiplePassesBit) != 0;
            // The applied pass is still good here, but the earlier draws must go out separately. A
            // multi-pass object outside a static batch therefore draws alone, and forceUnbatched
            // does not split static batches.
            if ((object.staticBatchIndex == 0 && (multiplePasses || frame.forceUnbatched)) ||
                (object.shader != nullptr && object.shader->IsBatchingDisabled(node.lodFade)))
                batch.Flush();
        }
        else
        {
            // Flushed before any state changes, because the collected draws still need the old
            // one.
            batch.Flush();
            previous = state;
            SetObjectLODFade(device, context, node.lodFade);
            SetObjectMirrored(device, object.IsMirrored());
        }

        inputs.Set(object, block, passType);
        if (passType == kForwardPassAdd)
        {
            DrawAdditivePass(frame, batch, object, entry, block, receivesShadows, scissorWasEnabled, savedScissor);
            // The device now holds the last light's set-up, so the next entry may not reuse
            // anything.
            previous.valid = false;
            appliedPass = nullptr;
            continue;
        }

        if (setUp)
            appliedPass = ApplyLitPass(frame, object, entry, block, receivesShadows);
        if (appliedPass != nullptr)
            batch.Add(renderer, node.transformInfo, object.subsetIndex, appliedPass);
        else
            previous.valid = false;
        // The next entry turns shadow keywords on again only if it has a shadow record of its own.
        if (passType == kForwardPassBase)
            ResetShadowKeywords(Pipeform::GetGlobalShaderState().keywords);
    }

    // The last batch has no later state change to flush it, and it must go out before the keywords
    // and scissor are reset.
    batch.Flush();
    ResetShadowKeywords(Pipeform::GetGlobalShaderState().keywords);
    if (scissorWasEnabled)
        device.SetScissorRect(savedScissor);
    else
        device.DisableScissor();
    // Runs the custom renderers of queues beyond the last object. With an empty object list, this
    // is where all of them run.
    customRenderers.RunRemaining();
    // Set again because custom renderers may have changed the view, and the command buffers below
    // expect the camera's.
    device.SetViewMatrix(loop.worldToCameraMatrix);
    ExecuteCommandBufferEvent(loop.camera->GetCommandBuffers(), frame.isOpaque ? kCameraEventAfterForwardOpaque : kCameraEventAfterForwardAlpha,
                              Pipeform::GetGlobalShaderState());
}
} // namespace

// The order is fixed: shadow jobs need the receivers from preparation, and sorting needs the
// finished entries. Drawing takes over the sort's job group and waits on it. An empty list still
// clears and runs the command buffers and custom renderers.
void DoForwardLoop(RenderLoop& loop, dynamic_array<RenderObjectData>& objects, bool isOpaque, bool forceUnbatched,
                   const dynamic_array<VisibleLight>&, bool clearFirst)
{
    ForwardFrame frame(loop, objects, isOpaque, forceUnbatched);
    PrepareForwardObjects(frame);
    StartForwardShadows(frame);
    const JobGroupHandle sortDone = SortForwardPasses(frame);
    DrawForwardPasses(frame, clearFirst, sortDone);
    // Only after drawing, because the passes read the shadow textures held by these records.
    ForwardLoop::ReleaseShadowJobs(frame.hasMainShadowRecord ? &frame.mainShadowRecord : nullptr, frame.shadowRecords);
    GetGfxDevice().SetViewMatrix(loop.worldToCameraMatrix);
}
