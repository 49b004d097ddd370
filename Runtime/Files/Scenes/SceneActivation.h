#pragma once
#include <cstdint>

class AwakeAfterLoadQueue;
struct SceneEntry;

// The main-thread steps of a scene's activation.

// Scene callbacks 5 (before), the queue's objects awoken bucket by bucket (mode 3), then scene
// callbacks 6 (after), each with the scene's handle, the queue and the load mode.
void AwakeSceneObjects(int32_t sceneHandle, AwakeAfterLoadQueue& queue, int32_t loadMode);

// A single-mode activation: the kept objects survive, the previous level goes (UnloadLevelObjects),
// the new scene's objects and managers come in and are awoken, the level is cleaned up after
// (PostLevelLoadCleanup), every active game object gets "OnLevelWasLoaded" with the build index,
// the single-activation callbacks (list 0) run and the time manager hears of the level load.
void ActivateSingleScene(SceneEntry& scene, AwakeAfterLoadQueue& queue);

// Drops the loaded scenes, destroys every game object that is neither loaded from a file nor
// marked with the hide-flag value 4 (roots first, then stragglers), then the per-scene managers;
// runs list 3 and prints "UnloadTime: %f ms\n".
void UnloadLevelObjects();

// After a single-mode load: list 7, free temporary textures, the device forgets its cached state,
// the once-only log messages may be logged again, a managed collection, the renderers' update,
// the physics manager's after-load step, the delayed calls of mode 16 and the quality level.
void PostLevelLoadCleanup();

// The first scene's activation: the per-scene managers are replaced by the scene's, its objects
// are awoken, then the physics manager's after-load step, the delayed calls of mode 16, the
// quality level and the renderers' update.
void ActivateFirstScene(SceneEntry& scene, AwakeAfterLoadQueue& queue);
