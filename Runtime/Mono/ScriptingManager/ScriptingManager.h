#pragma once
#include "Runtime/Mono/Backend/ScriptingTypes.h"

// The script manager's tables: the opened assemblies in list order, the common classes and the
// managed class of every native class ID. They are written on the main thread when the assemblies
// are loaded and read afterwards from any thread attached to the runtime.

// Opens the assemblies (file names below the runtime's data directory, or absolute paths) in the
// current domain, in order; an empty name or one that does not open leaves a null image at its
// index, silently. Then fills the common classes, rebuilds the class-ID table and installs the log
// hook that appends managed stack traces. Replaces what an earlier call loaded.
void LoadScriptingAssemblies(const char* const* fileNames, int count);

int GetScriptingAssemblyCount();
// Null for an index out of range or an assembly that did not open; index 0 is the first listed.
ScriptingImagePtr GetScriptingAssemblyImage(int index);
// -1 for an image that is not one of the opened assemblies.
int GetScriptingAssemblyImageIndex(ScriptingImagePtr image);

// The class library's image first, then every opened assembly in order; the first image that
// defines the class wins. The assembly name does not restrict the search.
ScriptingClassPtr FindScriptingClass(const char* assembly, const char* nameSpace, const char* name);

// For every registered class ID, the managed class of the same name in the engine's assembly (in
// namespace OrlenEngine, then OrlenEngine.Audio, then OrlenEngine.Experimental.Director) that
// derives from OrlenEngine.Object, else that of its nearest base class that has one.
void RebuildClassIDTable();
// The class of the class ID's own name or of its nearest base; null when none on the chain has one.
ScriptingClassPtr FindManagedClassForClassID(int classID, ScriptingClassPtr engineObjectClass);
// The table's entry; null for IDs without a managed class on their chain and for unregistered IDs.
ScriptingClassPtr GetManagedClassForClassID(int classID);
// The class ID whose own name the managed class has; -1 for any other class (script classes).
int GetClassIDForManagedClass(ScriptingClassPtr klass);
