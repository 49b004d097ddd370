#pragma once
#include <cstdint>
#include <map>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"

class Camera;
class Flare;

// The lens flares of all lights: entries indexed by handle (deleted ones are reused) and, per
// camera that draws flares, one brightness per entry. Main thread only.
class FlareManager
{
public:
    struct Entry
    {
        ColorRGBAf color{0.0f, 0.0f, 0.0f, 0.0f};
        Vector3f position;  // or the forward direction of a directional light
        int32_t flareID = 0;
        uint32_t layers = 0xFFFFFFFFu;
        uint32_t ignoreLayers = 0xFFFFFFFFu;
        float brightness = 0.0f;
        float fadeSpeed = 3.0f;
        bool directional = false;
        bool used = true;
    };

    // Reuses the first unused entry (every camera's brightness for it back to 0), else appends one.
    int32_t AddFlare();
    void UpdateFlare(int32_t handle, int32_t flareID, const Vector3f& position, bool directional, const ColorRGBAf& color,
                     uint32_t layers, uint32_t ignoreLayers, float brightness, float fadeSpeed);
    // Clears the entry's used flag.
    void DeleteFlare(int32_t handle);

    // A brightness array of the current entry count, all 0.
    void AddCamera(const Camera* camera);
    void RemoveCamera(const Camera* camera);
    const dynamic_array<float>* GetBrightness(const Camera* camera) const;

    const dynamic_array<Entry>& GetEntries() const { return m_Entries; }

private:
    std::map<const Camera*, dynamic_array<float>> m_Cameras;
    dynamic_array<Entry> m_Entries;
};

// Created on first use; destroyed by DestroyFlareManager.
FlareManager& GetFlareManager();
FlareManager* GetFlareManagerPointer();
void DestroyFlareManager();
