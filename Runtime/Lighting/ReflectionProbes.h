#pragma once
#include <cstdint>
#include <deque>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/AABB.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"

class BaseRenderer;
class Camera;
class RenderTexture;
class Texture;
class Transform;

// One of the two cubes a renderer blends between, as the render loop sets it: the cube as
// "orlen_SpecCube0" / "orlen_SpecCube1", its decode values as "…_HDR", centre ± extents as
// "…_BoxMin" / "…_BoxMax", and position with box projection as "…_ProbePosition".
struct ReflectionBlendEntry
{
    Vector3f boxCenter;
    Vector3f boxExtents;
    int32_t textureID;
    Vector4f decodeValues;
    Vector3f probePosition;
    float boxProjection; // 1 or 0
};

// Compared byte by byte by the render loops: no padding, and a cleared record is all zeros.
struct ReflectionBlendData
{
    ReflectionBlendEntry entries[2];
    float blendFactor; // weight of entry 0; the w of "orlen_SpecCube0_BoxMin"
    void Clear();
};
static_assert(sizeof(ReflectionBlendEntry) == 60, "ReflectionBlendEntry is packed");
static_assert(sizeof(ReflectionBlendData) == 124, "ReflectionBlendData is packed");

// A card's axes are divided by its lossy scale, never by less than this.
inline constexpr float kReflectionCardMinimumScale = 0.01f;

enum ReflectionProbeType : int32_t
{
    kReflectionProbeTypeCube = 0,
    kReflectionProbeTypeCard = 1,
};

enum ReflectionProbeMode : int32_t
{
    kReflectionProbeBaked = 0,
    kReflectionProbeRealtime = 1,
    kReflectionProbeCustom = 2,
};

// A pair of cube (or 2-D, for cards) render textures a probe renders and blurs into, pooled by
// the manager and shared by probes with the same format key while they do not render together.
struct ProbeWorkTextures
{
    uint64_t key[2] = {0, 0};
    bool free = false; // may be handed out
    RenderTexture* first = nullptr;
    RenderTexture* second = nullptr;
};

// What a registered probe supplies to the manager. Nothing in this system creates probes (there
// is no reflection-probe component); a component that adds them owns these records, registers
// them in the order the render loops should see them and unregisters them before destroying them.
struct ReflectionProbe
{
    Transform* transform = nullptr; // of the probe's game object; not owned
    int32_t type = kReflectionProbeTypeCube;
    int32_t mode = kReflectionProbeBaked;
    int32_t refreshMode = 0; // 1: every frame
    int32_t timeSlicingMode = 0;
    int32_t resolution = 128;
    int32_t importance = 1;
    Vector3f boxSize = Vector3f(10.0f, 10.0f, 10.0f);
    Vector3f boxOffset = Vector3f(0.0f, 0.0f, 0.0f);
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float shadowDistance = 100.0f;
    int32_t cullingMask = -1;
    int32_t clearFlags = 1;
    ColorRGBAf backgroundColor;
    PPtr<Texture> bakedTexture;
    PPtr<Texture> customTexture;
    float intensity = 1.0f;
    float blendDistance = 1.0f;
    bool hdr = true;
    bool boxProjection = false;
    bool occlusionCulling = true;
    // Run-time state of probe rendering.
    bool queued = false;
    bool needsRender = false;
    bool ownTextureValid = false;
    int32_t lastFinishedFrame = -1;
    int32_t lastRequestedFrame = -1;
    int64_t slotIndex = -1; // in the cube or card arrays, until the next rebuild
    RenderTexture* ownTexture = nullptr;
    ProbeWorkTextures* workTextures = nullptr;
    PPtr<Texture> targetTexture;

    // By mode: the baked texture, the own rendered one (the black cube until it is valid), the
    // custom one; "Unknown probe mode: %d" and 0 for any other mode.
    int32_t GetTexture() const;
    Vector4f GetHDRDecode() const;
    // Centre = world position + box offset, extents = |box size| / 2.
    AABB GetBox() const;
    Vector3f GetBoxExtents() const;
    Vector3f GetWorldPosition() const;
    // The world rotation-translation matrix (no scale) and the lossy scale; identity and 1 without
    // a transform. A card's axes and its camera come from them.
    void GetWorldFrame(Matrix4x4f& rotationTranslation, Vector3f& lossyScale) const;
};

// The decode values of a cube with the given intensity: SRGBConversionVector of its usage and
// colour space; (1, 0.01, 0, 0) without a texture.
Vector4f GetTextureHDRDecode(const Texture* texture, float intensity);

// The single reflection-probe manager: the default reflection, the registered probes and the
// flat per-probe arrays the render loops read. Created and destroyed with the RenderSettings
// class; main thread only.
class ReflectionProbes
{
public:
    struct CubeBox
    {
        Vector3f center;
        Vector3f extents;
    };
    struct CubeData
    {
        int32_t textureID;
        Vector4f decodeValues;
        Vector3f position;
        float boxProjection;
        int32_t importance;
    };
    struct CardTransform
    {
        Vector3f position;
        Vector3f axisZ;
    };
    struct CardData
    {
        Vector3f axisX; // divided by max(lossy scale x, 0.01)
        Vector3f axisY; // divided by max(lossy scale y, 0.01)
        int32_t textureID;
        Vector4f decodeValues;
    };
    enum RequestType : int32_t
    {
        kRequestRenderFaces = 0,
        kRequestFirstBlur = 1,
        kRequestSecondBlurAndFinish = 2,
        kRequestWholeRender = 3, // repeated once per reflection bounce
    };
    struct RenderRequest
    {
        ReflectionProbe* probe = nullptr;
        int32_t faceMask = 0; // bit i: cube face i; 63 all six
        int32_t type = kRequestRenderFaces;
    };

    ReflectionProbes();
    ~ReflectionProbes();

    // Stores both and rebuilds the probe data.
    void SetDefaultReflection(int32_t textureInstanceID, float intensity);
    // The default texture when it resolves, else the built-in black cube, else 0.
    int32_t GetDefaultReflectionTexture() const;
    Vector4f GetDefaultReflectionHDRDecode() const;
    ReflectionBlendData GetDefaultBlendData() const { return m_DefaultBlendData; }
    float GetDefaultIntensity() const { return m_DefaultIntensity; }
    int32_t GetDefaultTextureInstanceID() const { return m_DefaultTexture; }

    // Appended in registration order; a probe already in the list is not added twice.
    void RegisterProbe(ReflectionProbe* probe);
    void UnregisterProbe(ReflectionProbe* probe);
    const dynamic_array<ReflectionProbe*>& GetProbes() const { return m_Probes; }

    // Once per frame after the off-screen cameras have rendered.
    void Update();
    void ScheduleEveryFrameProbes();
    void RebuildProbeData();
    // While the current quality level allows realtime probes: every immediate request, then the
    // oldest time-sliced one. Otherwise the queues keep what they hold.
    void ProcessRenderQueue();
    void SetProbeSlot(ReflectionProbe& probe, int64_t index);
    void SetProbeSlotTexture(ReflectionProbe& probe, const Texture* texture);

    // The two cubes and the blend factor for a box (centre and extents).
    void GetBlendData(const AABB& bounds, int32_t anchorInstanceID, int usage, ReflectionBlendData& out) const;

    const dynamic_array<CubeBox>& GetCubeBoxes() const { return m_CubeBoxes; }
    const dynamic_array<CubeData>& GetCubeData() const { return m_CubeData; }
    const dynamic_array<CardTransform>& GetCardTransforms() const { return m_CardTransforms; }
    const dynamic_array<CardData>& GetCardData() const { return m_CardData; }
    int32_t GetQualityFlag() const { return m_QualityFlag; }

    // Rendering realtime probes. Queues the probe's work by its time-slicing mode (0: all faces in
    // one step, 1: a face a step, 2: everything in the next processing) unless a request is
    // pending and `force` is clear; answers the frame at which the work was requested.
    int32_t RequestRender(ReflectionProbe& probe, int timeSlicingMode, int32_t targetTextureInstanceID, bool force);
    void MarkForRender(ReflectionProbe& probe);
    void EnqueueRequest(int32_t type, ReflectionProbe& probe, int32_t faceMask);
    // The hidden camera that renders probes, made on first use.
    Camera* GetRenderCamera();
    Camera* GetRenderCameraIfMade() const;
    // A free pooled pair with the probe's format key, else a new one.
    ProbeWorkTextures* AcquireWorkTextures(const ReflectionProbe& probe);
    const dynamic_array<ProbeWorkTextures*>& GetWorkTexturePool() const { return m_WorkTexturePool; }
    const dynamic_array<RenderRequest>& GetImmediateRequests() const { return m_ImmediateRequests; }
    const std::deque<RenderRequest>& GetTimeSlicedRequests() const { return m_TimeSlicedRequests; }

private:
    bool IsRegistered(const ReflectionProbe& probe) const;
    void RunRequest(const RenderRequest& request);
    void EnsureWorkTextures(ReflectionProbe& probe);
    void ReleaseWorkTextures(ReflectionProbe& probe);
    void RenderProbeFaces(ReflectionProbe& probe, int32_t faceMask);
    void RenderProbeInto(ProbeWorkTextures& work, ReflectionProbe& probe, int32_t faceMask, bool occlusionCulling);
    void RenderCubeProbe(ReflectionProbe& probe, RenderTexture& texture, int32_t faceMask, bool occlusionCulling);
    void RenderCardProbe(ReflectionProbe& probe, RenderTexture& texture, bool occlusionCulling);
    void BlurProbe(ReflectionProbe& probe, bool secondStep);
    void FinishProbe(ReflectionProbe& probe);
    void DeliverProbeResult(ReflectionProbe& probe, ProbeWorkTextures& work);

    int32_t m_DefaultTexture = 0;
    float m_DefaultIntensity = 1.0f;
    PPtr<Camera> m_RenderCamera;
    dynamic_array<ReflectionProbe*> m_Probes;
    int32_t m_QualityFlag = -1;
    dynamic_array<ProbeWorkTextures*> m_WorkTexturePool;
    dynamic_array<RenderRequest> m_ImmediateRequests;
    std::deque<RenderRequest> m_TimeSlicedRequests;
    dynamic_array<CubeBox> m_CubeBoxes;
    dynamic_array<CubeData> m_CubeData;
    dynamic_array<CardTransform> m_CardTransforms;
    dynamic_array<CardData> m_CardData;
    ReflectionBlendData m_DefaultBlendData;
};

// Work-texture format key: SpookyHash V2 (seeds 0, 0) of the device tag, the probe's type,
// resolution and HDR flag, the active colour space and the sRGB flag, in that order.
void ComputeProbeWorkTextureKey(const ReflectionProbe& probe, uint64_t key[2]);
// A run-time render texture of the probe's resolution and format, cube for cube probes, created.
RenderTexture* CreateProbeRenderTexture(const ReflectionProbe& probe, bool mipMaps);

// Non-zero while a probe renders; the sky then lights with a black sun.
int GetReflectionProbeRenderingCount();

// The cube-map routines of the render loops above, through which probe renders blur their mip
// chain and deliver their result; the player sets them at start-up. Without them a probe's
// render is neither blurred nor delivered.
class IReflectionProbeCubeRoutines
{
public:
    virtual int CopyOrBlur(Texture* a, Texture* b, bool keepCopy, int faceMask, int firstBlurLevel, int lastLevel, bool finishChain) = 0;
    virtual bool Blend(Texture* a, Texture* b, RenderTexture* destination, float t) = 0;

protected:
    ~IReflectionProbeCubeRoutines() = default;
};
IReflectionProbeCubeRoutines* GetIReflectionProbeCubeRoutines();
void SetIReflectionProbeCubeRoutines(IReflectionProbeCubeRoutines* routines);

void CreateReflectionProbes();
void DestroyReflectionProbes();
// Null before creation and after destruction.
ReflectionProbes* GetReflectionProbes();

// Renderers with m_ReflectionProbeUsage > 0 search the probes; others get the default data.
void GetRendererReflectionBlendData(const BaseRenderer& renderer, const AABB& worldBounds, const ReflectionBlendData& defaultData,
                                    ReflectionBlendData& out);

// Blend factor of the first candidate (see ReflectionProbes::GetBlendData); importance1 is -1 and
// weight1 0 without a second candidate.
float ProbeBlendFactor(int importance0, const AABB& box0, int importance1, const AABB& box1, const AABB& bounds, int usage,
                       float weight0, float weight1);
// Volume of the intersection of two boxes, at least 1e-5; -1 when they do not overlap.
float ProbeOverlapVolume(const AABB& a, const AABB& b);
