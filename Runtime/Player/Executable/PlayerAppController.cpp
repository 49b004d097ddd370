/*
 * Registers the controller's factory and gives the shell the same class name, then ties the AR kit
 * to the display through a render delegate that the controller attaches.
 */
#include "Runtime/Player/Executable/PlayerAppController.h"
#include <memory>
#include "Classes/EngineEntryPoints.h"
#include "Classes/ShellState.h"
#include "Platform/ARTracking/PluginLayer.h"
#include "Platform/Shell/Application.h"

void PlayerAppController::Install()
{
    plat::Application::RegisterDelegateClass(kClassName, [] { return std::make_unique<PlayerAppController>(); });
    OrlenAppControllerClassName() = kClassName;
}

void PlayerAppController::ShouldAttachRenderDelegate()
{
    SetRenderDelegate(std::make_shared<ArKitRenderDelegate>());
}

ArKitRenderDelegate::ArKitRenderDelegate()
{
    onAfterMainDisplaySurfaceRecreate = [] { arOnSurfaceRecreated(); };
}

void ArKitRenderDelegate::MainDisplayInited(OrlenDisplaySurfaceBase* surface)
{
    // The base class handles the surface before the kit's callback is registered; only the
    // render-event callback is passed, the first argument being null.
    RenderPluginDelegate::MainDisplayInited(surface);
    OrlenRegisterRenderingPlugin(nullptr, &arRenderEvent);
}
