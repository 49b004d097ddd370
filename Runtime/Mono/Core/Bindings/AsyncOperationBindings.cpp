#include "Runtime/Mono/Core/Bindings/AsyncOperationBindings.h"
#include "Runtime/Core/Foundation/Jobs/MainThreadTasks.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"

namespace
{
// The last reference may delete the operation, whose owners (loading, unloading, the scene
// manager) expect that on the main thread: from the finaliser thread the release waits there.
class ReleaseAsyncOperationTask final : public MainThreadTask
{
public:
    explicit ReleaseAsyncOperationTask(AsyncOperation* operation) : m_Operation(operation) {}
    void Run() override { m_Operation->Release(); }

private:
    AsyncOperation* m_Operation;
};
} // namespace

void AsyncOperation_CUSTOM_InternalDestroy(ScriptingPointerArg<AsyncOperation> self)
{
    AsyncOperation* operation = self.GetRefOrThrow();
    SetNativePointerOnScriptingWrapper(self.wrapper, nullptr);
    if (CurrentThreadIsMainThread())
        operation->Release();
    else
        PostMainThreadTask(ORLEN_NEW(ReleaseAsyncOperationTask, kMemThread)(operation));
}

bool AsyncOperation_Get_Custom_PropIsDone(ScriptingPointerArg<AsyncOperation> self)
{
    return self.GetRefOrThrow()->IsDone();
}

float AsyncOperation_Get_Custom_PropProgress(ScriptingPointerArg<AsyncOperation> self)
{
    return self.GetRefOrThrow()->GetProgress();
}
