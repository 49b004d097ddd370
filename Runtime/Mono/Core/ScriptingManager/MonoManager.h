#pragma once
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Memory/StlAllocator.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferSlots.h"
#include "Runtime/Mono/Core/ScriptingManager/ScriptingManager.h"

// The engine's script manager (class 116, a global manager loaded from "mainData" into slot 5):
// the managed assemblies to open, in order. Awoken after loading, it opens them, fills the common
// classes, builds the class-ID table and from then on has managed stack traces appended to log
// entries.
class MonoManager : public ScriptingManager
{
    ORLEN_DECLARE_OBJECT_CLASS(MonoManager, ScriptingManager, false)
public:
    using AssemblyNames = std::vector<LabelledString, StlAllocator<LabelledString, kMemScriptManager>>;

    MonoManager(MemoryLabel label, ObjectCreationMode mode) : ScriptingManager(label, mode) {}

    // Type version 2: "m_Scripts" ("set" of "PPtr<MonoScript>"), then "m_AssemblyNames" ("vector"
    // of "string"). Reading replaces the whole set.
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    // Opens the assemblies, fills the common classes, rebuilds the class-ID table and installs the
    // log hook that appends managed stack traces; does nothing while the runtime is not running.
    void AwakeAfterLoad(int awakeMode) override;
    // The script manager in the slot takes its log hook along.

    // Opens each named assembly in the current domain (names below the runtime's data directory,
    // or absolute paths); an empty name or one that does not open leaves a null image at its
    // index, and so does one whose code is ill-typed, or that needs such an assembly (both said).
    // Then invokes the scripting API's "RegisterUECatcher".
    void LoadAssemblies();
    // The class library's image first, then every opened assembly in order; the first image that
    // defines the class wins.
    ScriptingClassPtr FindClassInLoadedImages(const char* nameSpace, const char* name) const;

    // Null for an index out of range or an assembly that did not open; index 0 is the first listed.
    ScriptingImagePtr GetImage(int index) const;
    // -1 for an image that is not one of the opened assemblies.
    int GetImageIndex(ScriptingImagePtr image) const;
    int GetImageCount() const { return static_cast<int>(m_AssemblyImages.size()); }

    const AssemblyNames& GetAssemblyNames() const { return m_AssemblyNames; }
    void SetAssemblyNames(const std::vector<std::string>& names);

private:
    void RefuseIllTypedAssemblies();
    AssemblyNames m_AssemblyNames;
    dynamic_array<ScriptingImagePtr> m_AssemblyImages{kMemScriptManager};
};

// The manager in slot 5, or null before one exists.
MonoManager* GetMonoManager();

// The class library's image, then the script manager's opened assemblies in order; the assembly
// name does not restrict the search, it only names the assembly in messages. Null while the
// runtime is not running.
ScriptingClassPtr FindScriptingClass(const char* assembly, const char* nameSpace, const char* name);
// The script manager's opened assemblies; none without a script manager.
int GetScriptingAssemblyCount();
ScriptingImagePtr GetScriptingAssemblyImage(int index);
int GetScriptingAssemblyImageIndex(ScriptingImagePtr image);

// The class's entry in the class list; runs before the class list where this library is linked.
void RegisterClassCallbacks_MonoManager();
