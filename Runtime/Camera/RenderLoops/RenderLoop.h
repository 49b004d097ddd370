#pragma once
#include <cstdint>
#include "Runtime/Camera/RenderLoops/ImageFilters.h"
#include "Runtime/Camera/RenderLoops/RenderObjectData.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"

class Camera;
class RenderTexture;
class ShadowMapCache;
class Shader;
struct CullResults;
struct VisibleNode;

// Rendering paths as the loops see them.
enum RenderLoopPath
{
    kRenderLoopPathVertexLit = 0,
    kRenderLoopPathForward = 1,
    kRenderLoopPathLightPrePass = 2,
    kRenderLoopPathDeferred = 3,
};

inline constexpr int kRenderLoopTemporaryTextureCount = 15;

// The per-camera state its render loops share during one render, with the two object lists built
// from the cull's visible nodes. Lives as long as its camera; the lists keep their capacity from
// render to render. Main thread.
struct RenderLoop
{
    explicit RenderLoop(Camera& owner);
    ~RenderLoop();
    RenderLoop(const RenderLoop&) = delete;
    RenderLoop& operator=(const RenderLoop&) = delete;

    // Per-render state: matrices, position, rectangle, sort mode and flags; lists emptied (capacity
    // kept), temporary slots cleared.
    void PrepareForCamera(bool suppressCustomRenderers, bool hasReplacementShader);
    void SetTemporaryTexture(int slot, RenderTexture* texture);
    // Slot 1 answers the device's active render texture.
    RenderTexture* GetTemporaryTexture(int slot) const;
    // Every stored slot goes back to the temporary pool and is cleared; then the grab-pass textures.
    void ReleaseTemporaryTextures();
    // After a render: the temporaries of the command buffers of the cull's shadow-casting lights
    // (results may be null), the loop's temporary textures and, unless the camera renders in
    // stereo (whose second eye reuses them), the cached shadow maps go back to the pool.
    void CleanupAfterRender(const CullResults* results);

    Camera* camera;
    CullResults* cullResults = nullptr;
    void* shadowCullData = nullptr;
    // The cache the loops of the current render use (the camera's own, or null: none).
    ShadowMapCache* shadowCache = nullptr;
    // The camera's shadow-map cache, which lives as long as the loop.
    ShadowMapCache* cameraShadowCache = nullptr;
    Matrix4x4f worldToCameraMatrix;
    float renderRect[4] = {};
    Vector3f cameraPosition;
    bool sortOrthographic = false;
    bool suppressCustomRenderers = false;
    bool hasReplacementShader = false;
    int32_t queueStart = kOpaqueQueueStart;
    int32_t queueEnd = kOpaqueQueueEnd;
    dynamic_array<RenderObjectData> opaqueObjects;
    dynamic_array<RenderObjectData> transparentObjects;
    RenderTexture* temporaryTextures[kRenderLoopTemporaryTextureCount] = {};
    // The camera's image filters and their intermediate textures.
    ImageFilters imageFilters;
};

// The hand-off to the camera's image filters after the opaque geometry (afterOpaque) or at the end
// of its rendering: grabs the screen for a camera that composited there, runs the chain into the
// final destination (the camera's target texture, null for the screen) and, after the opaque run,
// moves the camera's target onto the filters' output for the transparent geometry.
void RenderImageFilters(RenderLoop& loop, RenderTexture* finalDestination, bool afterOpaque);

// The cameras' filter lists as script behaviours with OnRenderImage reach them (the composition
// installs it as ICameraImageFilters).
ICameraImageFilters& GetRenderLoopImageFilters();

RenderLoop* CreateRenderLoop(Camera& camera);
void DeleteRenderLoop(RenderLoop* loop);
// The camera's own loop, made on first use and freed with the camera.
RenderLoop& GetCameraRenderLoop(Camera& camera);

// The replacement shader and tag of a cull (from the camera); null shader: none.
struct RenderLoopReplacement
{
    Shader* shader = nullptr;
    int32_t tagID = -1;
};

// Fills the loop's two lists from the visible nodes, one entry per drawn material slot, in node order.
void BuildRenderObjectLists(RenderLoop& loop, CullResults& results, const RenderLoopReplacement& replacement);

// What a deferred loop leaves for the objects the forward loop draws after it.
struct DeferredDepthOutputs
{
    RenderTexture* depthTexture = nullptr;
    RenderTexture* depthNormalsTexture = nullptr;
    // The depth was resolved into the depth texture (which is then a target of its own).
    bool depthResolved = false;
};
// Objects the forward loop drew inside a deferred camera, added to the deferred loop's depth
// (unless they are its leftovers) and depth-normals textures.
void AddDeferredDepth(RenderLoop& loop, const DeferredDepthOutputs& outputs, const dynamic_array<RenderObjectData>& objects,
                      const RenderLoopReplacement& replacement, bool leftovers);

// Builds the lists (with the cull's replacement shader) and runs the path's loops: the opaque
// loop (deferred shading, light pre-pass, forward or vertex-lit, the deferred loops' leftovers by
// the forward loop), the skybox, the transparent loop.
void DoRenderLoop(RenderLoop& loop, int renderingPath, CullResults& results, ShadowMapCache* shadowCache, bool suppressCustomRenderers);
