/*
 * Simulates wind for trees and writes the result as a table of shader vectors. Once a player loop
 * hook is set, SpeedTreeWindHook passes the current time to the manager's Update, which sums the
 * wind sources, sets each marked wind's target direction and strength and lets Advance move it
 * there. Advance blends towards the targets, adds gusts, accumulates phases and fills the outputs.
 * The manager, the pool for local winds and the gust generator are globals set up by
 * InitializeSpeedTreeWind and shared by all winds.
 */
#include "Runtime/Graphics/Renderers/SpeedTreeWind.h"
#include <algorithm>
#include <cmath>
#include <new>
#include "Runtime/Core/Foundation/Containers/MemoryPool.h"
#include "Runtime/Core/Foundation/Math/Random.h"
#include "Runtime/Core/Foundation/Registration/PlayerLoopHooks.h"
#include "Runtime/Core/Foundation/Utilities/InitCleanup.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Graphics/Renderers/WindSources.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"

namespace
{
using Parameters = SpeedTreeWindParameters;

// Holds -1 in each slot until InitializeSpeedTreeWind fills in the real property IDs.
std::array<int32_t, kSpeedTreeWindPropertyCount> g_PropertyIDs = [] {
    std::array<int32_t, kSpeedTreeWindPropertyCount> ids;
    ids.fill(-1);
    return ids;
}();
// Both pointers are null before initialization and after cleanup, so code that can run then has to
// test them.
SpeedTreeWindManager* g_Manager = nullptr;
MemoryPool* g_LocalWindPool = nullptr;
// The gusts' one generator, shared by every wind.
RandomState g_GustRandom;

// [0, 1): the low 23 bits of the next word times 2^-23.
float DrawGustRandom()
{
    return float(RandomStepUInt32(g_GustRandom) & 0x7FFFFFu) * (1.0f / 8388608.0f);
}

// An S-curve over 0 to 1 that does not quite touch its ends: u = 0 gives about 0.0025, 0.5 gives
// 0.5 and 1 gives about 0.9975.
float Logistic(float u)
{
    return 1.0f / (1.0f + std::exp(-(12.0f * u - 6.0f)));
}

// The share of the span from start to end that has passed, clamped to 0 to 1: time 3 in a span
// from 2 to 6 gives 0.25. An empty span would divide by zero, so the caller says what it counts
// as.
float Progress(double time, double start, double end, float whenInstant)
{
    if (end == start)
        return whenInstant;
    return float(std::clamp((time - start) / (end - start), 0.0, 1.0));
}

Vector3f Mix(const Vector3f& a, const Vector3f& b, float t)
{
    return a + (b - a) * t;
}

// A zero vector stays zero instead of becoming NaN; callers rely on this when directions cancel
// out.
Vector3f NormalizeOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 0.0f ? v / length : Vector3f::zero;
}

// The world-space contribution of one source, or false for none.
bool SampleWindSource(const WindSource& source, int mode, const AABB* bounds, Vector3f& direction, float& strength)
{
    if (source.mode != mode || source.gameObject == nullptr)
        return false;
    Transform* transform = source.gameObject->GetTransformComponent();
    if (transform == nullptr)
        return false;
    if (mode == WindSource::kDirectional)
    {
        // A directional source blows along its transform's Z axis, wherever the tree stands.
        direction = NormalizeOrZero(transform->GetLocalToWorldMatrix().GetAxisZ());
        strength = source.windMain;
        return true;
    }
    if (bounds == nullptr || source.radius <= 0.0f)
        return false;
    const Vector3f position = transform->GetPosition();
    const float squaredDistance = SqrDistancePointAABB(position, *bounds);
    // Measures from the source to the nearest point of the box. With radius 10, distance 6 gives 1
    // - 0.36 = 0.64 and counts, while distance 10 gives 0 and does not. The value only decides in
    // or out; strength does not fade with distance.
    if (1.0f - squaredDistance / (source.radius * source.radius) <= 0.0f)
        return false;
    // Blows away from the source towards a point halfway between the box's centre and its top:
    // centre height 5 and extent 4 aim at height 7.
    const Vector3f target(bounds->m_Center.x, bounds->m_Center.y + bounds->m_Extent.y * 0.5f, bounds->m_Center.z);
    direction = NormalizeOrZero(target - position);
    strength = source.windMain;
    return true;
}
} // namespace

const std::array<int32_t, kSpeedTreeWindPropertyCount>& GetSpeedTreeWindPropertyIDs() { return g_PropertyIDs; }

// Maps a strength to a place between curve points: 0.5 gives 4.5, so index 4 and fraction 0.5.
// Strength 1 gives index 9, which is flagged as the top with fraction 0. Advance clamps the
// strength to 0 to 1 before it gets here.
SpeedTreeWind::CurvePosition::CurvePosition(float strength)
{
    const float scaled = 9.0f * strength;
    index = std::max(int(scaled), 0);
    top = index >= 9;
    fraction = top ? 0.0f : scaled - float(index);
}

// Starts a new transition from the present state, but only when a target differs from the last
// one; repeating the same target lets the running transition go on. Transitions start at m_Time,
// the time last given to the wind.
void SpeedTreeWind::SetDirectionAndStrength(const Vector3f& direction, float strength)
{
    if (direction != m_TargetDirection)
    {
        m_StartDirection = m_CurrentDirection;
        m_DirectionStart = m_Time;
        // The turn goes by way of this halfway direction. For exactly opposite directions it is
        // zero, so the wind passes through no direction at all.
        m_MiddleDirection = NormalizeOrZero((m_CurrentDirection + direction) * 0.5f);
        m_TargetDirection = direction;
        // l is 0 for the same direction, 0.5 for a right angle and 1 for the opposite one. The
        // turn then takes 0.5, 0.75 or 1 times directionResponse, so small turns still take half
        // the time.
        const float l = 1.0f - (Dot(m_CurrentDirection, direction) + 1.0f) * 0.5f;
        m_DirectionEnd = m_Time + double(parameters.directionResponse) * double(l + (1.0f - l) * 0.5f);
    }
    if (strength != m_TargetStrength)
    {
        m_StrengthStart = m_Time;
        // The same rule for strength: a change from 0.2 to 0.8 has f = 0.6 and takes 0.8 times
        // strengthResponse.
        const float f = std::fabs(strength - m_CurrentStrength);
        m_StrengthEnd = m_Time + double(parameters.strengthResponse) * double(f + (1.0f - f) * 0.5f);
        m_StartStrength = m_CurrentStrength;
        m_TargetStrength = strength;
    }
}

void SpeedTreeWind::Advance(bool enabled, double time)
{
    // A negative last time marks a wind that has not been advanced, whose first step has no
    // length. The time is stored even when disabled, so switching the wind on again does not
    // produce one huge step.
    const double elapsed = m_LastAdvance < 0.0 ? 0.0 : time - m_LastAdvance;
    m_LastAdvance = time;
    m_Time = time;
    if (!enabled)
    {
        WriteRestOutputs();
        return;
    }
    // Comes first because the gust is added to the strength below.
    if (parameters.gusting)
        UpdateGust(time, elapsed);

    const float h = Progress(time, m_DirectionStart, m_DirectionEnd, 1.0f);
    // Half linear, half smoothstep: h = 0.25 gives 0.125 + 0.078 = 0.203. The first half of the
    // eased range leads from the start to the middle direction, the second half on to the target.
    const float eased = h * 0.5f + h * h * (3.0f - 2.0f * h) * 0.5f;
    const Vector3f direction = eased < 0.5f ? Mix(m_StartDirection, m_MiddleDirection, 2.0f * eased)
                                            : Mix(m_MiddleDirection, m_TargetDirection, 2.0f * (eased - 0.5f));
    m_CurrentDirection = NormalizeOrZero(direction);

    // An instant response (start and end alike) has reached its target.
    const float s = Progress(time, m_StrengthStart, m_StrengthEnd, 1.0f);
    const float smooth = s * s * (3.0f - 2.0f * s);
    m_CurrentStrength = m_TargetStrength * smooth + m_StartStrength * (1.0f - smooth);

    // Gust and steady wind together stay within 0 to 1, the range the curve lookup expects.
    const float strength = std::clamp(m_Gust + m_CurrentStrength, 0.0f, 1.0f);
    const CurvePosition position(strength);
    for (int k = 0; k < kPhaseCount; ++k)
    {
        // The phase grows by rate times elapsed time. A change of strength thus changes the speed
        // of the motion, where multiplying the rate by the absolute time would make it jump.
        m_PhaseIncrements[size_t(k)] = float(elapsed) * position.Sample(parameters.curves[size_t(k)]);
        m_Phases[size_t(k)] += m_PhaseIncrements[size_t(k)];
    }
    const float motion = float(elapsed) * parameters.globalMotion * strength;
    m_GlobalMotion[0] += motion * m_CurrentDirection.x;
    m_GlobalMotion[1] += motion * m_CurrentDirection.y;
    WriteOutputs(strength, position);
}

// Runs a gust through rise, plateau and fall, and leaves its present value in m_Gust. A new gust
// can begin after the last one has ended or during its plateau, but not while it rises or falls.
void SpeedTreeWind::UpdateGust(double time, double elapsed)
{
    const bool outsideRiseAndFall = time > m_GustEnd || (time >= m_GustRiseEnd && time < m_GustFallStart);
    if (outsideRiseAndFall)
    {
        const float r = DrawGustRandom();
        // A positive elapsed cancels out, leaving 1 - r < gustChance / 100: a chance of 5 starts a
        // gust in about one draw of twenty. With no time elapsed the test is 0 < 0 and no gust
        // starts.
        if (elapsed * (1.0 - r) < double(parameters.gustChance) * elapsed * 0.01)
        {
            m_GustStart = time;
            // Starting from the present value avoids a jump when one gust follows another on its
            // plateau.
            m_GustStartValue = m_Gust;
            const float r2 = DrawGustRandom();
            // A random mix of minimum and maximum, capped so that gust and current strength add up
            // to at most 1.
            m_GustTarget = std::min(parameters.gustStrengthMin * r2 + parameters.gustStrengthMax * (1.0f - r2), 1.0f - m_CurrentStrength);
            const float delta = std::fabs(m_GustTarget - m_CurrentStrength);
            // q is the time a strength change of this size would take. The rise lasts between 1
            // and 2 times q and the fall between 2 and 3 times q, each multiplied by its scalar.
            // The draws come from one shared generator, so reordering them changes all gusts that
            // follow.
            const double q = double(parameters.strengthResponse) * double(delta + (1.0f - delta) * 0.5f);
            const double rise = m_GustTarget > m_Gust ? parameters.gustRiseScalar : parameters.gustFallScalar;
            m_GustRiseEnd = time + rise * (2.0 * q - double(DrawGustRandom()) * q);
            const float r4 = DrawGustRandom();
            m_GustFallStart = m_GustRiseEnd + double(parameters.gustDurationMin * r4 + parameters.gustDurationMax * (1.0f - r4));
            m_GustEnd = m_GustFallStart + double(parameters.gustFallScalar) * (3.0 * q - double(DrawGustRandom()) * q);
        }
    }
    // The plateau value, kept unless the time lies in the rise or from the start of the fall on.
    float value = m_GustTarget;
    if (time < m_GustRiseEnd)
    {
        const float g = Logistic(Progress(time, m_GustStart, m_GustRiseEnd, 1.0f));
        value = m_GustStartValue + (m_GustTarget - m_GustStartValue) * g;
    }
    else if (time >= m_GustFallStart && m_GustEnd > m_GustFallStart && m_GustEnd > 0.0)
    {
        const float u = Progress(time, m_GustFallStart, m_GustEnd, 1.0f);
        // Averages a straight and an S-shaped fall. After the end u stays at 1, which leaves about
        // 0.1 % of the target.
        value = m_GustTarget * (1.0f - (u * 0.5f + Logistic(u) * 0.5f));
    }
    m_Gust = std::clamp(value, 0.0f, 1.0f);
}

// Fills the output table from curves, fixed scalars and phases. The position is shared, so all
// curves are read at the same strength. Components not assigned here, such as out[4].z, are left
// as they were.
void SpeedTreeWind::WriteOutputs(float w, const CurvePosition& position)
{
    const auto curve = [&](int index) { return position.Sample(parameters.curves[size_t(index)]); };
    const auto scalar = [&](int index) { return parameters.scalars[size_t(index)]; };
    const auto phase = [&](int index) { return m_Phases[size_t(index)]; };
    // 10 × sharpness over the twitch's phase rate, none for a rate that is (nearly) 0.
    const auto twitchRatio = [&](int sharpness, int phaseCurve) {
        const float rate = curve(phaseCurve);
        return rate < 1.0f / 8388608.0f ? 0.0f : 10.0f * scalar(sharpness) / rate;
    };
    std::array<Vector4f, kOutputCount>& out = m_Outputs;
    out[0] = Vector4f(m_CurrentDirection.x, m_CurrentDirection.y, m_CurrentDirection.z, w);
    const float height = scalar(Parameters::kGlobalHeight);
    // Stores the inverse height, with 1 for a height of 0 to avoid the division.
    out[1] = Vector4f(phase(0), curve(Parameters::kGlobalDistance), height == 0.0f ? 1.0f : 1.0f / height,
                      scalar(Parameters::kGlobalHeightExponent));
    out[2] = Vector4f(phase(1), curve(Parameters::kBranch1Distance), phase(2), curve(Parameters::kBranch2Distance));
    out[3] = Vector4f(scalar(Parameters::kBranchTwitchAmount), scalar(Parameters::kBranchTwitchSharpness),
                      scalar(Parameters::kBranchTwitchFrequency), scalar(Parameters::kBranchTwitchScaleFactor));
    out[4].x = curve(Parameters::kBranchWhip);
    out[4].y = curve(Parameters::kBranchTwitchScale);
    // The anchor is moved along the wind direction, which anchorOffset first tilts up or down.
    const Vector3f offsetDirection = NormalizeOrZero(m_CurrentDirection + Vector3f(0.0f, parameters.anchorOffset, 0.0f));
    const Vector3f anchor = parameters.anchorPosition + offsetDirection * (parameters.anchorLength * parameters.anchorDistanceScale);
    const float anchorLength = Magnitude(anchor);
    // Packs a unit direction and a length: an anchor of (0, 3, 4) becomes (0, 0.6, 0.8, 5). A zero
    // anchor has no direction and is written as zeros.
    out[5] = anchorLength > 0.0f ? Vector4f(anchor.x / anchorLength, anchor.y / anchorLength, anchor.z / anchorLength, anchorLength)
                                 : Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    out[6].x = curve(Parameters::kAdherenceGlobal);
    out[6].y = curve(Parameters::kAdherenceBranch) * (parameters.branchAdherenceByAnchor ? parameters.anchorLength : 1.0f);
    out[6].z = curve(Parameters::kAdherenceLeaf) * (parameters.leafAdherenceByAnchor ? parameters.anchorLength : 1.0f);
    out[7].x = scalar(Parameters::kTurbulenceBranch);
    out[7].y = scalar(Parameters::kTurbulenceLeaf);
    out[8].x = phase(3);
    out[8].y = curve(Parameters::kLeaf1RippleDistance);
    out[8].z = scalar(Parameters::kLeaf1RippleScale);
    out[9] = Vector4f(phase(4), curve(Parameters::kLeaf1TumbleFlip), curve(Parameters::kLeaf1TumbleTwist), curve(Parameters::kLeaf1TumbleAdherence));
    out[10].x = curve(Parameters::kLeaf1TwitchThrow);
    out[10].y = twitchRatio(Parameters::kLeaf1TwitchSharpness, Parameters::kPhaseLeaf1Twitch);
    out[10].z = phase(5);
    out[11].x = phase(6);
    out[11].y = curve(Parameters::kLeaf2RippleDistance);
    out[11].z = scalar(Parameters::kLeaf2RippleScale);
    out[12] = Vector4f(phase(7), curve(Parameters::kLeaf2TumbleFlip), curve(Parameters::kLeaf2TumbleTwist), curve(Parameters::kLeaf2TumbleAdherence));
    out[13].x = curve(Parameters::kLeaf2TwitchThrow);
    out[13].y = twitchRatio(Parameters::kLeaf2TwitchSharpness, Parameters::kPhaseLeaf2Twitch);
    out[13].z = phase(8);
    out[14] = Vector4f(phase(9), curve(Parameters::kFrondRippleDistance), scalar(Parameters::kFrondRippleTile),
                       scalar(Parameters::kFrondRippleLighting));
}

// Writes the same components as WriteOutputs, with values for no wind: distances and phases are 0,
// while inverse height, exponent and ripple scales are 1. Must be kept in step with WriteOutputs,
// or a disabled wind would keep old values. The stored phases are untouched, so motion resumes
// from them.
void SpeedTreeWind::WriteRestOutputs()
{
    std::array<Vector4f, kOutputCount>& out = m_Outputs;
    out[0] = Vector4f(1.0f, 0.0f, 0.0f, 0.0f);
    out[1] = Vector4f(0.0f, 0.0f, 1.0f, 1.0f);
    out[2] = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    out[3] = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    out[4].x = out[4].y = 0.0f;
    out[5] = Vector4f(0.0f, 0.0f, 0.0f, parameters.anchorLength);
    out[6].x = out[6].y = out[6].z = 0.0f;
    out[7].x = out[7].y = 0.0f;
    out[8].x = out[8].y = 0.0f;
    out[8].z = 1.0f;
    out[9] = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    out[10].x = out[10].y = out[10].z = 0.0f;
    out[11].x = out[11].y = 0.0f;
    out[11].z = 1.0f;
    out[12] = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    out[13].x = out[13].y = out[13].z = 0.0f;
    out[14] = Vector4f(0.0f, 0.0f, 0.0f, 1.0f);
}

// Adds the sources as vectors, so opposite winds of equal strength cancel out. Bounds may be null
// for directional sources; spherical ones contribute nothing without them.
Vector3f SampleWindSources(int mode, const AABB* bounds)
{
    Vector3f sum = Vector3f::zero;
    ForEachInList(GetWindSourceList(), [&](WindSource& source) {
        Vector3f direction;
        float strength = 0.0f;
        if (SampleWindSource(source, mode, bounds, direction, strength))
            sum += direction * strength;
    });
    return sum;
}

Vector3f SpeedTreeWindManager::GetGlobalWind(double time)
{
    // Sampled once per distinct time; a source changed after that shows up when the time next
    // changes.
    if (time != m_GlobalWindTime)
    {
        m_GlobalWind = SampleWindSources(WindSource::kDirectional, nullptr);
        m_GlobalWindTime = time;
    }
    return m_GlobalWind;
}

// Simulates a wind only if it was marked since its last update; otherwise just the time is passed
// on. The mark is cleared afterwards, so MarkForUpdate is needed again for the next step.
void SpeedTreeWindManager::UpdateOne(SpeedTreeWind& wind, bool& needsUpdate, const Vector3f& windVector, double time)
{
    if (!needsUpdate)
    {
        wind.SetTime(time);
        return;
    }
    const float strength = Magnitude(windVector);
    // Nearly no wind keeps the old target direction, so the tree calms down without turning, and
    // the division below is avoided. Otherwise (3, 0, 4) splits into strength 5 and direction
    // (0.6, 0, 0.8).
    if (strength <= 0.000001f)
        wind.SetDirectionAndStrength(wind.GetTargetDirection(), 0.0f);
    else
        wind.SetDirectionAndStrength(windVector / strength, strength);
    wind.Advance(true, time);
    needsUpdate = false;
}

// Global winds get the directional sources only; each local wind adds the spherical sources that
// reach its bounds.
void SpeedTreeWindManager::Update(double time)
{
    const Vector3f global = GetGlobalWind(time);
    for (GlobalWind& entry : m_GlobalWinds)
        UpdateOne(*entry.wind, entry.needsUpdate, global, time);
    for (SpeedTreeLocalWind* local : m_LocalWinds)
        UpdateOne(local->wind, local->needsUpdate, global + SampleWindSources(WindSource::kSpherical, &local->bounds), time);
    m_LastUpdate = time;
}

// Keeps only the pointer, which Update follows, so RemoveGlobalWind must be called before the wind
// is destroyed. A new entry starts out marked.
void SpeedTreeWindManager::AddGlobalWind(SpeedTreeWind* wind)
{
    m_GlobalWinds.push_back({wind, true});
}

void SpeedTreeWindManager::RemoveGlobalWind(SpeedTreeWind* wind)
{
    m_GlobalWinds.erase(std::remove_if(m_GlobalWinds.begin(), m_GlobalWinds.end(), [&](const GlobalWind& entry) { return entry.wind == wind; }),
                        m_GlobalWinds.end());
}

// Existing marks are kept, and a pointer that matches no wind changes nothing.
void SpeedTreeWindManager::MarkForUpdate(SpeedTreeWind* wind)
{
    for (GlobalWind& entry : m_GlobalWinds)
        entry.needsUpdate = entry.needsUpdate || entry.wind == wind;
    for (SpeedTreeLocalWind* local : m_LocalWinds)
        local->needsUpdate = local->needsUpdate || &local->wind == wind;
}

// Returns null if the pool does not exist or has no block to give, so callers must check. The wind
// lives in pool memory and has to go back through DestroyLocalWind, not delete.
SpeedTreeLocalWind* SpeedTreeWindManager::CreateLocalWind(const AABB& bounds)
{
    void* block = g_LocalWindPool != nullptr ? g_LocalWindPool->Allocate() : nullptr;
    if (block == nullptr)
        return nullptr;
    auto* local = new (block) SpeedTreeLocalWind;
    local->bounds = bounds;
    m_LocalWinds.push_back(local);
    return local;
}

void SpeedTreeWindManager::DestroyLocalWind(SpeedTreeLocalWind* wind)
{
    if (wind == nullptr)
        return;
    // Leaves the list before it is destroyed, so the next Update does not meet a dead pointer. The
    // destructor is called by hand because the memory belongs to the pool.
    m_LocalWinds.erase(std::remove(m_LocalWinds.begin(), m_LocalWinds.end(), wind), m_LocalWinds.end());
    wind->~SpeedTreeLocalWind();
    g_LocalWindPool->Deallocate(wind);
}

SpeedTreeWindManager* GetSpeedTreeWindManager() { return g_Manager; }

void SpeedTreeWindHook()
{
    if (TimeManager* time = GetTimeManagerPtr(); time != nullptr && g_Manager != nullptr)
        g_Manager->Update(time->GetCurTime());
}

// Does nothing if the manager already exists. The hook is set last, once everything it uses is in
// place.
void InitializeSpeedTreeWind()
{
    if (g_Manager != nullptr)
        return;
    for (int i = 0; i < kSpeedTreeWindPropertyCount; ++i)
        FastPropertyName::Init(&g_PropertyIDs[size_t(i)], kSpeedTreeWindPropertyNames[i]);
    // The seed is fixed, so the same order of draws gives the same gusts in each run.
    SeedRandomState(g_GustRandom, 0x53545744u);
    g_LocalWindPool = new MemoryPool(false, "SpeedTreeLocalWind", int(sizeof(SpeedTreeLocalWind)), 64 * int(sizeof(SpeedTreeLocalWind)));
    g_Manager = new SpeedTreeWindManager;
    SetPlayerLoopHook(kSpeedTreeWindHook, &SpeedTreeWindHook);
}

// Undoes the initialization, hook first so that no update runs during the teardown. The pool goes
// last, since the local winds live in its memory.
void CleanupSpeedTreeWind()
{
    ClearPlayerLoopHook(kSpeedTreeWindHook, &SpeedTreeWindHook);
    if (g_Manager != nullptr)
    {
        // Loops over a copy, because DestroyLocalWind erases from the manager's own list.
        for (SpeedTreeLocalWind* local : std::vector<SpeedTreeLocalWind*>(g_Manager->GetLocalWinds()))
            g_Manager->DestroyLocalWind(local);
    }
    delete g_Manager;
    g_Manager = nullptr;
    if (g_LocalWindPool != nullptr)
        g_LocalWindPool->DeallocateAll();
    delete g_LocalWindPool;
    g_LocalWindPool = nullptr;
}

namespace
{
void InitializeSpeedTreeWindEntry(void*) { InitializeSpeedTreeWind(); }
void CleanupSpeedTreeWindEntry(void*) { CleanupSpeedTreeWind(); }
// Constructing this object at program start hands both entry functions to the init and cleanup
// system; the wrappers exist to fit its void* signature.
InitCleanupRegistration g_SpeedTreeWindRegistration(&InitializeSpeedTreeWindEntry, &CleanupSpeedTreeWindEntry, 0);
} // namespace
