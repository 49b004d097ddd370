#pragma once
#include <map>
#include <cstdint>

// Tag names and values as small IDs, compared ignoring ASCII case. The first twelve are fixed:
// "LIGHTMODE" 0 ... "SHADOWSUPPORT" 11.
enum BuiltinShaderTagID
{
    kShaderTagLightMode = 0,
    kShaderTagShadowCaster = 1,
    kShaderTagShadowCollector = 2,
    kShaderTagVertex = 3,
    kShaderTagVertexLM = 4,
    kShaderTagVertexLMRGBM = 5,
    kShaderTagTrue = 6,
    kShaderTagQueue = 7,
    kShaderTagRequireOptions = 8,
    kShaderTagForceNoShadowCasting = 9,
    kShaderTagIgnoreProjector = 10,
    kShaderTagShadowSupport = 11,
    kBuiltinShaderTagCount = 12,
};

// The ID of a tag string, registering unseen strings; "" (and null) give -1.
int32_t ShaderTagToID(const char* tag);
// The string of an ID, or "<unknown tag>".
const char* ShaderTagIDToString(int32_t id);

// Tag ID to value ID, in tag-ID order.
using ShaderTagMap = std::map<int32_t, int32_t>;

void InitShaderTags();
void CleanupShaderTags();
