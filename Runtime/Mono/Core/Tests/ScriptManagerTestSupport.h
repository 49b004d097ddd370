#pragma once
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/GameManager.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Mono/Core/ScriptingManager/MonoManager.h"

// A second script manager for one test: it takes slot 5 (and the tables every lookup reads) from
// its creation until the scope ends; then the process's manager and its log hook are back and the
// test's manager is destroyed.
class ScopedScriptManager
{
public:
    ScopedScriptManager();
    ~ScopedScriptManager();
    ScopedScriptManager(const ScopedScriptManager&) = delete;
    ScopedScriptManager& operator=(const ScopedScriptManager&) = delete;

    // A new manager of the names, awoken as after loading; it is the script manager until the end.
    MonoManager& CreateAndAwake(const std::vector<std::string>& assemblyNames);
    // Takes over a manager made otherwise (loaded from a file), destroyed at the end too.
    void Adopt(MonoManager& manager) { m_Created.push_back(&manager); }

private:
    GameManager* m_Previous;
    LogPreprocessHook m_PreviousHook;
    std::vector<MonoManager*> m_Created;
};

// The message dispatch table, built for the method-cache tests when the process has none.
void EnsureMessageDispatchTableForScripts();
