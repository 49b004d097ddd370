#include "Runtime/Player/Loop/ScreenManager.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"

namespace
{
ScreenManagerFactory gScreenManagerFactory = nullptr;
ScreenManager* gScreenManager = nullptr;
// The factory's object is the factory's to allocate; ours comes from the memory manager.
bool gScreenManagerIsOwnLeastForm = false;
} // namespace

void SetScreenManagerFactory(ScreenManagerFactory factory)
{
    gScreenManagerFactory = factory;
}

void CreateScreenManager()
{
    if (gScreenManager != nullptr)
        return;
    if (gScreenManagerFactory != nullptr)
    {
        gScreenManager = gScreenManagerFactory();
        gScreenManagerIsOwnLeastForm = false;
        return;
    }
    gScreenManager = ORLEN_NEW(ScreenManager, kMemManager)(1024, 768);
    gScreenManagerIsOwnLeastForm = true;
}

void ReleaseScreenManager()
{
    if (gScreenManager == nullptr)
        return;
    if (gScreenManagerIsOwnLeastForm)
        ORLEN_DELETE(gScreenManager, kMemManager);
    else
        delete gScreenManager;
    gScreenManager = nullptr;
}

ScreenManager* GetScreenManagerPtr()
{
    return gScreenManager;
}
