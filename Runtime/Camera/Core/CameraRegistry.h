#pragma once
#include <list>
#include <map>
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"

class Camera;
class IRenderTextureCameras;
struct CullResults;
namespace Pipeform
{
struct GlobalShaderState;
}

// A custom renderer: drawn by the render loops when they reach the render queue it was added at,
// with the cull being drawn (null outside a camera's render loop) and the shader state the pass
// is applied with.
class Renderable
{
public:
    virtual ~Renderable() = default;
    virtual void Render(const CullResults* results, Pipeform::GlobalShaderState& shaderState) = 0;
};

// What the registry calls on script behaviours that define "OnRenderObject"; installed by the
// scripting layer, absent without one.
class IRenderObjectCallbacks
{
public:
    virtual ~IRenderObjectCallbacks() = default;
    virtual void InvokeOnRenderObject() = 0;
};
void SetIRenderObjectCallbacks(IRenderObjectCallbacks* callbacks);
IRenderObjectCallbacks* GetIRenderObjectCallbacks();

// The one object that knows which cameras exist and in which order they render: cameras with a
// target texture in the off-screen list, the others in the on-screen list, each in ascending
// depth with ties in the order of addition. While a render operation runs, additions and
// removals wait in two lists and are applied after it, removals first. Main thread only.
class CameraRegistry
{
public:
    using CameraList = std::list<PPtr<Camera>>;

    Camera* GetCurrentCamera() const;
    void SetCurrentCamera(Camera* camera);

    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    void ApplyDeferredChanges();

    void RenderOffscreenCameras();
    void RenderCameras();

    void AddCustomRenderer(Renderable* renderer, int queue);
    void RemoveCustomRenderer(Renderable* renderer);
    const std::multimap<int, Renderable*>& GetCustomRenderers() const { return m_CustomRenderers; }

    void InvokeOnRenderObject();
    // Once a frame: the pending bounds are applied, then every camera's own intermediate renderers
    // (off-screen cameras first) are deleted.
    void ClearAllIntermediateRenderers();
    void UpdateImplicitAspects();
    // A render texture is about to destroy the surface: every off-screen camera drawing into it
    // logs "Releasing render texture that is set as Camera.targetTexture!" and goes back to the screen.
    void CheckReleasedRenderTexture(RenderSurfaceBase* surface);

    const CameraList& GetOnscreenCameras() const { return m_Cameras; }
    const CameraList& GetOffscreenCameras() const { return m_OffscreenCameras; }
    const CameraList& GetCamerasToAdd() const { return m_CamerasToAdd; }
    const CameraList& GetCamerasToRemove() const { return m_CamerasToRemove; }
    bool IsInsideRenderOrCull() const { return m_InsideRenderOrCull; }

private:
    PPtr<Camera> m_CurrentCamera;
    CameraList m_Cameras;
    CameraList m_OffscreenCameras;
    CameraList m_CamerasToAdd;
    CameraList m_CamerasToRemove;
    bool m_InsideRenderOrCull = false;
    std::multimap<int, Renderable*> m_CustomRenderers;
};

// A display's buffers are about to go: every live camera, enabled or not, whose first colour
// surface is color or whose depth surface is depth renders into the back buffer again.
void RetargetCamerasRenderingInto(RenderSurfaceBase* color, RenderSurfaceBase* depth);

// Made by the graphics settings' class start-up, destroyed by its clean-up.
void CreateCameraRegistry();
void DestroyCameraRegistry();

// What the render textures ask of the cameras, answered from the registry while it exists (the
// player's composition installs it). A released surface stops being any camera's target; render
// targets bound to the back buffer take the viewport of the camera that renders, and the temporary
// pool sizes relative requests by the current camera.
IRenderTextureCameras& GetCameraRegistryRenderTextureAnswers();
CameraRegistry& GetCameraRegistry();
CameraRegistry* GetCameraRegistryPtr();
