/*
 * Turns tag strings into small integers through one lazily created map: an unseen string gets the
 * map's current size as its ID, so IDs run without gaps and the built-in names, registered first,
 * take 0 to 11.
 */
#include "Runtime/Shaders/Core/Pipeform/ShaderTags.h"
#include <string>
#include "Runtime/Core/Foundation/Strings/StringUtilities.h"

namespace
{
struct TagNameLessIgnoringCase
{
    bool operator()(const std::string& a, const std::string& b) const { return StringCompareIgnoreCase(a.c_str(), b.c_str()) < 0; }
};
using TagRegistry = std::map<std::string, int32_t, TagNameLessIgnoringCase>;
TagRegistry* s_ShaderTags = nullptr;

const char* const kBuiltinShaderTags[kBuiltinShaderTagCount] = {
    "LIGHTMODE", "SHADOWCASTER", "SHADOWCOLLECTOR", "Vertex", "VertexLM", "VertexLMRGBM", "true", "QUEUE",
    "REQUIREOPTIONS", "FORCENOSHADOWCASTING", "IGNOREPROJECTOR", "SHADOWSUPPORT",
};

TagRegistry& ShaderTags()
{
    if (s_ShaderTags == nullptr)
        InitShaderTags();
    return *s_ShaderTags;
}
}

int32_t ShaderTagToID(const char* tag)
{
    // Passes without a tag ask with an empty string and expect "no tag".
    if (tag == nullptr || tag[0] == '\0')
        return -1;
    TagRegistry& tags = ShaderTags();
    // With the twelve built-ins present, the first new string gets 12; a known one keeps its
    // stored ID.
    const int32_t next = static_cast<int32_t>(tags.size());
    return tags.try_emplace(tag, next).first->second;
}

const char* ShaderTagIDToString(int32_t id)
{
    for (const auto& [name, tagID] : ShaderTags())
        if (tagID == id)
            return name.c_str();
    return "<unknown tag>";
}

void InitShaderTags()
{
    if (s_ShaderTags != nullptr)
        return;
    // Set before the loop: ShaderTagToID comes back through ShaderTags(), which would call this
    // function again while the pointer is null.
    s_ShaderTags = new TagRegistry();
    for (const char* tag : kBuiltinShaderTags)
        ShaderTagToID(tag);
}

void CleanupShaderTags()
{
    delete s_ShaderTags;
    s_ShaderTags = nullptr;
}
