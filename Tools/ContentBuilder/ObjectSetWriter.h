#pragma once
#include <cstdint>
#include <map>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/PersistentManagerInterface.h"

class Object;
class SerializedFileWriter;

// Writes live objects into a SerializedFileWriter as one file's objects, with the references among
// them stored as local IDs of that file: a scene built at run time (game objects, their
// components, the preload list of a shared-assets file) becomes a file the player loads. A
// reference to an object outside the set is stored as the target given for it, else as none.
class ObjectSetWriter
{
public:
    // The object is stored under the local ID; add every object before writing.
    void Add(int64_t localID, Object& object);
    // A reference to the instance ID is stored as (fileID, pathID): fileID n is the written file's
    // external n - 1.
    void AddTarget(int instanceID, int32_t fileID, int64_t pathID);

    // Adds every object to the writer in ascending local ID.
    void WriteTo(SerializedFileWriter& writer) const;

private:
    std::map<int64_t, Object*> m_Objects;
    std::map<int, FileIdentifier> m_Targets;
};
