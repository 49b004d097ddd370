#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>
#include "Runtime/Core/Foundation/Threads/ThreadedRingStream.h"
#include "Runtime/GfxDevice/threaded/GfxCommands.h"

// How the client writes command fields and the worker reads them back: the same sizes and
// alignments on both sides, so that both wrap the ring at the same places.
//  - every position is a multiple of 4;
//  - a field of 4 bytes or fewer takes one 4-byte slot (bools and bytes in its first byte);
//  - an 8-byte field (a pointer, a 64-bit integer) starts at the next multiple of 8;
//  - a record takes its size raised to a multiple of 4, from the next multiple of 8 when it holds
//    8-byte members;
//  - inline bytes take their length raised to a multiple of 4.
namespace gfxstream
{
constexpr int SlotSize(int size) { return (size + 3) & ~3; }
template<class T> constexpr int RecordAlignment() { return alignof(T) >= 8 ? 8 : 4; }

template<class T>
void WriteField(ThreadedRingStream& stream, const T& value)
{
    static_assert(std::is_trivially_copyable_v<T> && (sizeof(T) <= 4 || sizeof(T) == 8));
    constexpr int slot = sizeof(T) <= 4 ? 4 : 8;
    std::memcpy(stream.GetWriteDataPointer(slot, slot), &value, sizeof(T));
}

template<class T>
T ReadField(ThreadedRingStream& stream)
{
    static_assert(std::is_trivially_copyable_v<T> && (sizeof(T) <= 4 || sizeof(T) == 8));
    constexpr int slot = sizeof(T) <= 4 ? 4 : 8;
    T value;
    std::memcpy(&value, stream.GetReadDataPointer(slot, slot), sizeof(T));
    return value;
}

// An 8-byte field at the current position, without aligning it.
inline void WriteUnaligned64(ThreadedRingStream& stream, uint64_t value) { std::memcpy(stream.GetWriteDataPointer(8, 4), &value, 8); }
inline uint64_t ReadUnaligned64(ThreadedRingStream& stream)
{
    uint64_t value;
    std::memcpy(&value, stream.GetReadDataPointer(8, 4), 8);
    return value;
}

inline void WriteCommand(ThreadedRingStream& stream, GfxCommand command) { WriteField<uint32_t>(stream, command); }

// Reserves a record in place; the caller fills every field it means to send.
template<class T>
T& WriteRecordInPlace(ThreadedRingStream& stream)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return *static_cast<T*>(stream.GetWriteDataPointer(SlotSize(sizeof(T)), RecordAlignment<T>()));
}

template<class T>
void WriteRecord(ThreadedRingStream& stream, const T& record)
{
    std::memcpy(&WriteRecordInPlace<T>(stream), &record, sizeof(T));
}

// The record where it lies in the stream: valid until the reader releases it.
template<class T>
const T& ReadRecord(ThreadedRingStream& stream)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return *static_cast<const T*>(stream.GetReadDataPointer(SlotSize(sizeof(T)), RecordAlignment<T>()));
}

// count contiguous items, from the alignment of their type.
template<class T>
T* WriteArrayInPlace(ThreadedRingStream& stream, int count)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return static_cast<T*>(stream.GetWriteDataPointer(SlotSize(static_cast<int>(sizeof(T)) * count), RecordAlignment<T>()));
}
template<class T>
void WriteArray(ThreadedRingStream& stream, const T* items, int count)
{
    T* destination = WriteArrayInPlace<T>(stream, count);
    if (count > 0)
        std::memcpy(destination, items, sizeof(T) * static_cast<size_t>(count));
}
template<class T>
const T* ReadArray(ThreadedRingStream& stream, int count)
{
    return static_cast<const T*>(stream.GetReadDataPointer(SlotSize(static_cast<int>(sizeof(T)) * count), RecordAlignment<T>()));
}

inline void WriteInlineBytes(ThreadedRingStream& stream, const void* data, int size)
{
    void* destination = stream.GetWriteDataPointer(SlotSize(size), 4);
    if (size > 0)
        std::memcpy(destination, data, static_cast<size_t>(size));
}
inline const void* ReadInlineBytes(ThreadedRingStream& stream, int size) { return stream.GetReadDataPointer(SlotSize(size), 4); }

// A name's bytes with their terminating zero, padded to 4; the length (terminator included) travels
// in the payload before them.
inline uint32_t NameLength(const char* name) { return static_cast<uint32_t>(std::strlen(name != nullptr ? name : "") + 1); }
inline void WriteName(ThreadedRingStream& stream, const char* name, uint32_t length)
{
    WriteInlineBytes(stream, name != nullptr ? name : "", static_cast<int>(length));
}
inline const char* ReadName(ThreadedRingStream& stream, uint32_t length) { return static_cast<const char*>(ReadInlineBytes(stream, static_cast<int>(length))); }

// Data of any size in chunks: the size word, then each chunk (at most 4096 bytes) and the marker
// 1234, each chunk submitted as soon as it is written.
inline void WriteStreamed(ThreadedRingStream& stream, const void* data, size_t size)
{
    stream.WriteStreamingData(data, static_cast<int>(size), 4, kGfxStreamingChunkSize);
}
inline void ReadStreamed(ThreadedRingStream& stream, void* destination, size_t size)
{
    stream.ReadStreamingData(destination, static_cast<int>(size), 4, kGfxStreamingChunkSize);
}

// The three forms of a data block, which writer and reader choose from the same facts.
enum class DataBlockForm
{
    kByPointer,
    kStreamed,
    kInline,
};
inline DataBlockForm ChooseDataBlockForm(size_t size, bool byPointer, int streamHalfSize, bool displayList)
{
    if (byPointer)
        return DataBlockForm::kByPointer;
    if (!displayList && size > static_cast<size_t>(streamHalfSize))
        return DataBlockForm::kStreamed;
    return DataBlockForm::kInline;
}
}
