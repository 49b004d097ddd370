#pragma once
#include <cstdint>
#include <map>
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"

class Light;
class Object;

// What a camera keeps of a shadow map it rendered for a light: the texture (a directional light's
// collected screen-space shadow when the camera renders once, else the shadow map itself) and what
// the lit passes and a second collection need of it.
struct CachedShadowMap
{
    Object* texture = nullptr;  // from the temporary render-texture pool, or null
    Matrix4x4f worldToShadow[4];
    float splitDistances[5] = {};
    Vector4f splitSpheres[4];
    int32_t cascadeCount = 1;
    // The texture is the screen-space collection, not the shadow map.
    bool screenSpace = false;
};

// Per camera: the shadow maps rendered for lights during one render, by the light's instance ID
// (0 for a missing light), so that a second eye reuses them. Main thread only.
class ShadowMapCache
{
public:
    static ShadowMapCache* Create();
    // Frees the nodes and the map; cached textures are not given back here.
    static void Destroy(ShadowMapCache* cache);

    // Gives every cached texture back to the temporary pool and empties the cache.
    void Clear();
    // The record stored for the light, or null.
    const CachedShadowMap* Find(const Light* light) const;
    // Stores a copy; a light that already has a record keeps its first one.
    void Insert(const CachedShadowMap& record, const Light* light);

    bool IsEmpty() const { return m_Maps.empty(); }
    size_t GetCount() const { return m_Maps.size(); }

private:
    std::map<int32_t, CachedShadowMap> m_Maps;
};
