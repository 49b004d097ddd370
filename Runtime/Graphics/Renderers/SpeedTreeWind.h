#pragma once
#include <array>
#include <cstdint>
#include <vector>
#include "Runtime/Core/Foundation/Math/AABB.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"

// SpeedTree wind on the processor: each tree's wind state turns the scene's wind sources into a
// direction and a strength, smooths their changes, adds random gusts and samples its curves at the
// resulting strength into the four-float values of the tree shaders' wind properties. Main thread.

// The tree shaders' wind properties, in order: the fifteen output vectors, the global-motion pair
// and the enabled flag.
inline constexpr int kSpeedTreeWindPropertyCount = 17;
inline constexpr const char* kSpeedTreeWindPropertyNames[kSpeedTreeWindPropertyCount] = {
    "_ST_WindVector",       "_ST_WindGlobal",      "_ST_WindBranch",      "_ST_WindBranchTwitch", "_ST_WindBranchWhip",
    "_ST_WindBranchAnchor", "_ST_WindBranchAdherences", "_ST_WindTurbulences", "_ST_WindLeaf1Ripple", "_ST_WindLeaf1Tumble",
    "_ST_WindLeaf1Twitch",  "_ST_WindLeaf2Ripple", "_ST_WindLeaf2Tumble", "_ST_WindLeaf2Twitch",  "_ST_WindFrondRipple",
    "_ST_WindAnimation",    "_WindEnabled"};
// Their property IDs, registered at start-up (-1 before).
const std::array<int32_t, kSpeedTreeWindPropertyCount>& GetSpeedTreeWindPropertyIDs();

// What the owner of a tree sets: response times, the anchor, 29 curves of ten points (values at
// strength 0, 1/9, ..., 1), scalars and the gusts.
struct SpeedTreeWindParameters
{
    static constexpr int kCurvePoints = 10;
    using Curve = std::array<float, kCurvePoints>;

    // The curves: ten phase curves (the rates of the ten phase accumulators), then one for each
    // sampled entry of the outputs, named after the output and entry that read it.
    enum CurveIndex
    {
        kPhaseGlobal = 0, kPhaseBranch1, kPhaseBranch2, kPhaseLeaf1Ripple, kPhaseLeaf1Tumble, kPhaseLeaf1Twitch,
        kPhaseLeaf2Ripple, kPhaseLeaf2Tumble, kPhaseLeaf2Twitch, kPhaseFrondRipple,
        kGlobalDistance, kBranch1Distance, kBranch2Distance, kBranchWhip, kBranchTwitchScale, kAdherenceGlobal,
        kAdherenceBranch, kAdherenceLeaf, kLeaf1RippleDistance, kLeaf1TumbleFlip, kLeaf1TumbleTwist, kLeaf1TumbleAdherence,
        kLeaf1TwitchThrow, kLeaf2RippleDistance, kLeaf2TumbleFlip, kLeaf2TumbleTwist, kLeaf2TumbleAdherence,
        kLeaf2TwitchThrow, kFrondRippleDistance,
        kCurveCount
    };
    static_assert(kCurveCount == 29, "29 curves");

    enum ScalarIndex
    {
        kGlobalHeight = 0, kGlobalHeightExponent, kBranchTwitchAmount, kBranchTwitchSharpness, kBranchTwitchFrequency,
        kBranchTwitchScaleFactor, kTurbulenceBranch, kTurbulenceLeaf, kLeaf1RippleScale, kLeaf1TwitchSharpness,
        kLeaf2RippleScale, kLeaf2TwitchSharpness, kFrondRippleTile, kFrondRippleLighting,
        kScalarCount
    };

    float strengthResponse = 1.0f;  // R_s, seconds
    float directionResponse = 1.0f; // R_d, seconds
    float anchorOffset = 0.0f;
    float anchorDistanceScale = 1.0f;
    std::array<Curve, kCurveCount> curves = {};
    std::array<float, kScalarCount> scalars = {};
    float gustChance = 0.0f; // percent per update
    float gustStrengthMin = 0.0f, gustStrengthMax = 0.0f;
    float gustDurationMin = 0.0f, gustDurationMax = 0.0f;
    float gustRiseScalar = 1.0f; // k1
    float gustFallScalar = 1.0f; // k2
    float globalMotion = 0.0f;
    Vector3f anchorPosition = Vector3f::zero;
    float anchorLength = 0.0f;
    bool branchAdherenceByAnchor = false;
    bool leafAdherenceByAnchor = false;
    bool gusting = false;
};

class SpeedTreeWind
{
public:
    static constexpr int kOutputCount = 15;
    static constexpr int kPhaseCount = 10;

    // A new target: its direction turns over up to R_d (a reversal R_d, no change R_d / 2), its
    // strength over R_s scaled by the change; a response time of 0 takes effect at once.
    void SetDirectionAndStrength(const Vector3f& direction, float strength);
    // Moves the wind to the time; disabled, the outputs take their rest values.
    void Advance(bool enabled, double time);
    void SetTime(double time) { m_Time = time; }
    void UpdateGust(double time, double elapsed);

    // Where a strength falls on the curves: point i and i + 1 mixed by the fraction of 9 × strength
    // (point 9 exactly from 1 on). Found once an advance, then used for every curve.
    struct CurvePosition
    {
        explicit CurvePosition(float strength);
        float Sample(const SpeedTreeWindParameters::Curve& curve) const
        {
            return top ? curve[9] : (1.0f - fraction) * curve[size_t(index)] + fraction * curve[size_t(index) + 1];
        }
        int index = 0;
        float fraction = 0.0f;
        bool top = false;
    };
    static float SampleCurve(const SpeedTreeWindParameters::Curve& curve, float strength) { return CurvePosition(strength).Sample(curve); }

    const std::array<Vector4f, kOutputCount>& GetOutputs() const { return m_Outputs; }
    Vector3f GetCurrentDirection() const { return m_CurrentDirection; }
    float GetCurrentStrength() const { return m_CurrentStrength; }
    Vector3f GetTargetDirection() const { return m_TargetDirection; }
    float GetTargetStrength() const { return m_TargetStrength; }
    float GetGust() const { return m_Gust; }
    float GetPhase(int index) const { return m_Phases[size_t(index)]; }
    float GetGlobalMotionX() const { return m_GlobalMotion[0]; }
    float GetGlobalMotionY() const { return m_GlobalMotion[1]; }
    double GetLastAdvanceTime() const { return m_LastAdvance; }

private:
    void WriteOutputs(float strength, const CurvePosition& position);
    void WriteRestOutputs();

    double m_Time = 0.0;
    double m_LastAdvance = -1.0;
    Vector3f m_CurrentDirection = Vector3f(1.0f, 0.0f, 0.0f);
    float m_CurrentStrength = 0.0f;
    Vector3f m_TargetDirection = Vector3f(1.0f, 0.0f, 0.0f);
    float m_TargetStrength = 0.0f;
    Vector3f m_StartDirection = Vector3f(1.0f, 0.0f, 0.0f);
    Vector3f m_MiddleDirection = Vector3f(1.0f, 0.0f, 0.0f);
    double m_DirectionStart = 0.0;
    double m_DirectionEnd = 0.0;
    float m_StartStrength = 0.0f;
    double m_StrengthStart = 0.0;
    double m_StrengthEnd = 0.0;
    float m_Gust = 0.0f;
    double m_GustStart = 0.0;
    float m_GustStartValue = 0.0f;
    float m_GustTarget = 0.0f;
    double m_GustRiseEnd = 0.0;
    double m_GustFallStart = 0.0;
    double m_GustEnd = 0.0;
    std::array<float, kPhaseCount> m_Phases = {};
    std::array<float, kPhaseCount> m_PhaseIncrements = {};
    float m_GlobalMotion[2] = {0.0f, 0.0f};
    std::array<Vector4f, kOutputCount> m_Outputs = {};

public:
    // Set by the owner of the tree. After the state: an advance touches the state first.
    SpeedTreeWindParameters parameters;
};

// A tree's own wind: its bounds take the spherical sources too. Made from the "SpeedTreeLocalWind" pool.
struct SpeedTreeLocalWind
{
    AABB bounds;
    bool needsUpdate = true;
    SpeedTreeWind wind;
};

// The wind sources of a mode summed as direction × main strength: the directional ones, or the
// spherical ones whose radius reaches the bounds (each pointing at the bounds' upper middle).
Vector3f SampleWindSources(int mode, const AABB* bounds);

// Every registered tree's wind, advanced once a frame by the player-loop hook.
class SpeedTreeWindManager
{
public:
    struct GlobalWind
    {
        SpeedTreeWind* wind;
        bool needsUpdate;
    };

    void Update(double time);
    // The directional sources' sum, computed at most once per update time.
    Vector3f GetGlobalWind(double time);

    // Trees that use the global wind; their winds are the owner's.
    void AddGlobalWind(SpeedTreeWind* wind);
    void RemoveGlobalWind(SpeedTreeWind* wind);
    void MarkForUpdate(SpeedTreeWind* wind);
    // Trees that also take spherical sources.
    SpeedTreeLocalWind* CreateLocalWind(const AABB& bounds);
    void DestroyLocalWind(SpeedTreeLocalWind* wind);

    const std::vector<GlobalWind>& GetGlobalWinds() const { return m_GlobalWinds; }
    const std::vector<SpeedTreeLocalWind*>& GetLocalWinds() const { return m_LocalWinds; }
    double GetLastUpdateTime() const { return m_LastUpdate; }

private:
    void UpdateOne(SpeedTreeWind& wind, bool& needsUpdate, const Vector3f& windVector, double time);

    std::vector<GlobalWind> m_GlobalWinds;
    std::vector<SpeedTreeLocalWind*> m_LocalWinds;
    Vector3f m_GlobalWind = Vector3f::zero;
    double m_GlobalWindTime = -1.0;
    double m_LastUpdate = -1.0;
};

// Null before start-up and after shutdown.
SpeedTreeWindManager* GetSpeedTreeWindManager();
// The player-loop hook: the manager's update at the time manager's current time.
void SpeedTreeWindHook();
// Start-up and shutdown (a registered initialiser runs them in the player).
void InitializeSpeedTreeWind();
void CleanupSpeedTreeWind();
