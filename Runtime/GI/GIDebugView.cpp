/*
 * Draws one realtime GI debug texture over a camera's finished image, from a single object that
 * one registered callback creates and the other destroys. A draw runs in a fixed order: the timed
 * step may change the choice, the renderer is resolved, the texture is rebuilt if its identity
 * moved on, and then bounds and texture are drawn. The choice sits in public fields, so a change
 * made between two draws shows in the next one.
 */
#include "Runtime/GI/GIDebugView.h"
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>
#include "Platform/Shell/MonotonicClock.h"
#include "Runtime/Core/Foundation/Math/AABB.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Utilities/InitCleanup.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/GI/EnlightenRuntimeManager.h"
#include "Runtime/GI/GIDebugTextures.h"
#include "Runtime/GI/GISceneMapping.h"
#include "Runtime/Graphics/Renderers/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Textures/Texture2D.h"

namespace
{
// The start-up registration's record: the object, its label and alignment, and two name fields.
struct GIDebugViewRegistration
{
    GIDebugView* object = nullptr;
    MemoryLabel label = kMemGI;
    size_t alignment = 16;
    char names[2][32] = {};
};
GIDebugViewRegistration gDebugView;

void CreateGIDebugView(void* userData)
{
    auto& record = *static_cast<GIDebugViewRegistration*>(userData);
    if (record.object != nullptr)
        return;
    void* memory = ORLEN_MALLOC_ALIGNED(record.label, sizeof(GIDebugView), record.alignment);
    record.object = new (memory) GIDebugView();
}

// The texture the view holds is not destroyed here: objects are gone by then.
void DestroyGIDebugView(void* userData)
{
    auto& record = *static_cast<GIDebugViewRegistration*>(userData);
    if (record.object == nullptr)
        return;
    record.object->texture = nullptr;
    record.object->~GIDebugView();
    ORLEN_FREE(record.label, record.object);
    record.object = nullptr;
}

InitCleanupRegistration gGIDebugViewRegistration(&CreateGIDebugView, &DestroyGIDebugView, 0, &gDebugView);

struct DebugRendererEntry
{
    Object* renderer;
    Hash128 systemGuid;
};

std::vector<DebugRendererEntry> BuildRendererList()
{
    std::vector<DebugRendererEntry> list;
    const EnlightenSceneMapping* mapping = GetCurrentSceneMapping();
    if (mapping == nullptr)
        return list;
    for (const EnlightenRendererInformation& entry : mapping->GetRenderers())
    {
        // A renderer outside any system keeps its place in the list with a default hash, so list
        // positions match the mapping's renderer order.
        const bool mapped = entry.systemId >= 0 && size_t(entry.systemId) < mapping->GetSystems().size();
        list.push_back({PPtr<Object>(entry.renderer).Resolve(), mapped ? mapping->GetSystems()[size_t(entry.systemId)].inputSystemHash : Hash128()});
    }
    return list;
}
} // namespace

GIDebugView::~GIDebugView() = default;

void GIDebugView::Step(int32_t step)
{
    const std::vector<DebugRendererEntry> list = BuildRendererList();
    const int32_t n = int32_t(list.size());
    if (n <= 0)
        return;
    // The remainder keeps the sign of step, so one correction either way is enough: with 5
    // entries, index 1 and step -7 give 1 - 2 = -1, then 4. The clamp below covers an index left
    // over from a longer list: 9 with 4 entries and step 1 becomes 10, 6, then 3.
    index += step % n;
    if (index >= n)
        index -= n;
    if (index < 0)
        index += n;
    index = std::clamp(index, 0, n - 1);
    const DebugRendererEntry& entry = list[size_t(index)];
    // An entry whose renderer does not resolve moves the index but leaves the previous choice
    // shown.
    if (entry.renderer != nullptr)
    {
        renderer = entry.renderer->GetInstanceID();
        systemGuid = entry.systemGuid;
    }
}

void GIDebugView::RefreshTexture()
{
    const Hash128 identity = GetGIDebugTextureIdentity(systemGuid, textureType);
    // A null texture does not count as current, so a failed creation is tried again at the next
    // draw.
    if (identity == shownTextureIdentity && texture != nullptr)
        return;
    shownTextureIdentity = Hash128();
    if (texture != nullptr)
        DestroyObject(texture);
    texture = CreateGIDebugTexture(systemGuid, textureType);
    shownTextureIdentity = identity;
}

void GIDebugView::Draw()
{
    if (!IsPlaying() || !IsRealtimeGIAvailable())
        return;
    if (cycling && !paused)
    {
        const double now = plat::GetTimeSinceStartup();
        if (now > nextStepTime)
        {
            // Counted from now and not from the missed deadline, so a long gap gives one step
            // instead of a burst.
            nextStepTime = now + double(interval);
            Step(1);
        }
    }
    Object* shown = PPtr<Object>(renderer).Resolve();
    if (shown == nullptr)
        return;
    RefreshTexture();
    // The view's filter mode is lent to the texture for this draw only; its own mode goes back on
    // at the end.
    int32_t ownFilterMode = 0;
    if (texture != nullptr)
    {
        ownFilterMode = texture->GetFilterMode();
        texture->SetFilterMode(filterMode);
    }
    if (auto* shownRenderer = texture != nullptr ? dynamic_cast<BaseRenderer*>(shown) : nullptr)
    {
        if (shown->GetClassID() == MeshRenderer::kClassID)
        {
            AABB bounds;
            shownRenderer->GetWorldAABB(bounds);
            DrawGIDebugBounds(bounds);
        }
        DrawGIDebugTexture(texture, shown, textureType, 1.0f);
    }
    if (texture != nullptr)
        texture->SetFilterMode(ownFilterMode);
}

bool GIDebugViewExists()
{
    return gDebugView.object != nullptr;
}

GIDebugView& GetGIDebugView()
{
    // Valid only while GIDebugViewExists returns true.
    return *gDebugView.object;
}

void DrawGIDebugViewAfterCameraRender()
{
    if (GIDebugViewExists())
        GetGIDebugView().Draw();
}
