#pragma once

// Entry points of subsystems that the loading code calls when they exist. Each is null until its
// subsystem installs it at start-up, and a null hook is skipped. Set them on the main thread
// before the preload thread starts.
struct LoadingHooks
{
    // The scripting runtime: the domain the preload thread joins, and the join and leave calls.
    void* (*getScriptingDomain)() = nullptr;
    void (*attachThreadToDomain)(void* domain) = nullptr;
    void (*detachThreadFromDomain)() = nullptr;

    // Textures whose data was read on the preload thread and wait for their device upload.
    void (*uploadPendingTextures)() = nullptr;

    // The procedural-material system: it exists when hasPendingWork is installed.
    bool (*proceduralMaterialsHavePendingWork)() = nullptr;
    void (*updateProceduralMaterialsMainThread)(bool stopping) = nullptr;
    // Preload thread: one more load is under way.
    void (*countProceduralMaterialLoad)() = nullptr;
};

LoadingHooks& GetLoadingHooks();
