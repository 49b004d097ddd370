/*
 * Turns a shader's text into its parsed form and manages how long that form lives. Each Shader
 * either owns its parsed form or points to a single error form shared by all shaders that failed
 * to parse, so every path that deletes a form first checks which of the two it has. Parse replaces
 * the form, and PostLoadSetup must follow it to finish the form and find the shadow caster pass
 * again. Shaders found unsupported are queued by instance id and dealt with later in
 * FinalizePendingShaders. The error and clear shaders, the queues and the last pass set by a
 * script are global state.
 */
#include "Runtime/Shaders/Materials/Shader.h"
#include <atomic>
#include <cstdio>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Files/Resources/BuiltinResourceManager.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Pipeform/ParsedShader.h"
#include "Runtime/Shaders/Materials/Pipeform/ShaderBuilder.h"
#include "Runtime/Shaders/Core/Pipeform/ParserTypes.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderErrors.h"

namespace
{
Shader* s_ErrorShader = nullptr;
// The form shared by failed shaders. It is kept apart from s_ErrorShader because it outlives that
// object: destroying the error shader leaves it in place.
Pipeform::ParsedShader* s_ErrorParsedShader = nullptr;
Shader* s_ClearShader = nullptr;
// The built-in shader was asked for and is missing: it is not asked for again (every draw without a
// shader asks for the error shader) until it is set or the shader state is released.
bool s_ErrorShaderMissing = false;
bool s_ClearShaderMissing = false;
// The largest int, so no LOD value exceeds it until a limit is set.
int s_GlobalMaximumLOD = 2147483647;
std::atomic<uint32_t> s_DestroyedShaderCount{0};
dynamic_array<int>* s_ErrorList = nullptr;
dynamic_array<int>* s_PruneList = nullptr;

dynamic_array<int>& ErrorList()
{
    // Created on first use. DeleteErrorShaderData deletes it and clears the pointer, after which
    // the next call makes a new list.
    if (s_ErrorList == nullptr)
        s_ErrorList = new dynamic_array<int>(kMemShader);
    return *s_ErrorList;
}

dynamic_array<int>& PruneList()
{
    if (s_PruneList == nullptr)
        s_PruneList = new dynamic_array<int>(kMemShader);
    return *s_PruneList;
}

int CurrentRenderer()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    return device != nullptr ? device->GetRenderer() : kGfxRendererNull;
}

void ForgetLastSetPassInto(const Pipeform::ParsedShader* parsed)
{
    LastScriptSetPass& last = GetLastScriptSetPass();
    // The channel bindings live in the pass's programs: they go with it.
    if (parsed != nullptr && last.pass != nullptr && parsed->OwnsPass(last.pass))
    {
        last.pass = nullptr;
        last.channels = nullptr;
    }
}

template<class Function>
void ForEachLiveObjectOfClass(int classID, Function function)
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    // The objects are collected before the first call, so ones created by the function are not
    // visited. The function must not destroy an object still in the list.
    CollectLiveObjectsOfClass(classID, objects, false);
    for (Object* object : objects)
        function(object);
}
}

LastScriptSetPass& GetLastScriptSetPass()
{
    static LastScriptSetPass s_Last;
    return s_Last;
}

// A new shader starts on the shared error form, which is null if no error shader has been set yet.
// Away from the main thread the setup is left to the later load steps.
Shader::Shader(MemoryLabel label, ObjectCreationMode mode) : TextAsset(label, mode), m_ParsedShader(s_ErrorParsedShader)
{
    if (mode != kCreateObjectFromNonMainThread)
        PostLoadSetup();
}

Shader::~Shader()
{
    s_DestroyedShaderCount.fetch_add(1, std::memory_order_relaxed);
    // The global pointers do not own the shader, so they are cleared here. The missing flags stay
    // untouched, and the next request looks the built-in shader up again.
    if (s_ErrorShader == this)
        s_ErrorShader = nullptr;
    if (s_ClearShader == this)
        s_ClearShader = nullptr;
}

void Shader::ResetShadowCasterData()
{
    m_ShadowCasterPass = nullptr;
    m_ShadowCasterPassIndex = 0;
}

void Shader::DestroyOwnParsedShader()
{
    // The shared form is left alone, since other shaders may point to it.
    if (m_ParsedShader == nullptr || m_ParsedShader == s_ErrorParsedShader)
        return;
    ForgetLastSetPassInto(m_ParsedShader);
    ORLEN_DELETE(m_ParsedShader, kMemShader);
    m_ParsedShader = nullptr;
}

void Shader::SwitchToErrorShader()
{
    DestroyOwnParsedShader();
    m_ParsedShader = s_ErrorParsedShader;
    // The shadow caster pass pointed into the form that was just destroyed.
    ResetShadowCasterData();
}

void Shader::CleanupBeforeDestroy()
{
    DestroyOwnParsedShader();
    Super::CleanupBeforeDestroy();
}

void Shader::Parse(const char* text, size_t length)
{
    // Cleared before parsing starts, so shaders that refer to each other end: if A needs B and B
    // needs A, the inner request finds A no longer pending and returns.
    m_ParsePending = false;
    DestroyOwnParsedShader();
    // The shared form was not destroyed above and is only let go of, so the pointer is null while
    // the text is parsed.
    if (m_ParsedShader == s_ErrorParsedShader)
        m_ParsedShader = nullptr;
    ShaderErrors errors;
    Pipeform::ParserShader* parseResult = nullptr;
    Pipeform::ParsedShader* built = Pipeform::ParseShaderText(text, length, m_Dependencies,
                                                              m_ShaderIsBaked ? Pipeform::kBuildWithBakedDependencies : 0, parseResult,
                                                              errors, CurrentRenderer(), this);
    delete parseResult;
    ResetShadowCasterData();
    const std::string& name = Pipeform::GetCurrentShaderName();
    // The parser leaves the shader's name in a global that the next parse overwrites, so it is
    // copied at once. It is set for failed parses too and appears in their messages.
    m_ParsedName.assign(name.data(), name.size());
    if (built == nullptr)
    {
        PrintfConsole("WARNING: Shader ");
        PrintfConsole("Unsupported: '%s' - Setting to default shader.\n", m_ParsedName.c_str());
        m_ParsedShader = s_ErrorParsedShader;
        return;
    }
    if (built->subShaders.empty())
    {
        PrintfConsole("ERROR: Shader ");
        PrintfConsole("%s - Has No SubShaders - Setting to default shader.\n", m_ParsedName.c_str());
        char message[256];
        // Longer names are cut so that the message fits its 256 bytes, final zero included.
        std::snprintf(message, sizeof(message), "No valid subshaders in '%s'.shader", m_ParsedName.c_str());
        ErrorStringObject(message, GetInstanceID());
        // A form without sub-shaders is of no use and nobody else owns it, so it is deleted before
        // the shader moves to the shared one.
        ORLEN_DELETE(built, kMemShader);
        m_ParsedShader = s_ErrorParsedShader;
        return;
    }
    m_ParsedShader = built;
}

void Shader::PostLoadSetup()
{
    if (m_ParsedShader == nullptr)
    {
        ResetShadowCasterData();
        return;
    }
    m_ParsedShader->PostLoad();
    m_ShadowCasterPass = m_ParsedShader->FindShadowCasterPass(m_ShadowCasterPassIndex);
}

void Shader::AwakeAfterLoadThreaded()
{
    Super::AwakeAfterLoadThreaded();
    // Only a shader that still has the shared form is marked. It then has no form until
    // AwakeAfterLoad or EnsureShaderParsed parses it, so code in between must accept null.
    if (m_ParsedShader == s_ErrorParsedShader)
    {
        m_ParsedShader = nullptr;
        ResetShadowCasterData();
        m_ParsePending = true;
    }
}

void Shader::AwakeAfterLoad(int awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    Parse(m_Script.c_str(), m_Script.size());
    PostLoadSetup();
}

bool Shader::SetTextAndParse(const std::string& text)
{
    AssignScriptText(text);
    ResetShadowCasterData();
    Parse(m_Script.c_str(), m_Script.size());
    PostLoadSetup();
    // False means the text could not be used and the shader now shows the error form.
    return m_ParsedShader != s_ErrorParsedShader;
}

bool Shader::IsSupported() const { return m_ParsedShader != s_ErrorParsedShader; }

int Shader::GetActiveSubShaderIndex() const { return m_ParsedShader != nullptr ? m_ParsedShader->activeSubShader : 0; }

int Shader::FindSubShaderWithTag(int32_t tagName, int32_t tagValue) const
{
    if (m_ParsedShader == nullptr)
        return -1;
    // The first match wins when several sub-shaders carry the same tag value.
    for (size_t i = 0; i < m_ParsedShader->subShaders.size(); ++i)
        if (m_ParsedShader->subShaders[i]->GetTag(tagName) == tagValue)
            return static_cast<int>(i);
    return -1;
}

Pipeform::Pass* Shader::GetShadowCasterPass(int subShaderIndex, int& passIndex) const
{
    passIndex = 0;
    if (m_ParsedShader == nullptr || subShaderIndex < 0 || static_cast<size_t>(subShaderIndex) >= m_ParsedShader->subShaders.size())
        return nullptr;
    const Pipeform::SubShader& subShader = *m_ParsedShader->subShaders[static_cast<size_t>(subShaderIndex)];
    if (!subShader.castsShadows)
        return nullptr;
    // -1 means the sub-shader has no caster of its own and uses the one PostLoadSetup found for
    // the whole shader. Any other value, say 2, must be a valid index into the sub-shader's
    // passes, as it is not checked here.
    if (subShader.shadowCasterPass == -1)
    {
        passIndex = m_ShadowCasterPassIndex;
        return m_ShadowCasterPass;
    }
    passIndex = subShader.shadowCasterPass;
    return subShader.passes[static_cast<size_t>(subShader.shadowCasterPass)];
}

bool Shader::IsBatchingDisabled(float lodFade) const
{
    const int mode = m_ParsedShader != nullptr ? m_ParsedShader->batchingMode : 0;
    // Mode 1 disables batching at all times, mode 2 only during a LOD fade: with lodFade 0.5 the
    // answer is true, with 0 it is false.
    return mode == 1 || (mode == 2 && lodFade != 0.0f);
}

Pipeform::PropertySheet* Shader::MakeProperties(MemoryLabel label) const
{
    if (m_ParsedShader == nullptr || m_ParsedShader->defaultProperties == nullptr)
        return ORLEN_NEW(Pipeform::PropertySheet, label)(label);
    // A new sheet on each call, filled from the shader's defaults and owned by the caller.
    return ORLEN_NEW(Pipeform::PropertySheet, label)(label, *m_ParsedShader->defaultProperties);
}

Shader* Shader::GetErrorShader()
{
    if (s_ErrorShader == nullptr && !s_ErrorShaderMissing)
    {
        SetErrorShader(static_cast<Shader*>(GetBuiltinResourceManager().GetResource(kClassID, "Internal-ErrorShader.shader")));
        // Has to come after SetErrorShader, which clears the flag.
        s_ErrorShaderMissing = s_ErrorShader == nullptr;
    }
    return s_ErrorShader;
}

void Shader::SetErrorShader(Shader* shader)
{
    s_ErrorShader = shader;
    s_ErrorShaderMissing = false;
    // Passing null, or a shader not parsed yet, leaves the former shared form in use. Shaders
    // already on that form are not moved to the new one; RebuildErrorShader does that for a
    // reparse.
    if (shader != nullptr && shader->m_ParsedShader != nullptr)
        s_ErrorParsedShader = shader->m_ParsedShader;
}

Pipeform::ParsedShader* Shader::GetSharedErrorParsedShader() { return s_ErrorParsedShader; }

uint32_t Shader::GetDestroyedShaderCount() { return s_DestroyedShaderCount.load(std::memory_order_relaxed); }

Shader* Shader::GetClearShader()
{
    if (s_ClearShader == nullptr && !s_ClearShaderMissing)
    {
        s_ClearShader = static_cast<Shader*>(GetBuiltinResourceManager().GetResource(kClassID, "Internal-Clear.shader"));
        s_ClearShaderMissing = s_ClearShader == nullptr;
    }
    return s_ClearShader;
}

void Shader::SetClearShader(Shader* shader)
{
    s_ClearShader = shader;
    s_ClearShaderMissing = false;
}

int Shader::GetGlobalMaximumLOD() { return s_GlobalMaximumLOD; }
void Shader::SetGlobalMaximumLOD(int lod) { s_GlobalMaximumLOD = lod; }

// Ids are queued instead of pointers, so a shader destroyed before FinalizePendingShaders is
// simply skipped there.
void Shader::QueueForErrorShader(Shader* shader) { ErrorList().push_back(shader != nullptr ? shader->GetInstanceID() : 0); }
void Shader::QueueForSubShaderPruning(Shader* shader) { PruneList().push_back(shader != nullptr ? shader->GetInstanceID() : 0); }

void Shader::FinalizePendingShaders()
{
    if (PruneList().empty() && ErrorList().empty())
        return;
    // The prune list goes first because it can add to the error list: a shader that loses its last
    // sub-shader here is switched to the error form in the second loop of the same call.
    for (int instanceID : PruneList())
    {
        Shader* shader = PPtr<Shader>(instanceID).Resolve();
        if (shader == nullptr || shader->m_ParsedShader == s_ErrorParsedShader || shader->m_ParsedShader == nullptr)
            continue;
        Pipeform::GetCurrentShaderName() = shader->m_ParsedName.c_str();
        shader->m_ParsedShader->RemoveUnsupportedSubShaders();
        if (shader->m_ParsedShader->subShaders.empty())
            ErrorList().push_back(instanceID);
    }
    PruneList().clear();
    for (int instanceID : ErrorList())
    {
        Shader* shader = PPtr<Shader>(instanceID).Resolve();
        // A shader queued twice is switched once; the second time it already has the shared form.
        if (shader == nullptr || shader->m_ParsedShader == s_ErrorParsedShader)
            continue;
        shader->SwitchToErrorShader();
    }
    ErrorList().clear();
}

void Shader::UnloadAllParsedShaders()
{
    ForEachLiveObjectOfClass(kClassID, [](Object* object) {
        Shader* shader = static_cast<Shader*>(object);
        // The error shader is covered by this test too while it holds the shared form, which
        // therefore survives the unloading.
        if (shader->m_ParsedShader == s_ErrorParsedShader)
            return;
        shader->DestroyOwnParsedShader();
        shader->m_ParsedShader = nullptr;
        shader->ResetShadowCasterData();
        shader->m_ParsePending = true;
    });
}

void Shader::ReparseAllShaders()
{
    ForEachLiveObjectOfClass(kClassID, [](Object* object) {
        Shader* shader = static_cast<Shader*>(object);
        // Other shaders point to the error shader's form, so it is not reparsed here;
        // RebuildErrorShader replaces it and moves them over.
        if (shader == s_ErrorShader)
            return;
        shader->Parse(shader->m_Script.c_str(), shader->m_Script.size());
        shader->PostLoadSetup();
    });
    // Runs after the loop above, once the shaders have their new forms.
    ForEachLiveObjectOfClass(Orlen::Material::kClassID, [](Object* object) { static_cast<Orlen::Material*>(object)->MarkStateKeysStale(); });
}

void Shader::ReloadAllShaders()
{
    // With every old form gone and marked pending, a fallback the loop has not reached yet is
    // parsed when it is asked for.
    UnloadAllParsedShaders();
    ReparseAllShaders();
}

void Shader::RebuildErrorShader()
{
    Shader* errorShader = s_ErrorShader;
    Pipeform::ParsedShader* old = s_ErrorParsedShader;
    if (errorShader == nullptr || old == nullptr || errorShader->m_ParsedShader != old)
        return;
    // Parsed with no shared form, the error shader owns what it builds and a failure leaves it null.
    s_ErrorParsedShader = nullptr;
    // Without this, Parse would take the old form for the shader's own, now that it is no longer
    // the shared one, and delete it while other shaders still point to it.
    errorShader->m_ParsedShader = nullptr;
    errorShader->Parse(errorShader->m_Script.c_str(), errorShader->m_Script.size());
    Pipeform::ParsedShader* rebuilt = errorShader->m_ParsedShader;
    if (rebuilt == nullptr)
    {
        // The old form was never deleted, so a failed rebuild puts everything back as it was.
        s_ErrorParsedShader = old;
        errorShader->m_ParsedShader = old;
        errorShader->PostLoadSetup();
        return;
    }
    errorShader->PostLoadSetup();
    s_ErrorParsedShader = rebuilt;
    ForEachLiveObjectOfClass(kClassID, [old, rebuilt](Object* object) {
        Shader* shader = static_cast<Shader*>(object);
        // Shaders that failed earlier still point to the old form. They are moved to the new one
        // before the old is deleted, and their shadow data, which may point into it, is reset.
        if (shader->m_ParsedShader == old)
        {
            shader->m_ParsedShader = rebuilt;
            shader->ResetShadowCasterData();
        }
    });
    ForgetLastSetPassInto(old);
    ORLEN_DELETE(old, kMemShader);
}

void Shader::DeleteErrorShaderData()
{
    if (s_ErrorParsedShader != nullptr)
    {
        ForgetLastSetPassInto(s_ErrorParsedShader);
        ORLEN_DELETE(s_ErrorParsedShader, kMemShader);
    }
    // The error shader pointed to the form deleted above; with null, its own cleanup does not
    // delete it a second time.
    if (s_ErrorShader != nullptr)
        s_ErrorShader->m_ParsedShader = nullptr;
    s_ErrorParsedShader = nullptr;
    // The next engine may have the built-in shaders this one lacked.
    s_ErrorShaderMissing = false;
    s_ClearShaderMissing = false;
    delete s_ErrorList;
    delete s_PruneList;
    s_ErrorList = nullptr;
    s_PruneList = nullptr;
}

void RegisterClassCallbacks_Shader()
{
    RegisterClassCallbacks(Shader::kClassID, &RegisterObjectClass<Shader>, nullptr, nullptr, nullptr);
}
