/*
 * Keeps the registered reflection probes as flat cube and card arrays and works out, for a given
 * box, which two cubemaps to blend and by how much. RebuildProbeData refills the arrays and the
 * cached default record from the probes' current state and hands out slot indices. GetBlendData
 * later reads those arrays, so a changed transform or setting shows up only after SetProbeSlot or
 * a rebuild. Update runs the per-frame steps in a fixed order: schedule, rebuild, then process the
 * render queue. A single manager pointer, created and destroyed explicitly, serves renderer
 * queries, which use the caller's default data while there is none.
 */
#include "Runtime/Lighting/ReflectionProbes.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Graphics/Renderers/BaseRenderer.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Graphics/Textures/Cubemap.h"
#include "Runtime/Graphics/Textures/Image/TextureImageOperations.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Shaders/Core/Textures/TextureDecodeValues.h"

namespace
{
ReflectionProbes* s_ReflectionProbes = nullptr;

// Floor for overlap and bounds volumes. Boxes that only touch still get a positive weight, and the
// divisions in ProbeBlendFactor never see a zero volume.
constexpr float kMinimumProbeOverlap = 1e-5f;

int32_t BlackCubeInstanceID()
{
    Cubemap* black = GetBlackCubeTexture();
    return black != nullptr ? black->GetInstanceID() : 0;
}

Texture* ResolveTextureInstanceID(int32_t instanceID)
{
    return PPtr<Texture>(instanceID).Resolve();
}

// A null texture gives 0, which SetProbeSlot takes as the signal to put in a built-in black
// texture.
int32_t NativeTextureID(const Texture* texture)
{
    return texture != nullptr ? static_cast<int32_t>(texture->GetTextureID()) : 0;
}

// Needs finite corners: an axis running from minus to plus infinity would give a NaN centre.
AABB BoxFromMinMax(const Vector3f& minimum, const Vector3f& maximum)
{
    return AABB((minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f);
}

// The comparisons are inclusive, so two identical boxes each count as inside the other, and the
// order of the tests in ProbeBlendFactor then decides the result.
bool IsBoxInside(const AABB& inner, const AABB& outer)
{
    const Vector3f innerMin = inner.m_Center - inner.m_Extent;
    const Vector3f innerMax = inner.m_Center + inner.m_Extent;
    const Vector3f outerMin = outer.m_Center - outer.m_Extent;
    const Vector3f outerMax = outer.m_Center + outer.m_Extent;
    return innerMin.x >= outerMin.x && innerMin.y >= outerMin.y && innerMin.z >= outerMin.z && innerMax.x <= outerMax.x &&
           innerMax.y <= outerMax.y && innerMax.z <= outerMax.z;
}

struct ProbeCandidate
{
    // Slot in the manager's cube arrays, not a position in its probe list.
    int index;
    float weight;
    int importance;
};

// Higher importance first, then clearly larger overlap, then the box centre nearer the bounds.
struct CompareProbeCandidates
{
    // Candidates carry only slots, so the distance tie-break looks the centres up here; the array
    // must not change while the sort runs.
    const dynamic_array<ReflectionProbes::CubeBox>* boxes;
    Vector3f center;
    bool operator()(const ProbeCandidate& a, const ProbeCandidate& b) const
    {
        if (a.importance != b.importance)
            return a.importance > b.importance;
        const float difference = a.weight - b.weight;
        if (difference * difference > 1e-5f)
            return a.weight > b.weight;
        const float da = SqrMagnitude((*boxes)[static_cast<size_t>(a.index)].center - center);
        const float db = SqrMagnitude((*boxes)[static_cast<size_t>(b.index)].center - center);
        return da < db;
    }
};

// Both arguments must come from the same slot. The local entry has no initial values, so a field
// added to ReflectionBlendEntry has to be assigned here too.
ReflectionBlendEntry EntryFromCube(const ReflectionProbes::CubeBox& box, const ReflectionProbes::CubeData& data)
{
    ReflectionBlendEntry entry;
    entry.boxCenter = box.center;
    entry.boxExtents = box.extents;
    entry.textureID = data.textureID;
    entry.decodeValues = data.decodeValues;
    entry.probePosition = data.position;
    entry.boxProjection = data.boxProjection;
    return entry;
}
} // namespace

void ReflectionBlendData::Clear()
{
    // Zeroes the record as raw bytes because it is compared bytewise; the members must therefore
    // stay plain data that a memset may overwrite.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
}

Vector4f GetTextureHDRDecode(const Texture* texture, float intensity)
{
    // Without a texture the intensity plays no part: the fixed decode values are returned whatever
    // was asked for.
    if (texture == nullptr)
        return GetTextureDecodeValues(0, false);
    // The linear flag needs both conditions: the project runs in linear space and the texture
    // itself is stored with a non-zero colour space.
    const bool linear = GetActiveColorSpace() == kLinearColorSpace && texture->GetStoredColorSpace() != 0;
    return SRGBConversionVector(texture->GetLightmapFormat(), linear, intensity);
}

Vector3f ReflectionProbe::GetWorldPosition() const
{
    return transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

void ReflectionProbe::GetWorldFrame(Matrix4x4f& rotationTranslation, Vector3f& lossyScale) const
{
    rotationTranslation = Matrix4x4f();
    lossyScale = Vector3f(1.0f, 1.0f, 1.0f);
    if (transform != nullptr)
    {
        rotationTranslation = transform->GetLocalToWorldMatrixNoScale();
        lossyScale = transform->GetLossyScale();
    }
}

int32_t ReflectionProbe::GetTexture() const
{
    switch (mode)
    {
    case kReflectionProbeBaked:
        return bakedTexture.GetInstanceID();
    case kReflectionProbeRealtime:
        // Both tests matter: the texture can exist before it holds a finished render, and until it
        // is marked valid the probe shows the black cube.
        if (ownTexture != nullptr && ownTextureValid)
            return ownTexture->GetInstanceID();
        return BlackCubeInstanceID();
    case kReflectionProbeCustom:
        return customTexture.GetInstanceID();
    default:
        ErrorString(Format("Unknown probe mode: %d", mode));
        return 0;
    }
}

Vector4f ReflectionProbe::GetHDRDecode() const
{
    return GetTextureHDRDecode(ResolveTextureInstanceID(GetTexture()), intensity);
}

Vector3f ReflectionProbe::GetBoxExtents() const
{
    // Abs keeps the extents non-negative for a negative size, since the min/max tests on boxes
    // rely on that: (-10, 4, 6) gives (5, 2, 3).
    return Abs(boxSize) * 0.5f;
}

AABB ReflectionProbe::GetBox() const
{
    // The offset is added in world axes, so turning or scaling the transform neither rotates nor
    // resizes the box.
    return AABB(GetWorldPosition() + boxOffset, GetBoxExtents());
}

ReflectionProbes::ReflectionProbes()
    : m_Probes(kMemDynamicArray), m_WorkTexturePool(kMemDynamicArray), m_ImmediateRequests(kMemDynamicArray),
      m_CubeBoxes(kMemDynamicArray), m_CubeData(kMemDynamicArray), m_CardTransforms(kMemDynamicArray), m_CardData(kMemDynamicArray)
{
    m_DefaultBlendData.Clear();
}

ReflectionProbes::~ReflectionProbes()
{
    // The work-texture records are ours; their textures belong to the object model.
    for (ProbeWorkTextures* work : m_WorkTexturePool)
        ORLEN_FREE(kMemDynamicArray, work);
    m_WorkTexturePool.clear();
}

void ReflectionProbes::SetDefaultReflection(int32_t textureInstanceID, float intensity)
{
    ORLEN_ASSERT_MAIN_THREAD();
    m_DefaultTexture = textureInstanceID;
    m_DefaultIntensity = intensity;
    // The default entry is cached in m_DefaultBlendData, so without this rebuild queries would go
    // on returning the old texture and intensity until the next Update.
    RebuildProbeData();
}

int32_t ReflectionProbes::GetDefaultReflectionTexture() const
{
    if (ResolveInstanceIDToObject(m_DefaultTexture) != nullptr)
        return m_DefaultTexture;
    return BlackCubeInstanceID();
}

Vector4f ReflectionProbes::GetDefaultReflectionHDRDecode() const
{
    return GetTextureHDRDecode(ResolveTextureInstanceID(GetDefaultReflectionTexture()), m_DefaultIntensity);
}

void ReflectionProbes::RegisterProbe(ReflectionProbe* probe)
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (probe == nullptr || std::find(m_Probes.begin(), m_Probes.end(), probe) != m_Probes.end())
        return;
    // The probe gets no slot here; it enters the arrays at the next rebuild. The pointer is kept,
    // not copied.
    m_Probes.push_back(probe);
}

// Drops the probe from the list and both queues, then gives back its work textures. The slot
// arrays are left alone, so the other probes' slotIndex values still match them until the next
// rebuild renumbers everything.
void ReflectionProbes::UnregisterProbe(ReflectionProbe* probe)
{
    ORLEN_ASSERT_MAIN_THREAD();
    auto found = std::find(m_Probes.begin(), m_Probes.end(), probe);
    if (found != m_Probes.end())
        m_Probes.erase(found);
    // Queued requests must not outlive the probe.
    for (size_t i = m_ImmediateRequests.size(); i-- > 0;)
    {
        if (m_ImmediateRequests[i].probe == probe)
            m_ImmediateRequests.erase(m_ImmediateRequests.begin() + static_cast<ptrdiff_t>(i));
    }
    m_TimeSlicedRequests.erase(std::remove_if(m_TimeSlicedRequests.begin(), m_TimeSlicedRequests.end(),
                                              [probe](const RenderRequest& r) { return r.probe == probe; }),
                               m_TimeSlicedRequests.end());
    // Nor may its pooled textures stay in use for ever.
    if (probe != nullptr)
    {
        ReleaseWorkTextures(*probe);
        probe->queued = false;
    }
}

void ReflectionProbes::Update()
{
    ORLEN_ASSERT_MAIN_THREAD();
    ScheduleEveryFrameProbes();
    // Runs before the queue so that work started from it begins with slot indices that match the
    // arrays.
    RebuildProbeData();
    ProcessRenderQueue();
}

// Rebuilds everything from scratch: first the default record, then one slot per cube or card probe
// in registration order. Indices from before the call are no longer valid afterwards.
void ReflectionProbes::RebuildProbeData()
{
    ORLEN_ASSERT_MAIN_THREAD();
    const size_t count = m_Probes.size();
    m_CubeBoxes.reserve(count);
    m_CubeData.reserve(count);
    m_CardTransforms.reserve(count);
    m_CardData.reserve(count);
    m_CubeBoxes.clear();
    m_CubeData.clear();
    m_CardTransforms.clear();
    m_CardData.clear();

    const Texture* defaultTexture = ResolveTextureInstanceID(m_DefaultTexture);
    ReflectionBlendEntry entry;
    entry.boxCenter = Vector3f(0.0f, 0.0f, 0.0f);
    const float infinity = std::numeric_limits<float>::infinity();
    // The default reflection has no bounds. Its box projection stays 0, which makes GetBlendData
    // skip it when growing boxes; otherwise these infinities would turn into a NaN centre.
    entry.boxExtents = Vector3f(infinity, infinity, infinity);
    entry.textureID = defaultTexture != nullptr ? NativeTextureID(defaultTexture) : static_cast<int32_t>(GetBlackCubeTextureID());
    entry.decodeValues = GetTextureHDRDecode(defaultTexture, m_DefaultIntensity);
    entry.probePosition = Vector3f(0.0f, 0.0f, 0.0f);
    entry.boxProjection = 0.0f;
    m_DefaultBlendData.Clear();
    // Both entries hold the same cube, so the blend factor makes no difference to the result.
    m_DefaultBlendData.entries[0] = entry;
    m_DefaultBlendData.entries[1] = entry;
    m_DefaultBlendData.blendFactor = 0.0f;

    for (ReflectionProbe* probe : m_Probes)
    {
        // Cubes and cards are numbered separately: cube, card, cube get slots 0, 0 and 1. A
        // slotIndex therefore means something only together with the probe's type.
        int64_t index = 0;
        if (probe->type == kReflectionProbeTypeCard)
        {
            index = static_cast<int64_t>(m_CardTransforms.size());
            m_CardTransforms.push_back(CardTransform{});
            m_CardData.push_back(CardData{});
        }
        else if (probe->type == kReflectionProbeTypeCube)
        {
            index = static_cast<int64_t>(m_CubeBoxes.size());
            // The two cube arrays grow together because one index addresses both. The blank
            // elements must exist before SetProbeSlot, which writes only to slots within the array
            // size.
            m_CubeBoxes.push_back(CubeBox{});
            m_CubeData.push_back(CubeData{});
        }
        SetProbeSlot(*probe, index);
    }
}

// Refreshes one slot from the probe's current transform, texture and settings, and records the
// index in the probe. An index of -1 changes nothing, not even the stored slotIndex.
void ReflectionProbes::SetProbeSlot(ReflectionProbe& probe, int64_t index)
{
    if (index == -1)
        return;
    const Texture* texture = ResolveTextureInstanceID(probe.GetTexture());
    const int32_t textureID = NativeTextureID(texture);
    probe.slotIndex = index;
    const size_t slot = static_cast<size_t>(index);
    if (probe.type == kReflectionProbeTypeCube && slot < m_CubeBoxes.size())
    {
        const AABB box = probe.GetBox();
        m_CubeBoxes[slot] = CubeBox{box.m_Center, box.m_Extent};
        CubeData& data = m_CubeData[slot];
        // A zero native ID, whether from a missing or an unresolved texture, is replaced so that
        // the slot still names a cube.
        data.textureID = textureID != 0 ? textureID : static_cast<int32_t>(GetBlackCubeTextureID());
        data.decodeValues = GetTextureHDRDecode(texture, probe.intensity);
        data.position = probe.GetWorldPosition();
        data.boxProjection = probe.boxProjection ? 1.0f : 0.0f;
        data.importance = probe.importance;
    }
    else if (probe.type == kReflectionProbeTypeCard && slot < m_CardTransforms.size())
    {
        Matrix4x4f matrix;
        Vector3f scale;
        probe.GetWorldFrame(matrix, scale);
        m_CardTransforms[slot] = CardTransform{matrix.GetPosition(), matrix.GetAxisZ()};
        CardData& data = m_CardData[slot];
        // A scale of 2 halves the axis. The lower limit keeps a flattened card finite: scale 0
        // gives an axis 100 long, not a division by zero.
        data.axisX = matrix.GetAxisX() / std::max(scale.x, kReflectionCardMinimumScale);
        data.axisY = matrix.GetAxisY() / std::max(scale.y, kReflectionCardMinimumScale);
        data.textureID = textureID != 0 ? textureID : static_cast<int32_t>(GetBlackTextureID());
        data.decodeValues = GetTextureHDRDecode(texture, probe.intensity);
    }
}

// Swaps only the texture and its decode values, leaving box, position and importance as they were.
// The change lasts until the next SetProbeSlot for this probe, which goes back to what GetTexture
// returns.
void ReflectionProbes::SetProbeSlotTexture(ReflectionProbe& probe, const Texture* texture)
{
    if (probe.slotIndex < 0)
        return;
    const size_t slot = static_cast<size_t>(probe.slotIndex);
    const Vector4f decode = texture != nullptr ? GetTextureHDRDecode(texture, probe.intensity) : GetTextureDecodeValues(0, false);
    if (probe.type == kReflectionProbeTypeCube && slot < m_CubeData.size())
    {
        m_CubeData[slot].textureID = texture != nullptr ? NativeTextureID(texture) : static_cast<int32_t>(GetBlackCubeTextureID());
        m_CubeData[slot].decodeValues = decode;
    }
    else if (probe.type == kReflectionProbeTypeCard && slot < m_CardData.size())
    {
        m_CardData[slot].textureID = texture != nullptr ? NativeTextureID(texture) : static_cast<int32_t>(GetBlackTextureID());
        m_CardData[slot].decodeValues = decode;
    }
}

float ProbeOverlapVolume(const AABB& a, const AABB& b)
{
    const Vector3f low = Max(a.m_Center - a.m_Extent, b.m_Center - b.m_Extent);
    const Vector3f high = Min(a.m_Center + a.m_Extent, b.m_Center + b.m_Extent);
    // Strict comparisons: only a real gap on some axis means no overlap. Boxes sharing a face pass
    // with volume 0 and are raised to the minimum below.
    if (high.x < low.x || high.y < low.y || high.z < low.z)
        return -1.0f;
    const float volume = (high.x - low.x) * (high.y - low.y) * (high.z - low.z);
    return std::max(volume, kMinimumProbeOverlap);
}

// Gives the share of the first cube; the second gets the rest. A more important or enclosed probe
// takes the fraction of the bounds it covers, and the other fills what is left. With bounds of
// volume 8 and a more important first probe overlapping 6 of it, the result is 0.75.
float ProbeBlendFactor(int importance0, const AABB& box0, int importance1, const AABB& box1, const AABB& bounds, int usage,
                       float weight0, float weight1)
{
    const Vector3f size = bounds.m_Extent * 2.0f;
    // Uses the same floor as the overlap weights, so zero-size bounds inside a probe give 1e-5 /
    // 1e-5 = 1.
    const float volume = std::max(size.x * size.y * size.z, kMinimumProbeOverlap);
    if (weight1 > 0.0f)
    {
        if (importance0 > importance1)
            return weight0 / volume;
        if (importance1 > importance0)
            return 1.0f - weight1 / volume;
        if (IsBoxInside(box0, box1))
            return weight0 / volume;
        // Here the second probe is the enclosed one: if it covers 2 of a volume of 8, it gets 0.25
        // and the first keeps 0.75.
        if (IsBoxInside(box1, box0))
            return 1.0f - weight1 / volume;
        // Equal importance and neither box inside the other: the overlaps are compared with each
        // other, not with the bounds, so weights 6 and 2 give 0.75. The sum cannot be zero, as
        // weight1 is positive here.
        return weight0 / (weight0 + weight1);
    }
    // With a single probe this usage fades towards the default reflection that GetBlendData puts
    // in the second entry: covering 2 of 8 leaves 0.75 to the default. Other usages take the probe
    // alone.
    if (usage == 2)
        return std::clamp(weight0 / volume, 0.0f, 1.0f);
    return 1.0f;
}

// Picks candidates, fills both entries, computes the factor and finally grows projected boxes. An
// anchor either names its own probe or moves the search bounds; with no candidate at all the
// cached default record is returned whole.
void ReflectionProbes::GetBlendData(const AABB& inputBounds, int32_t anchorInstanceID, int usage, ReflectionBlendData& out) const
{
    if (m_CubeBoxes.empty())
    {
        out = m_DefaultBlendData;
        return;
    }
    AABB bounds = inputBounds;
    dynamic_array<ProbeCandidate> candidates(kMemTempAlloc);
    candidates.reserve(m_CubeBoxes.size());
    if (Transform* anchor = PPtr<Transform>(anchorInstanceID).Resolve())
    {
        // A cube probe on the anchor's own game object is the only candidate.
        for (const ReflectionProbe* probe : m_Probes)
        {
            // A probe registered since the last rebuild still has slotIndex -1, and the size check
            // keeps an index left from an earlier rebuild from reading past the array.
            if (probe->transform == anchor && probe->type == kReflectionProbeTypeCube && probe->slotIndex != -1 &&
                static_cast<size_t>(probe->slotIndex) < m_CubeBoxes.size())
            {
                candidates.push_back(ProbeCandidate{static_cast<int>(probe->slotIndex), 1.0f, probe->importance});
                // Forces the factor to 1 below, so the anchored probe is used alone whatever usage
                // the caller passed.
                usage = 3;
                break;
            }
        }
        // No terrain module exists here: the bounds move to the anchor.
        if (candidates.empty())
            bounds.m_Center = anchor->GetPosition();
    }
    // Skipped when the anchor supplied its own probe, so overlap and importance do not matter in
    // that case.
    if (candidates.empty())
    {
        for (size_t i = 0; i < m_CubeBoxes.size(); ++i)
        {
            const AABB box(m_CubeBoxes[i].center, m_CubeBoxes[i].extents);
            const float weight = ProbeOverlapVolume(box, bounds);
            if (weight < 0.0f)
                continue;
            candidates.push_back(ProbeCandidate{static_cast<int>(i), weight, m_CubeData[i].importance});
        }
        std::sort(candidates.begin(), candidates.end(), CompareProbeCandidates{&m_CubeBoxes, bounds.m_Center});
        if (candidates.empty())
        {
            out = m_DefaultBlendData;
            return;
        }
    }

    out.Clear();
    const ProbeCandidate& first = candidates[0];
    out.entries[0] = EntryFromCube(m_CubeBoxes[static_cast<size_t>(first.index)], m_CubeData[static_cast<size_t>(first.index)]);
    const bool hasSecond = candidates.size() > 1;
    if (hasSecond)
    {
        const ProbeCandidate& second = candidates[1];
        out.entries[1] = EntryFromCube(m_CubeBoxes[static_cast<size_t>(second.index)], m_CubeData[static_cast<size_t>(second.index)]);
    }
    else
    {
        // The default reflection fills the second place, so a lone probe always has a valid cube
        // to fade into.
        out.entries[1] = m_DefaultBlendData.entries[1];
    }

    if (usage == 3)
    {
        out.blendFactor = 1.0f;
    }
    else
    {
        const AABB box0(out.entries[0].boxCenter, out.entries[0].boxExtents);
        // The empty box is only a placeholder: ProbeBlendFactor looks at the second box and
        // importance only when weight1 is above 0.
        const AABB box1 = hasSecond ? AABB(out.entries[1].boxCenter, out.entries[1].boxExtents) : AABB();
        out.blendFactor = ProbeBlendFactor(first.importance, box0, hasSecond ? candidates[1].importance : -1, box1, bounds, usage,
                                           first.weight, hasSecond ? candidates[1].weight : 0.0f);
    }

    const Vector3f boundsMin = bounds.m_Center - bounds.m_Extent;
    const Vector3f boundsMax = bounds.m_Center + bounds.m_Extent;
    // Box projection gets a box that contains the whole bounds: a box from -5 to 5 with bounds
    // from 4 to 7 becomes -5 to 7, centre 1, extent 6. This has to follow the factor, whose
    // containment tests need the boxes as the probes define them.
    for (ReflectionBlendEntry& entry : out.entries)
    {
        if (entry.boxProjection <= 0.0f)
            continue;
        const Vector3f low = Min(entry.boxCenter - entry.boxExtents, boundsMin);
        const Vector3f high = Max(entry.boxCenter + entry.boxExtents, boundsMax);
        const AABB grown = BoxFromMinMax(low, high);
        entry.boxCenter = grown.m_Center;
        entry.boxExtents = grown.m_Extent;
    }
}

void GetRendererReflectionBlendData(const BaseRenderer& renderer, const AABB& worldBounds, const ReflectionBlendData& defaultData,
                                    ReflectionBlendData& out)
{
    const ReflectionProbes* probes = GetReflectionProbes();
    if (renderer.GetReflectionProbeUsage() > 0 && probes != nullptr)
        probes->GetBlendData(worldBounds, renderer.GetProbeAnchor().GetInstanceID(), renderer.GetReflectionProbeUsage(), out);
    else
        out = defaultData;
}

void CreateReflectionProbes()
{
    ORLEN_ASSERT_MAIN_THREAD();
    // Repeated calls keep the existing manager along with its registered probes.
    if (s_ReflectionProbes == nullptr)
        s_ReflectionProbes = ORLEN_NEW(ReflectionProbes, kMemRenderer)();
}

void DestroyReflectionProbes()
{
    ORLEN_ASSERT_MAIN_THREAD();
    ORLEN_DELETE(s_ReflectionProbes, kMemRenderer);
    // Clearing the pointer lets renderer queries fall back to their default data and allows a
    // later create to make a new manager.
    s_ReflectionProbes = nullptr;
}

ReflectionProbes* GetReflectionProbes()
{
    return s_ReflectionProbes;
}
