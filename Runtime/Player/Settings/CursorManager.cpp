/*
 * Keeps the default and current cursor in one heap-allocated state that the first access creates.
 * SetDefaultCursor fills it and raises the changed mark, and TakeCursorChanged reads and lowers
 * that mark. CleanupCursorManager destroys the state, and a later access would start again from
 * default values.
 */
#include "Runtime/Player/Settings/CursorManager.h"
#include <new>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"

namespace
{
struct CursorManagerState
{
    CursorState defaultCursor;
    CursorState currentCursor;
    bool changed = false;
};

CursorManagerState* gCursorManager = nullptr;

CursorManagerState& GetCursorManagerState()
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (gCursorManager == nullptr)
    {
        void* memory = MallocWithLabel(sizeof(CursorManagerState), 16, kMemManager, kAllocateOptionNone, __FILE__, __LINE__);
        gCursorManager = new (memory) CursorManagerState();
    }
    return *gCursorManager;
}
} // namespace

void SetDefaultCursor(int textureInstanceID, float hotspotX, float hotspotY)
{
    CursorManagerState& state = GetCursorManagerState();
    state.defaultCursor = CursorState{textureInstanceID, hotspotX, hotspotY};
    state.currentCursor = state.defaultCursor;
    state.changed = true;
}

const CursorState& GetDefaultCursor()
{
    // The reference points into the shared state: it shows later changes and is valid only until
    // CleanupCursorManager.
    return GetCursorManagerState().defaultCursor;
}

const CursorState& GetCurrentCursor()
{
    return GetCursorManagerState().currentCursor;
}

bool TakeCursorChanged()
{
    CursorManagerState& state = GetCursorManagerState();
    const bool changed = state.changed;
    state.changed = false;
    return changed;
}

void CleanupCursorManager()
{
    if (gCursorManager == nullptr)
        return;
    // The state was built with placement new in labelled memory, so it needs an explicit
    // destructor call and then a free with the same label.
    gCursorManager->~CursorManagerState();
    FreeWithLabel(gCursorManager, kMemManager);
    gCursorManager = nullptr;
}
