#include "Runtime/Files/Loading/Unloading/UnloadUnusedAssetsOperation.h"
#include "Runtime/Files/Loading/PreloadManager.h"
#include "Runtime/Files/Loading/Unloading/UnloadUnusedAssets.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"

UnloadUnusedAssetsOperation* UnloadUnusedAssetsOperation::Create()
{
    UnloadUnusedAssetsOperation* operation = new UnloadUnusedAssetsOperation();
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
    CollectAndUnloadUnusedAssets();
    SetProgress(1.0f);
}
