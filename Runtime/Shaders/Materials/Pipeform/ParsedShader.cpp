/*
 * Holds the parsed form of a shader: sub-shaders own references to counted passes, and passes
 * apply their state or grab the screen. ResolveFallback appends another shader's sub-shaders while
 * sharing their passes, ResolveDependencies drops what the device cannot run, and PostLoad then
 * picks the active sub-shader and one for each render path. That order matters, because the
 * support check also parses the light modes that PostLoad reads. Grab textures are kept in
 * file-level state until ReleaseGrabPassTextures. Tag lookups answer -1 for a missing tag
 * throughout.
 */
#include "Runtime/Shaders/Materials/Pipeform/ParsedShader.h"
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Hashes/MurmurHash.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Shaders/Materials/Pipeform/ShaderBuilder.h"
#include "Runtime/Shaders/Materials/Pipeform/ShaderProgram.h"
#include "Runtime/Shaders/Materials/RenderLoopServices.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderPropertyLookup.h"

namespace
{
constexpr uint32_t kStateKeySeed = 0x9747b28c;

// Indexed by light mode, so the order has to match the light mode constants and the table below.
const char* const kLightModeNames[Pipeform::kLightModeCount] = {
    "ALWAYS", "VERTEX", "VERTEXLM", "VERTEXLMRGBM", "FORWARDBASE", "FORWARDADD",
    "PREPASSBASE", "PREPASSFINAL", "SHADOWCASTER", "SHADOWCOLLECTOR", "DEFERRED", "META"};
// Render path for each light mode, in the order of the names above: FORWARDBASE and FORWARDADD, at
// 4 and 5, share path 2, while ALWAYS, the two shadow modes and META hold 5.
const int kRenderPathOfLightMode[Pipeform::kLightModeCount] = {5, 0, 1, 1, 2, 2, 3, 3, 5, 5, 4, 5};

struct QueueName
{
    const char* name;
    int value;
};
// Upper case, because ParseQueueName raises its input before comparing.
const QueueName kQueueNames[] = {{"BACKGROUND", 1000}, {"GEOMETRY", 2000}, {"ALPHATEST", 2450}, {"TRANSPARENT", 3000}, {"OVERLAY", 4000}};

// Changes only a to z and so does not depend on the locale.
std::string UpperCasedASCII(const char* text)
{
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// Reads the tag itself and not state.lightMode, so the answer does not depend on
// ParseLightModeTags having run.
bool IsShadowCasterPass(const Pipeform::Pass& pass)
{
    const int32_t value = pass.GetTag(kShaderTagLightMode);
    return value != -1 && StringCompareIgnoreCase(ShaderTagIDToString(value), "SHADOWCASTER") == 0;
}

// Grab textures taken since the last release: the unnamed one and the named ones.
struct GrabTexture
{
    void* texture = nullptr;
    TextureInfo info;
};
// At most one unnamed texture is held, replaced by each unnamed grab, while a named one stays
// until the release and serves later passes with the same name.
struct GrabTextures
{
    GrabTexture unnamed;
    std::vector<std::pair<int32_t, GrabTexture>> named;
};
GrabTextures s_GrabTextures;

// Finds or takes the grab texture for the pass, then publishes it in the global property sheet
// under the pass's name. Without services or a grab area it changes nothing.
void ApplyGrabPass(const Pipeform::Pass& pass)
{
    IGrabPassServices* services = GetIGrabPassServices();
    float width = 0.0f;
    float height = 0.0f;
    Rectf renderRect;
    bool hdr = false;
    if (services == nullptr || !services->GetGrabArea(width, height, renderRect, hdr))
        return;
    GrabTexture* grab = nullptr;
    if (pass.grabTextureName != -1)
    {
        // A name grabbed since the last release is reused without copying pixels again.
        for (auto& [name, grabbed] : s_GrabTextures.named)
            if (name == pass.grabTextureName)
                grab = &grabbed;
    }
    else if (s_GrabTextures.unnamed.texture != nullptr)
    {
        // The previous unnamed texture is given back before a new one is requested.
        services->ReleaseTemporary(s_GrabTextures.unnamed.texture);
        s_GrabTextures.unnamed = GrabTexture();
    }
    if (grab == nullptr)
    {
        GrabTexture taken;
        // Adding a half before the cast rounds to the nearest pixel: 1279.6 becomes 1280.
        const int grabWidth = static_cast<int>(static_cast<unsigned>(width + 0.5f));
        const int grabHeight = static_cast<int>(static_cast<unsigned>(height + 0.5f));
        taken.texture = services->GetTemporary(grabWidth, grabHeight, hdr ? 9 : 7, taken.info);
        if (taken.texture == nullptr)
            return;
        // The edges are rounded, and the size is their difference. With x = 0.4 and width 10.2 the
        // edges are 0 and 11, so the width is 11; rounding the width alone would give 10 and miss
        // the last column.
        const int left = static_cast<int>(std::lround(renderRect.x));
        const int bottom = static_cast<int>(std::lround(renderRect.y));
        const RectInt rect(left, bottom, static_cast<int>(std::lround(renderRect.x + renderRect.width)) - left,
                           static_cast<int>(std::lround(renderRect.y + renderRect.height)) - bottom);
        services->GrabPixels(taken.texture, rect);
        if (pass.grabTextureName != -1)
        {
            s_GrabTextures.named.emplace_back(pass.grabTextureName, taken);
            grab = &s_GrabTextures.named.back().second;
        }
        else
        {
            s_GrabTextures.unnamed = taken;
            grab = &s_GrabTextures.unnamed;
        }
    }
    // Runs for reused textures as well, so the property is set again at each named pass.
    Pipeform::PropertySheet* global = Pipeform::GetGlobalShaderState().properties;
    if (global != nullptr)
        global->SetTexture(pass.grabTextureName != -1 ? pass.grabTextureName : FastPropertyName::Init("_GrabTexture"), &grab->info);
}
}

namespace Pipeform
{
int GetRenderPathOfLightMode(int lightMode)
{
    return lightMode >= 0 && lightMode < kLightModeCount ? kRenderPathOfLightMode[lightMode] : kRenderPathNone;
}

// Gives the textures back and forgets the entries, so that the next pass with a given name grabs
// the screen anew.
void ReleaseGrabPassTextures()
{
    IGrabPassServices* services = GetIGrabPassServices();
    if (services != nullptr)
    {
        if (s_GrabTextures.unnamed.texture != nullptr)
            services->ReleaseTemporary(s_GrabTextures.unnamed.texture);
        for (const auto& entry : s_GrabTextures.named)
            services->ReleaseTemporary(entry.second.texture);
    }
    s_GrabTextures = GrabTextures();
}

// Pass -------------------------------------------------------------------------------------------

void Pass::AddReference()
{
    // Relaxed order is enough, since whoever adds a reference already holds one and the pass
    // cannot vanish meanwhile.
    __atomic_add_fetch(&referenceCount, 1, __ATOMIC_RELAXED);
}

void Pass::Release()
{
    // Acquire-release order makes writes by other holders visible to the thread that drops the
    // last reference before it destroys the pass.
    if (__atomic_sub_fetch(&referenceCount, 1, __ATOMIC_ACQ_REL) == 0)
    {
        // Destructor and memory are handled separately, so a pass has to be allocated with the
        // kMemShader label.
        this->~Pass();
        FreeWithLabel(this, kMemShader);
    }
}

int32_t Pass::GetTag(int32_t tagName) const
{
    auto found = tags.find(tagName);
    return found != tags.end() ? found->second : -1;
}

// Derives the light mode and the soft vegetation flag from the tags. A missing light mode gives 0,
// the index of ALWAYS; an unknown one also gives 0 but reports an error.
void Pass::ParseLightModeTags()
{
    state.lightMode = 0;
    const int32_t value = GetTag(kShaderTagLightMode);
    if (value != -1)
    {
        const char* text = ShaderTagIDToString(value);
        int found = -1;
        for (int mode = 0; mode < kLightModeCount && found == -1; ++mode)
            if (StringCompareIgnoreCase(text, kLightModeNames[mode]) == 0)
                found = mode;
        if (found == -1)
            ErrorString(std::string("Invalid lightMode: ") + text);
        else
            state.lightMode = found;
    }
    const int32_t options = GetTag(kShaderTagRequireOptions);
    // A substring search, so the option is found among others in the same tag and in any letter
    // case.
    requiresSoftVegetation = options != -1 && UpperCasedASCII(ShaderTagIDToString(options)).find("SOFTVEGETATION") != std::string::npos;
}

// Tells whether the device can run the pass. Grab passes depend only on the device's abilities;
// normal ones need programs in slot 1 (vertex) and slot 2 (fragment) as well as a supported state.
bool Pass::IsSupported(const char* shaderName) const
{
    switch (kind)
    {
        case kUse: return false;
        case kGrab: return gGraphicsCaps.SupportsImageEffects() && gGraphicsCaps.hasGrabPass;
        default: break;
    }
    if (state.GetProgram(1) == nullptr)
    {
        PrintfConsole("WARNING: Shader ");
        PrintfConsole("Unsupported: '%s' - Pass '%s' has no vertex shader\n", shaderName, name.c_str());
        return false;
    }
    if (state.GetProgram(2) == nullptr)
    {
        PrintfConsole("WARNING: Shader ");
        PrintfConsole("Unsupported: '%s' - Pass '%s' has no fragment shader\n", shaderName, name.c_str());
        return false;
    }
    return state.IsStateSupported();
}

// Returns the channel bindings of a normal pass. Null from a grab pass is the usual result and not
// a failure: its work is the grab itself.
const ChannelBindingMap* Pass::ApplyPass(uint32_t stateKey, const PropertySheet* properties, const GlobalShaderState& global,
                                         Shader* shader, const ShaderKeywordSet& wanted)
{
    if (kind == kGrab)
    {
        ApplyGrabPass(*this);
        return nullptr;
    }
    if (kind != kNormal)
        return nullptr;
    return state.ApplyPassState(stateKey, properties, global, shader, wanted);
}

// Hashes the pass address, the wanted keywords and the parameter values of each stage that has a
// matching sub-program. Because the address is part of the input, a key has meaning only within
// the running process.
uint32_t Pass::ComputeStateKey(const ShaderKeywordSet& wanted, const PropertySheet* properties, const GlobalShaderState& global)
{
    std::vector<uint8_t> buffer(sizeof(Pass*) + sizeof(ShaderKeywordSet));
    const Pass* self = this;
    std::memcpy(buffer.data(), &self, sizeof(self));
    std::memcpy(buffer.data() + sizeof(self), &wanted, sizeof(wanted));
    for (int stage = 0; stage < PassState::kProgramSlotCount; ++stage)
    {
        Program* program = state.GetProgram(stage);
        if (program == nullptr)
            continue;
        ShaderKeywordSet matched;
        int status = 0;
        SubProgram* subProgram = program->GetMatchingSubProgram(wanted, matched, status);
        if (subProgram == nullptr)
            continue;
        GpuProgramParameters& parameters = subProgram->GetParameters();
        // Comes before the buffer size is read, as pending parameter changes could alter it.
        parameters.FinalizeIfChanged();
        const size_t start = buffer.size();
        // Makes room for this stage's values plus 16 spare bytes. The zero fill keeps any byte
        // that PrepareValues leaves unwritten from varying between equal calls.
        buffer.resize(start + static_cast<size_t>(parameters.GetValueBufferSize()) + 16, 0);
        uint8_t* end = parameters.PrepareValues(properties, global.properties, buffer.data() + start, buffer.data() + start, nullptr, nullptr);
        // Cuts the unused tail, so the next stage follows directly and the hash covers only what
        // was prepared.
        buffer.resize(static_cast<size_t>(end - buffer.data()));
    }
    return MurmurHash2A(buffer.data(), static_cast<int32_t>(buffer.size()), kStateKeySeed);
}

// Hashes the current float values of the listed properties in list order. The names are not
// hashed, so keys can be compared only when they come from the same list; an empty list gives 0.
uint32_t ComputeStatePropertyKey(const dynamic_array<int32_t>& names, const PropertySheet* properties, const GlobalShaderState& global)
{
    if (names.empty())
        return 0;
    // Passes with outside properties compute this per draw: short lists stay on the stack.
    constexpr size_t kOnStack = 32;
    float onStack[kOnStack];
    dynamic_array<float> onHeap(kMemTempAlloc);
    float* values = onStack;
    // 32 names still fit on the stack; the 33rd moves all the values to the heap.
    if (names.size() > kOnStack)
    {
        onHeap.resize_uninitialized(names.size());
        values = onHeap.data();
    }
    for (size_t i = 0; i < names.size(); ++i)
        values[i] = GetFloatProperty(properties, global, names[i], nullptr);
    return MurmurHash2A(values, static_cast<int32_t>(names.size() * sizeof(float)), kStateKeySeed);
}

// SubShader --------------------------------------------------------------------------------------

SubShader::~SubShader()
{
    // Drops one reference for each entry; a pass shared with another sub-shader lives on until its
    // last holder lets go.
    for (Pass* pass : passes)
        pass->Release();
}

// Takes over one reference from the caller without adding its own. The destructor releases it, so
// a pass that is already owned elsewhere needs AddReference first.
void SubShader::AppendPass(Pass* pass)
{
    passes.push_back(pass);
    // passCount mirrors the list's size; code that changes the list directly has to update it too.
    passCount = static_cast<int>(passes.size());
}

// Shares every pass with exactly this name, case included, and returns how many there were. Source
// and target have to be different sub-shaders, since appending changes the list being walked.
int SubShader::CopyPassesNamed(const SubShader& source, const std::string& passName, SubShader& target)
{
    int copied = 0;
    for (Pass* pass : source.passes)
    {
        if (pass->name.size() != passName.size() || std::memcmp(pass->name.data(), passName.data(), passName.size()) != 0)
            continue;
        pass->AddReference();
        target.AppendPass(pass);
        ++copied;
    }
    return copied;
}

int32_t SubShader::GetTag(int32_t name) const
{
    auto found = tags.find(name);
    return found != tags.end() ? found->second : -1;
}

// The result is an index into the current list, so it goes stale when passes are removed.
int SubShader::FindShadowCasterPass() const
{
    for (size_t i = 0; i < passes.size(); ++i)
        if (IsShadowCasterPass(*passes[i]))
            return static_cast<int>(i);
    return -1;
}

// Removes the passes the device cannot run, together with the others of their render paths. False
// means the whole sub-shader is unusable, and the caller deletes it.
bool SubShader::RemoveUnsupportedPasses(const char* shaderName)
{
    bool removedAny = false;
    if (!passes.empty())
    {
        // One extra slot, so that the value for no render path is a valid index as well.
        bool removedPaths[kRenderPathNone + 1] = {};
        for (size_t i = 0; i < passes.size();)
        {
            Pass* pass = passes[i];
            // Has to run for each pass, supported or not: both loops look up the render path
            // through state.lightMode.
            pass->ParseLightModeTags();
            if (pass->IsSupported(shaderName))
            {
                ++i;
                continue;
            }
            // A pass without a light mode tag, or with one of the vertex-lit tags, cannot be
            // dropped alone, so the sub-shader is given up. Passes still in the list are released
            // by its destructor.
            const int32_t lightModeTag = pass->GetTag(kShaderTagLightMode);
            if (lightModeTag == -1 || lightModeTag == kShaderTagVertex || lightModeTag == kShaderTagVertexLM ||
                lightModeTag == kShaderTagVertexLMRGBM)
                return false;
            removedPaths[GetRenderPathOfLightMode(pass->state.lightMode)] = true;
            pass->Release();
            // The next pass moves into position i, which is why i is not advanced here.
            passes.erase(passes.begin() + static_cast<std::ptrdiff_t>(i));
            --passCount;
            removedAny = true;
        }
        // The passes of a render path only work together.
        for (size_t i = 0; i < passes.size();)
        {
            // If FORWARDADD is unsupported, path 2 is marked and the supported FORWARDBASE pass
            // goes too, wherever it stands in the list.
            if (!removedPaths[GetRenderPathOfLightMode(passes[i]->state.lightMode)])
            {
                ++i;
                continue;
            }
            passes[i]->Release();
            passes.erase(passes.begin() + static_cast<std::ptrdiff_t>(i));
            --passCount;
        }
        // Removal shifts positions, so the stored index has to be looked up again.
        if (removedAny && shadowCasterPass != -1)
            shadowCasterPass = FindShadowCasterPass();
        if (!passes.empty())
            return true;
    }
    // Reached when the list was empty from the start as well as when the loops emptied it.
    PrintfConsole("WARNING: Shader ");
    PrintfConsole("Unsupported: '%s' - All passes removed\n", shaderName);
    return false;
}

// Summarises the passes for PostLoad. It relies on state.lightMode, which RemoveUnsupportedPasses
// fills in by way of ParseLightModeTags.
void SubShader::ComputePassInformation()
{
    passTypeMask = 0;
    forwardAddShadows = false;
    hasLightingPasses = false;
    bool hasAlwaysPass = false;
    for (Pass* pass : passes)
    {
        const int mode = pass->state.lightMode;
        // Sets one bit for each render path present: FORWARDBASE belongs to path 2 and adds 1 << 2
        // = 4.
        if ((mode >= kLightModeVertex && mode <= kLightModePrePassFinal) || mode == kLightModeDeferred)
            passTypeMask |= 1 << GetRenderPathOfLightMode(mode);
        // Paths 0, 2 and 3 count as lighting; paths 1 and 4 alone do not set the flag.
        if ((passTypeMask & ((1 << 0) | (1 << 2) | (1 << 3))) != 0)
            hasLightingPasses = true;
        if (mode == kLightModeAlways)
            hasAlwaysPass = true;
        if (mode == kLightModeForwardAdd)
        {
            hasForwardAddPass = true;
            forwardAddShadows = forwardAddShadows || pass->state.HasShadowVariants() || pass->HasTag(kShaderTagShadowSupport);
        }
    }
    // With only ALWAYS passes the sub-shader serves paths 0 and 2: bits 1 + 4 = 5. Without this no
    // path would find it.
    if (passTypeMask == 0 && hasAlwaysPass)
        passTypeMask = 5;
    shadowCasterPass = FindShadowCasterPass();
    // Only ever turns casting off; without the tag the existing value stays.
    if (GetTag(kShaderTagForceNoShadowCasting) == kShaderTagTrue)
        castsShadows = false;
    // -1 means no queue of its own, and GetQueueOfSubShader then uses the shader's. A name that
    // cannot be parsed reports an error and also leaves -1.
    queue = -1;
    const int32_t queueTag = GetTag(kShaderTagQueue);
    if (queueTag != -1 && !ParsedShader::ParseQueueName(ShaderTagIDToString(queueTag), queue))
        ErrorString(std::string("Undefined Queue: '") + ShaderTagIDToString(queueTag) + "'");
}

// ParsedShader -----------------------------------------------------------------------------------

ParsedShader::ParsedShader() : stateProperties(kMemShader) {}

// Sub-shaders are owned outright and deleted, whereas the default sheet is reference counted and
// merely released.
ParsedShader::~ParsedShader()
{
    for (SubShader* subShader : subShaders)
        ORLEN_DELETE(subShader, kMemShader);
    if (defaultProperties != nullptr)
        defaultProperties->Release(kMemShader);
}

// Accepts a queue name in any letter case with an optional offset: "Geometry" gives 2000,
// "Geometry+10" gives 2010 and "Transparent-5" gives 2995. On false the queue argument is left
// untouched, so callers can set their default beforehand.
bool ParsedShader::ParseQueueName(const char* text, int& queue)
{
    const std::string upper = UpperCasedASCII(text);
    for (const QueueName& entry : kQueueNames)
    {
        const size_t length = std::strlen(entry.name);
        if (upper.compare(0, length, entry.name) != 0)
            continue;
        if (upper.size() == length)
        {
            queue = entry.value;
            return true;
        }
        const char* start = upper.c_str() + length;
        char* end = nullptr;
        const long offset = std::strtol(start, &end, 10);
        // Unmoved end means that no number follows the name, as in "GeometryX", so the entry does
        // not match. Text after the digits is ignored.
        if (end != start)
        {
            queue = entry.value + static_cast<int>(offset);
            return true;
        }
    }
    return false;
}

// Chooses the sub-shaders to render with and reads the shader-wide settings from the active one.
// The result depends on the LOD limit, the shader's own or the global one when that is -1.
void ParsedShader::PostLoad()
{
    hasLightingPasses = false;
    for (SubShader* subShader : subShaders)
    {
        subShader->ComputePassInformation();
        hasLightingPasses = hasLightingPasses || subShader->hasLightingPasses;
    }
    const int lodLimit = maximumLOD != -1 ? maximumLOD : Shader::GetGlobalMaximumLOD();
    auto qualifies = [&](const SubShader& subShader) { return subShader.passCount >= 1 && subShader.lod <= lodLimit; };
    // The first sub-shader that has a pass and is within the limit wins. LODs of 400, 200 and 100
    // with a limit of 250 select index 1; index 0 stays when none qualifies.
    activeSubShader = 0;
    for (size_t i = 0; i < subShaders.size(); ++i)
        if (qualifies(*subShaders[i]))
        {
            activeSubShader = static_cast<int>(i);
            break;
        }
    for (int path = 0; path < kRenderPathCount; ++path)
    {
        subShaderForPath[path] = -1;
        for (size_t i = 0; i < subShaders.size(); ++i)
            if (qualifies(*subShaders[i]) && (subShaders[i]->passTypeMask & (1 << path)) != 0)
            {
                subShaderForPath[path] = static_cast<int>(i);
                break;
            }
        // For paths from 2 up, the result is dropped when an earlier path was found in a
        // sub-shader nearer the front. If path 0 uses sub-shader 0 and path 2 first appears in
        // sub-shader 1, path 2 becomes -1, so list order outranks the later path.
        if (path < 2 || subShaderForPath[path] == -1)
            continue;
        for (int earlier = 0; earlier < path; ++earlier)
            if (subShaderForPath[earlier] != -1 && subShaderForPath[earlier] < subShaderForPath[path])
            {
                subShaderForPath[path] = -1;
                break;
            }
    }
    // Defaults for a shader without sub-shaders or tags; 2000 is the GEOMETRY queue. They are set
    // before the early return, which keeps the active index from being used on an empty list.
    queue = 2000;
    ignoreProjector = false;
    batchingMode = 0;
    if (subShaders.empty())
        return;
    const SubShader& active = *subShaders[static_cast<size_t>(activeSubShader)];
    const int32_t queueTag = active.GetTag(kShaderTagQueue);
    if (queueTag != -1 && !ParseQueueName(ShaderTagIDToString(queueTag), queue))
        ErrorString(std::string("Undefined Queue: '") + ShaderTagIDToString(queueTag) + "'");
    ignoreProjector = active.GetTag(kShaderTagIgnoreProjector) == kShaderTagTrue;
    // Mode 1 for the value true, 2 for LodFading and 0 for a missing or different value.
    const int32_t batching = active.GetTag(ShaderTagToID("DisableBatching"));
    if (batching == kShaderTagTrue)
        batchingMode = 1;
    else if (batching != -1 && batching == ShaderTagToID("LodFading"))
        batchingMode = 2;
}

// Appends copies of the fallback's sub-shaders behind the shader's own, so PostLoad prefers the
// shader's own where both qualify. A fallback that is missing or has no parsed form is logged and
// adds nothing.
void ParsedShader::ResolveFallback(Shader* shaderObject, dynamic_array<int>& dependencyList, bool baked)
{
    (void)shaderObject;
    if (fallbackName.empty())
        return;
    Shader* fallback = ShaderLookupForFallback(fallbackName, dependencyList, baked);
    const std::string& current = GetCurrentShaderName();
    if (fallback == nullptr)
    {
        PrintfConsole("Shader '%s': fallback shader '%s' not found\n", current.c_str(), fallbackName.c_str());
        return;
    }
    ParsedShader* source = fallback->GetParsedShader();
    if (source == nullptr)
    {
        PrintfConsole("Shader '%s': failed to set fallback shader '%s'\n", current.c_str(), fallbackName.c_str());
        return;
    }
    for (const SubShader* original : source->subShaders)
    {
        SubShader* copy = ORLEN_NEW(SubShader, kMemShader)();
        for (Pass* pass : original->passes)
        {
            // The passes are shared, not cloned, so each copy needs a reference for its destructor
            // to release.
            pass->AddReference();
            copy->passes.push_back(pass);
        }
        // Set by hand because the loop bypasses AppendPass. The render path mask and the queue are
        // not copied: ComputePassInformation derives them from the passes and tags.
        copy->passCount = original->passCount;
        copy->tags = original->tags;
        copy->lod = original->lod;
        copy->castsShadows = original->castsShadows;
        copy->shadowCasterPass = original->shadowCasterPass;
        subShaders.push_back(copy);
    }
}

// Looks up the named dependencies, where a missing one is only logged, then removes what the
// device cannot run. Sub-shaders already appended by ResolveFallback are checked as well.
void ParsedShader::ResolveDependencies(dynamic_array<int>& dependencyList, bool baked)
{
    for (const auto& [dependencyName, shaderName] : dependencies)
    {
        if (ShaderLookupForFallback(shaderName, dependencyList, baked) == nullptr)
            PrintfConsole("Shader '%s': dependency '%s' shader '%s' not found\n", GetCurrentShaderName().c_str(), dependencyName.c_str(),
                          shaderName.c_str());
    }
    // Comes before the collection below, so that stateProperties gets no names from passes that
    // are removed.
    RemoveUnsupportedSubShaders();
    for (SubShader* subShader : subShaders)
        for (Pass* pass : subShader->passes)
            if (pass->kind == Pass::kNormal)
                pass->state.CollectStateProperties(defaultProperties, stateProperties);
}

void ParsedShader::RemoveUnsupportedSubShaders()
{
    const std::string shaderName = GetCurrentShaderName();
    // Walks from the back, so an erase moves only entries that were already checked.
    for (size_t i = subShaders.size(); i-- > 0;)
    {
        if (subShaders[i]->RemoveUnsupportedPasses(shaderName.c_str()))
            continue;
        ORLEN_DELETE(subShaders[i], kMemShader);
        subShaders.erase(subShaders.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// With activeOnly, asks just the active sub-shader; otherwise the first sub-shader that has the
// tag decides.
int32_t ParsedShader::GetTag(int32_t name, bool activeOnly) const
{
    if (activeOnly)
        return activeSubShader >= 0 && static_cast<size_t>(activeSubShader) < subShaders.size() ? subShaders[size_t(activeSubShader)]->GetTag(name) : -1;
    for (const SubShader* subShader : subShaders)
    {
        const int32_t value = subShader->GetTag(name);
        if (value != -1)
            return value;
    }
    return -1;
}

// An index outside the list gets the shader's queue, as does a sub-shader without a queue of its
// own.
int ParsedShader::GetQueueOfSubShader(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= subShaders.size())
        return queue;
    const int own = subShaders[static_cast<size_t>(index)]->queue;
    return own != -1 ? own : queue;
}

// Creates the state objects for one key in every normal pass, inactive sub-shaders included.
void ParsedShader::CreateSharedStateObjects(uint32_t key, const PropertySheet* properties, const GlobalShaderState& global)
{
    for (SubShader* subShader : subShaders)
        for (Pass* pass : subShader->passes)
            if (pass->kind == Pass::kNormal)
                pass->state.CreateStateObjects(key, properties, global);
}

// Searches all sub-shaders in order, not just the active one. passIndex counts within the
// sub-shader where the pass was found; it is 0 on failure too, so test the returned pointer. No
// reference is added for the caller.
Pass* ParsedShader::FindShadowCasterPass(int& passIndex) const
{
    for (const SubShader* subShader : subShaders)
    {
        const int index = subShader->FindShadowCasterPass();
        if (index != -1)
        {
            passIndex = index;
            return subShader->passes[static_cast<size_t>(index)];
        }
    }
    passIndex = 0;
    return nullptr;
}

// Compares addresses without reading the pass. A pass shared through a fallback counts as owned by
// each shader that holds it.
bool ParsedShader::OwnsPass(const Pass* pass) const
{
    for (const SubShader* subShader : subShaders)
        for (const Pass* own : subShader->passes)
            if (own == pass)
                return true;
    return false;
}
}
