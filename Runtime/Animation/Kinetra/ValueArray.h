#pragma once
#include <cstdint>
#include "Runtime/Animation/Kinetra/KinetraMath.h"
#include "Runtime/Animation/Kinetra/KinetraMemory.h"

namespace kinetra
{
// Value type codes of a table entry, and the array each selects.
enum ValueType : uint32_t
{
    kFloatType = 1,
    kIntType = 3,
    kBoolType = 4,
    kPositionType = 6,
    kQuaternionType = 7,
    kScaleType = 8,
    kTriggerType = 9, // a bool
};

// Which value ID sits at which index of which typed array.
struct ValueTableEntry
{
    uint32_t id = 0;
    uint32_t second = 0; // not read here
    uint32_t type = 0;
    uint32_t index = 0;
};

struct ValueTable
{
    uint32_t count = 0;
    OffsetPtr<ValueTableEntry> entries;

    // The index of the first entry with the ID; -1 when none (or no table, or an empty one).
    static int32_t FindValue(const ValueTable* table, uint32_t id);
};

// Six counted arrays addressed by (type, index): bools, ints, floats, positions, quaternions,
// scales. 144 bytes, as the animation memories store it.
struct ValueArray
{
    uint32_t m_BoolCount = 0;
    OffsetPtr<uint8_t> m_BoolValues;
    uint32_t m_IntCount = 0;
    OffsetPtr<int32_t> m_IntValues;
    uint32_t m_FloatCount = 0;
    OffsetPtr<float> m_FloatValues;
    uint32_t m_PositionCount = 0;
    OffsetPtr<float4> m_PositionValues;
    uint32_t m_QuaternionCount = 0;
    OffsetPtr<float4> m_QuaternionValues;
    uint32_t m_ScaleCount = 0;
    OffsetPtr<float4> m_ScaleValues;

    static constexpr uint64_t kBlobAlignment = 8;
    template<class K>
    void Transfer(K& transfer)
    {
        transfer.Transfer(m_BoolCount, "m_BoolCount");
        transfer.TransferOffsetArray(m_BoolValues.Get(), m_BoolCount, "m_BoolValues");
        transfer.Transfer(m_IntCount, "m_IntCount");
        transfer.TransferOffsetArray(m_IntValues.Get(), m_IntCount, "m_IntValues");
        transfer.Transfer(m_FloatCount, "m_FloatCount");
        transfer.TransferOffsetArray(m_FloatValues.Get(), m_FloatCount, "m_FloatValues");
        transfer.Transfer(m_PositionCount, "m_PositionCount");
        transfer.TransferOffsetArray(m_PositionValues.Get(), m_PositionCount, "m_PositionValues");
        transfer.Transfer(m_QuaternionCount, "m_QuaternionCount");
        transfer.TransferOffsetArray(m_QuaternionValues.Get(), m_QuaternionCount, "m_QuaternionValues");
        transfer.Transfer(m_ScaleCount, "m_ScaleCount");
        transfer.TransferOffsetArray(m_ScaleValues.Get(), m_ScaleCount, "m_ScaleValues");
        transfer.AlignWrite(kBlobAlignment - 1);
    }
};
static_assert(sizeof(ValueArray) == 144, "the stored value array is 144 bytes");

// One flag per int, float, position, quaternion and scale value (the bool slot stays empty).
struct ValueArrayMask
{
    uint32_t m_BoolCount = 0;
    OffsetPtr<uint8_t> m_BoolValues;
    uint32_t m_IntCount = 0;
    OffsetPtr<uint8_t> m_IntValues;
    uint32_t m_FloatCount = 0;
    OffsetPtr<uint8_t> m_FloatValues;
    uint32_t m_PositionCount = 0;
    OffsetPtr<uint8_t> m_PositionValues;
    uint32_t m_QuaternionCount = 0;
    OffsetPtr<uint8_t> m_QuaternionValues;
    uint32_t m_ScaleCount = 0;
    OffsetPtr<uint8_t> m_ScaleValues;

    static void Fill(ValueArrayMask& mask, bool value);
    static void Clear(ValueArrayMask& mask) { Fill(mask, false); }
    static void Copy(ValueArrayMask& destination, const ValueArrayMask& source);
    static void And(ValueArrayMask& destination, const ValueArrayMask& other);
    static void Invert(ValueArrayMask& mask);
};

// One weight per int, float, position, quaternion and scale value (the bool slot stays empty).
struct ValueArrayWeight
{
    uint32_t m_BoolCount = 0;
    OffsetPtr<float> m_BoolValues;
    uint32_t m_IntCount = 0;
    OffsetPtr<float> m_IntValues;
    uint32_t m_FloatCount = 0;
    OffsetPtr<float> m_FloatValues;
    uint32_t m_PositionCount = 0;
    OffsetPtr<float> m_PositionValues;
    uint32_t m_QuaternionCount = 0;
    OffsetPtr<float> m_QuaternionValues;
    uint32_t m_ScaleCount = 0;
    OffsetPtr<float> m_ScaleValues;

    static void Fill(ValueArrayWeight& weights, float value);
};

ValueTable* CreateValueTable(uint32_t type, uint32_t count, memory::Allocator& allocator);
ValueTable* CloneValueTable(const ValueTable& table, uint32_t count, memory::Allocator& allocator);
void DestroyValueTable(ValueTable* table, memory::Allocator& allocator);

ValueArray* CreateValueArray(const ValueTable& table, memory::Allocator& allocator);
void DestroyValueArray(ValueArray* values, memory::Allocator& allocator);
ValueArrayMask* CreateValueArrayMask(const ValueTable& table, memory::Allocator& allocator);
void DestroyValueArrayMask(ValueArrayMask* mask, memory::Allocator& allocator);
ValueArrayWeight* CreateValueArrayWeight(const ValueTable& table, memory::Allocator& allocator);
void DestroyValueArrayWeight(ValueArrayWeight* weights, memory::Allocator& allocator);

// The first min(source, destination) values of each array.
void ValueArrayCopy(const ValueArray& source, ValueArray& destination);
// Positions, quaternions, scales, floats and ints whose mask flag is set.
void ValueArrayCopyMasked(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask);
// Destination entry i takes source entry map[i] (map indexed by destination entry; -1 skips).
void ValueArrayCopyByTable(const ValueTable& sourceTable, const ValueArray& source, const ValueTable& destinationTable,
                           ValueArray& destination, const int32_t* map);
// Source entry i goes to destination entry map[i] (map indexed by source entry; -1 skips).
void ValueArrayCopyToTable(const ValueTable& sourceTable, const ValueArray& source, const ValueTable& destinationTable,
                           ValueArray& destination, const int32_t* map);

// The mixers' weighted sum, one input at a time; ints take the heaviest input.
void ValueArrayAccumulate(ValueArray& sum, ValueArrayWeight& weights, ValueArrayMask& touched, const ValueArray& input,
                          const ValueArrayMask& inputMask, float weight);
// What the inputs left short of weight 1 comes from the defaults; quaternions are normalised.
void ValueArrayFinishAccumulate(ValueArray& sum, const ValueArrayMask& mask, const ValueArrayWeight& weights,
                                const ValueArray* defaults);
// One layer of weight w over what the lower layers produced ("pending" values still come from base).
void ValueArrayBlendLayer(const ValueArray& base, const ValueArray& layer, const ValueArrayMask& layerMask, bool additive,
                          ValueArray& output, ValueArrayMask& pending, float weight);
void ValueArraySubtractReference(const ValueArray& reference, ValueArray& values, const ValueArrayMask& mask);
// Moves the values towards the cycle's start by t, so the stop values become the start values at t = 1.
void ValueArrayLoopCorrection(const ValueArray& start, const ValueArray& stop, ValueArray& values, const ValueArrayMask& mask, float t);
} // namespace kinetra
