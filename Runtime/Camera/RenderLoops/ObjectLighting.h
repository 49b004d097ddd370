#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"
#include "Runtime/Lighting/LightingSceneInputs.h"
#include "Runtime/Shaders/Materials/ReplacementSubShader.h"

class BatchRenderer;
class Shader;
namespace Orlen
{
class Material;
}

// Per-object lighting inputs the render loops set for every object they draw. Each setter writes
// the device's built-in parameters and the batch's pending per-draw properties, flushing queued
// draws first so that one batch never mixes inputs. Main thread.

// 27 floats, three channels (red, green, blue) of nine coefficients, channel-major.
struct SHCoefficients
{
    float values[27] = {};
    bool operator==(const SHCoefficients& other) const;
    bool operator!=(const SHCoefficients& other) const { return !(*this == other); }
};

// Two blended reflection probes, as the probe manager hands them to a draw.
struct ReflectionProbeData
{
    Vector3f probe0BoxCenter;
    Vector3f probe0BoxExtents;
    TextureID probe0Texture = 0;
    Vector4f probe0HDR;
    Vector4f probe0Position;
    Vector3f probe1BoxCenter;
    Vector3f probe1BoxExtents;
    TextureID probe1Texture = 0;
    Vector4f probe1HDR;
    Vector4f probe1Position;
    float blendFactor = 0.0f;
    bool operator==(const ReflectionProbeData& other) const;
    bool operator!=(const ReflectionProbeData& other) const { return !(*this == other); }
};
// Zeroes every field (both textures 0).
void ClearReflectionProbeData(ReflectionProbeData& data);
struct ReflectionBlendData;
// The probe manager's blend of two cubes as a draw's inputs: each position carries the box
// projection flag in w.
void ToReflectionProbeData(const ReflectionBlendData& blend, ReflectionProbeData& data);

// Built-in indices of the inputs set here.
inline constexpr int kSHVectorFirstIndex = 63;          // orlen_SHAr ... orlen_SHC, 63-69
inline constexpr int kSpecCubeVectorFirstIndex = 108;   // orlen_SpecCube0_HDR ... 108-115
inline constexpr int kSpecCube0TextureIndex = 19;
inline constexpr int kSpecCube1TextureIndex = 20;
inline constexpr int kLightmapTextureIndex = 10;        // orlen_Lightmap ... orlen_DynamicNormal, 10-14

void SetSHInputs(BatchRenderer& batch, const SHCoefficients& coefficients);
void SetReflectionProbeInputs(BatchRenderer& batch, const ReflectionProbeData& data);

// One per loop run: the SH last written, so unchanged inputs are not written again.
struct SHInputCache
{
    SHCoefficients current;
    SHCoefficients lastSet;
    BatchRenderer* batch = nullptr;
    void* data = nullptr;

    // Both sets zero, and zeros written once.
    void Init(BatchRenderer& batchRenderer, void* loopData);
    // Writes the coefficients when they differ from the last written; true when written.
    bool Set(const SHCoefficients& coefficients);
};

struct ReflectionProbeInputCache
{
    ReflectionProbeData data;
    void* loopData = nullptr;
    BatchRenderer* batch = nullptr;

    void Init(BatchRenderer& batchRenderer, void* loop);
    bool Set(const ReflectionProbeData& probes);
};


// The keywords and textures of one renderer's static and dynamic lightmap indices.
void SetLightmapInputs(const LightmapInputSource& settings, uint16_t staticIndex, uint16_t dynamicIndex);
// "orlen_Lightmap_HDR" and "orlen_DynamicLightmap_HDR" as global vectors.
void SetLightmapDecodeInputs(const LightmapInputSource& settings);

// The current quality level's pass options (bit 0 soft vegetation).
uint8_t GetQualityPassOptions();
// Every required-option bit of the pass of the material's active sub-shader is in the quality options.
bool IsShaderPassAllowedByQualityLevel(int passIndex, const Orlen::Material* material);
// Installs the quality pass filter for scripts' SetPass (the render loops' start-up).
void InstallQualityPassFilter();
void SetWorldMatrixAndType(const Matrix4x4f& matrix, int transformType);
