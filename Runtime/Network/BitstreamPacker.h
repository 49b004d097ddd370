#pragma once
#include <cstdint>
#include "Runtime/Network/PackedState.h"
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Network/NetworkViewID.h"

namespace RakNet
{
class BitStream;
}

// Writes or reads values one at a time through a bit stream, both sides making the same calls.
// With a new-state buffer every value is compared with its counterpart in the previous state (in
// call order, each in its memory form; past the end of the previous state a value counts as 0):
// an unchanged value costs one 0 bit, a changed one a 1 bit and the value, and the new state
// records what the receiver holds afterwards. A float within maxDelta keeps the previous value in
// the new state, so small drifts add up until they pass the threshold. Bools always travel as one
// bit. Without a new state every value is written or read as it is.
class BitstreamPacker
{
public:
    BitstreamPacker(RakNet::BitStream& stream, PackedState* newState, const uint8_t* prevData, int prevSize,
                    bool reading);
    // No state buffers.
    BitstreamPacker(RakNet::BitStream& stream, bool reading);
    BitstreamPacker(const BitstreamPacker&) = delete;
    BitstreamPacker& operator=(const BitstreamPacker&) = delete;

    void Serialize(float& value, float maxDelta = 0.0f);
    void Serialize(Vector3f& value, float maxDelta = 0.0f);
    void Serialize(Quaternionf& value, float maxDelta = 0.0f);
    void Serialize(bool& value);
    void Serialize(int32_t& value);
    void Serialize(uint8_t& value);
    void Serialize(NetworkViewID& value);
    // Raw bytes, without state buffers only (with them the call does nothing and reading fails).
    void Serialize(uint8_t* buffer, int length);

    bool IsReading() const { return m_Reading; }
    bool IsWriting() const { return !m_Reading; }
    // Writing: at least one value went out as changed (or without delta).
    bool HasChanged() const { return m_Changed; }
    // Reading: no value ran out of bits.
    bool IsReadOK() const { return m_ReadOK; }
    RakNet::BitStream& GetStream() { return m_Stream; }

private:
    template<class T>
    T PreviousValue();
    template<class T>
    void Store(const T& value);
    template<class T, class Equal, class WriteValue, class ReadValue>
    void SerializeDelta(T& value, Equal equal, WriteValue write, ReadValue read);

    RakNet::BitStream& m_Stream;
    int m_ReadPos = 0;
    const uint8_t* m_PrevData = nullptr;
    int m_PrevSize = 0;
    PackedState* m_NewState = nullptr;
    int m_WritePos = 0;
    bool m_Changed = false;
    bool m_Reading = false;
    bool m_ReadOK = true;
};
