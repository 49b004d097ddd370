#pragma once
#include <cstdint>
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"

class Light;

// The halos of all lights, in insertion order. Lights add, update and delete their records; as
// the camera registry's custom renderer at render queue 3000 it draws every halo the current camera
// sees as one triangle strip of camera-facing octagons, each fading out as the camera comes within
// twice its size. Main thread only.
class HaloManager : public Renderable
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

    static constexpr int kRenderQueue = 3000;
    // 21 vertices a halo: at most 65520 vertices in one strip.
    static constexpr int kMaxDrawnHalos = 3120;
    static constexpr int kVerticesPerHalo = 21;

    // Appends a default record under the last record's handle + 1 (1 when there is none, so 0
    // means no halo).
    int32_t AddHalo();
    // Sets the record with that handle; unknown handles are ignored.
    void UpdateHalo(int32_t handle, ColorRGBA32 color, uint32_t layers, const Light* light, const Vector3f& position,
                    float size);
    // Removes the first record with that handle.
    void DeleteHalo(int32_t handle);

    // Nothing with a replacement shader or without the "Hidden/Internal-Halo" shader.
    void Render(const CullResults* results, Pipeform::GlobalShaderState& shaderState) override;

    const dynamic_array<Halo>& GetHalos() const { return m_Halos; }
    const Halo* FindHalo(int32_t handle) const;

private:
    dynamic_array<Halo> m_Halos;
};

// One halo's 21 view-space vertices (position, colour, texture coordinate; 24 bytes each) for a
// camera with the given culling mask; false when the halo is behind the near side of its own size
// or on a layer the camera does not draw.
struct HaloVertex
{
    Vector3f position;
    ColorRGBA32 color;
    float u, v;
};
static_assert(sizeof(HaloVertex) == 24, "HaloVertex is the channel-mask-13 layout");
bool MakeHaloVertices(const HaloManager::Halo& halo, const Matrix4x4f& worldToCamera, uint32_t cullingMask, bool linearColorSpace,
                      HaloVertex* out);

// The process's halo manager, created on first use and added to the camera registry (when there is
// one) as its custom renderer at queue 3000; DestroyHaloManager removes it again and destroys it.
HaloManager& GetHaloManager();
HaloManager* GetHaloManagerPointer();
void DestroyHaloManager();
