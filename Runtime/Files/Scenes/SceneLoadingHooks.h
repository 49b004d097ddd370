#pragma once

// Subsystems that a scene change calls when they exist. Each interface is null until its
// subsystem sets it at start-up, and scene loading skips a null one. Main thread only.

// The graphics device: after a level change it forgets the state it cached for the old scene.
class ISceneGfxDevice
{
public:
    virtual ~ISceneGfxDevice() = default;
    virtual void InvalidateState() = 0;
};

// Renderers and quality settings.
class ISceneRendering
{
public:
    virtual ~ISceneRendering() = default;
    virtual void UpdateAllRenderers() = 0;
    // Re-applies the current quality level; a scene activation passes -1 and false.
    virtual void ApplyQualitySettings(int previousIndex, bool checkDisplay) = 0;
};

// The app shell's on-screen keyboard, set while one exists.
class IOnScreenKeyboard
{
public:
    virtual ~IOnScreenKeyboard() = default;
    virtual void Hide() = 0;
};

// The scripting runtime's collector.
class ISceneScripting
{
public:
    virtual ~ISceneScripting() = default;
    // A full collection of the managed heap.
    virtual void CollectGarbage() = 0;
};

// The temporary render-texture pool: a level change destroys every texture it holds free.
class ISceneTempTextures
{
public:
    virtual ~ISceneTempTextures() = default;
    virtual void GarbageCollect(int maxUnusedFrames) = 0;
};

ISceneGfxDevice* GetISceneGfxDevice();
void SetISceneGfxDevice(ISceneGfxDevice* device);
ISceneRendering* GetISceneRendering();
void SetISceneRendering(ISceneRendering* rendering);
IOnScreenKeyboard* GetIOnScreenKeyboard();
void SetIOnScreenKeyboard(IOnScreenKeyboard* keyboard);
ISceneScripting* GetISceneScripting();
void SetISceneScripting(ISceneScripting* scripting);
ISceneTempTextures* GetISceneTempTextures();
void SetISceneTempTextures(ISceneTempTextures* pool);
