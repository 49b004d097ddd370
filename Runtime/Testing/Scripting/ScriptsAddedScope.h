#pragma once
#include <cstddef>
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Mono/MonoScript/MonoScript.h"
#include "Runtime/Mono/ScriptingManager/ScriptingManager.h"

// A test's span during which AddComponent may make a script object for each script class it has
// none for; when the scope ends those objects are destroyed, like every other object the test
// made. Needs the scripting test environment.
class ScriptsAddedScope
{
public:
    ScriptsAddedScope() : m_ScriptsBefore(GetScriptingManager()->GetScripts().size()) {}
    ~ScriptsAddedScope()
    {
        const ScriptingManager::ScriptSet scripts = GetScriptingManager()->GetScripts();
        for (size_t i = m_ScriptsBefore; i < scripts.size(); ++i)
            if (MonoScript* script = scripts[i].Resolve())
                DestroyObject(script);
    }
    ScriptsAddedScope(const ScriptsAddedScope&) = delete;
    ScriptsAddedScope& operator=(const ScriptsAddedScope&) = delete;

private:
    size_t m_ScriptsBefore;
};
