#pragma once
#include <algorithm>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Mono/Core/MonoScript/MonoScript.h"
#include "Runtime/Mono/Core/ScriptingManager/ScriptingManager.h"

// A test's span during which AddComponent may make a script object for each script class it has
// none for; when the scope ends those objects are destroyed, like every other object the test
// made. Needs the scripting test environment. The scripts are told apart by instance ID, not by
// position: the manager keeps its set sorted and drops destroyed entries as it goes.
class ScriptsAddedScope
{
public:
    ScriptsAddedScope()
    {
        for (const PPtr<MonoScript>& script : GetScriptingManager()->GetScripts())
            m_ScriptsBefore.push_back(script.GetInstanceID());
        std::sort(m_ScriptsBefore.begin(), m_ScriptsBefore.end());
    }
    ~ScriptsAddedScope()
    {
        const ScriptingManager::ScriptSet scripts = GetScriptingManager()->GetScripts();
        for (const PPtr<MonoScript>& entry : scripts)
            if (!std::binary_search(m_ScriptsBefore.begin(), m_ScriptsBefore.end(), entry.GetInstanceID()))
                if (MonoScript* script = entry.Resolve())
                    DestroyObject(script);
    }
    ScriptsAddedScope(const ScriptsAddedScope&) = delete;
    ScriptsAddedScope& operator=(const ScriptsAddedScope&) = delete;

private:
    std::vector<int> m_ScriptsBefore;
};
