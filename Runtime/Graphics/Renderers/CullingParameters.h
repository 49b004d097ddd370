#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Plane.h"
#include "Runtime/Graphics/Renderers/CullingGeometry.h"
#include "Runtime/Graphics/Renderers/SceneNode.h"

// What the level-of-detail selection reads of the culling camera.
struct LODParameters
{
    uint8_t isOrthographic = 0;
    Vector3f cameraPosition;
    float fieldOfView = 60.0f;  // degrees
    float orthoSize = 5.0f;
    int32_t cameraPixelHeight = 0;
};

// One LOD manager's selection for one camera: per group its active level bits and fade.
struct LODDataArray
{
    const uint8_t* activeLODMasks = nullptr;
    const float* lodFades = nullptr;
    int32_t count = 0;
};

enum LayerCullMode : int32_t
{
    kLayerCullNone = 0,
    kLayerCullPlanar = 1,
    kLayerCullSpherical = 2,
};

inline constexpr int kMaxCullingPlanes = 10;

// Called by every culling block after the built-in tests; may remove indices from the list.
using CustomCullFunction = void (*)(const SceneNode* nodes, const AABB* bounds, IndexList& list, void* userData);

// What one cull tests against: filled by the camera, read by the culling jobs.
struct CullingParameters
{
    LODParameters lodParameters;
    Plane cullingPlanes[kMaxCullingPlanes];  // left, right, bottom, top, near, far for a camera
    int32_t cullingPlaneCount = 0;
    uint32_t cullingMask = 0xFFFFFFFFu;
    float layerCullDistances[32] = {};
    int32_t layerCullMode = kLayerCullNone;
    PlaneGroup simdPlanes[(kMaxCullingPlanes + 3) / 4];
    Matrix4x4f worldToClipMatrix;
    Vector3f layerCullOrigin;
    NodeList nodeLists[kNodeListCount];
    const LODDataArray* lodData = nullptr;
    uint8_t isForwardPath = 0;
    uint8_t cullLights = 0;
    int32_t renderingPath = 1;
    CustomCullFunction customCullFunction = nullptr;
    void* customCullUserData = nullptr;
    // A directional light's caster culling: the direction toward the light.
    Vector3f lightDirection;
};

// Copies the planes and packs them four at a time; returns the count rounded up to four.
int SetCullingPlanes(CullingParameters& parameters, const Plane* planes, int count);

bool IsNodeCullCandidate(const CullingParameters& parameters, const SceneNode& node);
bool IsWithinLayerCullDistance(const CullingParameters& parameters, const SceneNode& node, const AABB& bounds);

// Node filters over index lists; each keeps its survivors in order.
void CullNodesByLayerAndLOD(const CullingParameters& parameters, const SceneNode* nodes, int first, int last,
                            IndexList& out);
void CullNodesByPlanes(const CullingParameters& parameters, const AABB* bounds, IndexList& list);
// CullNodesByLayerAndLOD and CullNodesByPlanes in one pass over the nodes first ... last - 1.
void CullNodeRangeByLayerLODAndPlanes(const CullingParameters& parameters, const SceneNode* nodes, const AABB* bounds,
                                      int first, int last, IndexList& out);
void CullNodesByLayerDistance(const CullingParameters& parameters, const SceneNode* nodes, const AABB* bounds,
                              IndexList& list);
void CullNodesByLayerLODAndDistance(const CullingParameters& parameters, const SceneNode* nodes, const AABB* bounds,
                                    IndexList& list);
void CullAABBRangeByPlanes(IndexList& out, const CullingParameters& parameters, const AABB* bounds, int first, int last);
