#include "Runtime/Files/Scenes/TempTexturePool.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"

namespace
{
TempTexturePool* gTempTexturePool = nullptr;
}

void TempTexturePool::GarbageCollect(int maxUnusedFrames)
{
    ++m_FrameNumber;
    m_LastMaxUnusedFrames = maxUnusedFrames;
}

void CreateTempTexturePool()
{
    if (gTempTexturePool == nullptr)
        gTempTexturePool = ORLEN_NEW(TempTexturePool, kMemRenderer)();
}

TempTexturePool* GetTempTexturePool()
{
    return gTempTexturePool;
}

void DestroyTempTexturePool()
{
    if (gTempTexturePool == nullptr)
        return;
    ORLEN_DELETE(gTempTexturePool, kMemRenderer);
    gTempTexturePool = nullptr;
}
