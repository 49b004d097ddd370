#pragma once
#include <cstdint>
#include <cstring>
#include <vector>
#include "Runtime/Serialization/Transfer/MatchingRead/FieldRenames.h"
#include "Runtime/Serialization/Transfer/MatchingRead/MatchingReadValue.h"
#include "Runtime/Serialization/Transfer/TreeBuild.h"
#include "Runtime/Serialization/Transfer/ValueSerialization.h"

// What a stored object looks like to the reader: its layout and its linear stream.
struct StoredData
{
    TypeTree tree;
    dynamic_array<uint8_t> bytes{kMemTempAlloc};
};

// Writes value the way an older build of the class would have stored it.
template<class T>
StoredData StoreValue(T& value, uint32_t options = 0)
{
    StoredData stored;
    BuildTypeTreeOfValue(value, stored.tree, options);
    SaveValueToBytes(value, stored.bytes, options);
    return stored;
}

template<class T>
uint64_t ReadStored(T& value, const StoredData& stored, uint32_t options = 0, const char* typeName = nullptr)
{
    return ReadValueWithMatchingRead(value, stored.tree, stored.bytes.data(), stored.bytes.size(), options,
                                     kMemDefault, typeName);
}

// A stored layout of one basic field "v" under the root "Base" of type "Probe".
inline TypeTree MakeSingleFieldTree(const char* storedType, int32_t byteSize)
{
    TypeTree tree;
    const TypeTreeIterator root = tree.Root();
    tree.SetNameString(root, "Base");
    tree.SetTypeString(root, "Probe");
    tree.NodeAt(0).byteSize = byteSize;
    const TypeTreeIterator field = tree.AddChild(root);
    tree.SetNameString(field, "v");
    tree.SetTypeString(field, storedType);
    tree.NodeAt(field.GetIndex()).byteSize = byteSize;
    return tree;
}

template<class T>
struct Probe
{
    T v;
    static const char* GetTypeString() { return "Probe"; }
    template<class K>
    void Transfer(K& transfer) { transfer.Transfer(v, "v"); }
};

template<class T>
T ReadProbe(const TypeTree& tree, const std::vector<uint8_t>& bytes, T initial, uint32_t options = 0)
{
    Probe<T> probe{initial};
    ReadValueWithMatchingRead(probe, tree, bytes.data(), bytes.size(), options);
    return probe.v;
}

template<class T>
std::vector<uint8_t> BytesOf(T value)
{
    std::vector<uint8_t> bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

// The conversions are registered by the persistent manager in the engine, the former field names
// by the class initialisers; the tests register the conversions and the one former name their
// records use (a "MeshFilter" stored with "m_LodMesh").
inline void RegisterMatchingReadTables()
{
    RegisterBasicTypeConversions();
    RegisterFieldRename("MeshFilter", "m_LodMesh", "m_Mesh");
}
