/*
 * Keeps the opened script assemblies and two tables that translate between native class IDs and
 * managed classes. LoadScriptingAssemblies fills the image list, then installs the common classes,
 * then rebuilds both tables, because the rebuild reads the two earlier results. The table from ID
 * to class falls back to a base class, while the reverse table holds exact name matches alone.
 * Lookups read these statics without a lock, so a reload must not overlap them.
 */
#include "Runtime/Mono/ScriptingManager/ScriptingManager.h"
#include <algorithm>
#include <cstring>
#include <utility>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Mono/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/ScriptingExceptionLog.h"
#include "Runtime/Mono/ScriptingManager/CommonScriptingClasses.h"

namespace
{
// In list order; a null entry marks an assembly that did not open, so every loop over the images
// has to allow for null.
dynamic_array<ScriptingImagePtr> s_AssemblyImages{kMemScriptManager};
// Indexed directly by class ID and sized to the highest registered ID plus one.
dynamic_array<ScriptingClassPtr> s_ClassIDToManagedClass{kMemScriptManager};
// Sorted by class handle, one entry per class.
dynamic_array<std::pair<ScriptingClassPtr, int>> s_ManagedClassToClassID{kMemScriptManager};

constexpr const char* const kClassIDNamespaces[] = {"OrlenEngine", "OrlenEngine.Audio", "OrlenEngine.Experimental.Director"};

ScriptingImagePtr EngineAssemblyImage()
{
    for (ScriptingImagePtr image : s_AssemblyImages)
        if (image != nullptr && std::strcmp(GetScriptingImageName(image), "OrlenEngine") == 0)
            return image;
    return nullptr;
}

// The managed class named after the class ID itself, or null.
ScriptingClassPtr ManagedClassOfOwnName(ScriptingImagePtr engineImage, int classID, ScriptingClassPtr engineObjectClass)
{
    if (engineImage == nullptr || engineObjectClass == nullptr)
        return nullptr;
    const char* name = ClassNameOfID(classID);
    if (name == nullptr || name[0] == '\0')
        return nullptr;
    for (const char* nameSpace : kClassIDNamespaces)
    {
        ScriptingClassPtr klass = GetScriptingClassFromName(engineImage, nameSpace, name);
        // A class of the right name that does not derive from the engine's object class is passed
        // over, and the search goes on in the next namespace.
        if (klass != nullptr && IsScriptingClassSubclassOf(klass, engineObjectClass))
            return klass;
    }
    return nullptr;
}
} // namespace

void LoadScriptingAssemblies(const char* const* fileNames, int count)
{
    s_AssemblyImages.clear();
    for (int i = 0; i < count; ++i)
    {
        const char* name = fileNames[i];
        // A failed entry still takes its slot, so indices keep matching the list: for "A", "", "B"
        // the image of B is at index 2.
        s_AssemblyImages.push_back(name != nullptr && name[0] != '\0' ? OpenScriptingAssemblyImage(GetScriptingDomain(), name)
                                                                       : nullptr);
    }
    CommonScriptingClasses classes;
    classes.Initialize();
    // Must come before RebuildClassIDTable, which reads engineObject through
    // GetCommonScriptingClasses.
    SetCommonScriptingClasses(classes);
    RebuildClassIDTable();
    SetLogPreprocessHook(&AppendManagedStackTraceToLog);
}

int GetScriptingAssemblyCount()
{
    return static_cast<int>(s_AssemblyImages.size());
}

ScriptingImagePtr GetScriptingAssemblyImage(int index)
{
    return index >= 0 && index < GetScriptingAssemblyCount() ? s_AssemblyImages[static_cast<size_t>(index)] : nullptr;
}

int GetScriptingAssemblyImageIndex(ScriptingImagePtr image)
{
    // Without this check a null image would match the slot of an assembly that did not open.
    if (image == nullptr)
        return -1;
    for (size_t i = 0; i < s_AssemblyImages.size(); ++i)
        if (s_AssemblyImages[i] == image)
            return static_cast<int>(i);
    return -1;
}

ScriptingClassPtr FindScriptingClass(const char* /*assembly*/, const char* nameSpace, const char* name)
{
    if (ScriptingClassPtr klass = GetScriptingClassFromName(GetScriptingCorlibImage(), nameSpace, name))
        return klass;
    for (ScriptingImagePtr image : s_AssemblyImages)
        if (image != nullptr)
            if (ScriptingClassPtr klass = GetScriptingClassFromName(image, nameSpace, name))
                return klass;
    return nullptr;
}

ScriptingClassPtr FindManagedClassForClassID(int classID, ScriptingClassPtr engineObjectClass)
{
    ScriptingImagePtr engineImage = EngineAssemblyImage();
    // Tries the ID itself, then each base in turn. With 30 deriving from 8 and 8 from 0, the order
    // is 30, 8, 0; ID 0 is still tried before the walk ends.
    for (int current = classID;; current = BaseClassIDOf(current))
    {
        if (ScriptingClassPtr klass = ManagedClassOfOwnName(engineImage, current, engineObjectClass))
            return klass;
        if (current == 0)
            return nullptr;
    }
}

void RebuildClassIDTable()
{
    int highest = 0;
    // IDs are visited in ascending order, so the last hit is the largest. With 0, 1 and 4
    // registered the table gets 5 slots, and slots 2 and 3 stay null.
    for (int classID = 0; classID < kClassIDCount; ++classID)
        if (IsClassRegistered(classID))
            highest = classID;
    s_ClassIDToManagedClass.clear();
    s_ClassIDToManagedClass.resize_initialized(static_cast<size_t>(highest) + 1, nullptr);
    s_ManagedClassToClassID.clear();

    ScriptingClassPtr engineObjectClass = GetCommonScriptingClasses().engineObject;
    ScriptingImagePtr engineImage = EngineAssemblyImage();
    for (int classID = 0; classID <= highest; ++classID)
    {
        if (!IsClassRegistered(classID))
            continue;
        s_ClassIDToManagedClass[static_cast<size_t>(classID)] = FindManagedClassForClassID(classID, engineObjectClass);
        // Inherited matches are left out here, so a class shared by a base and its derived IDs
        // maps back to the base that bears its name.
        if (ScriptingClassPtr own = ManagedClassOfOwnName(engineImage, classID, engineObjectClass))
            s_ManagedClassToClassID.push_back({own, classID});
    }
    // Entries were added by ascending ID and the sort is stable, so if two IDs gave the same
    // class, unique keeps the lower ID.
    std::stable_sort(s_ManagedClassToClassID.begin(), s_ManagedClassToClassID.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    auto last = std::unique(s_ManagedClassToClassID.begin(), s_ManagedClassToClassID.end(),
                            [](const auto& a, const auto& b) { return a.first == b.first; });
    s_ManagedClassToClassID.resize_uninitialized(static_cast<size_t>(last - s_ManagedClassToClassID.begin()));
}

ScriptingClassPtr GetManagedClassForClassID(int classID)
{
    // The negative test has to come first, since the cast would turn a negative ID into a huge
    // index.
    if (classID < 0 || static_cast<size_t>(classID) >= s_ClassIDToManagedClass.size())
        return nullptr;
    return s_ClassIDToManagedClass[static_cast<size_t>(classID)];
}

int GetClassIDForManagedClass(ScriptingClassPtr klass)
{
    // Relies on the ordering made by RebuildClassIDTable. lower_bound gives the first entry not
    // below klass, which may be another class, hence the equality check.
    auto found = std::lower_bound(s_ManagedClassToClassID.begin(), s_ManagedClassToClassID.end(), klass,
                                  [](const auto& entry, ScriptingClassPtr value) { return entry.first < value; });
    return found != s_ManagedClassToClassID.end() && found->first == klass ? found->second : -1;
}
