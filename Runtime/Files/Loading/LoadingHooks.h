#pragma once

// Subsystems that the loading code calls when they exist. Each interface is null until its
// subsystem sets it at start-up, and the loading code skips a null one. Set them on the main
// thread before the preload thread starts.

// The scripting runtime: the domain the preload thread joins, and the join and leave calls.
class ILoadingScriptingDomain
{
public:
    virtual ~ILoadingScriptingDomain() = default;
    virtual void* GetScriptingDomain() = 0;
    // Preload thread.
    virtual void AttachThreadToDomain(void* domain) = 0;
    virtual void DetachThreadFromDomain() = 0;
};

// Textures whose data was read on the preload thread and wait for their device upload.
class IPendingTextureUploads
{
public:
    virtual ~IPendingTextureUploads() = default;
    virtual void UploadPendingTextures() = 0;
};

// The procedural-material system.
class IProceduralMaterialLoading
{
public:
    virtual ~IProceduralMaterialLoading() = default;
    virtual bool HasPendingWork() = 0;
    virtual void UpdateMainThread(bool stopping) = 0;
    // Preload thread: one more load is under way.
    virtual void CountLoad() = 0;
    // After a resource load from scripts: until the loaded materials are generated.
    virtual void WaitForPendingWork() = 0;
};

ILoadingScriptingDomain* GetILoadingScriptingDomain();
void SetILoadingScriptingDomain(ILoadingScriptingDomain* domain);
IPendingTextureUploads* GetIPendingTextureUploads();
void SetIPendingTextureUploads(IPendingTextureUploads* uploads);
IProceduralMaterialLoading* GetIProceduralMaterialLoading();
void SetIProceduralMaterialLoading(IProceduralMaterialLoading* materials);
