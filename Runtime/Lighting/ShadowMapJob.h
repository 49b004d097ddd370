#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/ThreadSharedObject.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Core/Foundation/Math/AABB.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"
#include "Runtime/Graphics/Renderers/CullResults.h"

class BaseRenderer;
class Shader;
namespace Orlen
{
class Material;
}

// One caster of a shadow map: its scene node's bounds, its LOD fade, its renderer entry, the
// cascades (or cube faces) it may appear in and its run of parts.
struct ShadowCasterData
{
    const AABB* bounds = nullptr;
    float lodFade = 0.0f;
    int32_t rendererIndex = 0;
    uint32_t cascadeMask = 1;
    int64_t firstPart = 0;
    int64_t endPart = 0;
};

// One material of a caster that has a shadow-caster pass.
struct ShadowCasterPart
{
    int32_t subsetIndex = 0;
    int32_t subShaderIndex = 0;
    Shader* shader = nullptr;
    Orlen::Material* material = nullptr;
};

// A renderer of the light's caster lists as the job snapshots it, and where its (material,
// shader) pairs start in the job's material storage.
struct ShadowCasterRenderer
{
    BaseRenderer* renderer = nullptr;
    int32_t nodeList = 0;
    int32_t nodeIndex = 0;
    int32_t materialCount = 0;
    int64_t materialOffset = 0;
};

// A directional light's cascade: its light camera, matrices, split range and stable-fit sphere.
struct ShadowCascade
{
    uint8_t valid = 0;
    Matrix4x4f lightToWorld;
    Matrix4x4f view;
    Matrix4x4f projection;
    Matrix4x4f viewProjection;
    Matrix4x4f worldToShadow;
    Vector3f sphereCenter;
    float sphereRadius = 0.0f;
    float texelSizeX = 0.0f, texelSizeY = 0.0f;
    float splitNear = 0.0f, splitFar = 0.0f;
    float nearPlane = 0.0f, farPlane = 0.0f;
};

// What one shadowed light's shadow map needs for one camera render, snapshot on the main thread
// (the camera's culling data, the light and its world pose, its casters' renderers and materials)
// and finished on a worker (caster lists, the light's matrices), which reads no transform. Reference counted: the creator holds one
// reference; the last release destroys it.
class ShadowMapJobHeader : public ThreadSharedObject
{
public:
    ShadowMapJobHeader(const CullResults& results, const VisibleLight& light, const MinMaxAABB& casterBounds);
    ~ShadowMapJobHeader() override;

    const CullResults* cullResults;
    const VisibleLight* visibleLight;
    ShadowCullData cullData;
    MinMaxAABB casterBounds;
    int32_t width = 0, height = 0;
    uint8_t cube = 0;
    int32_t resolutionShift = 0;
    int32_t format = 3;
    MinMaxAABB visibleCasterBounds;
    dynamic_array<ShadowCasterData> casters{kMemShadow};
    dynamic_array<ShadowCasterPart> casterParts{kMemShadow};
    int32_t lightType = 0;
    float range = 0.0f;
    int32_t shadowType = 0;
    float bias = 0.0f;
    float normalBias = 0.0f;
    Vector3f lightPosition;
    Vector3f lightDirection{0.0f, 0.0f, 1.0f};
    Quaternionf lightRotation = Quaternionf::identity;
    dynamic_array<ShadowCasterRenderer> renderers{kMemRenderer};
    dynamic_array<uint8_t> materialStorage{kMemRenderer};
    Matrix4x4f worldToShadow[4];
    void* shadowMap = nullptr;  // the render texture, once rendered
    JobGroupHandle fence;
    ShadowCascade cascades[4];
    Vector4f splitSpheres[4];
    float splitDistances[5] = {};
    float splitFractions[5] = {};
    int32_t cascadeColumns = 1, cascadeRows = 1, tileWidth = 0, tileHeight = 0, cascadesFilled = 0, cascadeCount = 1;
    Matrix4x4f pointViews[6];
    Matrix4x4f pointProjections[6];
    Vector3f pointFaceDirections[6];
    Matrix4x4f spotView;
    Matrix4x4f spotProjection;
};

// The job for a shadowed visible light whose casters were culled (its ShadowCasterCullRecord),
// with its worker part scheduled; null, with nothing left allocated, for empty caster bounds, no
// casters, a point light the device cannot render into a cube for, or a map the memory fit drives
// to 4 pixels or less. Main thread.
ShadowMapJobHeader* CreateShadowMapJob(const CullResults& results, const VisibleLight& light, const MinMaxAABB& casterBounds);
// The worker part: caster records and parts, then a directional light's cascades or the spot or
// point light's matrices.
void ComputeShadowMapJob(ShadowMapJobHeader* job);
// A spot light's view, projection and world-to-shadow matrix, and a point light's six cube faces,
// from the job's light position, rotation and range (the worker's last step).
void ComputeSpotShadowMatrices(ShadowMapJobHeader& job);
void ComputePointShadowMatrices(ShadowMapJobHeader& job);
// Drops one reference of the job (waiting for its worker part when this is the last).
void ReleaseShadowMapJob(ShadowMapJobHeader* job);
// Appends the renderer and, per material slot, its material and that material's shader.
void AddShadowCasterRenderer(dynamic_array<ShadowCasterRenderer>& renderers, dynamic_array<uint8_t>& materialStorage, BaseRenderer& renderer,
                             int nodeList, int nodeIndex);

// The shadow map's size before the device's limits and the memory fit (the size table), and the
// smallest power of two not below v (0 for v ≤ 0).
int CalculateShadowMapSize(const ShadowCullData& cullData, const VisibleLight& light, int lightType, int resolutionShift);
int NextPowerOfTwo(int value);
// Caster bounds whose min is +inf on every axis or whose max is −inf on every axis.
bool IsEmptyShadowBounds(const MinMaxAABB& box);
// B: clip space (−1 … 1) to texture space (0 … 1) on x, y and z.
Matrix4x4f ShadowClipToTextureMatrix();
