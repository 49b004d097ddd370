#pragma once
#include <cstdint>

// Keyword names interned into indices 0-127; the first 31 are the built-ins, registered first.
namespace ShaderKeyword
{
inline constexpr int kMaxKeywords = 128;
inline constexpr int kBuiltinKeywordCount = 31;

// The built-ins' indices, in the order of their names in the keyword table.
enum BuiltinKeyword : int
{
    kSpot = 0,                 // "SPOT"
    kDirectional = 1,          // "DIRECTIONAL"
    kDirectionalCookie = 2,    // "DIRECTIONAL_COOKIE"
    kPoint = 3,                // "POINT"
    kPointCookie = 4,          // "POINT_COOKIE"
    kShadowsOff = 5,           // "SHADOWS_OFF"
    kShadowsDepth = 6,         // "SHADOWS_DEPTH"
    kShadowsScreen = 7,        // "SHADOWS_SCREEN"
    kShadowsCube = 8,          // "SHADOWS_CUBE"
    kShadowsSoft = 9,          // "SHADOWS_SOFT"
    kShadowsSplitSpheres = 10, // "SHADOWS_SPLIT_SPHERES"
    kShadowsNative = 11,       // "SHADOWS_NATIVE"
    kShadowsSingleCascade = 12, // "SHADOWS_SINGLE_CASCADE"
    kLightmapOff = 13,         // "LIGHTMAP_OFF"
    kLightmapOn = 14,          // "LIGHTMAP_ON"
    kDirLightmapOff = 15,      // "DIRLIGHTMAP_OFF"
    kDirLightmapCombined = 16, // "DIRLIGHTMAP_COMBINED"
    kDirLightmapSeparate = 17, // "DIRLIGHTMAP_SEPARATE"
    kDynamicLightmapOff = 18,  // "DYNAMICLIGHTMAP_OFF"
    kDynamicLightmapOn = 19,   // "DYNAMICLIGHTMAP_ON"
    kFogLinear = 20,           // "FOG_LINEAR"
    kFogExp = 21,              // "FOG_EXP"
    kFogExp2 = 22,             // "FOG_EXP2"
    kEmission = 23,            // "_EMISSION"
    kVertexLightOn = 24,       // "VERTEXLIGHT_ON"
    kSoftParticlesOn = 25,     // "SOFTPARTICLES_ON"
    kHDRLightPrepassOn = 26,   // "HDR_LIGHT_PREPASS_ON"
    kEnableLODFade = 27,       // "ENABLE_LOD_FADE"
    kHDROn = 28,               // "ORLEN_HDR_ON"
    kLODFadePercentage = 29,   // "LOD_FADE_PERCENTAGE"
    kLODFadeCrossfade = 30,    // "LOD_FADE_CROSSFADE"
};
static_assert(kLODFadeCrossfade + 1 == kBuiltinKeywordCount, "one index per built-in name");

// The index of the name, registering it when new. Past the maximum the name stays unregistered,
// is reported once and maps to the last index.
int Create(const char* name);
// The name of a registered index, or null.
const char* GetName(int index);
int GetRegisteredCount();
void InitBuiltins();
void Cleanup();
}

// A set of keyword indices: keyword i is bit (i mod 64) of word (i div 64).
struct ShaderKeywordSet
{
    uint64_t words[2] = {0, 0};

    void Enable(int index) { words[index / 64] |= uint64_t(1) << (index % 64); }
    void Disable(int index) { words[index / 64] &= ~(uint64_t(1) << (index % 64)); }
    bool IsEnabled(int index) const { return (words[index / 64] >> (index % 64) & 1) != 0; }
    void Reset() { words[0] = words[1] = 0; }
    bool operator==(const ShaderKeywordSet& other) const { return words[0] == other.words[0] && words[1] == other.words[1]; }

    // Splits at spaces, skipping empty pieces, and sets the bit of every piece's keyword.
    static ShaderKeywordSet FromString(const char* text);
    int Count() const;
};
