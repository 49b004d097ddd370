#pragma once
#include <cstdint>
#include <cstring>
#include "Runtime/Core/Foundation/Memory/MemoryLabel.h"
#include "Runtime/Serialization/Transfer/IgnoresFieldStructure.h"
#include "Runtime/Serialization/Transfer/CacheReader.h"
#include "Runtime/Serialization/Transfer/SerializeTraits.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"

// Shared by the two linear read kinds: the field calls do nothing (values are found by position
// only) and a stored element count is checked against the remaining bytes before the container
// is resized.
class LinearReadBase : public IgnoresFieldStructure
{
public:
    static constexpr bool IsReading() { return true; }
    static constexpr bool IsWriting() { return false; }
    static constexpr bool IsTreeBuild() { return false; }
    static constexpr bool IsRemapping() { return false; }

    uint32_t GetOptions() const { return m_Options; }
    MemoryLabel GetMemoryLabel() const { return m_MemoryLabel; }
    CacheReaderCursor& GetCursor() { return m_Cursor; }

    void Align() { m_Cursor.Align4(); }
    void ReadRaw(void* destination, uint64_t size) { m_Cursor.Read(destination, size); }

    // Reads count bytes, or skips them when destination is null, then aligns (also when count is 0).
    void ReadTypelessData(uint32_t count, void* destination)
    {
        if (count != 0)
        {
            if (destination != nullptr)
                m_Cursor.Read(destination, count);
            else
                m_Cursor.Skip(count);
        }
        m_Cursor.Align4();
    }

    // A container without storage takes the transfer's memory label before it grows.
    template<class T>
    void PrepareArrayStorage(dynamic_array<T>& data)
    {
        if (data.capacity() == 0 && data.get_label() != m_MemoryLabel)
            data = dynamic_array<T>(m_MemoryLabel);
    }

    // An array the file keeps in its resource image. Elements stored as they lie in memory and
    // aligned there become a view of the image (not owned by the array); a swapped read or a
    // misaligned offset copies them, swapping each basic value; other element types cannot be kept
    // in an image and read as none.
    template<class T>
    void ReadArrayFromResourceImage(dynamic_array<T>& data, bool swapped)
    {
        int32_t count = 0;
        const uint8_t* elements = m_Cursor.ReadResourceImageArray(count, sizeof(T), swapped);
        PrepareArrayStorage(data);
        data.resize_uninitialized(0);
        if constexpr (SerializeTraits<T>::kIsRawCopyable)
        {
            if (elements == nullptr)
                return;
            const bool aligned = reinterpret_cast<uintptr_t>(elements) % alignof(T) == 0;
            if (!swapped && aligned)
            {
                // The image outlives the objects read from it; the view is never written through.
                T* first = reinterpret_cast<T*>(const_cast<uint8_t*>(elements));
                data.assign_external(first, first + count);
                return;
            }
            if (swapped && !SerializeTraits<T>::kIsBasicType)
                return;
            data.resize_uninitialized(static_cast<uint64_t>(count));
            std::memcpy(data.data(), elements, static_cast<size_t>(count) * sizeof(T));
            if constexpr (SerializeTraits<T>::kIsBasicType && sizeof(T) > 1)
                if (swapped)
                    for (T& element : data)
                        element = SwapBytes(element);
        }
    }

protected:
    LinearReadBase(uint32_t options, MemoryLabel memoryLabel) : m_Options(options), m_MemoryLabel(memoryLabel) {}
    LinearReadBase(CacheReaderBlockState& state, uint32_t options, MemoryLabel memoryLabel)
        : m_Options(options), m_MemoryLabel(memoryLabel), m_Cursor(state) {}

    // A stored byte count the rest of the data cannot hold reads as 0 and marks the read out of
    // bounds, before any caller sizes a buffer by it.
    void AcceptTypelessCount(uint32_t& count)
    {
        const int32_t stored = count > INT32_MAX ? -1 : static_cast<int32_t>(count);
        if (!m_Cursor.AcceptStoredCount(stored, 1))
            count = 0;
    }

    uint32_t m_Options;
    MemoryLabel m_MemoryLabel;
    CacheReaderCursor m_Cursor;
};

// Reads values written by LinearWrite in this machine's byte order.
class LinearRead : public LinearReadBase
{
public:
    explicit LinearRead(uint32_t options = 0, MemoryLabel memoryLabel = kMemDefault) : LinearReadBase(options, memoryLabel) {}
    // Reads through a block state held apart (see CacheReaderCursor).
    explicit LinearRead(CacheReaderBlockState& state, uint32_t options = 0, MemoryLabel memoryLabel = kMemDefault)
        : LinearReadBase(state, options, memoryLabel) {}

    static constexpr bool IsSwapped() { return false; }

    // A record stored as its memory image (a vector, a quaternion) is one read rather than one a
    // component; a small one takes the typed read, which no slow path of a block reader exceeds.
    static constexpr size_t kSmallRecordSize = 64;
    template<class T>
    void Transfer(T& data, const char* = nullptr, uint32_t = 0)
    {
        if constexpr (SerializeTraits<T>::kIsRawCopyable && !SerializeTraits<T>::kIsBasicType && sizeof(T) <= kSmallRecordSize)
            m_Cursor.Read(data);
        else if constexpr (SerializeTraits<T>::kIsRawCopyable && !SerializeTraits<T>::kIsBasicType)
            m_Cursor.Read(static_cast<void*>(&data), sizeof(T));
        else
            SerializeTraits<T>::Transfer(data, *this);
    }
    template<class T>
    void TransferWithOwnFlags(T& data, const char* name, uint32_t flags, uint32_t) { Transfer(data, name, flags); }

    template<class T>
    void TransferBasicData(T& data) { m_Cursor.Read(data); }

    template<class T>
    void ReadValue(T& data) { m_Cursor.Read(data); }

    void ReadTypelessDataSize(uint32_t& count, const char* = nullptr)
    {
        m_Cursor.Read(count);
        AcceptTypelessCount(count);
    }

    template<class T>
    void TransferSTLStyleArray(dynamic_array<T>& data, uint32_t = 0)
    {
        if (m_Cursor.IsInResourceImageMode())
        {
            ReadArrayFromResourceImage(data, false);
            return;
        }
        int32_t count = 0;
        m_Cursor.Read(count);
        if (!m_Cursor.AcceptStoredCount(count, kStoredElementSizeForCountCheck<T>))
            count = 0;
        PrepareArrayStorage(data);
        if constexpr (SerializeTraits<T>::kIsRawCopyable)
        {
            data.resize_uninitialized(static_cast<uint64_t>(count));
            if (count != 0)
                ReadRaw(data.data(), static_cast<uint64_t>(count) * sizeof(T));
        }
        else
        {
            data.resize_initialized(static_cast<uint64_t>(count));
            for (T& element : data)
                SerializeTraits<T>::Transfer(element, *this);
        }
        if constexpr (kArrayNeedsAlignAfter<T>)
            Align();
    }
};

// Reads the same layout written in the other byte order: every value wider than one byte is
// reversed as it is read (the callers decide which values are not, such as the four bytes of a
// 32-bit colour). Arrays are read element by element.
class LinearReadSwapped : public LinearReadBase
{
public:
    explicit LinearReadSwapped(uint32_t options = 0, MemoryLabel memoryLabel = kMemDefault) : LinearReadBase(options, memoryLabel) {}
    explicit LinearReadSwapped(CacheReaderBlockState& state, uint32_t options = 0, MemoryLabel memoryLabel = kMemDefault)
        : LinearReadBase(state, options, memoryLabel) {}

    static constexpr bool IsSwapped() { return true; }

    template<class T>
    void Transfer(T& data, const char* = nullptr, uint32_t = 0) { SerializeTraits<T>::Transfer(data, *this); }
    template<class T>
    void TransferWithOwnFlags(T& data, const char*, uint32_t, uint32_t) { SerializeTraits<T>::Transfer(data, *this); }

    template<class T>
    void TransferBasicData(T& data) { m_Cursor.ReadSwapped(data); }

    template<class T>
    void ReadValue(T& data) { m_Cursor.ReadSwapped(data); }

    void ReadTypelessDataSize(uint32_t& count, const char* = nullptr)
    {
        m_Cursor.ReadSwapped(count);
        AcceptTypelessCount(count);
    }

    template<class T>
    void TransferSTLStyleArray(dynamic_array<T>& data, uint32_t = 0)
    {
        if (m_Cursor.IsInResourceImageMode())
        {
            ReadArrayFromResourceImage(data, true);
            return;
        }
        int32_t count = 0;
        m_Cursor.ReadSwapped(count);
        if (!m_Cursor.AcceptStoredCount(count, kStoredElementSizeForCountCheck<T>))
            count = 0;
        PrepareArrayStorage(data);
        data.resize_initialized(static_cast<uint64_t>(count));
        for (T& element : data)
            SerializeTraits<T>::Transfer(element, *this);
        if constexpr (kArrayNeedsAlignAfter<T>)
            Align();
    }
};
