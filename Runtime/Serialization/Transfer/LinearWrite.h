/*
 * Turns the calls of a transfer routine into a plain byte stream on a CacheWriterCursor. Transfer
 * passes a value to its SerializeTraits, and basic values, arrays and raw bytes end in the
 * cursor's Write. The stream carries no names or types, so a reader has to make matching calls in
 * the same order. The cursor needs InitWrite before the first value and EndWrite after the last.
 */
#pragma once
#include <cstdint>
#include "Runtime/Serialization/Transfer/CacheWriter.h"
#include "Runtime/Serialization/Transfer/IgnoresFieldStructure.h"
#include "Runtime/Serialization/Transfer/SerializeTraits.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"

// Writes the field values in declaration order in this machine's byte order, with nothing
// between them but the alignment the routines ask for.
class LinearWrite : public IgnoresFieldStructure
{
public:
    // secondSetting is passed by object cloning (-2) and otherwise not interpreted.
    explicit LinearWrite(uint32_t options = 0, int32_t secondSetting = 0) : m_Options(options), m_SecondSetting(secondSetting) {}

    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return true; }
    static constexpr bool IsTreeBuild() { return false; }
    static constexpr bool IsRemapping() { return false; }
    static constexpr bool IsSwapped() { return false; }

    uint32_t GetOptions() const { return m_Options; }
    int32_t GetSecondSetting() const { return m_SecondSetting; }
    CacheWriterCursor& GetCursor() { return m_Cursor; }

    void Align() { m_Cursor.Align4(); }

    template<class T>
    void Transfer(T& data, const char* = nullptr, uint32_t = 0) { SerializeTraits<T>::Transfer(data, *this); }
    template<class T>
    void TransferWithOwnFlags(T& data, const char*, uint32_t, uint32_t) { SerializeTraits<T>::Transfer(data, *this); }

    template<class T>
    void TransferBasicData(T& data) { m_Cursor.Write(data); }
    template<class T>
    void WriteValue(const T& data) { m_Cursor.Write(data); }
    void WriteRaw(const void* source, uint64_t size) { m_Cursor.Write(source, size); }

    void WriteTypelessDataSize(uint32_t count, const char* = nullptr) { m_Cursor.Write(count); }
    // The size is not written here, so WriteTypelessDataSize has to come before. Padding is added
    // even for a count of 0, because the linear reads align in that case too.
    void WriteTypelessData(uint32_t count, const void* source)
    {
        if (count != 0)
            m_Cursor.Write(source, count);
        m_Cursor.Align4();
    }

    template<class T>
    void TransferSTLStyleArray(dynamic_array<T>& data, uint32_t = 0)
    {
        const int32_t count = static_cast<int32_t>(data.size());
        m_Cursor.Write(count);
        // Raw-copyable elements go out as one memory image; others pass through their traits one
        // by one.
        if constexpr (SerializeTraits<T>::kIsRawCopyable)
        {
            if (count != 0)
                m_Cursor.Write(data.data(), data.size() * sizeof(T));
        }
        else
        {
            for (T& element : data)
                SerializeTraits<T>::Transfer(element, *this);
        }
        // Padding follows the whole array, not each element: where it applies, a count and three
        // 1-byte elements from a block's start take 4 + 3 + 1 bytes.
        if constexpr (kArrayNeedsAlignAfter<T>)
            Align();
    }

private:
    uint32_t m_Options;
    int32_t m_SecondSetting;
    CacheWriterCursor m_Cursor;
};
