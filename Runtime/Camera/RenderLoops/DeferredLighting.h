#pragma once
#include <cstdint>
#include "Runtime/Camera/RenderLoops/RenderLoopPassState.h"
#include "Runtime/Camera/RenderLoops/RenderObjectData.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/AABB.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"

class Camera;
class ChannelBindingMap;
class GfxDevice;
class Light;
class RenderTexture;
class ShadowMapCache;
class Texture;
struct CullResults;
struct RenderLoop;
struct VisibleLight;
namespace Orlen
{
class Material;
}
namespace Pipeform
{
struct GlobalShaderState;
}

// What the deferred shading and light pre-pass loops share: the lights they draw into screen-space
// buffers with their shadow jobs, the stencil bits that keep a light off the layers it does not
// light, the shapes lights are drawn as, and the depth textures the loops leave behind. Main
// thread; the shadow jobs run on workers.

// Stencil bits the loops' geometry passes write and their light passes test.
inline constexpr int kDeferredStencilDrawn = 128;       // every drawn object
inline constexpr int kDeferredStencilNotBaked = 64;     // neither lightmapped nor lit by probes
inline constexpr int kDeferredStencilBeyondShadows = 32; // wholly beyond the shadow distance
inline constexpr int kDeferredStencilVolumeMark = 16;   // scratch bit of one light volume
inline constexpr int kDeferredStencilGeometryWriteMask = 0xEF;

// A light the loop draws, with the shadow-map job started for it or its entry in the camera's
// shadow cache (at most one of the two).
struct DeferredLightRecord
{
    const VisibleLight* light = nullptr;
    void* shadowJob = nullptr;
    const void* cachedShadow = nullptr;
};

struct DeferredLights
{
    int32_t count = 0;
    dynamic_array<DeferredLightRecord> records{kMemTempAlloc};
    // Its light is null when the cull has no main directional light.
    DeferredLightRecord mainLight;
};

// One record per visible light that affects the view, the main directional light separately; the
// shadow job of a light that casts shadows here and is not cached, with the receiver box.
void PrepareDeferredLights(DeferredLights& out, const dynamic_array<VisibleLight>& lights, const CullResults& results, ShadowMapCache* cache,
                           const MinMaxAABB& receiverBox);
// Drops every shadow job and empties the records.
void ReleaseDeferredLights(DeferredLights& lights);

// The stencil bits of the layers this light does not light; 0 for a light that lights every layer.
uint8_t GetLightStencilLayerMask(const Light& light, const int32_t layerTable[kLightLayerTableSize]);
// A layer's stencil bit value (1 << its bit) from the table, 0 without one.
int GetLayerStencilBit(int layer, const int32_t layerTable[kLightLayerTableSize]);

// "_LightTexture0" on the material: the light's cookie, else the scene's spot cookie; answers it.
Texture* SetLightAttenuationTexture(const Light& light, Orlen::Material& material);

// A viewport-space quad from (x0, y0) to (x1, y1) whose normals carry the world position of each
// corner at view depth `depth`, from which the light shaders rebuild the view ray.
void DrawLightQuad(RenderLoop& loop, const ChannelBindingMap* pass, float x0, float x1, float y0, float y1, float depth);
// A directional or area light, or a light drawn as a quad, over its screen rectangle; a spot
// light as the pyramid, a point light as the icosphere (taller than a quarter of the screen) or
// the icosahedron.
void DrawLightVolume(RenderLoop& loop, const VisibleLight& light, bool asQuad, const ChannelBindingMap* pass);
// The point light's volume mesh by its screen height: "icosphere.fbx" above a quarter, else
// "icosahedron.fbx".
bool PointLightTakesIcosphere(float screenHeight);
const char* GetPointLightVolumeMeshName(float screenHeight);
// The spot light's pyramid spans its cone: range / cotangent across, range deep.
Matrix4x4f GetSpotLightVolumeMatrix(const Light& light, float range);
// The states of the draw that marks where the scene lies inside a light volume: no colour, both
// faces, depth test without writes, stencil bit 4 inverted on depth failure. Applies pass 0 of
// the default material and answers it.
const ChannelBindingMap* MarkLightVolumeStencil(GfxDevice& device, Pipeform::GlobalShaderState& context, int layerMask, int referenceBits);
// The three volume meshes, looked up by name once (a missing one again next time).
void LoadLightVolumeMeshes();

// The state objects of one light-volume draw: stencil equal on both faces with the reference and
// read mask (marked: bit 4 added, write mask 16, every operation zero) and the volume's culling and
// depth test.
struct LightPassStencil
{
    int reference = 0;
    int readMask = 0;
    bool marked = false;
};
void SetLightPassStates(GfxDevice& device, const LightPassStencil& stencil, bool insideVolume);
// The stencil-off state the loops return to.
const DeviceStencilState* GetStencilOffState(GfxDevice& device);
// Colour writes back on after a marking draw.
void RestoreColorWriteMask(GfxDevice& device);

// On the OpenGL ES devices, which cannot sample the depth buffer: the "Deferred Depth" texture in
// the camera's slot 5 with the current depth resolved into it.
void CreateDeferredDepthTexture(GfxDevice& device, RenderLoop& loop, int depthFormat, RenderTexture*& outTexture, TextureID& outID,
                                bool& outFlag);
// The pre-pass base passes drawn once more into "Deferred BasePassDepth" (slot 6).
RenderTexture* RenderBasePassDepth(RenderLoop& loop, dynamic_array<RenderObjectData>& objects, const dynamic_array<int32_t>& order,
                                   Pipeform::GlobalShaderState& context);
// Adds the forward-drawn objects to the deferred depth; without a depth texture asked for only
// shadow receivers with forward passes.
void RenderLeftoverDepth(RenderLoop& loop, RenderTexture* target, const dynamic_array<RenderObjectData>* leftovers, RenderSurfaceBase* color,
                         RenderSurfaceBase* depth, bool depthTextureWanted);
// "Camera DepthNormals" combined from the normals texture (slot 4, "_CameraDepthNormalsTexture").
RenderTexture* RenderDepthNormalsFromGBuffer(RenderLoop& loop);

// The light's matrix for its cookie or attenuation: "_LightMatrix0".
Matrix4x4f GetDeferredLightMatrix(const Light& light, int lightType);
// The lightmapping mode of a light's passes: 2 area or mixed, 1 baked-only, 0 realtime.
int GetDeferredLightmappingMode(const Light& light, int lightType);
// "orlen_Ambient": the scene's ambient colour, made linear in linear colour space.
void SetDeferredAmbient();
// The builtin vector of that name set to the value (names resolved once per call site).
void SetBuiltinVectorByName(const char* name, const Vector4f& value);

// The deferred loops' object sort: sorting key, queue, the distance bucket when asked, lightmap,
// static batch descending, then material; the light pre-pass order then falls back to distance
// (greater first) and the secondary index, the deferred shading order compares the distance of
// one material and the material of two.
bool CompareRenderObjectsForPrePass(bool distanceBuckets, const RenderObjectData& a, const RenderObjectData& b);
bool DeferredObjectLess(bool distanceBuckets, const RenderObjectData& a, const RenderObjectData& b);

// The camera target's depth surface (the back buffer's for the screen).
RenderSurfaceBase* GetTargetDepthSurface(RenderTexture* target);
// One colour texture with the target's depth as the render target.
void SetColorTargetWithTargetDepth(RenderTexture* texture, RenderTexture* target, uint32_t flags);
// A camera-sized temporary without depth, named, point-filtered and created; null without a pool.
RenderTexture* GetNamedCameraTemporary(int depthFormat, int colorFormat, uint32_t flags, int readWrite, const char* name);

// What both loops set up while their sort runs: "orlen_ShadowFadeCenterAndType", "orlen_Ambient",
// the camera's target created and the light-layer table. Answers the camera's lightmap fade vector.
Vector4f PrepareDeferredFrame(Camera& camera, int32_t layerTable[kLightLayerTableSize]);
// The geometry passes' stencil state: every bit but the volume mark replaced by the reference.
const DeviceStencilState* CreateGeometryStencilState(GfxDevice& device);
// A box that holds shadow receivers grows by 0.01 on every side; an empty one stays empty.
void GrowReceiverBox(MinMaxAABB& box);
// A texture by ID into the global properties, with its size and texel size.
void SetGlobalTextureByID(const char* name, TextureID id, int width, int height);

// The entry's sub-shader (the shader's one of the path when none was chosen), -1 without one.
int GetPathSubShader(const RenderObjectData& object, int subShaderPath);

// The view depth of a point and an object's extent along the view axis (for shadow range).
float ViewDepthOf(const Matrix4x4f& worldToCamera, const Vector3f& point);
float BoxExtentAlongView(const Matrix4x4f& worldToCamera, const AABB& box);
