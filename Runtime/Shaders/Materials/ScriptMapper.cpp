/*
 * Finds shaders by name, for scripts and for the references one shader makes to another.
 * NameToObjectMap derives a name index from the stored object map, and ScriptMapper searches it,
 * first with the given name and then with the current name of an old one. ShaderLookupForFallback
 * chooses between that search and a shader's own dependency list, and hands back a shader whose
 * pending parse has been done. Parsing writes a global current shader name, so the functions that
 * may parse save and restore it.
 */
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include <algorithm>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Shaders/Materials/Pipeform/ShaderBuilder.h"
#include "Runtime/Shaders/Materials/Shader.h"

Shader* NameToObjectMap::Find(const std::string& name) const
{
    Shader* result = nullptr;
    auto range = m_NameIndex.equal_range(name);
    for (auto entry = range.first; entry != range.second; ++entry)
    {
        Shader* shader = entry->second.Resolve();
        if (shader == nullptr)
            continue;
        // A later visible shader replaces an earlier result, a hidden one never does. For hidden
        // A, visible B, visible C, hidden D the answer is C.
        if (result == nullptr || (shader->GetHideFlags() & kHiddenEngineObjectFlags) != kHiddenEngineObjectFlags)
            result = shader;
    }
    return result;
}

void NameToObjectMap::Assign(const std::vector<std::pair<int, std::string>>& pairs)
{
    m_ObjectToName.clear();
    for (const auto& [instanceID, name] : pairs)
        m_ObjectToName.emplace(PPtr<Shader>(instanceID), name);
    // The index is a copy, so each change to the map must be followed by a rebuild or Find answers
    // from the old names.
    RebuildIndex();
}

void NameToObjectMap::RebuildIndex()
{
    m_NameIndex.clear();
    for (const auto& [shader, name] : m_ObjectToName)
        m_NameIndex.emplace(name, shader);
}

Shader* ScriptMapper::FindShader(const std::string& name) const
{
    if (Shader* shader = m_Shaders.Find(name))
        return shader;
    if (const char* newName = FindLegacyShaderName(name))
        return m_Shaders.Find(newName);
    return nullptr;
}

ScriptMapper* GetScriptMapperPtr()
{
    return ObjectCast<ScriptMapper>(GetManagerFromSlot(kScriptMapperSlot));
}

void EnsureShaderParsed(Shader* shader)
{
    if (shader == nullptr || !shader->IsParsePending())
        return;
    // A copy, not a reference: the parse below overwrites the global string.
    const std::string saved = Pipeform::GetCurrentShaderName();
    shader->Parse(shader->GetScriptText().c_str(), shader->GetScriptText().size());
    shader->PostLoadSetup();
    Pipeform::GetCurrentShaderName() = saved;
}

Shader* ShaderLookupForFallback(const std::string& name, dynamic_array<int>& dependencies, bool searchListOnly)
{
    const std::string saved = Pipeform::GetCurrentShaderName();
    Shader* found = nullptr;
    if (searchListOnly)
    {
        const char* newName = FindLegacyShaderName(name);
        for (int instanceID : dependencies)
        {
            Shader* shader = PPtr<Shader>(instanceID).Resolve();
            if (shader == nullptr)
                continue;
            // The name compared below comes from the shader's text, so a pending dependency has to
            // be parsed before it can match.
            EnsureShaderParsed(shader);
            const char* parsedName = shader->GetName();
            if (name == parsedName || (newName != nullptr && std::string(newName) == parsedName))
            {
                found = shader;
                break;
            }
        }
    }
    else if (ScriptMapper* mapper = GetScriptMapperPtr())
    {
        found = mapper->FindShader(name);
    }
    Pipeform::GetCurrentShaderName() = saved;
    if (found != nullptr)
    {
        EnsureShaderParsed(found);
        // Only a shader found through the mapper is recorded, and only once; one found in the list
        // is there already.
        if (!searchListOnly && std::find(dependencies.begin(), dependencies.end(), found->GetInstanceID()) == dependencies.end())
            dependencies.push_back(found->GetInstanceID());
    }
    return found;
}

void RegisterClassCallbacks_ScriptMapper()
{
    RegisterClassCallbacks(ScriptMapper::kClassID, &RegisterObjectClass<ScriptMapper>, nullptr, nullptr, nullptr);
}
