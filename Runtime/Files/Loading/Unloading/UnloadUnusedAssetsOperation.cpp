/*
 * Runs the collection in two steps: serialised files are dropped first, then unused objects are
 * deleted on the main thread.
 */
#include "Runtime/Files/Loading/Unloading/UnloadUnusedAssetsOperation.h"
#include "Runtime/Files/Loading/PreloadManager.h"
#include "Runtime/Files/Loading/Unloading/UnloadUnusedAssets.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"

UnloadUnusedAssetsOperation* UnloadUnusedAssetsOperation::Create(int modeFlags)
{
    UnloadUnusedAssetsOperation* operation = new UnloadUnusedAssetsOperation(modeFlags);
    // Queued before it is returned, so the preload manager may already be working on it when the
    // caller gets the pointer.
    GetPreloadManager().AddToQueue(operation);
    return operation;
}

void UnloadUnusedAssetsOperation::Perform()
{
    // Without a persistent manager no serialised file is open.
    if (PersistentManager* manager = GetPersistentManagerPtr())
        manager->UnloadUnusedStreams();
}

void UnloadUnusedAssetsOperation::IntegrateMainThread()
{
    ORLEN_ASSERT_MAIN_THREAD();
    CollectAndUnloadUnusedAssets(m_ModeFlags);
    // Set last, so full progress means that the collection has finished.
    SetProgress(1.0f);
}
