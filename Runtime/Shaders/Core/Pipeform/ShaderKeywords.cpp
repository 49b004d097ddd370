#include "Runtime/Shaders/Core/Pipeform/ShaderKeywords.h"
#include <bit>
#include <cstring>
#include <map>
#include <string>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Strings/Format.h"

namespace
{
struct KeywordNameLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};
using KeywordMap = std::map<const char*, int, KeywordNameLess>;
KeywordMap* s_Keywords = nullptr;

// Registered in this order when the shader module starts: other code relies on these indices.
const char* const kBuiltinKeywords[ShaderKeyword::kBuiltinKeywordCount] = {
    "SPOT", "DIRECTIONAL", "DIRECTIONAL_COOKIE", "POINT", "POINT_COOKIE",
    "SHADOWS_OFF", "SHADOWS_DEPTH", "SHADOWS_SCREEN", "SHADOWS_CUBE", "SHADOWS_SOFT", "SHADOWS_SPLIT_SPHERES",
    "SHADOWS_NATIVE", "SHADOWS_SINGLE_CASCADE", "LIGHTMAP_OFF", "LIGHTMAP_ON", "DIRLIGHTMAP_OFF",
    "DIRLIGHTMAP_COMBINED", "DIRLIGHTMAP_SEPARATE", "DYNAMICLIGHTMAP_OFF", "DYNAMICLIGHTMAP_ON",
    "FOG_LINEAR", "FOG_EXP", "FOG_EXP2", "_EMISSION", "VERTEXLIGHT_ON", "SOFTPARTICLES_ON",
    "HDR_LIGHT_PREPASS_ON", "ENABLE_LOD_FADE", "ORLEN_HDR_ON", "LOD_FADE_PERCENTAGE", "LOD_FADE_CROSSFADE",
};

void RegisterBuiltinKeywords(KeywordMap& keywords)
{
    for (const char* name : kBuiltinKeywords)
    {
        const size_t length = std::strlen(name);
        char* copy = static_cast<char*>(ORLEN_MALLOC(kMemShader, length + 1));
        std::memcpy(copy, name, length + 1);
        keywords.emplace(copy, static_cast<int>(keywords.size()));
    }
}

// The built-ins come first whoever asks first, so their indices hold in every start-up order.
KeywordMap& Keywords()
{
    if (s_Keywords == nullptr)
    {
        s_Keywords = new KeywordMap();
        RegisterBuiltinKeywords(*s_Keywords);
    }
    return *s_Keywords;
}

// Temporary piece of a keyword string: on the stack for short texts.
constexpr size_t kKeywordStackBufferSize = 1984;
}

int ShaderKeyword::Create(const char* name)
{
    KeywordMap& keywords = Keywords();
    if (auto found = keywords.find(name); found != keywords.end())
        return found->second;
    const int count = static_cast<int>(keywords.size());
    if (count < kMaxKeywords)
    {
        const size_t length = std::strlen(name);
        char* copy = static_cast<char*>(ORLEN_MALLOC(kMemShader, length + 1));
        std::memcpy(copy, name, length + 1);
        keywords.emplace(copy, count);
        return count;
    }
    std::string message = Format("Maximum number (%i) of shader keywords exceeded, keyword %s will be ignored.\n"
                                 "You will have to delete some shaders or make them use less keywords.\n"
                                 "Keywords used in project now:",
                                 kMaxKeywords, name);
    for (const auto& entry : keywords)
    {
        message += ' ';
        message += entry.first;
    }
    LogMessageOnce(message, 256, 0);
    return kMaxKeywords - 1;
}

const char* ShaderKeyword::GetName(int index)
{
    for (const auto& entry : Keywords())
        if (entry.second == index)
            return entry.first;
    return nullptr;
}

int ShaderKeyword::GetRegisteredCount() { return s_Keywords != nullptr ? static_cast<int>(s_Keywords->size()) : 0; }

void ShaderKeyword::InitBuiltins() { Keywords(); }

void ShaderKeyword::Cleanup()
{
    if (s_Keywords == nullptr)
        return;
    for (const auto& entry : *s_Keywords)
        ORLEN_FREE(kMemShader, const_cast<char*>(entry.first));
    delete s_Keywords;
    s_Keywords = nullptr;
}

ShaderKeywordSet ShaderKeywordSet::FromString(const char* text)
{
    ShaderKeywordSet set;
    const size_t length = std::strlen(text);
    char stackBuffer[kKeywordStackBufferSize];
    char* buffer = length < kKeywordStackBufferSize ? stackBuffer : static_cast<char*>(ORLEN_MALLOC(kMemTempAlloc, length + 1));
    const char* position = text;
    const char* end = text + length;
    while (position < end)
    {
        const char* pieceEnd = static_cast<const char*>(std::memchr(position, ' ', static_cast<size_t>(end - position)));
        if (pieceEnd == nullptr)
            pieceEnd = end;
        if (pieceEnd > position)
        {
            const size_t pieceLength = static_cast<size_t>(pieceEnd - position);
            std::memcpy(buffer, position, pieceLength);
            buffer[pieceLength] = '\0';
            set.Enable(ShaderKeyword::Create(buffer));
        }
        position = pieceEnd + 1;
    }
    if (buffer != stackBuffer)
        ORLEN_FREE(kMemTempAlloc, buffer);
    return set;
}

int ShaderKeywordSet::Count() const { return std::popcount(words[0]) + std::popcount(words[1]); }
