#include "Runtime/Animation/Kinetra/ValueArray.h"
#include <algorithm>

namespace kinetra
{
namespace
{
constexpr size_t kRecordAlignment = 8;
constexpr size_t kFlagAlignment = 1;
constexpr size_t kScalarAlignment = 4;
constexpr size_t kVectorAlignment = 16;

struct TypeCounts
{
    uint32_t bools = 0, ints = 0, floats = 0, positions = 0, quaternions = 0, scales = 0;
};

TypeCounts CountTypes(const ValueTable& table)
{
    TypeCounts counts;
    const ValueTableEntry* entries = table.entries.Get();
    for (uint32_t i = 0; i < table.count; ++i)
    {
        switch (entries[i].type)
        {
            case kBoolType:
            case kTriggerType: ++counts.bools; break;
            case kIntType: ++counts.ints; break;
            case kFloatType: ++counts.floats; break;
            case kPositionType: ++counts.positions; break;
            case kQuaternionType: ++counts.quaternions; break;
            case kScaleType: ++counts.scales; break;
            default: break;
        }
    }
    return counts;
}

template<class T>
void FreeArray(OffsetPtr<T>& values, memory::Allocator& allocator)
{
    if (!values.IsNull())
        allocator.Deallocate(values.Get());
    values.Set(nullptr);
}

template<class Record>
Record* NewRecord(memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(Record), kRecordAlignment);
    return memory != nullptr ? new (memory) Record() : nullptr;
}

// Copies the first min(source, destination) values of one typed array.
template<class T>
void CopyPrefix(uint32_t sourceCount, const OffsetPtr<T>& source, uint32_t destinationCount, const OffsetPtr<T>& destination)
{
    const uint32_t count = std::min(sourceCount, destinationCount);
    if (count == 0)
        return;
    std::copy(source.Get(), source.Get() + count, destination.Get());
}

template<class T>
void CopyMaskedArray(const OffsetPtr<T>& source, uint32_t count, const OffsetPtr<T>& destination, const OffsetPtr<uint8_t>& flags,
                     uint32_t flagCount)
{
    const uint32_t n = std::min(count, flagCount);
    for (uint32_t i = 0; i < n; ++i)
    {
        if (flags[i] != 0)
            destination[i] = source[i];
    }
}

// Writes the value of one table entry of the source into one entry of the destination (same type).
void CopyEntry(const ValueArray& source, const ValueTableEntry& from, ValueArray& destination, const ValueTableEntry& to)
{
    if (from.type != to.type)
        return;
    switch (from.type)
    {
        case kBoolType:
        case kTriggerType:
            if (from.index < source.m_BoolCount && to.index < destination.m_BoolCount)
                destination.m_BoolValues[to.index] = source.m_BoolValues[from.index];
            break;
        case kIntType:
            if (from.index < source.m_IntCount && to.index < destination.m_IntCount)
                destination.m_IntValues[to.index] = source.m_IntValues[from.index];
            break;
        case kFloatType:
            if (from.index < source.m_FloatCount && to.index < destination.m_FloatCount)
                destination.m_FloatValues[to.index] = source.m_FloatValues[from.index];
            break;
        case kPositionType:
            if (from.index < source.m_PositionCount && to.index < destination.m_PositionCount)
                destination.m_PositionValues[to.index] = source.m_PositionValues[from.index];
            break;
        case kQuaternionType:
            if (from.index < source.m_QuaternionCount && to.index < destination.m_QuaternionCount)
                destination.m_QuaternionValues[to.index] = source.m_QuaternionValues[from.index];
            break;
        case kScaleType:
            if (from.index < source.m_ScaleCount && to.index < destination.m_ScaleCount)
                destination.m_ScaleValues[to.index] = source.m_ScaleValues[from.index];
            break;
        default: break;
    }
}

bool Flag(const OffsetPtr<uint8_t>& flags, uint32_t count, uint32_t i) { return i < count && flags[i] != 0; }
} // namespace

int32_t ValueTable::FindValue(const ValueTable* table, uint32_t id)
{
    if (table == nullptr || table->count == 0)
        return -1;
    const ValueTableEntry* entries = table->entries.Get();
    for (uint32_t i = 0; i < table->count; ++i)
    {
        if (entries[i].id == id)
            return int32_t(i);
    }
    return -1;
}

ValueTable* CreateValueTable(uint32_t type, uint32_t count, memory::Allocator& allocator)
{
    ValueTable* table = NewRecord<ValueTable>(allocator);
    if (table == nullptr)
        return nullptr;
    table->count = count;
    ValueTableEntry* entries = allocator.AllocateArray(count, kScalarAlignment, ValueTableEntry());
    for (uint32_t i = 0; i < count && entries != nullptr; ++i)
        entries[i] = ValueTableEntry{0, 0, type, i};
    table->entries.Set(entries);
    return table;
}

ValueTable* CloneValueTable(const ValueTable& source, uint32_t count, memory::Allocator& allocator)
{
    ValueTable* table = NewRecord<ValueTable>(allocator);
    if (table == nullptr)
        return nullptr;
    count = std::min(count, source.count);
    table->count = count;
    ValueTableEntry* entries = allocator.AllocateArray(count, kScalarAlignment, ValueTableEntry());
    if (entries != nullptr)
        std::copy(source.entries.Get(), source.entries.Get() + count, entries);
    table->entries.Set(entries);
    return table;
}

void DestroyValueTable(ValueTable* table, memory::Allocator& allocator)
{
    if (table == nullptr)
        return;
    FreeArray(table->entries, allocator);
    allocator.Deallocate(table);
}

ValueArray* CreateValueArray(const ValueTable& table, memory::Allocator& allocator)
{
    ValueArray* values = NewRecord<ValueArray>(allocator);
    if (values == nullptr)
        return nullptr;
    const TypeCounts counts = CountTypes(table);
    values->m_BoolCount = counts.bools;
    values->m_BoolValues.Set(allocator.AllocateArray<uint8_t>(counts.bools, kFlagAlignment, 0));
    values->m_IntCount = counts.ints;
    values->m_IntValues.Set(allocator.AllocateArray<int32_t>(counts.ints, kScalarAlignment, 0));
    values->m_FloatCount = counts.floats;
    values->m_FloatValues.Set(allocator.AllocateArray<float>(counts.floats, kScalarAlignment, 0.0f));
    values->m_PositionCount = counts.positions;
    values->m_PositionValues.Set(allocator.AllocateArray(counts.positions, kVectorAlignment, float4(0.0f, 0.0f, 0.0f, 0.0f)));
    values->m_QuaternionCount = counts.quaternions;
    values->m_QuaternionValues.Set(allocator.AllocateArray(counts.quaternions, kVectorAlignment, float4(0.0f, 0.0f, 0.0f, 1.0f)));
    values->m_ScaleCount = counts.scales;
    values->m_ScaleValues.Set(allocator.AllocateArray(counts.scales, kVectorAlignment, float4(1.0f, 1.0f, 1.0f, 1.0f)));
    return values;
}

void DestroyValueArray(ValueArray* values, memory::Allocator& allocator)
{
    if (values == nullptr)
        return;
    FreeArray(values->m_BoolValues, allocator);
    FreeArray(values->m_IntValues, allocator);
    FreeArray(values->m_FloatValues, allocator);
    FreeArray(values->m_PositionValues, allocator);
    FreeArray(values->m_QuaternionValues, allocator);
    FreeArray(values->m_ScaleValues, allocator);
    allocator.Deallocate(values);
}

ValueArrayMask* CreateValueArrayMask(const ValueTable& table, memory::Allocator& allocator)
{
    ValueArrayMask* mask = NewRecord<ValueArrayMask>(allocator);
    if (mask == nullptr)
        return nullptr;
    const TypeCounts counts = CountTypes(table);
    mask->m_IntCount = counts.ints;
    mask->m_IntValues.Set(allocator.AllocateArray<uint8_t>(counts.ints, kFlagAlignment, 0));
    mask->m_FloatCount = counts.floats;
    mask->m_FloatValues.Set(allocator.AllocateArray<uint8_t>(counts.floats, kFlagAlignment, 0));
    mask->m_PositionCount = counts.positions;
    mask->m_PositionValues.Set(allocator.AllocateArray<uint8_t>(counts.positions, kFlagAlignment, 0));
    mask->m_QuaternionCount = counts.quaternions;
    mask->m_QuaternionValues.Set(allocator.AllocateArray<uint8_t>(counts.quaternions, kFlagAlignment, 0));
    mask->m_ScaleCount = counts.scales;
    mask->m_ScaleValues.Set(allocator.AllocateArray<uint8_t>(counts.scales, kFlagAlignment, 0));
    return mask;
}

void DestroyValueArrayMask(ValueArrayMask* mask, memory::Allocator& allocator)
{
    if (mask == nullptr)
        return;
    FreeArray(mask->m_IntValues, allocator);
    FreeArray(mask->m_FloatValues, allocator);
    FreeArray(mask->m_PositionValues, allocator);
    FreeArray(mask->m_QuaternionValues, allocator);
    FreeArray(mask->m_ScaleValues, allocator);
    allocator.Deallocate(mask);
}

ValueArrayWeight* CreateValueArrayWeight(const ValueTable& table, memory::Allocator& allocator)
{
    ValueArrayWeight* weights = NewRecord<ValueArrayWeight>(allocator);
    if (weights == nullptr)
        return nullptr;
    const TypeCounts counts = CountTypes(table);
    weights->m_IntCount = counts.ints;
    weights->m_IntValues.Set(allocator.AllocateArray<float>(counts.ints, kScalarAlignment, 0.0f));
    weights->m_FloatCount = counts.floats;
    weights->m_FloatValues.Set(allocator.AllocateArray<float>(counts.floats, kScalarAlignment, 0.0f));
    weights->m_PositionCount = counts.positions;
    weights->m_PositionValues.Set(allocator.AllocateArray<float>(counts.positions, kScalarAlignment, 0.0f));
    weights->m_QuaternionCount = counts.quaternions;
    weights->m_QuaternionValues.Set(allocator.AllocateArray<float>(counts.quaternions, kScalarAlignment, 0.0f));
    weights->m_ScaleCount = counts.scales;
    weights->m_ScaleValues.Set(allocator.AllocateArray<float>(counts.scales, kScalarAlignment, 0.0f));
    return weights;
}

void DestroyValueArrayWeight(ValueArrayWeight* weights, memory::Allocator& allocator)
{
    if (weights == nullptr)
        return;
    FreeArray(weights->m_IntValues, allocator);
    FreeArray(weights->m_FloatValues, allocator);
    FreeArray(weights->m_PositionValues, allocator);
    FreeArray(weights->m_QuaternionValues, allocator);
    FreeArray(weights->m_ScaleValues, allocator);
    allocator.Deallocate(weights);
}

void ValueArrayMask::Fill(ValueArrayMask& mask, bool value)
{
    const uint8_t flag = value ? 1 : 0;
    auto fill = [flag](uint32_t count, const OffsetPtr<uint8_t>& flags) {
        if (count != 0)
            std::fill(flags.Get(), flags.Get() + count, flag);
    };
    fill(mask.m_IntCount, mask.m_IntValues);
    fill(mask.m_FloatCount, mask.m_FloatValues);
    fill(mask.m_PositionCount, mask.m_PositionValues);
    fill(mask.m_QuaternionCount, mask.m_QuaternionValues);
    fill(mask.m_ScaleCount, mask.m_ScaleValues);
}

void ValueArrayMask::Copy(ValueArrayMask& destination, const ValueArrayMask& source)
{
    CopyPrefix(source.m_IntCount, source.m_IntValues, destination.m_IntCount, destination.m_IntValues);
    CopyPrefix(source.m_FloatCount, source.m_FloatValues, destination.m_FloatCount, destination.m_FloatValues);
    CopyPrefix(source.m_PositionCount, source.m_PositionValues, destination.m_PositionCount, destination.m_PositionValues);
    CopyPrefix(source.m_QuaternionCount, source.m_QuaternionValues, destination.m_QuaternionCount, destination.m_QuaternionValues);
    CopyPrefix(source.m_ScaleCount, source.m_ScaleValues, destination.m_ScaleCount, destination.m_ScaleValues);
}

void ValueArrayMask::And(ValueArrayMask& destination, const ValueArrayMask& other)
{
    auto combine = [](uint32_t count, const OffsetPtr<uint8_t>& flags, uint32_t otherCount, const OffsetPtr<uint8_t>& otherFlags) {
        for (uint32_t i = 0; i < count; ++i)
            flags[i] = flags[i] != 0 && Flag(otherFlags, otherCount, i) ? 1 : 0;
    };
    combine(destination.m_IntCount, destination.m_IntValues, other.m_IntCount, other.m_IntValues);
    combine(destination.m_FloatCount, destination.m_FloatValues, other.m_FloatCount, other.m_FloatValues);
    combine(destination.m_PositionCount, destination.m_PositionValues, other.m_PositionCount, other.m_PositionValues);
    combine(destination.m_QuaternionCount, destination.m_QuaternionValues, other.m_QuaternionCount, other.m_QuaternionValues);
    combine(destination.m_ScaleCount, destination.m_ScaleValues, other.m_ScaleCount, other.m_ScaleValues);
}

void ValueArrayMask::Invert(ValueArrayMask& mask)
{
    auto invert = [](uint32_t count, const OffsetPtr<uint8_t>& flags) {
        for (uint32_t i = 0; i < count; ++i)
            flags[i] = flags[i] != 0 ? 0 : 1;
    };
    invert(mask.m_IntCount, mask.m_IntValues);
    invert(mask.m_FloatCount, mask.m_FloatValues);
    invert(mask.m_PositionCount, mask.m_PositionValues);
    invert(mask.m_QuaternionCount, mask.m_QuaternionValues);
    invert(mask.m_ScaleCount, mask.m_ScaleValues);
}

void ValueArrayWeight::Fill(ValueArrayWeight& weights, float value)
{
    auto fill = [value](uint32_t count, const OffsetPtr<float>& values) {
        if (count != 0)
            std::fill(values.Get(), values.Get() + count, value);
    };
    fill(weights.m_IntCount, weights.m_IntValues);
    fill(weights.m_FloatCount, weights.m_FloatValues);
    fill(weights.m_PositionCount, weights.m_PositionValues);
    fill(weights.m_QuaternionCount, weights.m_QuaternionValues);
    fill(weights.m_ScaleCount, weights.m_ScaleValues);
}

void ValueArrayCopy(const ValueArray& source, ValueArray& destination)
{
    CopyPrefix(source.m_BoolCount, source.m_BoolValues, destination.m_BoolCount, destination.m_BoolValues);
    CopyPrefix(source.m_IntCount, source.m_IntValues, destination.m_IntCount, destination.m_IntValues);
    CopyPrefix(source.m_FloatCount, source.m_FloatValues, destination.m_FloatCount, destination.m_FloatValues);
    CopyPrefix(source.m_PositionCount, source.m_PositionValues, destination.m_PositionCount, destination.m_PositionValues);
    CopyPrefix(source.m_QuaternionCount, source.m_QuaternionValues, destination.m_QuaternionCount, destination.m_QuaternionValues);
    CopyPrefix(source.m_ScaleCount, source.m_ScaleValues, destination.m_ScaleCount, destination.m_ScaleValues);
}

// Bools are left alone: masks never carry bool flags.
void ValueArrayCopyMasked(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask)
{
    CopyMaskedArray(source.m_PositionValues, std::min(source.m_PositionCount, destination.m_PositionCount), destination.m_PositionValues,
                    mask.m_PositionValues, mask.m_PositionCount);
    CopyMaskedArray(source.m_QuaternionValues, std::min(source.m_QuaternionCount, destination.m_QuaternionCount),
                    destination.m_QuaternionValues, mask.m_QuaternionValues, mask.m_QuaternionCount);
    CopyMaskedArray(source.m_ScaleValues, std::min(source.m_ScaleCount, destination.m_ScaleCount), destination.m_ScaleValues,
                    mask.m_ScaleValues, mask.m_ScaleCount);
    CopyMaskedArray(source.m_FloatValues, std::min(source.m_FloatCount, destination.m_FloatCount), destination.m_FloatValues,
                    mask.m_FloatValues, mask.m_FloatCount);
    CopyMaskedArray(source.m_IntValues, std::min(source.m_IntCount, destination.m_IntCount), destination.m_IntValues, mask.m_IntValues,
                    mask.m_IntCount);
}

void ValueArrayCopyByTable(const ValueTable& sourceTable, const ValueArray& source, const ValueTable& destinationTable,
                           ValueArray& destination, const int32_t* map)
{
    for (uint32_t i = 0; i < destinationTable.count; ++i)
    {
        const int32_t from = map[i];
        if (from < 0 || uint32_t(from) >= sourceTable.count)
            continue;
        CopyEntry(source, sourceTable.entries[size_t(from)], destination, destinationTable.entries[i]);
    }
}

void ValueArrayCopyToTable(const ValueTable& sourceTable, const ValueArray& source, const ValueTable& destinationTable,
                           ValueArray& destination, const int32_t* map)
{
    for (uint32_t i = 0; i < sourceTable.count; ++i)
    {
        const int32_t to = map[i];
        if (to < 0 || uint32_t(to) >= destinationTable.count)
            continue;
        CopyEntry(source, sourceTable.entries[i], destination, destinationTable.entries[size_t(to)]);
    }
}

void ValueArrayAccumulate(ValueArray& sum, ValueArrayWeight& weights, ValueArrayMask& touched, const ValueArray& input,
                          const ValueArrayMask& inputMask, float w)
{
    auto vectors = [&](uint32_t count, const OffsetPtr<float4>& sums, const OffsetPtr<float>& weightValues,
                       const OffsetPtr<uint8_t>& touchedFlags, uint32_t touchedCount, const OffsetPtr<float4>& inputs,
                       const OffsetPtr<uint8_t>& flags, uint32_t flagCount, bool quaternion) {
        for (uint32_t i = 0; i < count; ++i)
        {
            if (!Flag(flags, flagCount, i))
                continue;
            if (!Flag(touchedFlags, touchedCount, i))
            {
                sums[i] = float4(0.0f, 0.0f, 0.0f, 0.0f);
                weightValues[i] = 0.0f;
                if (i < touchedCount)
                    touchedFlags[i] = 1;
            }
            weightValues[i] += w;
            const float4 value = quaternion ? QuatAligned(sums[i], inputs[i]) : inputs[i];
            sums[i] = sums[i] + w * value;
        }
    };
    vectors(std::min(sum.m_PositionCount, input.m_PositionCount), sum.m_PositionValues, weights.m_PositionValues,
            touched.m_PositionValues, touched.m_PositionCount, input.m_PositionValues, inputMask.m_PositionValues,
            inputMask.m_PositionCount, false);
    vectors(std::min(sum.m_QuaternionCount, input.m_QuaternionCount), sum.m_QuaternionValues, weights.m_QuaternionValues,
            touched.m_QuaternionValues, touched.m_QuaternionCount, input.m_QuaternionValues, inputMask.m_QuaternionValues,
            inputMask.m_QuaternionCount, true);
    vectors(std::min(sum.m_ScaleCount, input.m_ScaleCount), sum.m_ScaleValues, weights.m_ScaleValues, touched.m_ScaleValues,
            touched.m_ScaleCount, input.m_ScaleValues, inputMask.m_ScaleValues, inputMask.m_ScaleCount, false);

    const uint32_t floats = std::min(sum.m_FloatCount, input.m_FloatCount);
    for (uint32_t i = 0; i < floats; ++i)
    {
        if (!Flag(inputMask.m_FloatValues, inputMask.m_FloatCount, i))
            continue;
        if (!Flag(touched.m_FloatValues, touched.m_FloatCount, i))
        {
            sum.m_FloatValues[i] = 0.0f;
            weights.m_FloatValues[i] = 0.0f;
            if (i < touched.m_FloatCount)
                touched.m_FloatValues[i] = 1;
        }
        weights.m_FloatValues[i] += w;
        sum.m_FloatValues[i] += w * input.m_FloatValues[i];
    }

    const uint32_t ints = std::min(sum.m_IntCount, input.m_IntCount);
    for (uint32_t i = 0; i < ints; ++i)
    {
        if (!Flag(inputMask.m_IntValues, inputMask.m_IntCount, i))
            continue;
        if (!Flag(touched.m_IntValues, touched.m_IntCount, i))
        {
            sum.m_IntValues[i] = 0;
            weights.m_IntValues[i] = -1.0f;
            if (i < touched.m_IntCount)
                touched.m_IntValues[i] = 1;
        }
        // The heaviest input wins; on equal weights the earlier one stays.
        if (w > weights.m_IntValues[i])
        {
            sum.m_IntValues[i] = input.m_IntValues[i];
            weights.m_IntValues[i] = w;
        }
    }
}

void ValueArrayFinishAccumulate(ValueArray& sum, const ValueArrayMask& mask, const ValueArrayWeight& weights, const ValueArray* defaults)
{
    auto vectors = [&](uint32_t count, const OffsetPtr<float4>& sums, const OffsetPtr<float>& weightValues, const OffsetPtr<uint8_t>& flags,
                       uint32_t flagCount, const OffsetPtr<float4>* defaultValues, uint32_t defaultCount, bool quaternion) {
        for (uint32_t i = 0; i < count; ++i)
        {
            if (!Flag(flags, flagCount, i))
                continue;
            if (defaultValues != nullptr && i < defaultCount && weightValues[i] < 1.0f)
            {
                const float4 fallback = quaternion ? QuatAligned(sums[i], (*defaultValues)[i]) : (*defaultValues)[i];
                sums[i] = sums[i] + (1.0f - weightValues[i]) * fallback;
            }
            if (quaternion)
                sums[i] = QuatNormalize(sums[i]);
        }
    };
    vectors(sum.m_PositionCount, sum.m_PositionValues, weights.m_PositionValues, mask.m_PositionValues, mask.m_PositionCount,
            defaults != nullptr ? &defaults->m_PositionValues : nullptr, defaults != nullptr ? defaults->m_PositionCount : 0, false);
    vectors(sum.m_QuaternionCount, sum.m_QuaternionValues, weights.m_QuaternionValues, mask.m_QuaternionValues, mask.m_QuaternionCount,
            defaults != nullptr ? &defaults->m_QuaternionValues : nullptr, defaults != nullptr ? defaults->m_QuaternionCount : 0, true);
    vectors(sum.m_ScaleCount, sum.m_ScaleValues, weights.m_ScaleValues, mask.m_ScaleValues, mask.m_ScaleCount,
            defaults != nullptr ? &defaults->m_ScaleValues : nullptr, defaults != nullptr ? defaults->m_ScaleCount : 0, false);
    if (defaults == nullptr)
        return;
    for (uint32_t i = 0; i < sum.m_FloatCount && i < defaults->m_FloatCount; ++i)
    {
        if (Flag(mask.m_FloatValues, mask.m_FloatCount, i) && weights.m_FloatValues[i] < 1.0f)
            sum.m_FloatValues[i] += (1.0f - weights.m_FloatValues[i]) * defaults->m_FloatValues[i];
    }
}

void ValueArrayBlendLayer(const ValueArray& base, const ValueArray& layer, const ValueArrayMask& layerMask, bool additive,
                          ValueArray& output, ValueArrayMask& pending, float w)
{
    auto vectors = [&](uint32_t count, const OffsetPtr<float4>& baseValues, const OffsetPtr<float4>& layerValues,
                       const OffsetPtr<float4>& outputValues, const OffsetPtr<uint8_t>& flags, uint32_t flagCount,
                       const OffsetPtr<uint8_t>& pendingFlags, uint32_t pendingCount, bool quaternion) {
        for (uint32_t i = 0; i < count; ++i)
        {
            if (!Flag(flags, flagCount, i))
                continue;
            const bool isPending = Flag(pendingFlags, pendingCount, i);
            const float4 lower = isPending ? baseValues[i] : outputValues[i];
            const float4 value = layerValues[i];
            float4 result;
            if (additive)
                result = quaternion ? QuatMul(lower, QuatWeighted(value, w)) : lower + w * value;
            else if (w < 1.0f)
                result = quaternion ? QuatNormalize(lower + w * (QuatAligned(lower, value) - lower)) : lower + w * (value - lower);
            else
                result = value;
            outputValues[i] = result;
            if (i < pendingCount)
                pendingFlags[i] = 0;
        }
    };
    vectors(std::min({base.m_PositionCount, layer.m_PositionCount, output.m_PositionCount}), base.m_PositionValues,
            layer.m_PositionValues, output.m_PositionValues, layerMask.m_PositionValues, layerMask.m_PositionCount,
            pending.m_PositionValues, pending.m_PositionCount, false);
    vectors(std::min({base.m_QuaternionCount, layer.m_QuaternionCount, output.m_QuaternionCount}), base.m_QuaternionValues,
            layer.m_QuaternionValues, output.m_QuaternionValues, layerMask.m_QuaternionValues, layerMask.m_QuaternionCount,
            pending.m_QuaternionValues, pending.m_QuaternionCount, true);
    vectors(std::min({base.m_ScaleCount, layer.m_ScaleCount, output.m_ScaleCount}), base.m_ScaleValues, layer.m_ScaleValues,
            output.m_ScaleValues, layerMask.m_ScaleValues, layerMask.m_ScaleCount, pending.m_ScaleValues, pending.m_ScaleCount, false);

    const uint32_t floats = std::min({base.m_FloatCount, layer.m_FloatCount, output.m_FloatCount});
    for (uint32_t i = 0; i < floats; ++i)
    {
        if (!Flag(layerMask.m_FloatValues, layerMask.m_FloatCount, i))
            continue;
        const float lower = Flag(pending.m_FloatValues, pending.m_FloatCount, i) ? base.m_FloatValues[i] : output.m_FloatValues[i];
        const float value = layer.m_FloatValues[i];
        output.m_FloatValues[i] = additive ? w * value + lower : w < 1.0f ? w * value + (1.0f - w) * lower : value;
        if (i < pending.m_FloatCount)
            pending.m_FloatValues[i] = 0;
    }
    const uint32_t ints = std::min({base.m_IntCount, layer.m_IntCount, output.m_IntCount});
    for (uint32_t i = 0; i < ints; ++i)
    {
        if (!Flag(layerMask.m_IntValues, layerMask.m_IntCount, i))
            continue;
        const int32_t lower = Flag(pending.m_IntValues, pending.m_IntCount, i) ? base.m_IntValues[i] : output.m_IntValues[i];
        output.m_IntValues[i] = w > 0.5f ? layer.m_IntValues[i] : lower;
        if (i < pending.m_IntCount)
            pending.m_IntValues[i] = 0;
    }
}

void ValueArraySubtractReference(const ValueArray& reference, ValueArray& values, const ValueArrayMask& mask)
{
    auto vectors = [&](uint32_t count, const OffsetPtr<float4>& referenceValues, const OffsetPtr<float4>& own,
                       const OffsetPtr<uint8_t>& flags, uint32_t flagCount, bool quaternion) {
        for (uint32_t i = 0; i < count; ++i)
        {
            if (Flag(flags, flagCount, i))
                own[i] = quaternion ? QuatNormalize(QuatMul(QuatConj(referenceValues[i]), own[i])) : own[i] - referenceValues[i];
        }
    };
    vectors(std::min(reference.m_PositionCount, values.m_PositionCount), reference.m_PositionValues, values.m_PositionValues,
            mask.m_PositionValues, mask.m_PositionCount, false);
    vectors(std::min(reference.m_QuaternionCount, values.m_QuaternionCount), reference.m_QuaternionValues, values.m_QuaternionValues,
            mask.m_QuaternionValues, mask.m_QuaternionCount, true);
    vectors(std::min(reference.m_ScaleCount, values.m_ScaleCount), reference.m_ScaleValues, values.m_ScaleValues, mask.m_ScaleValues,
            mask.m_ScaleCount, false);
    for (uint32_t i = 0; i < std::min(reference.m_FloatCount, values.m_FloatCount); ++i)
    {
        if (Flag(mask.m_FloatValues, mask.m_FloatCount, i))
            values.m_FloatValues[i] -= reference.m_FloatValues[i];
    }
}

void ValueArrayLoopCorrection(const ValueArray& start, const ValueArray& stop, ValueArray& values, const ValueArrayMask& mask, float t)
{
    auto vectors = [&](uint32_t count, const OffsetPtr<float4>& startValues, const OffsetPtr<float4>& stopValues,
                       const OffsetPtr<float4>& own, const OffsetPtr<uint8_t>& flags, uint32_t flagCount, bool quaternion) {
        for (uint32_t i = 0; i < count; ++i)
        {
            if (!Flag(flags, flagCount, i))
                continue;
            own[i] = quaternion ? QuatNormalize(QuatMul(own[i], QuatWeighted(QuatMul(QuatConj(stopValues[i]), startValues[i]), t)))
                                : own[i] + t * (startValues[i] - stopValues[i]);
        }
    };
    vectors(std::min({start.m_PositionCount, stop.m_PositionCount, values.m_PositionCount}), start.m_PositionValues,
            stop.m_PositionValues, values.m_PositionValues, mask.m_PositionValues, mask.m_PositionCount, false);
    vectors(std::min({start.m_QuaternionCount, stop.m_QuaternionCount, values.m_QuaternionCount}), start.m_QuaternionValues,
            stop.m_QuaternionValues, values.m_QuaternionValues, mask.m_QuaternionValues, mask.m_QuaternionCount, true);
    vectors(std::min({start.m_ScaleCount, stop.m_ScaleCount, values.m_ScaleCount}), start.m_ScaleValues, stop.m_ScaleValues,
            values.m_ScaleValues, mask.m_ScaleValues, mask.m_ScaleCount, false);
    for (uint32_t i = 0; i < std::min({start.m_FloatCount, stop.m_FloatCount, values.m_FloatCount}); ++i)
    {
        if (Flag(mask.m_FloatValues, mask.m_FloatCount, i))
            values.m_FloatValues[i] += t * (start.m_FloatValues[i] - stop.m_FloatValues[i]);
    }
}
} // namespace kinetra
