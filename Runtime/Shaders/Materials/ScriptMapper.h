#pragma once
#include <map>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/ObjectModel/BaseClasses/GameManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferSlots.h"

class Shader;

// The build's map from shader objects to their names, with the name index derived from it.
class NameToObjectMap
{
public:
    // The last resolving shader of that exact name that is not hidden with flags 61 (the first
    // resolving one when all are).
    Shader* Find(const std::string& name) const;
    // Fills the map (a shader already present keeps its first name) and rebuilds the index.
    void Assign(const std::vector<std::pair<int, std::string>>& pairs);
    void RebuildIndex();

    std::map<PPtr<Shader>, std::string> m_ObjectToName;

private:
    std::multimap<std::string, PPtr<Shader>> m_NameIndex;
};

// The global manager (slot 4) that finds shaders by name.
class ScriptMapper : public GlobalGameManager
{
    ORLEN_DECLARE_OBJECT_CLASS(ScriptMapper, GlobalGameManager, false)
public:
    // The shader map is left out when the transfer carries this option and shaders are not preloaded.
    static constexpr uint32_t kSkipShaderMapOption = 1u << 25;

    ScriptMapper(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    // By name, then by the name's current name when it is an old built-in one.
    Shader* FindShader(const std::string& name) const;
    NameToObjectMap& GetShaders() { return m_Shaders; }
    bool m_PreloadShaders = false;

private:
    NameToObjectMap m_Shaders;
};

// The manager of slot 4, or null before the global managers are loaded.
ScriptMapper* GetScriptMapperPtr();

// The by-name lookup of fallbacks, used passes and dependencies: a baked shader searches only its
// dependency list (parsed names, old names mapped), others ask the script mapper and record what
// they found. The current shader name survives nested parses.
Shader* ShaderLookupForFallback(const std::string& name, dynamic_array<int>& dependencies, bool searchListOnly);
// Parses a shader whose parse is still pending (after a threaded load).
void EnsureShaderParsed(Shader* shader);

void RegisterClassCallbacks_ScriptMapper();
