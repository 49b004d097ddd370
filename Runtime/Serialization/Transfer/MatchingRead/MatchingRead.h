#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Memory/MemoryLabel.h"
#include "Runtime/Serialization/Transfer/ByteSwap.h"
#include "Runtime/Serialization/Transfer/CacheReader.h"
#include "Runtime/Serialization/Transfer/MatchingRead/BasicTypeConversions.h"
#include "Runtime/Serialization/Transfer/MatchingRead/FieldRenames.h"
#include "Runtime/Serialization/Transfer/SerializeTraits.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"
#include "Runtime/Serialization/Transfer/TypeTree.h"

// What BeginField found for the requested field.
enum MatchingFieldResult : int32_t
{
    kMatchingFieldNotStored = 0,     // skip the field and do not end it
    kMatchingFieldRead = 1,          // stored with the requested type: read it natively
    kMatchingFieldReadFixedSize = 2, // as 1, and its elements lie at computed positions
    kMatchingFieldConvert = -1,      // stored with another type: call the conversion, if any
};

// BeginField flag: accept the stored node whatever its type name.
inline constexpr uint32_t kMatchingIgnoreTypeName = 0x1;

// The transfer kind that reads data whose stored layout (a TypeTree, usually from the file)
// differs from the running one. A stack mirrors the routine's open fields; each BeginField looks
// the name up among the children of the stored node of the open field (then under its former
// names), finds where that child's bytes lie by walking the stored layout, and says how to read
// it. Values are read at absolute stream positions, so the routine may ask for fields in any
// order; fields the routine does not ask for are passed over and fields missing from the data
// keep their values.
//
// Stored layouts and counts come from files and are not trusted: every position is checked
// against the cursor's allowed range before it is read, and a stored element count is checked
// against the bytes that remain before anything is allocated for it. A violation reports the
// corrupted file once (the cursor's message) and reads zeros from then on.
//
// One context per object read, on one thread.
class MatchingRead
{
public:
    MatchingRead();
    ~MatchingRead() = default;
    MatchingRead(const MatchingRead&) = delete;
    MatchingRead& operator=(const MatchingRead&) = delete;

    static constexpr bool IsReading() { return true; }
    static constexpr bool IsWriting() { return false; }
    static constexpr bool IsTreeBuild() { return false; }
    static constexpr bool IsRemapping() { return false; }

    uint32_t GetOptions() const { return m_Options; }
    MemoryLabel GetMemoryLabel() const { return m_MemoryLabel; }
    CacheReaderCursor& GetCursor() { return m_Cursor; }
    bool IsByteSwapped() const { return (m_Options & kTransferSwapByteOrder) != 0; }

    // The stored root, the stream position of the object's first byte, the options and the label
    // of the object. The caller then starts the cursor on the object's bytes, runs the routine
    // inside the root field "Base" and ends the cursor.
    void Start(const TypeTreeIterator& storedRoot, int64_t basePosition, uint32_t options, MemoryLabel memoryLabel);

    // The field protocol. Every non-zero BeginField is matched by one EndField, every non-zero
    // BeginArrayField by one EndArrayField.
    int32_t BeginField(const char* name, const char* expectedType, ConversionFunction* conversion, uint32_t flags);
    void EndField();
    // Opens the array and reads its stored "size" into count (count keeps the caller's value
    // when no size is stored; a count that cannot fit in the remaining bytes becomes 0).
    int32_t BeginArrayField(const char* name, const char* expectedType, int32_t& count);
    void EndArrayField();
    void SetVersion(int16_t version);
    // Positions come from the stored layout, so alignment needs no action here.
    void Align() {}
    void AddMetaFlagsToCurrentNode(uint32_t) {}

    bool IsCurrentVersion() const;
    bool IsVersion(int16_t version) const;
    bool IsVersionAtMost(int16_t version) const;
    // False after a BeginField that did not find its field, until the next EndField.
    bool DidReadLastField() const { return m_DidReadLastField != 0; }
    // Replaces the open field's expected type, under which former field names are looked up.
    void SetExpectedType(const char* typeName);

    // Typeless byte blocks: the count (the cursor is left after it), then the bytes.
    void ReadTypelessDataSize(uint32_t& count, const char* name);
    void ReadTypelessData(uint32_t count, void* destination);

    // The open field's value at its stored position, byte-swapped when the data is. A stored
    // bool is normalised to 0 or 1.
    template<class T>
    void ReadStoredValue(T& value) { ReadValueAt(value, GetFieldPosition()); }

    template<class T>
    void ReadValueAt(T& value, int64_t position)
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            uint8_t byte = 0;
            ReadBytesAt(&byte, position, 1);
            value = byte != 0;
        }
        else
        {
            if (IsReadable(position, sizeof(T)))
                m_Cursor.ReadAt(value, static_cast<uint64_t>(position));
            else
                std::memset(&value, 0, sizeof(T));
            if (IsByteSwapped())
                value = SwapBytes(value);
        }
    }

    // size bytes at an absolute position, never swapped; zeros where the range does not allow.
    void ReadBytesAt(void* destination, int64_t position, uint64_t size);

    // One named field of any type: found, converted or skipped.
    template<class T>
    void Transfer(T& data, const char* name, uint32_t metaFlags = 0)
    {
        (void)metaFlags; // meta flags describe the running layout only
        ConversionFunction conversion = nullptr;
        const int32_t result = BeginField(name, SerializeTraits<T>::GetTypeString(), &conversion, 0);
        if (result == kMatchingFieldNotStored)
            return;
        if (result > 0)
            SerializeTraits<T>::Transfer(data, *this);
        else if (conversion != nullptr)
            conversion(&data, *this);
        EndField();
    }

    template<class T>
    void TransferWithOwnFlags(T& data, const char* name, uint32_t metaFlags, uint32_t)
    {
        Transfer(data, name, metaFlags);
    }

    template<class T>
    void TransferBasicData(T& data) { ReadStoredValue(data); }

    template<class T>
    void TransferSTLStyleArray(dynamic_array<T>& data, uint32_t = 0) { TransferArrayElements(data, 0); }

    // The array shape of every sequence: "Array" with "size" and "data" elements, which are
    // requested with elementFlags (kMatchingIgnoreTypeName or 0).
    template<class T>
    void TransferArrayElements(dynamic_array<T>& data, uint32_t elementFlags);

    // A container without storage takes the transfer's memory label before it grows.
    template<class T>
    void PrepareArrayStorage(dynamic_array<T>& data)
    {
        if (data.capacity() == 0 && data.get_label() != m_MemoryLabel)
            data = dynamic_array<T>(m_MemoryLabel);
    }

    // The open field: its stored node, its absolute stream position, the number of open fields.
    TypeTreeIterator GetFieldNode() const { return m_Top != nullptr ? m_Top->node : TypeTreeIterator(); }
    int64_t GetFieldPosition() const { return m_Top != nullptr ? m_Top->position : 0; }
    uint64_t GetOpenFieldCount() const { return m_FieldStack.size(); }

    // Moves the open field (an element matched on the fixed-size path) to element index of its
    // array, elementSize bytes apart from basePosition.
    void MoveFieldToElement(int64_t basePosition, int64_t index, int64_t elementSize);
    // Back to element 0 of the open array, for a routine that looked its first "data" up once
    // and now looks every element up on its own.
    void RestartArrayElements()
    {
        if (m_TopArray != nullptr)
            m_TopArray->elementIndex = 0;
    }

    // False, after reporting the corrupted file, when position is outside the allowed range or
    // fewer than size bytes remain after it.
    bool CheckReadable(int64_t position, uint64_t size);

private:
    struct FieldEntry
    {
        TypeTreeIterator node;
        const char* expectedType;
        int64_t position;
        int32_t expectedVersion;
        int64_t childPosition;
        TypeTreeIterator child;
    };

    struct ArrayEntry
    {
        int32_t elementIndex;
        int64_t cachedPosition;
        int32_t cachedIndex;
        // The field stack size when the array was opened: its "Array" entry is the top then.
        uint64_t ownerDepth;
    };

    bool IsReadable(int64_t position, uint64_t size) const
    {
        const uint64_t end = m_Cursor.GetRangeEnd();
        return position >= 0 && static_cast<uint64_t>(position) >= m_Cursor.GetRangeBegin() &&
               static_cast<uint64_t>(position) <= end && size <= end - static_cast<uint64_t>(position);
    }

    void PushField(const TypeTreeIterator& node, const char* expectedType, int64_t position);
    // Walks the siblings from (child, position) for name or one of its former names.
    TypeTreeIterator FindSibling(TypeTreeIterator child, int64_t& position, const char* name,
                                 const FormerFieldNames* formerNames);
    int64_t ElementPosition(const TypeTreeIterator& element, int64_t firstPosition);
    // The position after the node's stored bytes.
    int64_t WalkStoredNode(const TypeTreeIterator& node, int64_t position);
    int64_t WalkElements(const TypeTreeIterator& element, int64_t position, int64_t count);
    int32_t ReadStoredCount(int64_t position);
    bool AcceptStoredCount(int32_t count, const TypeTreeIterator& element, int64_t position);
    bool IsPastRange(int64_t position) const
    {
        return position < 0 || static_cast<uint64_t>(position) > m_Cursor.GetRangeEnd();
    }

    uint32_t m_Options = 0;
    MemoryLabel m_MemoryLabel = kMemDefault;
    CacheReaderCursor m_Cursor;
    int64_t m_BasePosition = 0;
    TypeTreeIterator m_StoredRoot;
    FieldEntry* m_Top = nullptr;
    ArrayEntry* m_TopArray = nullptr;
    dynamic_array<FieldEntry> m_FieldStack;
    dynamic_array<ArrayEntry> m_ArrayStack;
    uint8_t m_DidReadLastField = 0;
};

// The fewest stream bytes a stored node occupies (at least the array counts of its arrays);
// used to check stored element counts against the remaining bytes.
uint64_t MinimumStoredLength(const TypeTreeIterator& node);

template<class T>
void MatchingRead::TransferArrayElements(dynamic_array<T>& data, uint32_t elementFlags)
{
    int32_t count = static_cast<int32_t>(data.size());
    if (BeginArrayField("Array", "Array", count) == kMatchingFieldNotStored)
        return;
    PrepareArrayStorage(data);
    data.resize_initialized(static_cast<uint64_t>(count));
    if (count > 0)
    {
        const int32_t first = BeginField("data", SerializeTraits<T>::GetTypeString(), nullptr, elementFlags);
        if (first == kMatchingFieldReadFixedSize)
        {
            const int64_t base = GetFieldPosition();
            const int64_t elementSize = GetFieldNode().GetNode()->byteSize;
            for (int32_t i = 0; i < count; ++i)
            {
                MoveFieldToElement(base, i, elementSize);
                SerializeTraits<T>::Transfer(data[i], *this);
            }
            EndField();
        }
        else if (first != kMatchingFieldNotStored)
        {
            EndField();
            m_TopArray->elementIndex = 0;
            for (int32_t i = 0; i < count; ++i)
            {
                ConversionFunction conversion = nullptr;
                const int32_t result = BeginField("data", SerializeTraits<T>::GetTypeString(), &conversion, elementFlags);
                if (result == kMatchingFieldNotStored)
                    continue;
                if (result > 0)
                    SerializeTraits<T>::Transfer(data[i], *this);
                else if (conversion != nullptr)
                    conversion(&data[i], *this);
                EndField();
            }
        }
    }
    EndArrayField();
}
