// Tree wind: SpeedTreeWind::Advance for 10,000 winds (a direction and a strength change under way,
// gusts off) against a plain glm loop doing the same arithmetic on the same parameters: the
// direction's eased turn through the middle direction, the eased strength, the ten phase rates,
// the global motion and the fifteen output vectors with their nineteen curve samples and the anchor.
#include <glm/glm.hpp>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>
#include "Benchmarks/Common/RatioReporter.h"
#include "Runtime/Graphics/Renderers/SpeedTreeWind.h"

namespace
{
// Both benchmarks build this many winds before their timing loop, and one iteration advances the
// whole set by one step. The count also stands as plain text in the two registered names, so a
// change here has to be made there too.
constexpr int kWinds = 10000;
using Parameters = SpeedTreeWindParameters;

Parameters MakeParameters(int seed)
{
    Parameters parameters;
    for (int c = 0; c < Parameters::kCurveCount; ++c)
        for (int p = 0; p < Parameters::kCurvePoints; ++p)
            parameters.curves[size_t(c)][size_t(p)] = 0.1f * float((c + p + seed) % 7) + 0.05f;
    for (int s = 0; s < Parameters::kScalarCount; ++s)
        parameters.scalars[size_t(s)] = 0.5f + 0.1f * float(s);
    parameters.anchorPosition = Vector3f(0.0f, 3.0f, 0.0f);
    parameters.anchorLength = 2.0f;
    parameters.globalMotion = 0.3f;
    // These two set how long the changes last. In the peer a strength change of 0.7 takes 4 * 0.85
    // = 3.4 seconds and the right-angle turn takes 6 * 0.75 = 4.5 seconds.
    parameters.strengthResponse = 4.0f;
    parameters.directionResponse = 6.0f;
    return parameters;
}

void AdvanceOrlen(benchmark::State& state)
{
    std::vector<SpeedTreeWind> winds(kWinds);
    for (int i = 0; i < kWinds; ++i)
    {
        winds[size_t(i)].parameters = MakeParameters(i);
        // Brings the wind's clock to 0 before the change is requested, so that the change starts
        // at time 0 as it does in the peer.
        winds[size_t(i)].Advance(true, 0.0);
        winds[size_t(i)].SetDirectionAndStrength(Vector3f(0.0f, 0.0f, 1.0f), 0.7f);
    }
    double time = 0.0;
    for (auto _ : state)
    {
        // A step of 1/600 second keeps the changes under way for many iterations: the 3.4 second
        // strength change spans 2040 of them and the 4.5 second turn 2700.
        time += 1.0 / 600.0;
        for (SpeedTreeWind& wind : winds)
            wind.Advance(true, time);
        benchmark::DoNotOptimize(winds[0].GetOutputs()[0].w);
    }
}

// The peer: the same state and steps, written straight over glm.
struct PeerWind
{
    // Not owned. It points into the parameter vector of AdvanceGlm, which is sized once and
    // declared before the winds, so it outlives them.
    const Parameters* parameters = nullptr;
    double last = 0.0;
    glm::vec3 current{1.0f, 0.0f, 0.0f}, start{1.0f, 0.0f, 0.0f}, middle{0.0f}, target{0.0f, 0.0f, 1.0f};
    // Times in seconds. An end equal to its start means that no change is under way; PeerAdvance
    // then takes the progress as 1 instead of dividing by zero.
    double directionStart = 0.0, directionEnd = 0.0, strengthStart = 0.0, strengthEnd = 0.0;
    float strength = 0.0f, startStrength = 0.0f, targetStrength = 0.7f;
    std::array<float, 10> phases{};
    glm::vec2 motion{0.0f};
    std::array<glm::vec4, 15> out{};
};

// Linear interpolation over ten evenly spaced points, so nine segments. For w = 0.5 the scaled
// position is 4.5, which gives the mean of points 4 and 5. w must not be negative; PeerAdvance
// clamps it to 0..1 first.
float PeerSample(const Parameters::Curve& curve, float w)
{
    const float scaled = 9.0f * w;
    const int i = int(scaled);
    // At w = 1 the index is 9, and blending would read a point past the end of the curve, so the
    // last point is returned as it is.
    if (i >= 9)
        return curve[9];
    const float f = scaled - float(i);
    return (1.0f - f) * curve[size_t(i)] + f * curve[size_t(i) + 1];
}

// A zero vector comes back as zero rather than as NaN from a division by zero.
glm::vec3 PeerNormalize(const glm::vec3& v)
{
    const float length = glm::length(v);
    return length > 0.0f ? v / length : glm::vec3(0.0f);
}

// One step for one wind. Direction and strength come first because the phases, the motion and the
// outputs are all computed from the new values.
void PeerAdvance(PeerWind& wind, double time)
{
    const Parameters& p = *wind.parameters;
    const double elapsed = time - wind.last;
    wind.last = time;
    const float h = wind.directionEnd == wind.directionStart
                        ? 1.0f
                        : float(std::clamp((time - wind.directionStart) / (wind.directionEnd - wind.directionStart), 0.0, 1.0));
    // The mean of the linear and the smoothstep progress. For h = 0.25 the smoothstep is 0.15625,
    // so eased is 0.203125.
    const float eased = h * 0.5f + h * h * (3.0f - 2.0f * h) * 0.5f;
    // The turn runs in two halves, from start to middle and from middle to target. An eased value
    // of 0.203125 lies in the first half and mixes 0.40625 of the way to the middle. Both halves
    // give the middle at 0.5, so there is no jump, and normalizing restores the unit length that
    // mixing shortens.
    wind.current = PeerNormalize(eased < 0.5f ? glm::mix(wind.start, wind.middle, 2.0f * eased)
                                              : glm::mix(wind.middle, wind.target, 2.0f * (eased - 0.5f)));
    const float s = wind.strengthEnd == wind.strengthStart
                        ? 1.0f
                        : float(std::clamp((time - wind.strengthStart) / (wind.strengthEnd - wind.strengthStart), 0.0, 1.0));
    const float smooth = s * s * (3.0f - 2.0f * s);
    // Halfway through the change smooth is 0.5, so a change from 0 to 0.7 stands at 0.35.
    wind.strength = wind.targetStrength * smooth + wind.startStrength * (1.0f - smooth);
    const float w = std::clamp(wind.strength, 0.0f, 1.0f);
    // The first ten curves hold phase rates. A phase is a running sum of rate times elapsed time,
    // so it stays continuous when the strength changes the rate.
    for (size_t k = 0; k < 10; ++k)
        wind.phases[k] += float(elapsed) * PeerSample(p.curves[k], w);
    wind.motion += float(elapsed) * p.globalMotion * w * glm::vec2(wind.current.x, wind.current.y);
    const auto c = [&](int index) { return PeerSample(p.curves[size_t(index)], w); };
    const auto sc = [&](int index) { return p.scalars[size_t(index)]; };
    // The divisor is sampled from a phase rate curve. Rates below 2^-23 give 0 so that the
    // quotient can't blow up; a sharpness of 1 at a rate of 0.25 gives 40.
    const auto twitch = [&](int sharpness, int phaseCurve) {
        const float rate = c(phaseCurve);
        return rate < 1.0f / 8388608.0f ? 0.0f : 10.0f * sc(sharpness) / rate;
    };
    auto& o = wind.out;
    o[0] = glm::vec4(wind.current, w);
    o[1] = glm::vec4(wind.phases[0], c(Parameters::kGlobalDistance), sc(Parameters::kGlobalHeight) == 0.0f ? 1.0f : 1.0f / sc(Parameters::kGlobalHeight),
                     sc(Parameters::kGlobalHeightExponent));
    o[2] = glm::vec4(wind.phases[1], c(Parameters::kBranch1Distance), wind.phases[2], c(Parameters::kBranch2Distance));
    o[3] = glm::vec4(sc(Parameters::kBranchTwitchAmount), sc(Parameters::kBranchTwitchSharpness), sc(Parameters::kBranchTwitchFrequency),
                     sc(Parameters::kBranchTwitchScaleFactor));
    o[4].x = c(Parameters::kBranchWhip);
    o[4].y = c(Parameters::kBranchTwitchScale);
    // The anchor is the base position moved along the wind direction, which is first tilted by the
    // vertical offset and normalized again so that the offset changes the angle but not the
    // distance.
    const glm::vec3 anchor = glm::vec3(p.anchorPosition.x, p.anchorPosition.y, p.anchorPosition.z) +
                             PeerNormalize(wind.current + glm::vec3(0.0f, p.anchorOffset, 0.0f)) * (p.anchorLength * p.anchorDistanceScale);
    const float anchorLength = glm::length(anchor);
    // Stores the unit direction in xyz and the length in w; an anchor at the origin has no
    // direction and gives four zeros.
    o[5] = anchorLength > 0.0f ? glm::vec4(anchor / anchorLength, anchorLength) : glm::vec4(0.0f);
    o[6].x = c(Parameters::kAdherenceGlobal);
    o[6].y = c(Parameters::kAdherenceBranch) * (p.branchAdherenceByAnchor ? p.anchorLength : 1.0f);
    o[6].z = c(Parameters::kAdherenceLeaf) * (p.leafAdherenceByAnchor ? p.anchorLength : 1.0f);
    o[7].x = sc(Parameters::kTurbulenceBranch);
    o[7].y = sc(Parameters::kTurbulenceLeaf);
    // The fourth component is passed back in unchanged, since this step computes no value for it.
    // The same goes for vectors 10, 11 and 13.
    o[8] = glm::vec4(wind.phases[3], c(Parameters::kLeaf1RippleDistance), sc(Parameters::kLeaf1RippleScale), o[8].w);
    o[9] = glm::vec4(wind.phases[4], c(Parameters::kLeaf1TumbleFlip), c(Parameters::kLeaf1TumbleTwist), c(Parameters::kLeaf1TumbleAdherence));
    o[10] = glm::vec4(c(Parameters::kLeaf1TwitchThrow), twitch(Parameters::kLeaf1TwitchSharpness, Parameters::kPhaseLeaf1Twitch), wind.phases[5], o[10].w);
    o[11] = glm::vec4(wind.phases[6], c(Parameters::kLeaf2RippleDistance), sc(Parameters::kLeaf2RippleScale), o[11].w);
    o[12] = glm::vec4(wind.phases[7], c(Parameters::kLeaf2TumbleFlip), c(Parameters::kLeaf2TumbleTwist), c(Parameters::kLeaf2TumbleAdherence));
    o[13] = glm::vec4(c(Parameters::kLeaf2TwitchThrow), twitch(Parameters::kLeaf2TwitchSharpness, Parameters::kPhaseLeaf2Twitch), wind.phases[8], o[13].w);
    o[14] = glm::vec4(wind.phases[9], c(Parameters::kFrondRippleDistance), sc(Parameters::kFrondRippleTile), sc(Parameters::kFrondRippleLighting));
}

void AdvanceGlm(benchmark::State& state)
{
    // Sized in full before pointers into it are taken; growing it later would leave the winds
    // pointing at freed memory.
    std::vector<Parameters> parameters(kWinds);
    std::vector<PeerWind> winds(kWinds);
    for (int i = 0; i < kWinds; ++i)
    {
        parameters[size_t(i)] = MakeParameters(i);
        PeerWind& wind = winds[size_t(i)];
        wind.parameters = &parameters[size_t(i)];
        // The same changes SetDirectionAndStrength starts at time 0: a right angle, a change of 0.7.
        wind.middle = PeerNormalize((wind.current + wind.target) * 0.5f);
        wind.directionEnd = double(parameters[size_t(i)].directionResponse) * 0.75;
        wind.strengthEnd = double(parameters[size_t(i)].strengthResponse) * (0.7 + 0.15);
    }
    double time = 0.0;
    for (auto _ : state)
    {
        time += 1.0 / 600.0;
        for (PeerWind& wind : winds)
            PeerAdvance(wind, time);
        benchmark::DoNotOptimize(winds[0].out[0].w);
    }
}
} // namespace

BENCHMARK(AdvanceOrlen)->Name("SpeedTreeWindAdvance10000/Orlen")->Unit(benchmark::kMicrosecond);
BENCHMARK(AdvanceGlm)->Name("SpeedTreeWindAdvance10000/Peer:plain glm loop of the same arithmetic")->Unit(benchmark::kMicrosecond);
ORLEN_BENCHMARK_MAIN()
