/*
 * Opens the assemblies the script manager lists, drops those whose code fails the check along with
 * their dependents, and answers class and image lookups over what remains. Waking the manager runs
 * in a fixed order: images first, then the common classes searched for in them, then the class-ID
 * table built from those classes. The image list runs parallel to the name list as of the last
 * load, with null where an assembly is unusable, so readers have to test each image. The free
 * functions reach the manager through its slot and have a fallback answer when there is none.
 */
#include "Runtime/Mono/Core/ScriptingManager/MonoManager.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/Core/ScriptingExceptionLog.h"

namespace
{
// The engine's assembly by its file name, wherever the list puts its folder.
bool IsEngineAssemblyName(const char* name)
{
    // Only the part after the last '/' is compared: "Managed/OrlenEngine.dll" and plain
    // "OrlenEngine.dll" both match.
    const char* slash = std::strrchr(name, '/');
    return std::strcmp(slash != nullptr ? slash + 1 : name, "OrlenEngine.dll") == 0;
}
} // namespace

void RegisterClassCallbacks_MonoManager()
{
    RegisterClassCallbacks(MonoManager::kClassID, &RegisterObjectClass<MonoManager>, nullptr, nullptr, nullptr);
}

void MonoManager::AwakeAfterLoad(int awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // A player whose bundle has no scripting API never starts the runtime: nothing to open.
    if (!IsScriptingRuntimeRunning())
        return;
    LoadAssemblies();
    // Searches the images opened just above, and supplies the engine object class that the table
    // rebuild below starts from.
    GetCommonClasses().Initialize();
    RebuildClassIDTable();
}

void MonoManager::LoadAssemblies()
{
    m_AssemblyImages.clear();
    // Sized up front with nulls, so that image i belongs to name i even where a name is empty or
    // an assembly does not open.
    m_AssemblyImages.resize_initialized(m_AssemblyNames.size(), nullptr);
    for (size_t i = 0; i < m_AssemblyNames.size(); ++i)
        if (!m_AssemblyNames[i].empty())
            m_AssemblyImages[i] = OpenScriptingAssemblyImage(GetScriptingDomain(), m_AssemblyNames[i].c_str());
    // Taken before the refusal pass sets images to null: an entry that is true here and null
    // afterwards was refused, and its error is already logged.
    const std::vector<bool> opened(m_AssemblyImages.begin(), m_AssemblyImages.end());
    RefuseIllTypedAssemblies();
    // The engine's assembly gets its message whatever the cause, even after a refusal; another one
    // is reported only if it was not refused and its file is absent.
    for (size_t i = 0; i < m_AssemblyNames.size(); ++i)
    {
        if (m_AssemblyNames[i].empty())
            continue;
        // One refused for its code is there, and that was said.
        const bool refusedForItsCode = opened[i] && m_AssemblyImages[i] == nullptr;
        // Without the engine's assembly no script can run: that is said, not left to show as silence.
        if (m_AssemblyImages[i] == nullptr && IsEngineAssemblyName(m_AssemblyNames[i].c_str()))
            ErrorString(Format("The engine assembly '%s' could not be loaded: scripts will not run.", m_AssemblyNames[i].c_str()));
        else if (m_AssemblyImages[i] == nullptr && !refusedForItsCode && !FileExists(m_AssemblyNames[i].c_str()))
            ErrorString(Format("The assembly '%s' is missing: its scripts will not run.", m_AssemblyNames[i].c_str()));
    }
    // The scripting API's handler for unhandled managed exceptions; a throw is logged.
    ScriptingInvocation registerCatcher("OrlenEngine.dll", "OrlenEngine", "UnhandledExceptionHandler", "RegisterUECatcher");
    if (!registerCatcher.method.IsNull())
        registerCatcher.Invoke();
}

void MonoManager::RefuseIllTypedAssemblies()
{
    // The code is checked once all are open (the check resolves what the code names in the others);
    // what needs a refused assembly is refused with it, as its code would run the refused code.
    std::vector<std::pair<std::string, std::string>> refused; // assembly name, file and problem
    // Taken by reference, so that setting it to null clears the entry in the manager's list and
    // keeps the other indices in place.
    for (ScriptingImagePtr& image : m_AssemblyImages)
    {
        if (image == nullptr)
            continue;
        // An empty text means the check found no problem.
        const std::string problem = CheckScriptingImageCode(image);
        if (problem.empty())
            continue;
        const std::string file = GetScriptingImageFileName(image);
        ErrorString(Format("The assembly '%s' is damaged and is not loaded: %s.", file.c_str(), problem.c_str()));
        // The name is what other images' references are matched against; the text is handed on to
        // the messages of the assemblies that depend on this one.
        refused.emplace_back(GetScriptingImageName(image), Format("'%s', is damaged: %s", file.c_str(), problem.c_str()));
        image = nullptr;
    }
    // The list grows while it is walked, which carries a refusal through indirect needs. If A is
    // damaged, B needs A and C needs B, then A is entry 0, its pass appends B as entry 1, and B's
    // pass appends C. An image becomes null when it is appended, so it is added once at most and
    // the loop ends even if references form a circle.
    for (size_t next = 0; next < refused.size(); ++next)
        for (ScriptingImagePtr& image : m_AssemblyImages)
        {
            if (image == nullptr)
                continue;
            const std::vector<std::string> references = GetScriptingImageReferences(image);
            if (std::find(references.begin(), references.end(), refused[next].first) == references.end())
                continue;
            // Copied, since the append below may move the list's elements. The same text passes
            // down the chain, so C's message names the damaged A and not B.
            const std::string cause = refused[next].second;
            ErrorString(Format("The assembly '%s' is not loaded: the assembly it needs, %s.", GetScriptingImageFileName(image),
                               cause.c_str()));
            refused.emplace_back(GetScriptingImageName(image), cause);
            image = nullptr;
        }
}

ScriptingClassPtr MonoManager::FindClassInLoadedImages(const char* nameSpace, const char* name) const
{
    if (ScriptingClassPtr klass = GetScriptingClassFromName(GetScriptingCorlibImage(), nameSpace, name))
        return klass;
    for (ScriptingImagePtr image : m_AssemblyImages)
    {
        if (image == nullptr)
            continue;
        if (ScriptingClassPtr klass = GetScriptingClassFromName(image, nameSpace, name))
            return klass;
    }
    return nullptr;
}

ScriptingImagePtr MonoManager::GetImage(int index) const
{
    // The count includes assemblies without an image, so an index in range can still give null.
    return index >= 0 && index < GetImageCount() ? m_AssemblyImages[static_cast<size_t>(index)] : nullptr;
}

int MonoManager::GetImageIndex(ScriptingImagePtr image) const
{
    // Unusable assemblies are stored as null, so without this test a null image would match the
    // first of them and get a valid index.
    if (image == nullptr)
        return -1;
    for (size_t i = 0; i < m_AssemblyImages.size(); ++i)
        if (m_AssemblyImages[i] == image)
            return static_cast<int>(i);
    return -1;
}

void MonoManager::SetAssemblyNames(const std::vector<std::string>& names)
{
    // Replaces the names only; the images keep their old number and order until LoadAssemblies
    // runs again.
    m_AssemblyNames.clear();
    for (const std::string& name : names)
        m_AssemblyNames.emplace_back(name.data(), name.size());
}

MonoManager* GetMonoManager()
{
    // The cast relies on GetScriptingManager returning only an object whose class ID is that of
    // MonoManager.
    return static_cast<MonoManager*>(GetScriptingManager());
}

ScriptingClassPtr FindScriptingClass(const char* /*assembly*/, const char* nameSpace, const char* name)
{
    if (!IsScriptingRuntimeRunning())
        return nullptr;
    if (MonoManager* manager = GetMonoManager())
        return manager->FindClassInLoadedImages(nameSpace, name);
    // The class library needs only the running runtime, so its classes can be found before a
    // manager exists.
    return GetScriptingClassFromName(GetScriptingCorlibImage(), nameSpace, name);
}

int GetScriptingAssemblyCount()
{
    MonoManager* manager = GetMonoManager();
    // Counts null images too; a loop up to this number has to test what GetScriptingAssemblyImage
    // returns.
    return manager != nullptr ? manager->GetImageCount() : 0;
}

ScriptingImagePtr GetScriptingAssemblyImage(int index)
{
    MonoManager* manager = GetMonoManager();
    return manager != nullptr ? manager->GetImage(index) : nullptr;
}

int GetScriptingAssemblyImageIndex(ScriptingImagePtr image)
{
    MonoManager* manager = GetMonoManager();
    return manager != nullptr ? manager->GetImageIndex(image) : -1;
}
