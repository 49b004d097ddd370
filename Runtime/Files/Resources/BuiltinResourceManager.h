#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

class Object;

// One built-in asset: found by (name, class ID), stored under a fixed local ID of the built-in
// resource file. The name points to constant text.
struct BuiltinResourceEntry
{
    const char* name;
    int32_t classID;
    int64_t localID;
    int32_t instanceID; // reserved at registration, so a lookup never touches the file table
    bool failureReported = false; // the resource did not load, and that was said
};

// The process-wide table of the engine's own assets (shaders, the default font, primitive meshes,
// the GUI skin and its textures, built-in scripts) in "Library/orlen default resources". It holds
// instance IDs only; objects load through the persistent manager on first request. No lock: the
// table is filled and emptied on the main thread at start-up and cleanup and only read between.
class BuiltinResourceManager
{
public:
    // "Library/orlen default resources", the name the rows resolve in.
    static constexpr const char* kResourceFile = "Library/orlen default resources";
    // The error shader's row: data that provides the file writes the shader under this ID.
    static constexpr int64_t kErrorShaderLocalID = 17;

    // Names the file, makes every resource available and registers the rows of the table in
    // order, then sorts them for lookups (BuiltinResourceTable.cpp).
    void RegisterBuiltinResources();
    // Reserves the instance ID of (resource file, localID) and appends the row; loads nothing.
    void RegisterResource(int64_t localID, const char* name, int classID);
    // The row's instance ID, 0 when no row has exactly this name (case-sensitive) and class ID.
    int GetResourceInstanceID(int classID, const char* name) const;
    // The object, loaded on first use. Before registration only a few names may be asked for and
    // the others give null silently; a row that is missing, does not load or loads as another
    // class logs "The resource <name> could not be loaded from the resource file!" and gives null.
    // The message is said once a resource (until the table is emptied): callers ask again each frame.
    Object* GetResource(int classID, const char* name);
    // Destroys the loaded built-in objects and empties the table (keeping its storage).
    void UnloadAllResources();

    const LabelledString& GetResourceFile() const { return m_ResourceFile; }
    bool AreAllResourcesAvailable() const { return m_AllResourcesAvailable; }
    const dynamic_array<BuiltinResourceEntry>& GetEntries() const { return m_Entries; }

private:
    LabelledString m_ResourceFile;
    // The names without a row whose failure was said, with their class IDs.
    std::set<std::pair<int, std::string>> m_ReportedUnknown;
    dynamic_array<BuiltinResourceEntry> m_Entries{kMemResource};
    bool m_AllResourcesAvailable = false;
};

// The global instance, from the start-up list's first step to shutdown.
BuiltinResourceManager& GetBuiltinResourceManager();
// Registers the rows on the global instance; once, at graphics start-up.
void InitializeBuiltinResources();

// Tells the persistent manager where the built-in files are: "library/orlen default resources" is
// "Data/orlen default resources" under the application's folder, and "Resources/orlen_builtin_extra"
// (its key lower-cased) keeps its own name, found against the data folder.
void MapBuiltinResourcePaths(const char* applicationPath);
