#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"

class Light;

// The halos of all lights, in insertion order. Lights add, update and delete their records; the
// render loops read them. Main thread only.
class HaloManager
{
public:
    struct Halo
    {
        Vector3f position;
        ColorRGBA32 color{0, 0, 0, 255};
        float size = 1.0f;
        int32_t handle = 0;
        uint32_t layers = 1;
        const Light* light = nullptr;
    };

    // Appends a default record under the last handle + 1 (handles start at 1, so 0 means none).
    int32_t AddHalo();
    // Sets the record with that handle; unknown handles are ignored.
    void UpdateHalo(int32_t handle, ColorRGBA32 color, uint32_t layers, const Light* light, const Vector3f& position,
                    float size);
    // Removes the first record with that handle.
    void DeleteHalo(int32_t handle);

    const dynamic_array<Halo>& GetHalos() const { return m_Halos; }
    const Halo* FindHalo(int32_t handle) const;

private:
    dynamic_array<Halo> m_Halos;
    int32_t m_LastHandle = 0;
};

// The process's halo manager, created on first use; destroyed by DestroyHaloManager.
HaloManager& GetHaloManager();
HaloManager* GetHaloManagerPointer();
void DestroyHaloManager();
