/*
 * Keeps reference-counted GL programs findable by their GLSL text. A record starts private with
 * one reference, can be found once it is shared, and leaves the table with its last release or on
 * context loss. A non-empty source string marks a record the table holds, so the two must change
 * together.
 */
#include "Runtime/GfxDevice/opengles/LinkedGlslProgramGLES.h"
#include <unordered_map>
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"

namespace
{
// By text, on the device's thread like the programs themselves. Never destroyed: programs may
// still be released by objects that outlive static destruction.
std::unordered_map<std::string, LinkedGlslProgramGLES*>& SharedPrograms()
{
    static auto* programs = new std::unordered_map<std::string, LinkedGlslProgramGLES*>();
    return *programs;
}
}

LinkedGlslProgramGLES* CreateLinkedGlslProgram() { return new LinkedGlslProgramGLES(); }

LinkedGlslProgramGLES* AcquireLinkedGlslProgram(const std::string& source)
{
    auto found = SharedPrograms().find(source);
    if (found == SharedPrograms().end())
        return nullptr;
    ++found->second->references;
    return found->second;
}

void ShareLinkedGlslProgram(LinkedGlslProgramGLES& linked, const std::string& source)
{
    // When another record already holds this text, emplace fails and this one's source stays
    // empty, so its release leaves the other's entry alone.
    if (linked.source.empty() && SharedPrograms().emplace(source, &linked).second)
        linked.source = source;
}

void ReleaseLinkedGlslProgram(LinkedGlslProgramGLES* linked)
{
    if (linked == nullptr || --linked->references > 0)
        return;
    if (!linked->source.empty())
        SharedPrograms().erase(linked->source);
    if (ApiLayerGLES* api = GetCurrentApiLayerGLES())
    {
        for (GLuint& shader : linked->shaders)
            if (shader != 0)
                api->DeleteShader(shader);
        if (linked->program != 0)
            api->DeleteProgram(linked->program);
    }
    ReleaseUniformCache(linked->uniformCache);
    delete linked;
}

void StopSharingLinkedGlslPrograms()
{
    // Cleared first, so that a late release of an old record can't erase a new record's entry for
    // the same text.
    for (auto& entry : SharedPrograms())
        std::string().swap(entry.second->source);
    SharedPrograms().clear();
}
