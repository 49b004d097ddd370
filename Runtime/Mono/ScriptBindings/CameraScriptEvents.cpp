/*
 * Passes the native camera's cull and render notifications on to static managed methods. A single
 * static object implements the native interface, and installing it puts its address in the global
 * hook; each notification picks its method by a pointer to member and goes through one shared
 * function.
 */
#include "Runtime/Mono/ScriptBindings/CameraScriptEvents.h"
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/RenderLoops/CameraRenderHooks.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"
#include "Runtime/Mono/Core/ScriptingManager/ScriptingManager.h"

namespace
{
const CommonScriptingClasses* CameraEventScriptingClasses()
{
    // Checked on each event, not cached, so the hook may stay installed while the runtime is
    // stopped.
    if (!IsScriptingRuntimeRunning())
        return nullptr;
    const ScriptingManager* manager = GetScriptingManager();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}

void FireCameraEvent(ScriptingMethod CommonScriptingClasses::*event, Camera& camera)
{
    const CommonScriptingClasses* classes = CameraEventScriptingClasses();
    // A managed method that was not found is skipped like a missing runtime, which leaves the
    // camera's rendering unaffected.
    if (classes == nullptr || (classes->*event).IsNull())
        return;
    InvokeStaticWithObjectArgument(classes->*event, &camera);
}

class CameraScriptEvents final : public ICameraScriptEvents
{
public:
    void FireOnPreCull(Camera& camera) override { FireCameraEvent(&CommonScriptingClasses::cameraFireOnPreCull, camera); }
    void FireOnPreRender(Camera& camera) override { FireCameraEvent(&CommonScriptingClasses::cameraFireOnPreRender, camera); }
    void FireOnPostRender(Camera& camera) override { FireCameraEvent(&CommonScriptingClasses::cameraFireOnPostRender, camera); }
};
CameraScriptEvents gCameraScriptEvents;
} // namespace

void InstallCameraScriptEvents()
{
    SetICameraScriptEvents(&gCameraScriptEvents);
}

void UninstallCameraScriptEvents()
{
    // Clears the hook only while it still points at this object, so a handler installed later by
    // other code is kept.
    if (GetICameraScriptEvents() == &gCameraScriptEvents)
        SetICameraScriptEvents(nullptr);
}
