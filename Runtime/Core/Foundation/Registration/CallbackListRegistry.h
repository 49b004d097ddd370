#pragma once
#include "Runtime/Core/Foundation/Registration/CallbackArray.h"

class AwakeAfterLoadQueue;
class Camera;
class BaseRenderer;
struct IndexList;
struct NodeList;

// The engine's event lists: 36 callback arrays of 32 functions each, all empty at process start.
// Feature code appends its handlers from its own start-up code; the owner of each event runs the
// list with the arguments below. Lists are numbered by their position, which other code uses.
struct CallbackListRegistry
{
    using SceneHandle = int;
    using NoArguments = void (*)();
    using SceneCallback = void (*)(SceneHandle scene);
    using SceneAwakeCallback = void (*)(SceneHandle scene, AwakeAfterLoadQueue& queue, int loadMode);
    using CameraCallback = void (*)(Camera& camera);
    using CullingCallback = void (*)(IndexList* visibleIndices, NodeList* nodeLists);
    using VisibleRenderersCallback = void (*)(BaseRenderer* const* renderers, int count, Camera& camera);
    using DeviceEventCallback = void (*)(int deviceEventType);

    static constexpr int kRendererTypeCount = 11;

    // 0: after a single-mode scene activation.
    CallbackArray<NoArguments> afterSingleSceneActivation;
    // 1: before script classes may change; script-property caches reset themselves here.
    CallbackArray<NoArguments> resetScriptCaches;
    // 2: a loaded scene is released during a scene change.
    CallbackArray<SceneCallback> sceneUnloaded;
    // 3: after the current scene's objects and per-scene managers were destroyed.
    CallbackArray<NoArguments> afterSceneObjectsUnloaded;
    // 4: each wake of the preload thread (run on that thread).
    CallbackArray<NoArguments> preloadThreadLoop;
    // 5: a scene's objects were read and integrated, before they are awoken.
    CallbackArray<SceneAwakeCallback> beforeSceneAwake;
    // 6: right after the scene's objects were awoken.
    CallbackArray<SceneAwakeCallback> afterSceneAwake;
    // 7: a scene load finished (before temporary textures are collected).
    CallbackArray<NoArguments> afterSceneLoadIntegrated;
    // 8: no event uses it.
    CallbackArray<NoArguments> unused8;
    // 9: after the six global managers were preloaded.
    CallbackArray<NoArguments> afterGlobalManagersPreloaded;
    // 10: before the graphics device is created.
    CallbackArray<NoArguments> beforeGraphicsDeviceCreation;
    // 11: end of graphics initialisation, once the device exists.
    CallbackArray<NoArguments> afterGraphicsInitialized;
    // 12: first step of engine shutdown, before all objects are destroyed.
    CallbackArray<NoArguments> beforeShutdownDestroyObjects;
    // 13: at the start of each camera's render.
    CallbackArray<CameraCallback> beforeCameraRender;
    // 14: a camera rendered outside the player loop (a script asked for it).
    CallbackArray<CameraCallback> standaloneCameraRender;
    // 15, 16: no event uses them.
    CallbackArray<NoArguments> unused15;
    CallbackArray<NoArguments> unused16;
    // 17: player clean-up, after the quit message and before anything is torn down.
    CallbackArray<NoArguments> playerCleanup;
    // 18, 19: no event uses them.
    CallbackArray<NoArguments> unused18;
    CallbackArray<NoArguments> unused19;
    // 20: the end of play mode; the player never runs it.
    CallbackArray<NoArguments> endOfPlayMode;
    // 21, 22: no event uses them.
    CallbackArray<NoArguments> unused21;
    CallbackArray<NoArguments> unused22;
    // 23: after a camera's culling produced its visible lists.
    CallbackArray<CullingCallback> afterCulling;
    // 24-34: visible renderers of renderer type 0-10 after culling.
    CallbackArray<VisibleRenderersCallback> visibleRenderers[kRendererTypeCount];
    // 35: graphics-device events for native plugins.
    CallbackArray<DeviceEventCallback> graphicsDeviceEvents;
};

inline constexpr int kCallbackListCount = 36;

CallbackListRegistry& GetCallbackListRegistry();
