/*
 * Turns the text of a compiled shader into a device program by the marker the text begins with.
 * The shader parser can first ask IsProgramTypeUnsupported whether a kind is worth keeping;
 * CreateGpuProgramFromSource then tests the markers again, strips a GLSL marker and hands the text
 * to the installed factory. Both weigh the marker against the renderer, the GL level and the
 * compatibility flags in gGraphicsCaps, so a new marker or level has to be entered in both. The
 * factory leaves parameters and channels in CreateGpuProgramOutput, which owns them until the
 * caller releases them.
 */
#include "Runtime/GfxDevice/Core/GpuProgram.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include <cstring>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GpuProgramParameters.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"

ORLEN_DEFINE_HOOK_SLOT(GpuProgramFactory, MetalGpuProgramFactory)

ORLEN_DEFINE_HOOK_SLOT(GpuProgramFactory, GLSLGpuProgramFactory)

namespace
{

// Matching is by prefix, so a short entry also covers longer profiles: "vs_4_0" alone would accept
// a text that starts with "vs_4_0_level_9".
constexpr const char* kDirect3DProgramMarkers[] = {
    "vs_2_0", "vs_3_0", "ps_2_0", "ps_3_0", "vs_4_0_level_9", "ps_4_0_level_9", "vs_dx11", "vs_4_0",
    "vs_5_0", "ps_dx11", "ps_4_0", "ps_5_0", "gs_4_0", "gs_5_0", "hs_5_0", "ds_5_0",
};
constexpr const char* kAssemblyProgramMarkers[] = {"!!ARBvp1.0", "3.0-!!ARBvp1.0", "!!ARBfp1.0", "3.0-!!ARBfp1.0"};

// A text shorter than the marker does not match: strncmp stops at its terminator, so nothing past
// its end is read.
bool StartsWithMarker(const char* text, const char* marker) { return std::strncmp(text, marker, std::strlen(marker)) == 0; }

template<size_t N>
bool StartsWithAnyMarker(const char* text, const char* const (&markers)[N])
{
    for (const char* marker : markers)
        if (StartsWithMarker(text, marker))
            return true;
    return false;
}

bool IsMetalProgramText(const char* text) { return StartsWithMarker(text, "metal_vs") || StartsWithMarker(text, "metal_fs"); }

// The GL level and compatibility flags as the running device's capabilities hold them.
struct ProgramTargetLevel
{
    bool isGL;
    int level;
    // Refers to the global capabilities, so the flags are read when tested, while level is a copy
    // made at the call.
    const GraphicsCapsGL& caps;
};

// A null device counts as the null renderer, which makes isGL false and rules out every GLSL kind
// in the callers.
ProgramTargetLevel GetProgramTargetLevel(const GfxDevice* device)
{
    const int renderer = device != nullptr ? device->GetRenderer() : kGfxRendererNull;
    return {IsOpenGLRenderer(renderer), gGraphicsCaps.gl.level, gGraphicsCaps.gl};
}

// markerLength has to be the exact length of the matched marker, 7 for "!!GLES3"; a wrong number
// would leave marker characters in the GLSL text or cut into it.
GpuProgram* CreateGLSLProgram(const std::string& source, size_t markerLength, CreateGpuProgramOutput& output)
{
    if (GetGLSLGpuProgramFactory() == nullptr)
        return nullptr;
    return GetGLSLGpuProgramFactory()(source.substr(markerLength), output);
}
}

bool IsProgramTypeUnsupported(const char* source)
{
    const GfxDevice* device = GetGfxDeviceUnchecked();
    const int renderer = device != nullptr ? device->GetRenderer() : kGfxRendererNull;
    // With no real renderer there is nothing to compare against, so no text is reported as
    // unusable and the parser keeps them all.
    if (renderer == kGfxRendererNull)
        return false;
    const ProgramTargetLevel target = GetProgramTargetLevel(device);
    const int level = target.level;
    const bool gl = target.isGL;
    if (StartsWithMarker(source, "!!GLSL"))
        return true;
    // The longer ES markers are tested first because each shorter one is their prefix:
    // "!!GLES31AEP" also starts with "!!GLES31", "!!GLES3" and "!!GLES", and would otherwise be
    // judged by the weaker level.
    if (StartsWithMarker(source, "!!GLES31AEP"))
        return !(gl && (level == kGLLevelES31AEP || target.caps.hasES31Compatibility));
    if (StartsWithMarker(source, "!!GLES31"))
        return !(gl && (IsGLLevelES31Plus(level) || target.caps.hasES31Compatibility));
    if (StartsWithMarker(source, "!!GLES3"))
        return !(gl && (IsGLLevelES3x(level) || target.caps.hasES3Compatibility));
    if (StartsWithMarker(source, "!!GLES"))
        return !(gl && (IsGLLevelES(level) || target.caps.hasES2Compatibility));
    if (StartsWithMarker(source, "!!GL3x"))
        return !(gl && IsGLLevelDesktop(level));
    // Needs a level from 4.3 to 4.5 inclusive, where "!!GL3x" above accepts whatever
    // IsGLLevelDesktop does.
    if (StartsWithMarker(source, "!!GL4x"))
        return !(gl && level >= kGLLevelCore43 && level <= kGLLevelCore45);
    if (StartsWithAnyMarker(source, kDirect3DProgramMarkers))
        return true;
    if (IsMetalProgramText(source))
        return renderer != kGfxRendererMetal;
    if (StartsWithAnyMarker(source, kAssemblyProgramMarkers))
        return true;
    // An unknown marker, "!!error" or an empty text is not reported here; creation answers null
    // for it and prints the message.
    return false;
}

GpuProgram* CreateGpuProgramFromSource(const std::string& source, CreateGpuProgramOutput& output)
{
    // Asks for the real device, whereas IsProgramTypeUnsupported goes through
    // GetGfxDeviceUnchecked.
    const GfxDevice* device = GetRealGfxDeviceUnchecked();
    const int renderer = device != nullptr ? device->GetRenderer() : kGfxRendererNull;
    const ProgramTargetLevel target = GetProgramTargetLevel(device);
    const int level = target.level;
    const bool gl = target.isGL;
    const char* text = source.c_str();

    if (StartsWithMarker(text, "!!GLSL"))
        return nullptr;
    if (StartsWithMarker(text, "!!GLES31AEP"))
    {
        if (!gl)
            return nullptr;
        // A later creation replaces the first: the compatibility path wins when both hold.
        GpuProgram* program = nullptr;
        if (level == kGLLevelES31AEP)
            program = CreateGLSLProgram(source, 11, output);
        if (target.caps.hasES31Compatibility)
        {
            // If the level test did not hold, program is still null and the delete does nothing.
            delete program;
            program = CreateGLSLProgram(source, 11, output);
        }
        return program;
    }
    if (StartsWithMarker(text, "!!GLES31"))
    {
        if (!gl)
            return nullptr;
        // Same two steps as for the extension-pack marker, with 8 characters to strip.
        GpuProgram* program = nullptr;
        if (IsGLLevelES31Plus(level))
            program = CreateGLSLProgram(source, 8, output);
        if (target.caps.hasES31Compatibility)
        {
            delete program;
            program = CreateGLSLProgram(source, 8, output);
        }
        return program;
    }
    if (StartsWithMarker(text, "!!GLES3"))
    {
        if (!gl)
            return nullptr;
        // Either condition is enough and leads to the same single creation, so nothing has to be
        // replaced here.
        if (IsGLLevelES3x(level) || target.caps.hasES3Compatibility)
            return CreateGLSLProgram(source, 7, output);
        return nullptr;
    }
    if (StartsWithMarker(text, "!!GLES"))
    {
        if (!gl)
            return nullptr;
        if (IsGLLevelES(level) || target.caps.hasES2Compatibility)
            return CreateGLSLProgram(source, 6, output);
        return nullptr;
    }
    if (StartsWithMarker(text, "!!GL3x"))
        return gl && IsGLLevelDesktop(level) ? CreateGLSLProgram(source, 6, output) : nullptr;
    if (StartsWithMarker(text, "!!GL4x"))
        return gl && level >= kGLLevelCore43 && level <= kGLLevelCore45 ? CreateGLSLProgram(source, 6, output) : nullptr;
    // Kinds known to belong to other devices give null silently; only unrecognised texts reach the
    // messages at the end.
    if (StartsWithAnyMarker(text, kDirect3DProgramMarkers) || StartsWithMarker(text, "agal_vs") || StartsWithMarker(text, "agal_ps"))
        return nullptr;
    if (IsMetalProgramText(text))
    {
        if (renderer != kGfxRendererMetal || GetMetalGpuProgramFactory() == nullptr)
            return nullptr;
        return GetMetalGpuProgramFactory()(source, output);
    }
    // Compares the whole text, not a prefix: "!!error" with anything after it gets the last
    // warning instead, which quotes at most the first ten characters.
    if (source == "!!error")
        PrintfConsole("Shader had programs with errors, disabling subshader\n");
    else if (source.empty())
        WarningString("GpuProgram creation error: empty shader string");
    else
        WarningString(Format("Failed to create a shader variant (starts with '%s'). You probably have precompiled shader asset from an old Orlen version.",
                             source.substr(0, 10).c_str()));
    return nullptr;
}

CreateGpuProgramOutput::~CreateGpuProgramOutput()
{
    ORLEN_DELETE(parameters, kMemShader);
    delete channels;
}

// Returns the same table on each call until ReleaseParameters takes it; a call after that starts a
// new, empty one.
GpuProgramParameters& CreateGpuProgramOutput::GetOrCreateParameters()
{
    if (parameters == nullptr)
        parameters = ORLEN_NEW(GpuProgramParameters, kMemShader)();
    return *parameters;
}

ChannelBindingMap& CreateGpuProgramOutput::GetOrCreateChannels()
{
    if (channels == nullptr)
        channels = new ChannelBindingMap();
    return *channels;
}

// Clearing the field passes ownership to the caller: the destructor no longer sees the table, and
// a second release answers null.
GpuProgramParameters* CreateGpuProgramOutput::ReleaseParameters()
{
    GpuProgramParameters* released = parameters;
    parameters = nullptr;
    return released;
}

ChannelBindingMap* CreateGpuProgramOutput::ReleaseChannels()
{
    ChannelBindingMap* released = channels;
    channels = nullptr;
    return released;
}

// Reads only the last three of length characters, so name needs no terminator. "_Colors[0]" with
// length 10 is compared from index 7 and sets the flag; "_Colors" with array size 4 is an array
// too but leaves the flag false; a bare "[0]" is too short to count.
bool IsArrayParameter(const char* name, size_t length, int arraySize, bool* endsWithZeroIndex)
{
    const bool endsWithZero = length >= 4 && std::strncmp(name + length - 3, "[0]", 3) == 0;
    if (endsWithZeroIndex != nullptr)
        *endsWithZeroIndex = endsWithZero;
    return endsWithZero || arraySize > 1;
}
