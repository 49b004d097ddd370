#pragma once
#include <cmath>
#include <cstdint>
#include "Runtime/Camera/RenderLoops/ObjectLighting.h"
#include "Runtime/Camera/RenderLoops/RenderObjectData.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/AABB.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"
#include "Runtime/Lighting/ForwardLights.h"
#include "Runtime/Lighting/ForwardLightsBlock.h"
#include "Runtime/Lighting/LightSetup.h"

struct RenderLoop;

// The light of an additive pass (its colour, matrix, keyword and texture) and, for a spot or point
// light, the scissor of its screen rectangle.
void SetupForwardAdditiveLight(const VisibleLight& light, float weight);
// The vertex-lit passes' lights from the visible lights' records; 0 clears every slot.
void SetupForwardVertexLights(int count, const VisibleLight* const* lights);
namespace Pipeform
{
class Pass;
struct GlobalShaderState;
}

// Shader pass types the forward loop chooses from (a pass's light mode).
enum ForwardPassType
{
    kForwardPassUnlit = 0,
    kForwardPassVertex = 1,
    kForwardPassVertexLM = 2,
    kForwardPassVertexLMRGBM = 3,
    kForwardPassBase = 4,
    kForwardPassAdd = 5,
};

// One chosen pass of an object: the sort record.
struct ForwardPassEntry
{
    static constexpr uint32_t kPassIndexMask = 0xFF;
    static constexpr uint32_t kFirstPassBit = 1u << 24;
    static constexpr uint32_t kMultiplePassesBit = 1u << 25;

    const Pipeform::Pass* pass = nullptr;
    int32_t objectIndex = 0;
    // Bits 0-7 pass index, 8-15 pass type, 24 first chosen pass of the object, 25 the object has
    // more than one chosen pass.
    uint32_t flags = 0;

    int GetPassIndex() const { return static_cast<int>(flags & kPassIndexMask); }
    int GetPassType() const { return static_cast<int>((flags >> 8) & 0xFF); }
    bool IsFirstPass() const { return (flags & kFirstPassBit) != 0; }
};

// The lighting library's routines the forward loop calls: the library's own unless a test feeds the
// loop blocks of its own through the override.
struct ForwardLightingFunctions
{
    // Appends one block for the node's light list to the buffer; answers its offset.
    size_t (*buildBlock)(dynamic_array<uint8_t>& buffer, const ForwardLightEntry* entries, int entryCount, const CullResults& results,
                         const VisibleNode& node, const ForwardLightsObjectSettings& settings) = &BuildForwardLightsBlock;
    // The base pass's main light and up to four vertex lights.
    void (*setupBaseLights)(const ForwardLightsBlock& block) = &SetupForwardBaseLights;
    // One additional per-pixel light for an additive pass, weighted.
    void (*setupAdditiveLight)(const VisibleLight& light, float weight) = &SetupForwardAdditiveLight;
    // Up to eight vertex lights for the vertex-lit passes; count 0 clears the slots.
    void (*setupVertexLights)(int count, const VisibleLight* const* lights) = &SetupForwardVertexLights;
};
const ForwardLightingFunctions* GetForwardLightingOverride();
void SetForwardLightingOverrideForTesting(const ForwardLightingFunctions* functions);
// The override while one is set, else the library's routines.
const ForwardLightingFunctions& GetForwardLightingFunctions();

// The pass filter: quality options, then the passes vertex-lit mode or forward mode may use.
bool IsForwardPassUsed(uint32_t qualityOptions, uint32_t passRequiredOptions, int passType, bool isLightmapped, bool rgbmLightmaps,
                       bool vertexLitMode, bool hasAddLights);

// The sort orders of the two lists (first difference decides).
struct ForwardOpaqueLess
{
    const RenderObjectData* objects;
    bool distanceBuckets;
    bool operator()(const ForwardPassEntry& a, const ForwardPassEntry& b) const;
};
struct ForwardTransparentLess
{
    const RenderObjectData* objects;
    bool operator()(const ForwardPassEntry& a, const ForwardPassEntry& b) const;
};
// Whether the opaque sort buckets by distance: opaque sort mode 1, or 0 on a device that does not
// remove hidden surfaces itself.
bool UsesDistanceBuckets(int opaqueSortMode);

// A light whose shadow the loop's objects receive: the box of its receivers, then its shadow
// map (or a directional light's collected screen-space shadow) and where it came from.
struct ShadowLightRecord
{
    const VisibleLight* light = nullptr;
    void* shadowTexture = nullptr;
    Matrix4x4f shadowMatrix;
    Vector3f receiverMin{INFINITY, INFINITY, INFINITY};
    Vector3f receiverMax{-INFINITY, -INFINITY, -INFINITY};
    void* cachedShadow = nullptr;
    void* shadowJob = nullptr;
    bool releaseTexture = false;
    // The texture is the screen-space collection: the lit passes sample it by screen position.
    bool screenSpace = false;
    // "_LightShadowData": the light's shadow strength and the camera's fade, set before the
    // collection and for every receiving pass.
    Vector4f lightShadowData;
};

class Camera;
class ShadowMapCache;

namespace ForwardLoop
{
// Grows the light's record to hold the box, or appends one; a local light whose nearest view depth
// lies beyond the shadow distance gets none.
void AddShadowReceiver(const AABB& box, const VisibleLight& light, const Matrix4x4f& worldToCamera,
                       dynamic_array<ShadowLightRecord>& records, float shadowDistance);
// Looks every record's light up in the camera's shadow cache: a hit gives the record its matrix and
// texture; a miss grows the receiver box by 0.01 on every side and starts the light's shadow-map
// job with it. Answers the main light, or null when it neither hit the cache nor got a job.
const VisibleLight* StartShadowJobs(ShadowLightRecord* mainRecord, dynamic_array<ShadowLightRecord>& records, ShadowMapCache* cache,
                                    const CullResults* results);
// One light's shadow: the cached one, or the map its job draws; a directional light's collected
// into screen space where the device can. A map the cache did not have is stored in it; without a
// cache the record gives its texture back when the loop ends.
void RenderShadowMaps(ShadowLightRecord& record, Camera& camera, ShadowMapCache* cache, Pipeform::GlobalShaderState& context);
// "_World2Shadow", "_ShadowMapTexture", a point light's "_LightPositionRange", the light's shadow
// fade ("_LightShadowData", "orlen_LightmapFade") and the four half-texel "_ShadowOffsets" of a
// texture of that size.
void SetupShadowReceiving(const VisibleLight& light, TextureID shadowTexture, int textureWidth, int textureHeight,
                          const Matrix4x4f& shadowMatrix, const Vector4f& lightShadowData, Pipeform::GlobalShaderState& context);
// Drops every record's shadow-map job and gives back the textures the loop owns.
void ReleaseShadowJobs(ShadowLightRecord* mainRecord, dynamic_array<ShadowLightRecord>& records);
}

// Prepares, sorts and draws one list of the camera's objects. Main thread; the sort hands parts to
// worker jobs.
void DoForwardLoop(RenderLoop& loop, dynamic_array<RenderObjectData>& objects, bool isOpaque, bool forceUnbatched,
                   const dynamic_array<VisibleLight>& visibleLights, bool clearFirst);
