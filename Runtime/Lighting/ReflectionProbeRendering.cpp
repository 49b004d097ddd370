/*
 * Turns render requests for reflection probes into finished textures. RequestRender splits a
 * request into queued steps, and ProcessRenderQueue later runs all immediate requests but at most
 * one time-sliced step per call. RunRequest sends each step to the face render, a blur or the
 * finish, and these hand the image on through the probe's pair of work textures, which it holds
 * from the first step until FinishProbe. The steps of one probe must therefore run in the order
 * faces, first blur, second blur and finish. All renders share one hidden, disabled camera, so
 * each render sets the camera state it depends on.
 */
#include <algorithm>
#include <cstring>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/QualitySettings.h"
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/Foundation/Hashes/SpookyHash.h"
#include "Runtime/Core/Foundation/Math/MatrixQuaternionConversion.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/GameObjects/ObjectCreation.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/TextureFormat.h"
#include "Runtime/Lighting/ReflectionProbes.h"
#include "Runtime/Lighting/RenderSettings.h"

// Rendering realtime probes: the request queues, the hidden camera, the pooled work textures, the
// face renders, the blurred mip chain and the delivery into the probe's texture.

ORLEN_DEFINE_INTERFACE_SLOT(IReflectionProbeCubeRoutines)

namespace
{
constexpr uint32_t kProbeObjectHideFlags = 61;
// One bit per cube face, 1 << 0 to 1 << 5, which add up to 63.
constexpr int32_t kAllCubeFaces = 63;
// Devices below this shader level get probe textures without mip maps, so no blur.
constexpr int kMipMappedProbeShaderLevel = 20;

// Above 0 while a cube probe is being rendered. A counter and not a flag, so that nested renders
// would balance.
int gProbeRenderingCount = 0;

int32_t CurrentFrame()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFrameCount() : 0;
}

int32_t ReflectionBounces()
{
    const RenderSettings* settings = GetRenderSettings();
    return settings != nullptr ? settings->m_ReflectionBounces : 1;
}

bool ProbeTexturesHaveMipMaps()
{
    // Strictly above: a device at exactly level 20 gets no mip maps either, and BlurProbe then
    // leaves the image as rendered.
    return gGraphicsCaps.shaderLevel > kMipMappedProbeShaderLevel;
}

// The probe's colour as the camera clears with it: through 8-bit channels, opaque.
ColorRGBAf ProbeBackgroundColor(const ReflectionProbe& probe)
{
    // Going through bytes limits each channel to 256 steps and to at most 1, even for a brighter
    // probe colour. A byte of 128 comes back as 128 / 255, about 0.502.
    ColorRGBA32 bytes = ToColorRGBA32(probe.backgroundColor);
    bytes.a = 255;
    return ColorRGBAf(bytes.r / 255.0f, bytes.g / 255.0f, bytes.b / 255.0f, bytes.a / 255.0f);
}

// Probes render with their own shadow distance; the quality level's comes back afterwards.
class ScopedProbeShadowDistance
{
public:
    // The old distance is saved in the initialiser, before the body overwrites it. The object has
    // to live until the render call has returned.
    explicit ScopedProbeShadowDistance(float distance) : m_Saved(GetQualityShadowDistance()) { SetQualityShadowDistance(distance); }
    ~ScopedProbeShadowDistance() { SetQualityShadowDistance(m_Saved); }
    // A copy would restore the distance a second time, possibly after someone else had changed it.
    ScopedProbeShadowDistance(const ScopedProbeShadowDistance&) = delete;
    ScopedProbeShadowDistance& operator=(const ScopedProbeShadowDistance&) = delete;

private:
    float m_Saved;
};
} // namespace

int GetReflectionProbeRenderingCount()
{
    return gProbeRenderingCount;
}


// Hashes what decides whether two probes can use the same work textures. Probes with equal keys
// may take each other's released pairs, so a new property that changes the texture's layout
// belongs in here too.
void ComputeProbeWorkTextureKey(const ReflectionProbe& probe, uint64_t key[2])
{
    const uint64_t deviceTag = GetGfxDevice().GetDeviceTag();
    const int32_t colorSpace = GetActiveColorSpace();
    const uint8_t hdr = probe.hdr ? 1 : 0;
    const uint8_t sRGB = colorSpace == kLinearColorSpace && !probe.hdr ? 1 : 0;
    // The fields back to back, as a streaming hash would see them fed one after another.
    uint8_t message[sizeof(deviceTag) + 2 * sizeof(int32_t) + 1 + sizeof(int32_t) + 1];
    uint8_t* write = message;
    auto append = [&write](const void* value, size_t size) {
        std::memcpy(write, value, size);
        write += size;
    };
    append(&deviceTag, sizeof(deviceTag));
    append(&probe.type, sizeof(probe.type));
    append(&probe.resolution, sizeof(probe.resolution));
    append(&hdr, 1);
    append(&colorSpace, sizeof(colorSpace));
    append(&sRGB, 1);
    // Hash128 reads these two words as its seed before it writes the result to them, so they must
    // start equal for equal messages to give equal keys.
    key[0] = 0;
    key[1] = 0;
    SpookyHash::Hash128(message, sizeof(message), &key[0], &key[1]);
}

// Makes a square texture, a cube or 2D by probe type, and returns null if the object can't be
// created. The size, format and mip settings are made before Create, which builds the texture from
// them.
RenderTexture* CreateProbeRenderTexture(const ReflectionProbe& probe, bool mipMaps)
{
    RenderTexture* texture = ObjectCast<RenderTexture>(CreateObjectOfClass(RenderTexture::kClassID, 0, kMemTexture, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->SetHideFlags(kProbeObjectHideFlags);
    const GameObject* gameObject = probe.transform != nullptr ? probe.transform->GetGameObjectPtr() : nullptr;
    texture->SetName(gameObject != nullptr ? gameObject->GetName() : "");
    texture->SetWidth(probe.resolution);
    texture->SetHeight(probe.resolution);
    GfxDevice& device = GetGfxDevice();
    texture->SetColorFormat(probe.hdr ? device.GetDefaultHDRRenderTextureFormat() : device.GetDefaultRenderTextureFormat());
    texture->SetDepthFormat(0);
    texture->SetDimension(probe.type == kReflectionProbeTypeCube ? kTexDimCube : kTexDim2D);
    // Only low-range colour in linear colour space needs the sRGB conversion; the same rule feeds
    // the work texture key.
    texture->SetSRGBReadWrite(GetActiveColorSpace() == kLinearColorSpace && !probe.hdr);
    texture->SetMipMap(mipMaps);
    // The mip chain is filled by BlurProbe, and automatic generation would compete with it.
    texture->SetGenerateMips(false);
    texture->Create();
    texture->AwakeAfterLoad(kAwakeCreatedFromCode);
    return texture;
}

bool ReflectionProbes::IsRegistered(const ReflectionProbe& probe) const
{
    return std::find(m_Probes.begin(), m_Probes.end(), &probe) != m_Probes.end();
}

// Queues a render and returns the frame of the request. An unforced call for a probe that is still
// queued changes nothing, not even the target, and returns the earlier frame. Mode 1 queues six
// single faces and two closing steps, 8 in all, so it needs at least 8 calls of
// ProcessRenderQueue. Mode 2 becomes one immediate request that does everything in one call, and
// other modes queue 3 steps.
int32_t ReflectionProbes::RequestRender(ReflectionProbe& probe, int timeSlicingMode, int32_t targetTextureInstanceID, bool force)
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (probe.queued && !force)
        return probe.lastRequestedFrame;
    probe.queued = false;
    // The pending work's pair goes back to the pool rather than staying in use unowned.
    ReleaseWorkTextures(probe);
    // An ID of 0 names no texture, so the result goes to the probe's own one.
    probe.targetTexture = PPtr<Texture>(targetTextureInstanceID);
    if (timeSlicingMode == 2)
    {
        MarkForRender(probe);
    }
    else
    {
        if (timeSlicingMode == 1)
        {
            for (int face = 0; face < 6; ++face)
                EnqueueRequest(kRequestRenderFaces, probe, 1 << face);
        }
        else
        {
            EnqueueRequest(kRequestRenderFaces, probe, kAllCubeFaces);
        }
        EnqueueRequest(kRequestFirstBlur, probe, kAllCubeFaces);
        EnqueueRequest(kRequestSecondBlurAndFinish, probe, kAllCubeFaces);
        probe.queued = true;
    }
    probe.lastRequestedFrame = CurrentFrame();
    return probe.lastRequestedFrame;
}

// Leaves needsRender set for every probe, but queues only a registered realtime one. FinishProbe
// clears the mark.
void ReflectionProbes::MarkForRender(ReflectionProbe& probe)
{
    probe.needsRender = true;
    if (probe.mode == kReflectionProbeRealtime && IsRegistered(probe))
        EnqueueRequest(kRequestWholeRender, probe, kAllCubeFaces);
}

void ReflectionProbes::EnqueueRequest(int32_t type, ReflectionProbe& probe, int32_t faceMask)
{
    if (!IsRegistered(probe))
        return;
    // The request keeps a bare pointer, so the probe has to stay alive for as long as the request
    // waits.
    const RenderRequest request{&probe, faceMask, type};
    if (type != kRequestWholeRender)
    {
        // Appended at the back and taken from the front, which keeps the order in which
        // RequestRender queued the steps.
        m_TimeSlicedRequests.push_back(request);
        return;
    }
    // One whole render per probe is enough while it waits, since it reads the probe's settings
    // only when it runs.
    for (const RenderRequest& pending : m_ImmediateRequests)
    {
        if (pending.probe == &probe && pending.type == kRequestWholeRender)
            return;
    }
    probe.queued = true;
    m_ImmediateRequests.push_back(request);
}

void ReflectionProbes::ScheduleEveryFrameProbes()
{
    for (ReflectionProbe* probe : m_Probes)
    {
        // Unforced, so a probe whose sliced render is still under way carries on and does not
        // start over each time.
        if (probe->refreshMode == 1 && probe->mode == kReflectionProbeRealtime)
            RequestRender(*probe, probe->timeSlicingMode, 0, false);
    }
}

void ReflectionProbes::ProcessRenderQueue()
{
    ORLEN_ASSERT_MAIN_THREAD();
    const QualitySettings* quality = GetQualitySettingsPointer();
    const bool realtime = quality != nullptr && quality->GetLevelCount() > 0 && quality->GetCurrent().realtimeReflectionProbes;
    m_QualityFlag = realtime ? 1 : 0;
    // Both queues stay as they are, so waiting requests resume once the quality level allows
    // realtime probes again.
    if (!realtime)
        return;
    // A request may queue more (an immediate one re-requested while it renders): run what was
    // there when processing began.
    dynamic_array<RenderRequest> immediate(kMemTempAlloc);
    // Empties the member list before anything runs: requests made during the loop land there for
    // the next call and can't disturb the iteration.
    immediate.swap(m_ImmediateRequests);
    for (const RenderRequest& request : immediate)
        RunRequest(request);
    if (!m_TimeSlicedRequests.empty())
    {
        // Copied, because the reference from front ends with pop_front.
        const RenderRequest request = m_TimeSlicedRequests.front();
        m_TimeSlicedRequests.pop_front();
        RunRequest(request);
    }
}

void ReflectionProbes::RunRequest(const RenderRequest& request)
{
    ReflectionProbe& probe = *request.probe;
    switch (request.type)
    {
    case kRequestRenderFaces:
        RenderProbeFaces(probe, request.faceMask);
        break;
    case kRequestFirstBlur:
        BlurProbe(probe, false);
        break;
    case kRequestSecondBlurAndFinish:
        BlurProbe(probe, true);
        FinishProbe(probe);
        break;
    case kRequestWholeRender:
    {
        // Each bounce renders with the previous one's result in the probe arrays.
        const int32_t bounces = ReflectionBounces();
        // With 3 bounces the whole chain runs three times. FinishProbe gives the work textures
        // back each time, and the next round's RenderProbeFaces takes a matching pair from the
        // pool again.
        for (int32_t bounce = 0; bounce < bounces; ++bounce)
        {
            RenderProbeFaces(probe, kAllCubeFaces);
            BlurProbe(probe, false);
            BlurProbe(probe, true);
            FinishProbe(probe);
        }
        break;
    }
    default:
        break;
    }
}

void ReflectionProbes::EnsureWorkTextures(ReflectionProbe& probe)
{
    // A pair already held is kept, so the blur steps find the faces that earlier steps rendered.
    if (probe.workTextures == nullptr)
        probe.workTextures = AcquireWorkTextures(probe);
}

void ReflectionProbes::ReleaseWorkTextures(ReflectionProbe& probe)
{
    // The pair is only marked free; the pool keeps it and its textures for the next probe with the
    // same key.
    if (probe.workTextures != nullptr)
        probe.workTextures->free = true;
    probe.workTextures = nullptr;
}

// Returns a free pair with the probe's key, or makes a new one and adds it to the pool. The
// textures in a pair can be null when their creation failed, which is why users of the pair check
// first.
ProbeWorkTextures* ReflectionProbes::AcquireWorkTextures(const ReflectionProbe& probe)
{
    uint64_t key[2];
    ComputeProbeWorkTextureKey(probe, key);
    for (ProbeWorkTextures* work : m_WorkTexturePool)
    {
        if (work->free && work->key[0] == key[0] && work->key[1] == key[1])
        {
            work->free = false;
            return work;
        }
    }
    ProbeWorkTextures* work = ORLEN_NEW(ProbeWorkTextures, kMemDynamicArray)();
    work->key[0] = key[0];
    work->key[1] = key[1];
    work->free = false;
    const bool mipMaps = ProbeTexturesHaveMipMaps();
    work->first = CreateProbeRenderTexture(probe, mipMaps);
    work->second = CreateProbeRenderTexture(probe, mipMaps);
    m_WorkTexturePool.push_back(work);
    return work;
}

Camera* ReflectionProbes::GetRenderCamera()
{
    // The camera is held by reference and looked up each time, so one that was destroyed, or could
    // not be made before, is made anew here.
    if (Camera* camera = m_RenderCamera.Resolve())
        return camera;
    GameObject* gameObject = CreateGameObjectWithHideFlags("Reflection Probes Camera", true, kProbeObjectHideFlags, "Camera", nullptr);
    Component* component = gameObject != nullptr ? gameObject->FindComponentByExactClass(Camera::kClassID) : nullptr;
    Camera* camera = static_cast<Camera*>(component);
    if (camera != nullptr)
        camera->SetEnabled(false);
    m_RenderCamera = PPtr<Camera>(camera);
    return camera;
}

// Lets a caller look for the camera without bringing it into being.
Camera* ReflectionProbes::GetRenderCameraIfMade() const
{
    return m_RenderCamera.Resolve();
}

void ReflectionProbes::RenderProbeFaces(ReflectionProbe& probe, int32_t faceMask)
{
    EnsureWorkTextures(probe);
    if (probe.workTextures == nullptr)
        return;
    if (ReflectionBounces() != 1)
    {
        RenderProbeInto(*probe.workTextures, probe, faceMask, probe.occlusionCulling);
        return;
    }
    // One bounce: the render shows no probe's reflection, only the default one.
    for (ReflectionProbe* registered : m_Probes)
        SetProbeSlotTexture(*registered, nullptr);
    RenderProbeInto(*probe.workTextures, probe, faceMask, probe.occlusionCulling);
    // Fills the cleared slots again; without this the probes would stay without their reflections
    // after the render.
    RebuildProbeData();
}

// The image goes into the first work texture. A card has a single image, so the face mask matters
// for cubes only.
void ReflectionProbes::RenderProbeInto(ProbeWorkTextures& work, ReflectionProbe& probe, int32_t faceMask, bool occlusionCulling)
{
    if (work.first == nullptr)
        return;
    if (probe.type == kReflectionProbeTypeCard)
        RenderCardProbe(probe, *work.first, occlusionCulling);
    else if (probe.type == kReflectionProbeTypeCube)
        RenderCubeProbe(probe, *work.first, faceMask, occlusionCulling);
}

void ReflectionProbes::RenderCubeProbe(ReflectionProbe& probe, RenderTexture& texture, int32_t faceMask, bool occlusionCulling)
{
    // The colour may be dropped only when all six faces are drawn again. With a mask such as 1 <<
    // 3, the faces from earlier slices are still needed.
    texture.DiscardContents(faceMask == kAllCubeFaces, true);
    Camera* camera = GetRenderCamera();
    if (camera == nullptr)
        return;
    Transform* cameraTransform = camera->GetGameObjectPtr()->GetTransformComponent();
    cameraTransform->SetRotation(Quaternionf::identity);
    // A card render leaves the shared camera orthographic, so perspective has to be set again.
    camera->SetOrthographic(false);

    ++gProbeRenderingCount;
    cameraTransform->SetPosition(probe.GetWorldPosition());
    {
        const ScopedProbeShadowDistance shadowDistance(probe.shadowDistance);
        camera->SetNearClipPlane(probe.nearClip);
        camera->SetFarClipPlane(probe.farClip);
        camera->SetClearFlags(static_cast<uint32_t>(probe.clearFlags));
        camera->SetBackgroundColor(ProbeBackgroundColor(probe));
        camera->SetCullingMask(static_cast<uint32_t>(probe.cullingMask));
        camera->SetAspect(1.0f);
        camera->SetOcclusionCulling(occlusionCulling);
        camera->RenderToCubemap(&texture, faceMask);
    }
    --gProbeRenderingCount;
}

void ReflectionProbes::RenderCardProbe(ReflectionProbe& probe, RenderTexture& texture, bool occlusionCulling)
{
    Camera* camera = GetRenderCamera();
    if (camera == nullptr)
        return;
    Matrix4x4f matrix;
    Vector3f scale;
    probe.GetWorldFrame(matrix, scale);
    const Vector3f axisY = matrix.GetAxisY();
    const Vector3f axisZ = matrix.GetAxisZ();
    Transform* cameraTransform = camera->GetGameObjectPtr()->GetTransformComponent();
    // The camera stands off by the near distance and looks back along the negative Z axis, which
    // puts its near plane on the card. With the card at the origin, Z as its axis and a near clip
    // of 0.3, the camera is at z = 0.3 and the near plane at z = 0.
    cameraTransform->SetPosition(matrix.GetPosition() + axisZ * probe.nearClip);
    Quaternionf rotation = Quaternionf::identity;
    if (LookRotationToQuaternion(-axisZ, -axisY, rotation))
        cameraTransform->SetRotation(rotation);

    const ScopedProbeShadowDistance shadowDistance(probe.shadowDistance);
    // The lower bound keeps a flattened probe from giving a zero height, by which the aspect is
    // divided. Above the bound, a scale of (4, 2) gives size 2 and aspect 2.
    const float width = std::max(scale.x, kReflectionCardMinimumScale);
    const float height = std::max(scale.y, kReflectionCardMinimumScale);
    camera->SetBackgroundColor(ProbeBackgroundColor(probe));
    camera->SetNearClipPlane(probe.nearClip);
    camera->SetFarClipPlane(probe.farClip);
    camera->SetClearFlags(static_cast<uint32_t>(probe.clearFlags));
    camera->SetCullingMask(static_cast<uint32_t>(probe.cullingMask));
    camera->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 1.0f, 1.0f));
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(height);
    camera->SetAspect(width / height);
    camera->SetOcclusionCulling(occlusionCulling);
    camera->SetTargetTexture(&texture);
    camera->StandaloneRender(2, nullptr, std::string());
}

// Builds the blurred mip chain in two steps over the same pair, so the second relies on the first
// having run. Without mip maps or cube routines nothing happens, and FinishProbe delivers the
// unblurred image.
void ReflectionProbes::BlurProbe(ReflectionProbe& probe, bool secondStep)
{
    EnsureWorkTextures(probe);
    ProbeWorkTextures* work = probe.workTextures;
    IReflectionProbeCubeRoutines* routines = GetIReflectionProbeCubeRoutines();
    if (work == nullptr || work->first == nullptr || !work->first->HasMipMap() || routines == nullptr)
        return;
    if (secondStep)
        routines->CopyOrBlur(work->first, work->second, true, kAllCubeFaces, 2, -1, true);
    else
        routines->CopyOrBlur(work->first, work->second, true, kAllCubeFaces, 1, 1, false);
}

// The order matters: the result is delivered first, so that the slot is set from the new texture,
// and the work textures are released last because the delivery reads from them.
void ReflectionProbes::FinishProbe(ReflectionProbe& probe)
{
    EnsureWorkTextures(probe);
    if (probe.workTextures != nullptr)
        DeliverProbeResult(probe, *probe.workTextures);
    SetProbeSlot(probe, probe.slotIndex);
    probe.needsRender = false;
    ReleaseWorkTextures(probe);
}

void ReflectionProbes::DeliverProbeResult(ReflectionProbe& probe, ProbeWorkTextures& work)
{
    if (work.first == nullptr)
        return;
    // A target that no longer exists or isn't a render texture fails the cast, and the probe's own
    // texture is used instead.
    if (RenderTexture* target = ObjectCast<RenderTexture>(probe.targetTexture.Resolve()))
    {
        if (IReflectionProbeCubeRoutines* routines = GetIReflectionProbeCubeRoutines())
            routines->Blend(work.first, work.first, target, 1.0f);
        // The target now carries the result, so the probe's own texture is destroyed and its
        // pointer and valid flag are cleared with it.
        if (probe.ownTexture != nullptr)
        {
            DestroyObjectImmediate(probe.ownTexture, true);
            probe.ownTexture = nullptr;
            probe.ownTextureValid = false;
        }
        // The render is over: a later request may queue the probe again.
        probe.queued = false;
        return;
    }
    // Made on the first delivery and reused by later ones; unlike the work textures it belongs to
    // this probe and not to the pool.
    if (probe.ownTexture == nullptr)
        probe.ownTexture = CreateProbeRenderTexture(probe, ProbeTexturesHaveMipMaps());
    if (probe.ownTexture == nullptr)
        return;
    if (IReflectionProbeCubeRoutines* routines = GetIReflectionProbeCubeRoutines())
        routines->Blend(work.first, work.first, probe.ownTexture, 1.0f);
    probe.ownTextureValid = true;
    probe.queued = false;
    probe.lastFinishedFrame = CurrentFrame();
}
