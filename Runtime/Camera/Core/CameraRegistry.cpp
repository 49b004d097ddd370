/*
 * Holds the ordered camera lists and drives a frame's culling and rendering over them. AddCamera
 * and RemoveCamera edit the lists directly, except while a render pass walks them; then the
 * requests wait and ApplyDeferredChanges replays them after the pass. Entries are object
 * references that are resolved at each use, so a camera destroyed in between shows up as null and
 * is skipped. The registry itself is one global, and the adapter for render textures copes with
 * its absence.
 */
#include "Runtime/Camera/Core/CameraRegistry.h"
#include <algorithm>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraUtility.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Graphics/Renderers/RendererSceneRegistry.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"

namespace
{
CameraRegistry* gCameraRegistry = nullptr;

// Does nothing when the camera is not in the list, so callers need not check first.
void RemoveAllOf(CameraRegistry::CameraList& list, PPtr<Camera> camera)
{
    list.remove(camera);
}

class RegistryRenderTextureCameras final : public IRenderTextureCameras
{
public:
    void OnRenderSurfaceReleased(RenderSurfaceBase* surface) override
    {
        if (gCameraRegistry != nullptr)
            gCameraRegistry->CheckReleasedRenderTexture(surface);
    }

    // On false, rect is left as the caller had it. With renderingOnly, a current camera that is
    // not rendering at the moment counts as none.
    bool GetCurrentCameraRect(bool renderingOnly, RectInt& rect) override
    {
        Camera* camera = gCameraRegistry != nullptr ? gCameraRegistry->GetCurrentCamera() : nullptr;
        if (camera == nullptr || (renderingOnly && !camera->IsRendering()))
            return false;
        rect = RectfToRectIntRounded(camera->GetPixelRect());
        return true;
    }
};
} // namespace

// The object lasts for the rest of the process and looks at the global on each call, so it may be
// used before the registry is made and after it is gone.
IRenderTextureCameras& GetCameraRegistryRenderTextureAnswers()
{
    static RegistryRenderTextureCameras answers;
    return answers;
}

ORLEN_DEFINE_INTERFACE_SLOT(IRenderObjectCallbacks)

Camera* CameraRegistry::GetCurrentCamera() const
{
    return m_CurrentCamera.Resolve();
}

void CameraRegistry::SetCurrentCamera(Camera* camera)
{
    m_CurrentCamera = PPtr<Camera>(camera);
}

void CameraRegistry::AddCamera(Camera& camera)
{
    ORLEN_ASSERT_MAIN_THREAD();
    const PPtr<Camera> id(&camera);
    // Inserting now would disturb the walk in progress. Taking the camera off the removal list
    // lets the latest request win.
    if (m_InsideRenderOrCull)
    {
        RemoveAllOf(m_CamerasToRemove, id);
        m_CamerasToAdd.push_back(id);
        return;
    }
    // Clearing every list first means a camera is held once, and that adding it again moves it
    // after its depth or target has changed.
    RemoveAllOf(m_CamerasToAdd, id);
    RemoveAllOf(m_CamerasToRemove, id);
    RemoveAllOf(m_Cameras, id);
    RemoveAllOf(m_OffscreenCameras, id);

    CameraList& target = camera.GetTargetTexture() != nullptr ? m_OffscreenCameras : m_Cameras;
    const float depth = camera.GetDepth();
    // Finds the first entry that is strictly deeper, so equals stay in front: adding depth 0 to
    // -1, 0, 5 puts it just before the 5. Entries that no longer resolve are passed over.
    auto position = std::find_if(target.begin(), target.end(), [depth](const PPtr<Camera>& entry) {
        const Camera* other = entry.Resolve();
        return other != nullptr && other->GetDepth() > depth;
    });
    target.insert(position, id);
}

void CameraRegistry::RemoveCamera(Camera& camera)
{
    ORLEN_ASSERT_MAIN_THREAD();
    const PPtr<Camera> id(&camera);
    RemoveAllOf(m_CamerasToAdd, id);
    RemoveAllOf(m_CamerasToRemove, id);
    // The loop in progress holds an iterator into one of these lists, and erasing its entry would
    // invalidate it.
    if (m_InsideRenderOrCull)
    {
        m_CamerasToRemove.push_back(id);
    }
    else
    {
        RemoveAllOf(m_Cameras, id);
        RemoveAllOf(m_OffscreenCameras, id);
    }
    if (m_CurrentCamera == id)
        m_CurrentCamera = m_Cameras.empty() ? PPtr<Camera>() : m_Cameras.front();
}

// Must run after m_InsideRenderOrCull is cleared; otherwise the calls below would only queue the
// same changes again.
void CameraRegistry::ApplyDeferredChanges()
{
    // Each call below edits the pending lists, so they are taken out first.
    CameraList removals;
    removals.swap(m_CamerasToRemove);
    for (const PPtr<Camera>& id : removals)
    {
        if (Camera* camera = id.Resolve())
            RemoveCamera(*camera);
        else
        {
            // A destroyed camera has no object to hand to RemoveCamera, but its reference still
            // has to leave the lists.
            RemoveAllOf(m_Cameras, id);
            RemoveAllOf(m_OffscreenCameras, id);
        }
    }
    CameraList additions;
    additions.swap(m_CamerasToAdd);
    for (const PPtr<Camera>& id : additions)
    {
        // A camera destroyed while it waited is dropped.
        if (Camera* camera = id.Resolve())
            AddCamera(*camera);
    }
}

void CameraRegistry::RenderOffscreenCameras()
{
    ORLEN_ASSERT_MAIN_THREAD();
    m_InsideRenderOrCull = true;
    for (const PPtr<Camera>& id : m_OffscreenCameras)
    {
        Camera* camera = id.Resolve();
        // Set even for a null camera, so the previous one does not remain current.
        m_CurrentCamera = PPtr<Camera>(camera);
        if (camera == nullptr)
            continue;
        CullResults results;
        if (camera->GetEnabled())
            camera->Cull(results);
        // Enabled is read again after the cull, so a camera switched off during it is not
        // rendered.
        if (camera->GetEnabled())
            camera->Render(results, kCameraRenderSetTargets);
    }
    m_InsideRenderOrCull = false;
    ApplyDeferredChanges();
}

void CameraRegistry::RenderCameras()
{
    ORLEN_ASSERT_MAIN_THREAD();
    m_InsideRenderOrCull = true;
    RendererSceneRegistry& scene = GetRendererSceneRegistry();
    for (const PPtr<Camera>& id : m_Cameras)
    {
        Camera* camera = id.Resolve();
        // Only display 0 is rendered on this platform.
        if (camera != nullptr && camera->GetTargetDisplay() != 0)
            continue;
        // Done for each camera, since the one before may have changed the scene.
        scene.RebuildIfNeeded();
        if (camera == nullptr)
        {
            m_CurrentCamera = PPtr<Camera>();
            continue;
        }
        m_CurrentCamera = PPtr<Camera>(camera);
        // RenderStereo takes no cull results, so nothing is culled for it here.
        if (camera->GetEnabled() && camera->RendersInStereo())
        {
            camera->RenderStereo(kCameraRenderSetTargets);
        }
        else
        {
            // Fresh for each camera, so no visibility carries over from the one before.
            CullResults results;
            if (camera->GetEnabled())
                camera->Cull(results);
            if (camera->GetEnabled())
                camera->Render(results, kCameraRenderSetTargets);
        }
        // Renderers destroyed by the camera's scripts leave the scene once it has rendered.
        scene.ApplyDeferredRemovals();
    }
    m_InsideRenderOrCull = false;
    ApplyDeferredChanges();
}

void CameraRegistry::AddCustomRenderer(Renderable* renderer, int queue)
{
    ORLEN_ASSERT_MAIN_THREAD();
    // A multimap inserts after the entries of an equal key.
    m_CustomRenderers.emplace(queue, renderer);
}

// Removes every entry of the renderer, whichever queues it was added at. erase returns the next
// iterator, which keeps the walk valid.
void CameraRegistry::RemoveCustomRenderer(Renderable* renderer)
{
    ORLEN_ASSERT_MAIN_THREAD();
    for (auto it = m_CustomRenderers.begin(); it != m_CustomRenderers.end();)
        it = it->second == renderer ? m_CustomRenderers.erase(it) : std::next(it);
}

void CameraRegistry::InvokeOnRenderObject()
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (IRenderObjectCallbacks* callbacks = GetIRenderObjectCallbacks())
        callbacks->InvokeOnRenderObject();
}

void CameraRegistry::ClearAllIntermediateRenderers()
{
    GetRendererSceneRegistry().ApplyPendingBoundsUpdates();
    for (const CameraList* list : {&m_OffscreenCameras, &m_Cameras})
    {
        for (const PPtr<Camera>& id : *list)
        {
            if (Camera* camera = id.Resolve())
                camera->GetIntermediateRenderers().ClearFrom(0);
        }
    }
}

// Walks only the on-screen list; cameras with a target texture are not touched.
void CameraRegistry::UpdateImplicitAspects()
{
    for (const PPtr<Camera>& id : m_Cameras)
    {
        if (Camera* camera = id.Resolve())
            camera->UpdateImplicitAspect();
    }
}

void CameraRegistry::CheckReleasedRenderTexture(RenderSurfaceBase* surface)
{
    // Without this, null would match any camera that has no depth surface.
    if (surface == nullptr)
        return;
    // Retargeting edits the list being walked.
    const CameraList offscreen = m_OffscreenCameras;
    for (const PPtr<Camera>& id : offscreen)
    {
        Camera* camera = id.Resolve();
        if (camera == nullptr)
            continue;
        if (camera->GetTargetColorBuffer(0) == surface || camera->GetTargetDepthBuffer() == surface)
        {
            ErrorStringObject("Releasing render texture that is set as Camera.targetTexture!", camera->GetInstanceID());
            camera->SetTargetTexture(nullptr);
        }
    }
}

// Searches all live cameras, since the registry's lists hold only those that were added. The null
// tests keep a missing surface from matching cameras that have none either.
void RetargetCamerasRenderingInto(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    ORLEN_ASSERT_MAIN_THREAD();
    dynamic_array<Object*> cameras(kMemTempAlloc);
    CollectLiveObjectsOfClass(Camera::kClassID, cameras, false);
    for (Object* object : cameras)
    {
        Camera& camera = *static_cast<Camera*>(object);
        const bool onColor = color != nullptr && camera.GetTargetColorBuffer(0) == color;
        const bool onDepth = depth != nullptr && camera.GetTargetDepthBuffer() == depth;
        if (onColor || onDepth)
            camera.SetTargetTexture(nullptr);
    }
}

// A second call keeps the existing registry and its cameras.
void CreateCameraRegistry()
{
    if (gCameraRegistry == nullptr)
        gCameraRegistry = new CameraRegistry();
}

void DestroyCameraRegistry()
{
    delete gCameraRegistry;
    // Cleared so that the null checks elsewhere see that the registry is gone.
    gCameraRegistry = nullptr;
}

// Valid only between creation and destruction; code that may run outside that span uses
// GetCameraRegistryPtr.
CameraRegistry& GetCameraRegistry()
{
    return *gCameraRegistry;
}

CameraRegistry* GetCameraRegistryPtr()
{
    return gCameraRegistry;
}
