/*
 * Carries values between variables and a bit stream, in the direction fixed at construction.
 * Nearly every typed overload ends in SerializeDelta, which reads the old state through
 * PreviousValue and appends to the new one through Store. The old state holds no type tags, so a
 * changed order or type of calls shifts the offset of what follows. A failed read does not stop
 * the sequence: it clears m_ReadOK, which nothing here sets again, so one check after the last
 * call covers them all.
 */
#include "Runtime/Network/BitstreamPacker.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Platform/NetKit/BitStream.h"

// A null prevData forces the size to 0, so PreviousValue never copies from it.
BitstreamPacker::BitstreamPacker(RakNet::BitStream& stream, PackedState* newState, const uint8_t* prevData,
                                 int prevSize, bool reading)
    : m_Stream(stream), m_PrevData(prevData), m_PrevSize(prevData != nullptr ? prevSize : 0), m_NewState(newState),
      m_Reading(reading)
{
    // The new state is written from its start; it usually holds as much as the previous one.
    if (m_NewState != nullptr)
    {
        m_NewState->clear();
        m_NewState->reserve(size_t(std::max(m_PrevSize, 64)));
    }
}

// Leaves m_NewState null, which the overloads test to choose the path without change bits.
BitstreamPacker::BitstreamPacker(RakNet::BitStream& stream, bool reading) : m_Stream(stream), m_Reading(reading)
{
}

template<class T>
T BitstreamPacker::PreviousValue()
{
    T value{};
    if (m_ReadPos + int(sizeof(T)) <= m_PrevSize)
        std::memcpy(&value, m_PrevData + m_ReadPos, sizeof(T));
    // Advances even when nothing was copied. With 6 old bytes, a second float would end at 8 and
    // counts as 0; if the position stayed at 4, a following uint8_t would pick up byte 4, part of
    // another value.
    m_ReadPos += int(sizeof(T));
    return value;
}

template<class T>
void BitstreamPacker::Store(const T& value)
{
    m_NewState->Append(&value, sizeof(T));
    m_WritePos += int(sizeof(T));
}

// The change-bit scheme shared by every value but bool.
template<class T, class Equal, class WriteValue, class ReadValue>
void BitstreamPacker::SerializeDelta(T& value, Equal equal, WriteValue write, ReadValue read)
{
    if (m_NewState == nullptr)
    {
        if (m_Reading)
        {
            // Reads into a copy, so a failed read leaves the caller's value as it was.
            T read_ = value;
            if (read(read_))
                value = read_;
            else
                m_ReadOK = false;
        }
        else
        {
            write(value);
            m_Changed = true;
        }
        return;
    }
    const T previous = PreviousValue<T>();
    if (!m_Reading)
    {
        if (equal(value, previous))
        {
            m_Stream.WriteBit(false);
            // Stores the old value, not the current one. With maxDelta 0.5 and 1.0 stored, 1.4
            // sends a 0 bit and keeps 1.0; a later 1.6 is then 0.6 away and goes out.
            Store(previous);
        }
        else
        {
            m_Stream.WriteBit(true);
            write(value);
            Store(value);
            m_Changed = true;
        }
        return;
    }
    bool changed = false;
    if (!m_Stream.ReadBit(changed))
    {
        m_ReadOK = false;
        value = previous;
    }
    else if (changed)
    {
        T read_ = previous;
        if (!read(read_))
            m_ReadOK = false;
        value = read_;
    }
    else
        value = previous;
    // Runs after failed reads too, so the new state keeps the same layout.
    Store(value);
}

void BitstreamPacker::Serialize(float& value, float maxDelta)
{
    // A NaN difference fails the comparison, so a NaN is sent as changed each time, even at an
    // infinite maxDelta.
    SerializeDelta(
        value, [maxDelta](float a, float b) { return std::fabs(a - b) <= maxDelta; },
        [this](float v) { m_Stream.Write(v); }, [this](float& v) { return m_Stream.Read(v); });
}

void BitstreamPacker::Serialize(Vector3f& value, float maxDelta)
{
    // Each axis has its own change bit and threshold, so an unchanged vector costs three bits.
    Serialize(value.x, maxDelta);
    Serialize(value.y, maxDelta);
    Serialize(value.z, maxDelta);
}

void BitstreamPacker::Serialize(Quaternionf& value, float maxDelta)
{
    Serialize(value.x, maxDelta);
    Serialize(value.y, maxDelta);
    Serialize(value.z, maxDelta);
    Serialize(value.w, maxDelta);
}

void BitstreamPacker::Serialize(bool& value)
{
    if (m_NewState == nullptr)
    {
        if (m_Reading)
        {
            if (!m_Stream.ReadBit(value))
                m_ReadOK = false;
        }
        else
        {
            m_Stream.WriteBit(value);
            m_Changed = true;
        }
        return;
    }
    // Takes a whole byte in the state though one bit on the wire; the old value only decides
    // m_Changed when writing and is the fallback when a read fails.
    const uint8_t previous = PreviousValue<uint8_t>();
    if (m_Reading)
    {
        bool read = previous != 0;
        if (!m_Stream.ReadBit(read))
            m_ReadOK = false;
        value = read;
    }
    else
    {
        m_Stream.WriteBit(value);
        if ((previous != 0) != value)
            m_Changed = true;
    }
    Store(uint8_t(value ? 1 : 0));
}

void BitstreamPacker::Serialize(int32_t& value)
{
    SerializeDelta(
        value, [](int32_t a, int32_t b) { return a == b; }, [this](int32_t v) { m_Stream.Write(v); },
        [this](int32_t& v) { return m_Stream.Read(v); });
}

void BitstreamPacker::Serialize(uint8_t& value)
{
    SerializeDelta(
        value, [](uint8_t a, uint8_t b) { return a == b; }, [this](uint8_t v) { m_Stream.Write(v); },
        [this](uint8_t& v) { return m_Stream.Read(v); });
}

void BitstreamPacker::Serialize(NetworkViewID& value)
{
    SerializeDelta(
        value, [](const NetworkViewID& a, const NetworkViewID& b) { return a == b; },
        [this](const NetworkViewID& v) { v.Write(m_Stream); }, [this](NetworkViewID& v) { return v.Read(m_Stream); });
}

void BitstreamPacker::Serialize(uint8_t* buffer, int length)
{
    if (m_NewState != nullptr || buffer == nullptr || length <= 0)
    {
        // A zero or negative length is a no-op that leaves m_ReadOK alone.
        if (m_Reading && length > 0)
            m_ReadOK = false;
        return;
    }
    if (m_Reading)
    {
        if (!m_Stream.ReadBytes(buffer, size_t(length)))
            m_ReadOK = false;
    }
    else
    {
        m_Stream.WriteBytes(buffer, size_t(length));
        m_Changed = true;
    }
}
