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

    // Fades the camera's brightness of every used entry towards its visibility: on screen and not
    // blocked for a ray from the camera (ignoring the entry's ignore layers). Fades out at half the
    // speed of the fade in.
    void Update(const Camera& camera);
    // Every flare the current camera sees, drawn in view space after the update; nothing without
    // the "Hidden/Internal-Flare" shader or a current camera.
    void RenderFlares();

    // The material of "Hidden/Internal-Flare", found when the manager is made (0: the shader was missing).
    int32_t GetMaterialID() const { return m_MaterialID; }

private:
    friend FlareManager& GetFlareManager();
    friend void DestroyFlareManager();

    std::map<const Camera*, dynamic_array<float>> m_Cameras;
    dynamic_array<Entry> m_Entries;
    int32_t m_MaterialID = 0;
};

// A flare element's corner: position, colour, texture coordinate.
struct FlareVertex
{
    Vector3f position;
    ColorRGBA32 color;
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(FlareVertex) == 24, "the flare vertex of channel mask 13");

// The texture rectangle of image k in the layout, inset by half a texel (hx, hy).
void FlareElementTextureRect(int layout, int k, float hx, float hy, float& uMin, float& uMax, float& vMin, float& vMax);
// The four corners of each element of the flare at view position p, as the drawing makes them;
// out holds 4 per element. Answers the corner count.
int MakeFlareElementVertices(const Flare& flare, const Vector3f& p, const FlareManager::Entry& entry, float brightness,
                             bool linearColorSpace, float fogFactor, FlareVertex* out);

// Created on first use; destroyed by DestroyFlareManager.
FlareManager& GetFlareManager();
FlareManager* GetFlareManagerPointer();
void DestroyFlareManager();
