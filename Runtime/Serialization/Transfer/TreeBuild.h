#pragma once
#include <cstdint>
#include "Runtime/Serialization/Transfer/SerializeTraits.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"
#include "Runtime/Serialization/Transfer/TypeTree.h"

// The transfer kind that describes a layout: each field becomes a node of a TypeTree with its
// byte size and meta flags; no values are read or written. A field address inside the object
// (or inside its managed counterpart) is recorded as the field's byte offset.
class TreeBuild
{
public:
    TreeBuild(TypeTree& tree, uint32_t options, const void* objectBase = nullptr, int32_t objectSize = 0);

    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return false; }
    static constexpr bool IsTreeBuild() { return true; }
    static constexpr bool IsRemapping() { return false; }
    uint32_t GetOptions() const { return m_Options; }

    // The managed instance of a script component; offsets inside it get bit 31.
    void SetManagedRegion(const void* base, int32_t size);

    // The field protocol.
    void BeginField(const char* name, const char* typeName, const void* fieldAddress, uint32_t metaFlags);
    void EndField();
    void BeginArrayField(const char* name, const char* typeName, const void* sizeAddress, uint32_t metaFlags);
    void EndArrayField();
    void SetVersion(int16_t version);
    void Align();
    // ORs flags into the open node without passing them to its later children.
    void AddMetaFlagsToCurrentNode(uint32_t flags);
    // A "TypelessData" array of "UInt8", then Align.
    void TransferTypelessData(const void* sizeAddress, const char* name, uint32_t metaFlags);
    void EndTypelessData(uint32_t, const void*) {}

    template<class T>
    void Transfer(T& data, const char* name, uint32_t metaFlags = 0)
    {
        BeginField(name, SerializeTraits<T>::GetTypeString(), &data, metaFlags);
        SerializeTraits<T>::Transfer(data, *this);
        EndField();
    }

    // Transfer whose own node also carries ownFlags, which its children do not inherit.
    template<class T>
    void TransferWithOwnFlags(T& data, const char* name, uint32_t metaFlags, uint32_t ownFlags)
    {
        BeginField(name, SerializeTraits<T>::GetTypeString(), &data, metaFlags);
        SerializeTraits<T>::Transfer(data, *this);
        AddMetaFlagsToCurrentNode(ownFlags);
        EndField();
    }

    template<class T>
    void TransferBasicData(T&) { CurrentNode().byteSize = static_cast<int32_t>(sizeof(T)); }

    template<class T>
    void TransferSTLStyleArray(dynamic_array<T>& /*data*/, uint32_t metaFlags = 0)
    {
        int32_t count = 0;
        BeginArrayField("Array", "Array", &count, metaFlags);
        T element{};
        Transfer(element, "data");
        EndArrayField();
        if constexpr (kArrayNeedsAlignAfter<T>)
            Align();
    }

    TypeTreeNode& CurrentNode() { return m_Tree->NodeAt(m_Current.GetIndex()); }

private:
    void RecordByteOffset(const TypeTreeIterator& node, const void* fieldAddress);

    uint32_t m_Options;
    TypeTree* m_Tree;
    TypeTreeIterator m_Current;
    const uint8_t* m_ObjectBase;
    int32_t m_ObjectSize;
    const uint8_t* m_ManagedBase = nullptr;
    int32_t m_ManagedSize = 0;
    int32_t m_NextIndex = 0;
};

// Rebuilds tree to describe value: a root "Base" of the value's type name (or the given class
// name) around its transfer, with byte offsets relative to the value.
template<class T>
void BuildTypeTreeOfValue(T& value, TypeTree& tree, uint32_t options, const char* typeName = nullptr)
{
    tree.Reset();
    TreeBuild transfer(tree, options, &value, static_cast<int32_t>(sizeof(T)));
    transfer.BeginField("Base", typeName != nullptr ? typeName : SerializeTraits<T>::GetTypeString(), &value, 0);
    SerializeTraits<T>::Transfer(value, transfer);
    transfer.EndField();
}
