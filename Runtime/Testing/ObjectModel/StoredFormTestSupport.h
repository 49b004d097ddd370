#pragma once
// Helpers for the tests of engine classes' stored forms: an object's type tree as readable lines,
// its LinearWrite stream, and reading a stream back in each read kind.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/Serialization/MatchingReadObject.h"
#include "Runtime/Serialization/Transfer/MemoryCacheReader.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Testing/Transfer/MatchingReadTestUtilities.h"
#include "Runtime/Testing/ObjectModel/SerializationTestTypes.h"
#include "Runtime/Testing/Transfer/TypeTreeDescription.h"

inline std::vector<std::string> DescribeObjectTree(Object& object, uint32_t options = 0)
{
    TypeTree tree;
    BuildTypeTreeOfObject(object, tree, options);
    return DescribeTypeTree(tree);
}

inline std::vector<uint8_t> WriteObjectStream(Object& object, uint32_t options = 0)
{
    dynamic_array<uint8_t> bytes(kMemDefault);
    SaveObjectToBytes(object, bytes, options);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Reads the object from the stream with LinearRead or LinearReadSwapped; returns the final
// stream position.
template<class Kind>
uint64_t ReadObjectStream(Object& object, const std::vector<uint8_t>& bytes, uint32_t options = 0)
{
    MemoryCacheReader reader(bytes.data(), bytes.size());
    Kind transfer(options, object.GetMemoryLabel());
    transfer.GetCursor().InitRead(reader, 0, bytes.size());
    if constexpr (Kind::IsSwapped())
        object.RedirectTransferLinearReadSwapped(transfer);
    else
        object.RedirectTransferLinearRead(transfer);
    return transfer.GetCursor().EndRead();
}

// What a stored object looks like to the type-tolerant reader: its layout and its stream.
struct StoredObject
{
    TypeTree tree;
    std::vector<uint8_t> bytes;
};

inline StoredObject StoreObject(Object& object, uint32_t options = 0)
{
    StoredObject stored;
    BuildTypeTreeOfObject(object, stored.tree, options);
    stored.bytes = WriteObjectStream(object, options);
    return stored;
}

// Gives the top-level field named `current` the name `former`, as data written before a field was
// renamed has it; false when the object stores no such field.
inline bool RenameStoredField(StoredObject& stored, const char* current, const char* former)
{
    for (TypeTreeIterator field = stored.tree.Root().FirstChild(); !field.IsNull(); field = field.NextSibling())
    {
        if (std::strcmp(field.Name(), current) == 0)
        {
            stored.tree.SetNameString(field, former);
            return true;
        }
    }
    return false;
}

inline uint64_t ReadStoredObject(Object& object, const TypeTree& tree, const std::vector<uint8_t>& bytes,
                                 uint32_t options = 0)
{
    MemoryCacheReader reader(bytes.data(), bytes.size());
    return ReadObjectWithMatchingRead(object, tree.Root(), reader, 0, bytes.size(), options);
}

// Records every reference a remap pass visits, with the meta flags in force, and answers with
// the mapped ID (the ID itself when it is not mapped).
class RecordingRemapFunctor : public GenerateIDFunctor
{
public:
    struct Visit
    {
        int32_t instanceID;
        uint32_t metaFlags;
        bool operator==(const Visit& o) const { return instanceID == o.instanceID && metaFlags == o.metaFlags; }
    };

    std::vector<Visit> visits;
    std::vector<std::pair<int32_t, int32_t>> mapping;

    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override
    {
        visits.push_back(Visit{instanceID, metaFlags});
        for (const auto& [from, to] : mapping)
        {
            if (from == instanceID)
                return to;
        }
        return instanceID;
    }
};

inline void RemapObject(Object& object, GenerateIDFunctor& functor, bool writeBack, uint32_t options = 0)
{
    IdRemap transfer(options, writeBack);
    transfer.SetGenerateIDFunctor(&functor);
    object.RedirectTransferIdRemap(transfer);
}
