#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/Core/GpuProgramParameters.h"
#include "Runtime/Shaders/Materials/Pipeform/PassState.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderKeywords.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderTags.h"

class Shader;
class ChannelBindingMap;

namespace Pipeform
{
class PropertySheet;
struct GlobalShaderState;

enum LightMode
{
    kLightModeAlways = 0,
    kLightModeVertex,
    kLightModeVertexLM,
    kLightModeVertexLMRGBM,
    kLightModeForwardBase,
    kLightModeForwardAdd,
    kLightModePrePassBase,
    kLightModePrePassFinal,
    kLightModeShadowCaster,
    kLightModeShadowCollector,
    kLightModeDeferred,
    kLightModeMeta,
    kLightModeCount,
};
inline constexpr int kRenderPathCount = 5; // vertex-lit, vertex-lit with lightmaps, forward, light pre-pass, deferred
inline constexpr int kRenderPathNone = 5;
// The slots of ParsedShader::subShaderForPath.
enum SubShaderPath
{
    kSubShaderPathVertexLit = 0,
    kSubShaderPathVertexLitLightmapped = 1,
    kSubShaderPathForward = 2,
    kSubShaderPathPrePass = 3,
    kSubShaderPathDeferred = 4,
};
// The render path a light mode belongs to (kRenderPathNone for the path-less ones).
int GetRenderPathOfLightMode(int lightMode);

// A pass of a sub-shader: a normal pass with its render state and programs, an unresolved use
// pass, or a grab pass. Shared by sub-shaders (use passes, fallback copies) through its count.
class Pass
{
public:
    enum Kind
    {
        kNormal = 0,
        kUse = 1,
        kGrab = 2,
    };
    explicit Pass(int kind) : kind(kind) {}
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    void AddReference();
    // Destroys the pass with the last reference.
    void Release();
    int GetReferenceCount() const { return referenceCount; }

    // Light mode from the LIGHTMODE tag and the soft-vegetation requirement.
    void ParseLightModeTags();
    bool IsSupported(const char* shaderName) const;
    const ChannelBindingMap* ApplyPass(uint32_t stateKey, const PropertySheet* properties, const GlobalShaderState& global,
                                       Shader* shader, const ShaderKeywordSet& wanted);
    // The hash of the pass, the wanted set and the property-derived program values for them.
    uint32_t ComputeStateKey(const ShaderKeywordSet& wanted, const PropertySheet* properties, const GlobalShaderState& global);
    bool HasTag(int32_t name) const { return tags.count(name) != 0; }
    int32_t GetTag(int32_t name) const;

    PassState state;
    std::string name;
    int kind;
    bool requiresSoftVegetation = false;
    ShaderTagMap tags;
    int32_t grabTextureName = -1;
    UsedShaderPropertyNames usedProperties;

private:
    ~Pass() = default;
    int referenceCount = 1;
};

class SubShader
{
public:
    SubShader() : passes(kMemShader) {}
    ~SubShader();
    SubShader(const SubShader&) = delete;
    SubShader& operator=(const SubShader&) = delete;

    // Appends, with one more reference each, the source's passes of exactly that name.
    static int CopyPassesNamed(const SubShader& source, const std::string& passName, SubShader& target);
    void AppendPass(Pass* pass);
    // Drops unsupported passes (a render path's passes go together); false when the sub-shader
    // as a whole cannot run.
    bool RemoveUnsupportedPasses(const char* shaderName);
    // The light-mode mask, lighting flags, shadow-caster pass and queue of the passes and tags.
    void ComputePassInformation();
    int FindShadowCasterPass() const;
    int32_t GetTag(int32_t name) const;

    dynamic_array<Pass*> passes;
    int passCount = 0;
    ShaderTagMap tags;
    int lod = 0;
    int passTypeMask = 0;
    bool hasForwardAddPass = false;
    bool forwardAddShadows = false;
    bool hasLightingPasses = false;
    bool castsShadows = true;
    int shadowCasterPass = -1;
    int queue = -1;
};

// The runtime form of a shader: its sub-shaders (the fallback's appended) and the choices made
// from them after loading.
class ParsedShader
{
public:
    ParsedShader();
    ~ParsedShader();
    ParsedShader(const ParsedShader&) = delete;
    ParsedShader& operator=(const ParsedShader&) = delete;

    void PostLoad();
    static bool ParseQueueName(const char* text, int& queue);
    // The fallback's sub-shaders, shared, after this shader's.
    void ResolveFallback(Shader* shaderObject, dynamic_array<int>& dependencies, bool baked);
    void ResolveDependencies(dynamic_array<int>& dependencies, bool baked);
    void RemoveUnsupportedSubShaders();
    int32_t GetTag(int32_t name, bool activeOnly) const;
    int GetQueueOfSubShader(int index) const;
    void CreateSharedStateObjects(uint32_t key, const PropertySheet* properties, const GlobalShaderState& global);
    // The first pass of any sub-shader whose LIGHTMODE is "SHADOWCASTER", with its index.
    Pass* FindShadowCasterPass(int& passIndex) const;
    bool OwnsPass(const Pass* pass) const;

    std::vector<SubShader*> subShaders;
    int subShaderForPath[kRenderPathCount] = {-1, -1, -1, -1, -1};
    int activeSubShader = 0;
    int queue = 2000;
    int maximumLOD = -1;
    bool ignoreProjector = false;
    int batchingMode = 0;
    bool hasLightingPasses = false;
    dynamic_array<int32_t> stateProperties;
    PropertySheet* defaultProperties = nullptr;
    std::string customEditor;
    std::string fallbackName;
    std::vector<std::pair<std::string, std::string>> dependencies;
};

// 0 for an empty list; else the hash of the listed properties' float values.
uint32_t ComputeStatePropertyKey(const dynamic_array<int32_t>& names, const PropertySheet* properties, const GlobalShaderState& global);

// Returns every grab texture to the temporary pool (a camera finished rendering).
void ReleaseGrabPassTextures();
}
