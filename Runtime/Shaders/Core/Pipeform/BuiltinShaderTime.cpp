/*
 * Fills the built-in shader parameter block with vectors derived from the time, the frame's delta
 * times and the colour space. SetGlobalShaderTime collects these from the engine's current state
 * and passes them on; WriteGlobalShaderTime computes from its arguments alone, so it can also fill
 * a block with chosen values.
 */
#include "Runtime/Shaders/Core/Pipeform/BuiltinShaderTime.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"

namespace
{
// The values go to GetVector unchanged as positions in the block, so they must agree with its
// layout and cannot be renumbered here alone.
enum BuiltinTimeVector
{
    kShaderVecTime = 70,
    kShaderVecSinTime = 71,
    kShaderVecCosTime = 72,
    kShaderVecPiTime = 73,
    kShaderVecDeltaTime = 74,
    kShaderVecColorSpaceGrey = 84,
    kShaderVecColorSpaceDouble = 85,
    kShaderVecColorSpaceLuminance = 86,
    kShaderVecLightGammaCorrectionConsts = 87,
    kShaderVecColorSpaceDielectricSpec = 98,
};

constexpr float kShaderTimePi = 3.1415927f;

// The lower bound keeps the reciprocals finite: a delta of 0 becomes 0.005, with 200 as its
// reciprocal. The upper bound limits a long frame to 0.2, with 5.
float ClampShaderDeltaTime(float value) { return std::clamp(value, 0.005f, 0.2f); }
}

void WriteGlobalShaderTime(BuiltinParamBlock& block, float t, float deltaTime, float smoothDeltaTime, int colorSpace)
{
    block.GetVector(kShaderVecTime) = Vector4f(t / 20.0f, t, t * 2.0f, t * 3.0f);
    block.GetVector(kShaderVecSinTime) = Vector4f(std::sin(t / 8.0f), std::sin(t / 4.0f), std::sin(t / 2.0f), std::sin(t));
    block.GetVector(kShaderVecCosTime) = Vector4f(std::cos(t / 8.0f), std::cos(t / 4.0f), std::cos(t / 2.0f), std::cos(t));
    // Each multiple is wrapped separately: t = 4 gives about 0.858 in x, and 4t = 16 gives about
    // 0.292 in w.
    block.GetVector(kShaderVecPiTime) = Vector4f(std::fmod(t, kShaderTimePi), std::fmod(t * 2.0f, kShaderTimePi),
                                                 std::fmod(t * 3.0f, kShaderTimePi), std::fmod(t * 4.0f, kShaderTimePi));
    const float dt = ClampShaderDeltaTime(deltaTime);
    const float sdt = ClampShaderDeltaTime(smoothDeltaTime);
    block.GetVector(kShaderVecDeltaTime) = Vector4f(dt, 1.0f / dt, sdt, 1.0f / sdt);

    // Any value other than linear, -1 included, takes the gamma figures for grey, double,
    // luminance and dielectric.
    const bool linear = colorSpace == kLinearColorSpace;
    // The linear figures are the gamma ones converted: 0.5 becomes about 0.214, and 2 becomes 2 to
    // the power 2.2, about 4.595.
    const float grey = linear ? 0.21404114f : 0.5f;
    const float doubled = linear ? 4.594794f : 2.0f;
    block.GetVector(kShaderVecColorSpaceGrey) = Vector4f(grey, grey, grey, 0.5f);
    block.GetVector(kShaderVecColorSpaceDouble) = Vector4f(doubled, doubled, doubled, 2.0f);
    block.GetVector(kShaderVecColorSpaceLuminance) = linear ? Vector4f(0.039681915f, 0.45802179f, 0.0060965396f, 1.0f)
                                                            : Vector4f(0.22f, 0.707f, 0.071f, 0.0f);
    // Only an exact gamma setting takes the gamma constants here; -1 (no settings yet) does not.
    block.GetVector(kShaderVecLightGammaCorrectionConsts) = colorSpace == kGammaColorSpace
                                                                ? Vector4f(0.57937318f, 0.021774162f, 97.00587f, 0.6002479f)
                                                                : Vector4f(0.7853982f, 0.15915494f, 8.0f, 0.7978845f);
    // The fourth component is the remainder to 1: 0.22092226 leaves about 0.779.
    const float dielectric = linear ? 0.040002052f : 0.22092226f;
    block.GetVector(kShaderVecColorSpaceDielectricSpec) = Vector4f(dielectric, dielectric, dielectric, 1.0f - dielectric);
}

void SetGlobalShaderTime(float time)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr)
        return;
    // Without a time manager both deltas stay 0 and are clamped when written, and a negative time
    // becomes 0.
    TimeManager* timeManager = GetTimeManagerPtr();
    float deltaTime = 0.0f;
    float smoothDeltaTime = 0.0f;
    if (timeManager != nullptr)
    {
        deltaTime = timeManager->GetDeltaTime();
        smoothDeltaTime = timeManager->GetSmoothDeltaTime();
        if (time < 0.0f)
            time = static_cast<float>(timeManager->GetTimeSinceLevelLoad());
    }
    else if (time < 0.0f)
        time = 0.0f;
    WriteGlobalShaderTime(device->GetBuiltinParamValues(), time, deltaTime, smoothDeltaTime, GetActiveColorSpace());
}
