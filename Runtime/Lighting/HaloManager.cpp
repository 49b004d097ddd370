#include "Runtime/Lighting/HaloManager.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"

namespace
{
HaloManager* gHaloManager = nullptr;
}

int32_t HaloManager::AddHalo()
{
    ORLEN_ASSERT_MAIN_THREAD();
    Halo& halo = m_Halos.push_back(Halo());
    halo.handle = ++m_LastHandle;
    return halo.handle;
}

void HaloManager::UpdateHalo(int32_t handle, ColorRGBA32 color, uint32_t layers, const Light* light,
                             const Vector3f& position, float size)
{
    ORLEN_ASSERT_MAIN_THREAD();
    for (Halo& halo : m_Halos)
    {
        if (halo.handle != handle)
            continue;
        halo.color = color;
        halo.layers = layers;
        halo.light = light;
        halo.position = position;
        halo.size = size;
        return;
    }
}

void HaloManager::DeleteHalo(int32_t handle)
{
    ORLEN_ASSERT_MAIN_THREAD();
    for (Halo* halo = m_Halos.begin(); halo != m_Halos.end(); ++halo)
    {
        if (halo->handle == handle)
        {
            m_Halos.erase(halo);
            return;
        }
    }
}

const HaloManager::Halo* HaloManager::FindHalo(int32_t handle) const
{
    for (const Halo& halo : m_Halos)
    {
        if (halo.handle == handle)
            return &halo;
    }
    return nullptr;
}

HaloManager& GetHaloManager()
{
    if (gHaloManager == nullptr)
        gHaloManager = ORLEN_NEW(HaloManager, kMemRenderer)();
    return *gHaloManager;
}

HaloManager* GetHaloManagerPointer()
{
    return gHaloManager;
}

void DestroyHaloManager()
{
    ORLEN_DELETE(gHaloManager, kMemRenderer);
    gHaloManager = nullptr;
}
