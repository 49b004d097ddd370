/*
 * Draws a camera's visible renderers a second time, either with every pass of a replacement
 * shader's sub-shader or with shadow-caster passes only. Each of the four entry points at the end
 * takes the current camera's view matrix, walks its list into SlotSource values, filters those
 * into a temporary array of items and hands it to one of two draw loops. The replacement loop
 * draws each pass at once, while the shadow-caster loop collects runs of equal state in a
 * BatchRenderer. Items point into the caller's lists, so those must stay unchanged until the entry
 * point returns.
 */
#include "Runtime/Camera/RenderLoops/ReplacementDrawing.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderLoops/ObjectLighting.h"
#include "Runtime/Camera/RenderLoops/RenderObjectData.h"
#include "Runtime/Camera/RenderLoops/RenderObjectPassKey.h"
#include "Runtime/Core/ObjectModel/Transform/TransformTypes.h"
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Renderers/CullResults.h"
#include "Runtime/Lighting/RenderSettingsShadowKeywords.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Pipeform/ParsedShader.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderTags.h"

namespace
{
constexpr int kCastShadowsOnly = 3;

// The slot of one visible renderer the items are made from.
struct SlotSource
{
    // May be null. Replacement drawing then uses the default material, while shadow-caster drawing
    // drops the slot.
    Orlen::Material* material;
    const VisibleNode* node;
    // View-space z of the bounds centre for nodes, or the distance already stored in the object
    // for object lists.
    float distance;
    int staticBatchID;
    int materialIndex;
};

using ItemArray = dynamic_array<ReplacementDrawItem>;

// Without a registry or a current camera this yields a default-constructed matrix, so drawing
// still goes ahead.
Matrix4x4f CurrentViewMatrix()
{
    const CameraRegistry* registry = GetCameraRegistryPtr();
    const Camera* camera = registry != nullptr ? registry->GetCurrentCamera() : nullptr;
    return camera != nullptr ? camera->GetWorldToCameraMatrix() : Matrix4x4f();
}

// Every material slot of every node; shadow-caster lists leave out renderers that only cast shadows.
template<class Visit>
void ForEachNodeSlot(const dynamic_array<VisibleNode>& nodes, const Matrix4x4f& view, bool skipShadowsOnly, Visit&& visit)
{
    for (const VisibleNode& node : nodes)
    {
        BaseRenderer* renderer = node.renderer;
        if (renderer == nullptr || (skipShadowsOnly && renderer->GetCastShadows() == kCastShadowsOnly))
            continue;
        const Vector3f center = node.transformInfo.worldAABB.GetCenter();
        // This is the third row of the column-major view matrix times the centre, which gives
        // view-space z. The camera looks along negative z, so objects in front of it get negative
        // distances.
        const float distance = center.x * view[2] + center.y * view[6] + center.z * view[10] + view[14];
        const int count = renderer->GetMaterialCount();
        // The visitor runs once per slot, so a renderer with three materials can give three items
        // and one without materials gives none.
        for (int i = 0; i < count; ++i)
            visit(SlotSource{renderer->GetMaterial(i).Resolve(), &node, distance, renderer->GetStaticBatchMeshID(), i});
    }
}

// Each object stands for a single material slot, and its distance and static-batch index are taken
// as stored. The renderer's cast-shadow setting is not consulted here.
template<class Visit>
void ForEachObjectSlot(const dynamic_array<RenderObjectData>& objects, Visit&& visit)
{
    for (const RenderObjectData& object : objects)
    {
        const VisibleNode* node = object.visibleNode;
        if (node == nullptr || node->renderer == nullptr)
            continue;
        visit(SlotSource{node->renderer->GetMaterial(object.materialIndex).Resolve(), node, object.distance, object.staticBatchIndex,
                         object.materialIndex});
    }
}

// Packs one accepted slot into an item. The caller has already checked that the material has a
// shader and that the sub-shader index is not negative.
void AddItem(ItemArray& items, const SlotSource& slot, Orlen::Material& material, Shader* shader, int subShader, bool withSecondary)
{
    ReplacementDrawItem item;
    item.sortKey = MakeReplacementSortKey(subShader, slot.staticBatchID, slot.distance, material.GetInstanceID());
    item.subShaderIndex = subShader;
    item.material = &material;
    item.visibleNode = slot.node;
    item.shader = shader;
    item.materialIndex = slot.materialIndex;
    item.sortingKey = slot.node->renderer->GetSortKey();
    // Only the replacement loop's sort reads this value, so shadow-caster items leave it at 0.
    item.secondarySortIndex = withSecondary ? slot.node->renderer->GetSecondarySortIndex() : 0;
    // Grows by doubling, with at least four places: a capacity of 1 becomes 4, then 8. This keeps
    // the number of reallocations low when the first estimate was too small.
    if (items.size() == items.capacity())
        items.reserve(std::max<size_t>(items.capacity() * 2, 4));
    items.push_back(item);
}

// A slot adds nothing if its material has no shader or no sub-shader of the replacement fits it,
// so such objects are missing from the result.
void AddReplacementItem(ItemArray& items, const SlotSource& slot, Shader* replacement, int32_t tagID)
{
    Orlen::Material* material = slot.material != nullptr ? slot.material : Orlen::GetDefaultMaterial();
    if (material == nullptr || material->GetShader() == nullptr)
        return;
    // Without a tag the material is not asked for one, and -1 is passed as its value.
    const int subShader = FindReplacementSubShader(*material->GetShader(), replacement, tagID, tagID >= 0 ? material->GetTag(tagID) : -1);
    if (subShader >= 0)
        AddItem(items, slot, *material, replacement, subShader, true);
}

// Accepts only materials up to the last opaque queue. There is no default material here, unlike in
// AddReplacementItem.
void AddShadowCasterItem(ItemArray& items, const SlotSource& slot, const ReplacementShaderRef& replacement)
{
    Orlen::Material* material = slot.material;
    if (material == nullptr || material->GetActualRenderQueue() > kLastOpaqueQueue || material->GetShader() == nullptr)
        return;
    const int subShader = FindReplacementSubShader(*material->GetShader(), replacement.shader, replacement.tagID,
                                                   replacement.tagID >= 0 ? material->GetTag(replacement.tagID) : -1);
    if (subShader < 0)
        return;
    // With no replacement shader set, the material's own shader supplies the caster pass.
    Shader* shader = replacement.shader != nullptr ? replacement.shader : material->GetShader();
    int passIndex = 0;
    // A sub-shader without a caster pass has nothing to draw. The pass index found here is not
    // kept, as the draw loop looks the pass up again when a run starts.
    if (shader->GetShadowCasterPass(subShader, passIndex) == nullptr)
        return;
    AddItem(items, slot, *material, shader, subShader, false);
}

// Draws without batching. Fade and mirroring are set for each item, and the world matrix for each
// pass.
void DrawReplacementItems(ItemArray& items, const Matrix4x4f& view, Pipeform::GlobalShaderState& properties)
{
    std::sort(items.begin(), items.end(), [](const ReplacementDrawItem& a, const ReplacementDrawItem& b) {
        if (a.sortingKey != b.sortingKey)
            return a.sortingKey < b.sortingKey;
        if (a.sortKey != b.sortKey)
            return a.sortKey < b.sortKey;
        // The higher secondary index comes first: with both keys equal, 5 is drawn before 2. Items
        // equal in all three values have no fixed order.
        return a.secondarySortIndex > b.secondarySortIndex;
    });
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(view);
    for (const ReplacementDrawItem& item : items)
    {
        const VisibleNode& node = *item.visibleNode;
        SetObjectLODFade(device, properties, node.lodFade);
        SetObjectMirrored(device, (node.transformInfo.transformType & kOddNegativeScaleTransform) != 0);
        const Pipeform::ParsedShader* parsed = item.shader->GetParsedShader();
        // The cast turns a negative index into a huge one, so this single comparison rejects both
        // ends of the range.
        if (parsed == nullptr || size_t(item.subShaderIndex) >= parsed->subShaders.size())
            continue;
        const Pipeform::SubShader& subShader = *parsed->subShaders[size_t(item.subShaderIndex)];
        for (size_t j = 0; j < subShader.passes.size(); ++j)
        {
            const ChannelBindingMap* context = item.material->ApplyPass(*subShader.passes[j], properties, item.shader, int(j));
            // A pass that cannot be applied is skipped alone, and the item's later passes are
            // still tried.
            if (context == nullptr)
                continue;
            SetWorldMatrixAndType(node.transformInfo.worldMatrix, node.transformInfo.transformType);
            node.renderer->Render(node.renderer->GetSubsetIndex(item.materialIndex), *context);
        }
    }
}

// Draws items in runs that share one applied pass. The renderer's own sort key and secondary index
// play no part in this order.
void DrawShadowCasterItems(ItemArray& items, const Matrix4x4f& view, bool flushUnbatched, Pipeform::GlobalShaderState& properties)
{
    std::sort(items.begin(), items.end(), [](const ReplacementDrawItem& a, const ReplacementDrawItem& b) { return a.sortKey < b.sortKey; });
    BatchRenderer batch;
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(view);
    int shadowBias = -1;
    // Clears the bias so that values left by earlier shadow rendering do not shift this depth.
    if (FindBuiltinVector("orlen_LightShadowBias", &shadowBias))
        device.GetBuiltinParamValues().GetVector(shadowBias) = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    SetShadowKeywords(properties.keywords, 1, 1, false, 1);

    DepthDrawState previous;
    bool havePrevious = false;
    // Bindings of the current run's pass. Null means the pass is missing or could not be applied,
    // and the run's items are then not added.
    const ChannelBindingMap* context = nullptr;
    for (const ReplacementDrawItem& item : items)
    {
        const VisibleNode& node = *item.visibleNode;
        BaseRenderer* renderer = node.renderer;
        DepthDrawState state;
        state.lodFade = node.lodFade;
        state.material = item.material;
        state.shader = item.shader;
        state.subShaderIndex = item.subShaderIndex;
        state.propertyBlockKey = PropertyBlockIdentity(renderer->GetCustomProperties());
        // A static batch ID of 0 marks a renderer outside any static batch.
        const bool forceFlush = flushUnbatched && renderer->GetStaticBatchMeshID() == 0;
        if (!havePrevious || !SameDepthDrawState(state, previous))
        {
            // Renderers collected so far must be drawn before the state changes, or they would
            // come out with the new item's material and fade.
            batch.Flush();
            // Holds the item that opened the run, not the one just before, so a slow drift in fade
            // is measured against the run's start.
            previous = state;
            havePrevious = true;
            SetObjectLODFade(device, properties, node.lodFade);
            SetObjectMirrored(device, (node.transformInfo.transformType & kOddNegativeScaleTransform) != 0);
            int passIndex = 0;
            Pipeform::Pass* pass = item.shader->GetShadowCasterPass(item.subShaderIndex, passIndex);
            context = pass != nullptr ? item.material->ApplyPass(*pass, properties, item.shader, passIndex) : nullptr;
        }
        else if (forceFlush)
        {
            // The state is unchanged, so only the batch ends and the applied pass is used again.
            batch.Flush();
        }
        if (context != nullptr)
            batch.Add(renderer, node.transformInfo, renderer->GetSubsetIndex(item.materialIndex), context);
    }
    // Draws the last run, which no later state change would flush.
    batch.Flush();
}

// The expected size is only a guess that AddItem can outgrow. Three nodes divided by 4 give 0,
// which is raised to 1 here.
ItemArray MakeItemArray(size_t expected)
{
    ItemArray items(kMemTempAlloc);
    items.reserve(std::max<size_t>(expected, 1));
    return items;
}
} // namespace

// Compares through the pass keys of the render loop, so fades count as equal by the same rule
// there and here. The pass index is not part of those keys and is compared first.
bool SameDepthDrawState(const DepthDrawState& a, const DepthDrawState& b)
{
    if (a.passIndex != b.passIndex)
        return false;
    RenderObjectPassKeySource sourceA;
    sourceA.material = a.material;
    sourceA.shader = a.shader;
    sourceA.propertyBlockID = a.propertyBlockKey;
    sourceA.subShaderIndex = uint32_t(a.subShaderIndex) & kRenderObjectSubShaderMask;
    sourceA.lodFade = a.lodFade;
    // Starting from a copy keeps the fields not set here equal on both sides, so only the five
    // assigned below can make the keys differ.
    RenderObjectPassKeySource sourceB = sourceA;
    sourceB.material = b.material;
    sourceB.shader = b.shader;
    sourceB.propertyBlockID = b.propertyBlockKey;
    sourceB.subShaderIndex = uint32_t(b.subShaderIndex) & kRenderObjectSubShaderMask;
    sourceB.lodFade = b.lodFade;
    RenderObjectPassKey keyA;
    RenderObjectPassKey keyB;
    MakeRenderObjectPassKey(keyA, sourceA);
    MakeRenderObjectPassKey(keyB, sourceB);
    return !RenderObjectPassKey::Differs(keyA, keyB);
}

// Sub-shader 1, static batch 2, distance 1.0 and material ID 6 give 0x08000000, 0x00100000, 254 <<
// 9 and 3 << 4, together 0x0811FC30. Values too large for their field wrap, so batch 256 sorts
// like 0. That affects the order only, because drawing reads the item's full fields.
uint32_t MakeReplacementSortKey(int subShaderIndex, int staticBatchID, float distance, int materialInstanceID)
{
    uint32_t distanceBits = 0;
    // The top ten bits are the sign, the exponent and one mantissa bit, so 1.0 and 1.4 share a
    // step while 1.5 starts the next. For negative distances a larger magnitude gives a larger
    // number, so nearer objects in front of the camera sort first.
    std::memcpy(&distanceBits, &distance, sizeof(distanceBits));
    return (uint32_t(subShaderIndex & 0x1F) << 27) | (uint32_t(staticBatchID & 0xFF) << 19) | ((distanceBits >> 22) << 9) |
           (((uint32_t(materialInstanceID) >> 1) & 0x1F) << 4);
}

void DrawNodesWithReplacementShader(const dynamic_array<VisibleNode>& nodes, Shader* replacement, const std::string& tag,
                                    Pipeform::GlobalShaderState& properties)
{
    if (replacement == nullptr)
        return;
    const Matrix4x4f view = CurrentViewMatrix();
    // An empty tag becomes -1, which turns off the tag lookup in AddReplacementItem.
    const int32_t tagID = tag.empty() ? -1 : ShaderTagToID(tag.c_str());
    ItemArray items = MakeItemArray(nodes.size() / 4);
    ForEachNodeSlot(nodes, view, false, [&](const SlotSource& slot) { AddReplacementItem(items, slot, replacement, tagID); });
    DrawReplacementItems(items, view, properties);
}

void DrawObjectsWithReplacementShader(const dynamic_array<RenderObjectData>& objects, Shader* replacement, const std::string& tag,
                                      Pipeform::GlobalShaderState& properties)
{
    if (replacement == nullptr)
        return;
    const Matrix4x4f view = CurrentViewMatrix();
    const int32_t tagID = tag.empty() ? -1 : ShaderTagToID(tag.c_str());
    ItemArray items = MakeItemArray(objects.size() / 4);
    ForEachObjectSlot(objects, [&](const SlotSource& slot) { AddReplacementItem(items, slot, replacement, tagID); });
    DrawReplacementItems(items, view, properties);
}

// A null replacement shader is valid here, unlike in the replacement functions: each material then
// draws with its own shader.
void DrawNodesShadowCasterDepth(const dynamic_array<VisibleNode>& nodes, const ReplacementShaderRef& replacement, bool flushUnbatched,
                                Pipeform::GlobalShaderState& properties)
{
    const Matrix4x4f view = CurrentViewMatrix();
    ItemArray items = MakeItemArray(nodes.size() / 2);
    ForEachNodeSlot(nodes, view, true, [&](const SlotSource& slot) { AddShadowCasterItem(items, slot, replacement); });
    DrawShadowCasterItems(items, view, flushUnbatched, properties);
}

// Takes the slots the object list already holds, then filters and draws them just as the node
// version does.
void DrawObjectsShadowCasterDepth(const dynamic_array<RenderObjectData>& objects, const ReplacementShaderRef& replacement,
                                  bool flushUnbatched, Pipeform::GlobalShaderState& properties)
{
    const Matrix4x4f view = CurrentViewMatrix();
    ItemArray items = MakeItemArray(objects.size() / 2);
    ForEachObjectSlot(objects, [&](const SlotSource& slot) { AddShadowCasterItem(items, slot, replacement); });
    DrawShadowCasterItems(items, view, flushUnbatched, properties);
}
