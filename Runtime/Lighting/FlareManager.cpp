#include "Runtime/Lighting/FlareManager.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"

namespace
{
FlareManager* gFlareManager = nullptr;
}

int32_t FlareManager::AddFlare()
{
    ORLEN_ASSERT_MAIN_THREAD();
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        if (m_Entries[i].used)
            continue;
        m_Entries[i].used = true;
        for (auto& [camera, brightness] : m_Cameras)
            brightness[i] = 0.0f;
        return static_cast<int32_t>(i);
    }
    m_Entries.push_back(Entry());
    for (auto& [camera, brightness] : m_Cameras)
        brightness.push_back(0.0f);
    return static_cast<int32_t>(m_Entries.size() - 1);
}

void FlareManager::UpdateFlare(int32_t handle, int32_t flareID, const Vector3f& position, bool directional,
                               const ColorRGBAf& color, uint32_t layers, uint32_t ignoreLayers, float brightness,
                               float fadeSpeed)
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (handle < 0 || static_cast<size_t>(handle) >= m_Entries.size())
        return;
    Entry& entry = m_Entries[static_cast<size_t>(handle)];
    entry.flareID = flareID;
    entry.position = position;
    entry.directional = directional;
    entry.color = color;
    entry.layers = layers;
    entry.ignoreLayers = ignoreLayers;
    entry.brightness = brightness;
    entry.fadeSpeed = fadeSpeed;
}

void FlareManager::DeleteFlare(int32_t handle)
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (handle < 0 || static_cast<size_t>(handle) >= m_Entries.size())
        return;
    m_Entries[static_cast<size_t>(handle)].used = false;
}

void FlareManager::AddCamera(const Camera* camera)
{
    ORLEN_ASSERT_MAIN_THREAD();
    dynamic_array<float>& brightness = m_Cameras[camera];
    brightness.clear_dealloc();
    brightness.resize_initialized(m_Entries.size(), 0.0f);
}

void FlareManager::RemoveCamera(const Camera* camera)
{
    ORLEN_ASSERT_MAIN_THREAD();
    m_Cameras.erase(camera);
}

const dynamic_array<float>* FlareManager::GetBrightness(const Camera* camera) const
{
    const auto found = m_Cameras.find(camera);
    return found != m_Cameras.end() ? &found->second : nullptr;
}

FlareManager& GetFlareManager()
{
    if (gFlareManager == nullptr)
        gFlareManager = ORLEN_NEW(FlareManager, kMemRenderer)();
    return *gFlareManager;
}

FlareManager* GetFlareManagerPointer()
{
    return gFlareManager;
}

void DestroyFlareManager()
{
    ORLEN_DELETE(gFlareManager, kMemRenderer);
    gFlareManager = nullptr;
}
