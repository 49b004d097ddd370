#include "Runtime/Mono/ScriptBindings/ComputeBufferBindings.h"
#include <algorithm>
#include "Runtime/Core/Foundation/Jobs/MainThreadTasks.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"

namespace
{
// A buffer the finaliser collected: its device storage is released where the device lives.
class DestroyComputeBufferTask final : public MainThreadTask
{
public:
    explicit DestroyComputeBufferTask(ComputeBuffer* buffer) : m_Buffer(buffer) {}
    void Run() override { ORLEN_DELETE(m_Buffer, kMemGfxDevice); }

private:
    ComputeBuffer* m_Buffer;
};

ComputeBuffer* NativeBuffer(ScriptingObjectPtr buffer) { return static_cast<ComputeBuffer*>(GetNativePointerFromScriptingWrapper(buffer)); }
} // namespace

void ComputeBuffer_CUSTOM_InitBuffer(ScriptingObjectPtr buffer, int32_t count, int32_t stride, int32_t type)
{
    if (buffer == nullptr)
        RaiseNullReferenceException("GetRef");
    // The script's sizes are unsigned to the device.
    auto* native = ORLEN_NEW(ComputeBuffer, kMemGfxDevice)(static_cast<uint32_t>(count), static_cast<uint32_t>(stride), type);
    SetNativePointerOnScriptingWrapper(buffer, native);
}

void ComputeBuffer_CUSTOM_DestroyBuffer(ScriptingObjectPtr buffer)
{
    ComputeBuffer* native = NativeBuffer(buffer);
    if (native == nullptr)
        return;
    SetNativePointerOnScriptingWrapper(buffer, nullptr);
    if (CurrentThreadIsMainThread())
        ORLEN_DELETE(native, kMemGfxDevice);
    else
        PostMainThreadTask(ORLEN_NEW(DestroyComputeBufferTask, kMemThread)(native));
}

void ComputeBuffer_CUSTOM_InternalSetData(ScriptingPointerArg<ComputeBuffer> self, ScriptingArrayPtr data, int32_t elementSize)
{
    ComputeBuffer* native = self.GetRefOrThrow();
    const int length = GetScriptingArrayLength(data);
    if (length == 0 || elementSize <= 0)
        return;
    // The script's element size is its marshalled size, which can exceed what the array stores
    // per element (a bool array holds bytes, marshalled bools are 4): never read past the array.
    const int storedSize = GetScriptingArrayClassElementSize(GetScriptingObjectClass(data));
    const size_t byteSize = static_cast<size_t>(std::min(elementSize, storedSize)) * static_cast<size_t>(length);
    native->SetData(GetScriptingArrayElementPtr(data, 0, storedSize), byteSize);
}

void ComputeBuffer_CUSTOM_CopyCount(ScriptingObjectPtr source, ScriptingObjectPtr destination, int32_t destinationOffset)
{
    ComputeBuffer::CopyCount(NativeBuffer(source), NativeBuffer(destination), static_cast<uint32_t>(destinationOffset));
}
