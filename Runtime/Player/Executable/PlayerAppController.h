#pragma once
#include "Classes/OrlenAppController.h"

// The player's application controller: the shell's, with the AR kit attached as its render
// delegate, so the kit's renderer hears the scripts' render events and the surface's recreation.
class PlayerAppController : public OrlenAppController
{
public:
    static constexpr const char* kClassName = "PlayerAppController";
    // Registers the class with the application and makes it the one the shell starts.
    static void Install();

protected:
    void ShouldAttachRenderDelegate() override;
};

// The AR kit beside the engine: once the main display is up it is a rendering plug-in whose render
// events reach the kit's plug-in layer; a recreated surface is reported to the kit.
class ArKitRenderDelegate : public RenderPluginDelegate
{
public:
    ArKitRenderDelegate();
    void MainDisplayInited(OrlenDisplaySurfaceBase* surface) override;
};
