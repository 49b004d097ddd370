/*
 * Keeps animation values in one array per type and creates, copies, masks, accumulates and blends
 * them. A table sets the layout: an entry carries an id, a type and an index into the array of
 * that type, and value, mask and weight records are sized by counting its entries. A weighted mix
 * calls ValueArrayAccumulate once per input on the same sum, weights and touched flags, then
 * ValueArrayFinishAccumulate once to fill up with defaults and normalize rotations.
 * ValueArrayBlendLayer stacks layers into one output, with pending flags recording which values
 * still have to be read from the base. Copies and blends stop at the shortest value array, and a
 * mask flag past the end of its array counts as clear.
 */
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include <algorithm>
#include <type_traits>

namespace kinetra
{
namespace
{
// Alignments handed to the allocator: records use 8, bool and flag bytes 1, ints, floats and table
// entries 4, and float4 arrays 16.
constexpr size_t kRecordAlignment = 8;
constexpr size_t kFlagAlignment = 1;
constexpr size_t kScalarAlignment = 4;
constexpr size_t kVectorAlignment = 16;

// Number of array elements a table needs per storage type; these counts become the lengths of the
// arrays in a value, mask or weights record.
struct TypeCounts
{
    uint32_t bools = 0, ints = 0, floats = 0, positions = 0, quaternions = 0, scales = 0;
};

// Bools and triggers share one array, so both raise the same count: a table of float, bool,
// trigger gives floats = 1 and bools = 2. An entry of an unknown type gets no storage anywhere.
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

// Clears the pointer after freeing, so a second call on the same slot does nothing. A null slot is
// accepted, which lets the destroy functions clean up records whose arrays were only partly
// allocated.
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
    return allocator.New<Record>(kRecordAlignment);
}

// Copies the first min(source, destination) values of one typed array.
template<class T>
void CopyPrefix(uint32_t sourceCount, const OffsetPtr<T>& source, uint32_t destinationCount, const OffsetPtr<T>& destination)
{
    const uint32_t count = std::min(sourceCount, destinationCount);
    // With nothing to copy, neither pointer is read, so an empty array needs no storage.
    // Destination values past the copied prefix keep what they had.
    if (count == 0)
        return;
    std::copy(source.Get(), source.Get() + count, destination.Get());
}

// Copies the elements whose flag is set and leaves the others as they were. Elements without a
// flag are not copied: with count 5 and flagCount 3, elements 3 and 4 stay untouched. The
// destination is written through a const OffsetPtr, because constness covers the pointer and not
// the elements behind it.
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
    // The types must match exactly. A bool is not copied to a trigger, even though both live in
    // the bool array.
    if (from.type != to.type)
        return;
    switch (from.type)
    {
        case kBoolType:
        case kTriggerType:
            // Both indices are checked against the real array lengths, so an entry pointing
            // outside its array is skipped rather than read or written. The other cases follow the
            // same rule.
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

// Reads a flag past the end as clear. Callers rely on this to pair a mask with a longer value
// array: the values without a flag count as not selected.
bool Flag(const OffsetPtr<uint8_t>& flags, uint32_t count, uint32_t i) { return i < count && flags[i] != 0; }

// Calls visit(count, values) for the int, float, position, quaternion and scale slots of a mask
// or weights record (their bool slot stays empty).
template<class Record, class Visit>
void ForEachSlot(Record& record, Visit visit)
{
    // The order int, float, position, quaternion, scale is a contract: CreatePerValueRecord feeds
    // its counts by position in this sequence, so a change here must be made there too.
    visit(record.m_IntCount, record.m_IntValues);
    visit(record.m_FloatCount, record.m_FloatValues);
    visit(record.m_PositionCount, record.m_PositionValues);
    visit(record.m_QuaternionCount, record.m_QuaternionValues);
    visit(record.m_ScaleCount, record.m_ScaleValues);
}

// The same slots of two records side by side: visit(count, values, otherCount, otherValues).
template<class Record, class Other, class Visit>
void ForEachSlotPair(Record& record, Other& other, Visit visit)
{
    visit(record.m_IntCount, record.m_IntValues, other.m_IntCount, other.m_IntValues);
    visit(record.m_FloatCount, record.m_FloatValues, other.m_FloatCount, other.m_FloatValues);
    visit(record.m_PositionCount, record.m_PositionValues, other.m_PositionCount, other.m_PositionValues);
    visit(record.m_QuaternionCount, record.m_QuaternionValues, other.m_QuaternionCount, other.m_QuaternionValues);
    visit(record.m_ScaleCount, record.m_ScaleValues, other.m_ScaleCount, other.m_ScaleValues);
}

// Frees the arrays first, since their pointers are stored in the record itself. The allocator must
// be the one that created the record. Null is accepted.
template<class Record>
void DestroyPerValueRecord(Record* record, memory::Allocator& allocator)
{
    if (record == nullptr)
        return;
    ForEachSlot(*record, [&](uint32_t, auto& values) { FreeArray(values, allocator); });
    allocator.Deallocate(record);
}

// A mask or weights record for the table: one element per int, float, position, quaternion and
// scale value, each set to fill.
template<class Record, class T>
Record* CreatePerValueRecord(const ValueTable& table, memory::Allocator& allocator, size_t alignment, T fill)
{
    Record* record = NewRecord<Record>(allocator);
    if (record == nullptr)
        return nullptr;
    const TypeCounts counts = CountTypes(table);
    // Listed in the order in which ForEachSlot visits the slots. Bools are left out because these
    // records have no element for them.
    const uint32_t perSlot[] = {counts.ints, counts.floats, counts.positions, counts.quaternions, counts.scales};
    int slot = 0;
    bool missing = false;
    ForEachSlot(*record, [&](uint32_t& count, OffsetPtr<T>& values) {
        count = perSlot[slot++];
        values.Set(allocator.AllocateArray<T>(count, alignment, fill));
        // Only the check is skipped once something is missing; the allocation above still runs for
        // the remaining slots. Every visited slot has therefore been set by the time the cleanup
        // below frees them.
        missing = missing || memory::Missing(values.Get(), count);
    });
    if (missing)
    {
        DestroyPerValueRecord(record, allocator);
        return nullptr;
    }
    return record;
}
} // namespace

// Linear search that returns the position of the first entry with this id, or -1 if there is none
// or the table is null or empty. The result is a position in the table, not an index into a typed
// array; for that, read the entry's index.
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

// Builds a table whose entries all have the same type, so an entry's index into the typed array
// equals its position in the table. Returns null if either allocation fails, and frees the table
// record when only the entries could not be allocated.
ValueTable* CreateValueTable(uint32_t type, uint32_t count, memory::Allocator& allocator)
{
    ValueTable* table = NewRecord<ValueTable>(allocator);
    if (table == nullptr)
        return nullptr;
    table->count = count;
    ValueTableEntry* entries = allocator.AllocateArray(count, kScalarAlignment, ValueTableEntry());
    if (memory::Missing(entries, count))
    {
        allocator.Deallocate(table);
        return nullptr;
    }
    for (uint32_t i = 0; i < count; ++i)
        entries[i] = ValueTableEntry{0, 0, type, i};
    table->entries.Set(entries);
    return table;
}

// Copies the first count entries unchanged, including their ids and typed indices. A count above
// the source's is cut to it: asking for 10 from a table of 6 gives 6.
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

// Frees the entries before the record that holds their pointer. The table must come from the same
// allocator.
void DestroyValueTable(ValueTable* table, memory::Allocator& allocator)
{
    if (table == nullptr)
        return;
    FreeArray(table->entries, allocator);
    allocator.Deallocate(table);
}

// Allocates one zeroed or neutral value per table entry of a known type. The caller owns the
// result and releases it with DestroyValueArray.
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
    // The identity rotation, with the real part last. An all-zero quaternion would not be a
    // rotation and could not be normalized.
    values->m_QuaternionValues.Set(allocator.AllocateArray(counts.quaternions, kVectorAlignment, float4(0.0f, 0.0f, 0.0f, 1.0f)));
    values->m_ScaleCount = counts.scales;
    // Scale starts at one, since zero would collapse whatever it is applied to.
    values->m_ScaleValues.Set(allocator.AllocateArray(counts.scales, kVectorAlignment, float4(1.0f, 1.0f, 1.0f, 1.0f)));
    using memory::Missing;
    // All six allocations are made first and checked together, so one cleanup path covers any
    // combination of failures.
    if (Missing(values->m_BoolValues.Get(), counts.bools) || Missing(values->m_IntValues.Get(), counts.ints) ||
        Missing(values->m_FloatValues.Get(), counts.floats) || Missing(values->m_PositionValues.Get(), counts.positions) ||
        Missing(values->m_QuaternionValues.Get(), counts.quaternions) || Missing(values->m_ScaleValues.Get(), counts.scales))
    {
        DestroyValueArray(values, allocator);
        return nullptr;
    }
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

// All flags start clear, so a new mask selects nothing until it is filled or written.
ValueArrayMask* CreateValueArrayMask(const ValueTable& table, memory::Allocator& allocator)
{
    return CreatePerValueRecord<ValueArrayMask, uint8_t>(table, allocator, kFlagAlignment, 0);
}

void DestroyValueArrayMask(ValueArrayMask* mask, memory::Allocator& allocator) { DestroyPerValueRecord(mask, allocator); }

// Weights start at zero, one for each int, float, position, quaternion and scale value of the
// table.
ValueArrayWeight* CreateValueArrayWeight(const ValueTable& table, memory::Allocator& allocator)
{
    return CreatePerValueRecord<ValueArrayWeight, float>(table, allocator, kScalarAlignment, 0.0f);
}

void DestroyValueArrayWeight(ValueArrayWeight* weights, memory::Allocator& allocator) { DestroyPerValueRecord(weights, allocator); }

void ValueArrayMask::Fill(ValueArrayMask& mask, bool value)
{
    ForEachSlot(mask, [value](uint32_t count, const OffsetPtr<uint8_t>& flags) {
        if (count != 0)
            std::fill(flags.Get(), flags.Get() + count, uint8_t(value ? 1 : 0));
    });
}

// Copies only the flags both masks have. Flags of a longer destination keep their old value,
// unlike in And, which clears them.
void ValueArrayMask::Copy(ValueArrayMask& destination, const ValueArrayMask& source)
{
    ForEachSlotPair(destination, source, [](uint32_t count, const OffsetPtr<uint8_t>& flags, uint32_t sourceCount,
                                             const OffsetPtr<uint8_t>& sourceFlags) {
        CopyPrefix(sourceCount, sourceFlags, count, flags);
    });
}

// Keeps a flag only where both masks have it set. Where other is shorter, its absent flags read as
// clear: {1, 1, 1} combined with {1, 0} gives {1, 0, 0}.
void ValueArrayMask::And(ValueArrayMask& destination, const ValueArrayMask& other)
{
    ForEachSlotPair(destination, other, [](uint32_t count, const OffsetPtr<uint8_t>& flags, uint32_t otherCount,
                                            const OffsetPtr<uint8_t>& otherFlags) {
        for (uint32_t i = 0; i < count; ++i)
            flags[i] = flags[i] != 0 && Flag(otherFlags, otherCount, i) ? 1 : 0;
    });
}

// Any nonzero flag counts as set, so the result holds only 0 and 1. Inverting twice turns a flag
// of 5 into 1, not back into 5.
void ValueArrayMask::Invert(ValueArrayMask& mask)
{
    ForEachSlot(mask, [](uint32_t count, const OffsetPtr<uint8_t>& flags) {
        for (uint32_t i = 0; i < count; ++i)
            flags[i] = flags[i] != 0 ? 0 : 1;
    });
}

void ValueArrayWeight::Fill(ValueArrayWeight& weights, float value)
{
    ForEachSlot(weights, [value](uint32_t count, const OffsetPtr<float>& values) {
        if (count != 0)
            std::fill(values.Get(), values.Get() + count, value);
    });
}

// Copies array by array without looking at a table, so it is meant for arrays that share a layout.
// Where lengths differ, the common prefix is copied and the rest of the destination stays as it
// was.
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
    // The count passed is the smaller of the two value arrays; CopyMaskedArray then limits it
    // further to the number of flags.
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

// Copies between different layouts, with the map read from the destination's side: it needs one
// element per destination entry, giving the source entry to read. With map {2, -1}, destination
// entry 0 takes source entry 2 and entry 1 keeps its value. Negative or too large positions are
// skipped.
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

// The reverse of ValueArrayCopyByTable: the map needs one element per source entry and gives the
// destination entry to write. If two source entries name the same destination, the later one
// overwrites the earlier.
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

namespace
{
// The blends treat floats, positions and scales as plain values and quaternions as rotations; the
// overloads let one loop serve floats and four-float values alike.
float AlignedTo(float, float value, bool) { return value; }
float4 AlignedTo(const float4& running, const float4& value, bool quaternion) { return quaternion ? QuatAligned(running, value) : value; }

// Calls visit(a's values, b's values, c's values, count, mask flags, mask count, quaternion) for the
// position, quaternion, scale and float arrays, count the smallest of the three arrays.
template<class Visit>
void ForEachBlendedArray(const ValueArray& a, const ValueArray& b, const ValueArray& c, const ValueArrayMask& mask, Visit visit)
{
    // Callers that keep side arrays of weights or flags step through them in this order: position,
    // quaternion, scale, float. Ints are not visited, because they cannot be mixed; callers that
    // handle them do so in a loop of their own.
    visit(a.m_PositionValues, b.m_PositionValues, c.m_PositionValues, std::min({a.m_PositionCount, b.m_PositionCount, c.m_PositionCount}),
          mask.m_PositionValues, mask.m_PositionCount, false);
    visit(a.m_QuaternionValues, b.m_QuaternionValues, c.m_QuaternionValues,
          std::min({a.m_QuaternionCount, b.m_QuaternionCount, c.m_QuaternionCount}), mask.m_QuaternionValues, mask.m_QuaternionCount,
          true);
    visit(a.m_ScaleValues, b.m_ScaleValues, c.m_ScaleValues, std::min({a.m_ScaleCount, b.m_ScaleCount, c.m_ScaleCount}),
          mask.m_ScaleValues, mask.m_ScaleCount, false);
    visit(a.m_FloatValues, b.m_FloatValues, c.m_FloatValues, std::min({a.m_FloatCount, b.m_FloatCount, c.m_FloatCount}),
          mask.m_FloatValues, mask.m_FloatCount, false);
}
} // namespace

// Adds one input, scaled by w, to the running sum where inputMask is set. Clearing the touched
// flags is enough to begin a new round, since the first input to reach a value resets its sum and
// weight. For a float, inputs 4 at weight 0.25 and 8 at 0.5 give a sum of 1 + 4 = 5 and a weight
// of 0.75. Weights are indexed without a length check, so they must cover the sum's arrays.
void ValueArrayAccumulate(ValueArray& sum, ValueArrayWeight& weights, ValueArrayMask& touched, const ValueArray& input,
                          const ValueArrayMask& inputMask, float w)
{
    // The weights and touched flags follow the sum's layout: one slot per value of each array.
    const OffsetPtr<float>* weightSlots[] = {&weights.m_PositionValues, &weights.m_QuaternionValues, &weights.m_ScaleValues,
                                             &weights.m_FloatValues};
    const OffsetPtr<uint8_t>* touchedSlots[] = {&touched.m_PositionValues, &touched.m_QuaternionValues, &touched.m_ScaleValues,
                                                &touched.m_FloatValues};
    const uint32_t touchedCounts[] = {touched.m_PositionCount, touched.m_QuaternionCount, touched.m_ScaleCount, touched.m_FloatCount};
    // Advances once per visited array, so the slot lists above must keep the visiting order of
    // ForEachBlendedArray.
    int slot = 0;
    // The sum is passed twice because only two arrays take part; the shared count is then the
    // smaller of sum and input.
    ForEachBlendedArray(sum, input, sum, inputMask, [&](const auto& sums, const auto& inputs, const auto&, uint32_t count,
                                                        const OffsetPtr<uint8_t>& flags, uint32_t flagCount, bool quaternion) {
        using Value = std::remove_reference_t<decltype(sums[0])>;
        const OffsetPtr<float>& weightValues = *weightSlots[slot];
        const OffsetPtr<uint8_t>& touchedFlags = *touchedSlots[slot];
        const uint32_t touchedCount = touchedCounts[slot++];
        for (uint32_t i = 0; i < count; ++i)
        {
            if (!Flag(flags, flagCount, i))
                continue;
            if (!Flag(touchedFlags, touchedCount, i))
            {
                // Drops whatever an earlier round left in this value before the first contribution
                // is added.
                sums[i] = Value();
                weightValues[i] = 0.0f;
                if (i < touchedCount)
                    touchedFlags[i] = 1;
            }
            weightValues[i] += w;
            // A quaternion and its negation are the same rotation, so each input is aligned with
            // the running sum first. Otherwise two nearly equal rotations of opposite sign would
            // cancel out.
            sums[i] = sums[i] + w * AlignedTo(sums[i], inputs[i], quaternion);
        }
    });

    const uint32_t ints = std::min(sum.m_IntCount, input.m_IntCount);
    for (uint32_t i = 0; i < ints; ++i)
    {
        if (!Flag(inputMask.m_IntValues, inputMask.m_IntCount, i))
            continue;
        if (!Flag(touched.m_IntValues, touched.m_IntCount, i))
        {
            sum.m_IntValues[i] = 0;
            // Starts below any valid weight, so that even an input of weight 0 supplies a value.
            // For ints the stored weight is the largest seen so far, not a total.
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

// Completes the sums of ValueArrayAccumulate and must run once per round, since a second run would
// add the defaults again. Where the total weight is below 1, the default supplies the rest: a sum
// of 5 at weight 0.75 with default 4 becomes 5 + 0.25 * 4 = 6. Sums are not divided by their
// weight, so a total above 1 is left as it is for positions, scales and floats. Ints need no
// finishing and are not touched.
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
                // The default is aligned with the sum for the same reason as the inputs were:
                // opposite signs would cancel instead of adding up.
                const float4 fallback = quaternion ? QuatAligned(sums[i], (*defaultValues)[i]) : (*defaultValues)[i];
                sums[i] = sums[i] + (1.0f - weightValues[i]) * fallback;
            }
            // A weighted sum of unit quaternions is generally not of unit length, so this runs for
            // every selected rotation, with or without defaults.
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
    // Without defaults there is nothing left to do: floats need no normalizing, and their sums are
    // already final.
    if (defaults == nullptr)
        return;
    for (uint32_t i = 0; i < sum.m_FloatCount && i < defaults->m_FloatCount; ++i)
    {
        if (Flag(mask.m_FloatValues, mask.m_FloatCount, i) && weights.m_FloatValues[i] < 1.0f)
            sum.m_FloatValues[i] += (1.0f - weights.m_FloatValues[i]) * defaults->m_FloatValues[i];
    }
}

// Puts one layer over the result so far, for the values in layerMask. A pending value has not been
// written by any layer yet, so its lower value comes from base; afterwards it comes from output.
// Set the pending flags before the first layer and pass the same record to each following one.
// Values that no layer selects stay pending and their output is not written.
void ValueArrayBlendLayer(const ValueArray& base, const ValueArray& layer, const ValueArrayMask& layerMask, bool additive,
                          ValueArray& output, ValueArrayMask& pending, float w)
{
    const OffsetPtr<uint8_t>* pendingSlots[] = {&pending.m_PositionValues, &pending.m_QuaternionValues, &pending.m_ScaleValues,
                                                &pending.m_FloatValues};
    const uint32_t pendingCounts[] = {pending.m_PositionCount, pending.m_QuaternionCount, pending.m_ScaleCount, pending.m_FloatCount};
    int slot = 0;
    ForEachBlendedArray(base, layer, output, layerMask, [&](const auto& baseValues, const auto& layerValues, const auto& outputValues,
                                                            uint32_t count, const OffsetPtr<uint8_t>& flags, uint32_t flagCount,
                                                            bool quaternion) {
        const OffsetPtr<uint8_t>& pendingFlags = *pendingSlots[slot];
        const uint32_t pendingCount = pendingCounts[slot++];
        for (uint32_t i = 0; i < count; ++i)
        {
            if (!Flag(flags, flagCount, i))
                continue;
            // Taken as a copy, so the lower value survives the write to the output below.
            const auto lower = Flag(pendingFlags, pendingCount, i) ? baseValues[i] : outputValues[i];
            const auto value = layerValues[i];
            // The quaternion functions work on float4, so this branch has to be discarded at
            // compile time for the float array.
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, float4>)
            {
                // With lower 2 and layer value 10 at w = 0.25, additive gives 2 + 2.5 = 4.5 and
                // the plain blend gives 2 + 0.25 * 8 = 4. Additive rotations are applied after the
                // lower one by multiplication. At w of 1 or more a plain layer replaces the lower
                // value exactly, with no rounding from the mix.
                if (additive)
                    outputValues[i] = quaternion ? QuatMul(lower, QuatWeighted(value, w)) : lower + w * value;
                else if (w < 1.0f)
                    outputValues[i] =
                        quaternion ? QuatNormalize(lower + w * (QuatAligned(lower, value) - lower)) : lower + w * (value - lower);
                else
                    outputValues[i] = value;
            }
            else
                outputValues[i] = additive ? w * value + lower : w < 1.0f ? w * value + (1.0f - w) * lower : value;
            // From here on the output holds this value, and the next layer must build on it
            // instead of on the base.
            if (i < pendingCount)
                pendingFlags[i] = 0;
        }
    });
    const uint32_t ints = std::min({base.m_IntCount, layer.m_IntCount, output.m_IntCount});
    for (uint32_t i = 0; i < ints; ++i)
    {
        if (!Flag(layerMask.m_IntValues, layerMask.m_IntCount, i))
            continue;
        const int32_t lower = Flag(pending.m_IntValues, pending.m_IntCount, i) ? base.m_IntValues[i] : output.m_IntValues[i];
        // Ints switch instead of mixing: the layer wins only above one half, and at exactly 0.5
        // the lower value stays. The additive setting has no effect here. The lower value is
        // written out too, so the output is valid once the pending flag is cleared.
        output.m_IntValues[i] = w > 0.5f ? layer.m_IntValues[i] : lower;
        if (i < pending.m_IntCount)
            pending.m_IntValues[i] = 0;
    }
}

// Turns values into differences from the reference, in place, the form an additive layer expects:
// 5 with reference 3 becomes 2, and adding 2 at full weight over 3 gives 5 again. Ints and
// unselected values stay as they are.
void ValueArraySubtractReference(const ValueArray& reference, ValueArray& values, const ValueArrayMask& mask)
{
    ForEachBlendedArray(reference, values, values, mask, [](const auto& referenceValues, const auto& own, const auto&, uint32_t count,
                                                            const OffsetPtr<uint8_t>& flags, uint32_t flagCount, bool quaternion) {
        for (uint32_t i = 0; i < count; ++i)
        {
            if (!Flag(flags, flagCount, i))
                continue;
            // The inverse reference stands on the left because the additive blend multiplies the
            // lower rotation from the left: reference * (conj(reference) * own) gives own back.
            // The conjugate is the inverse only for unit quaternions.
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(own[i])>, float4>)
                own[i] = quaternion ? QuatNormalize(QuatMul(QuatConj(referenceValues[i]), own[i])) : own[i] - referenceValues[i];
            else
                own[i] -= referenceValues[i];
        }
    });
}

// Shifts values by the share t of the gap between the stop and start poses, so that a loop can
// close without a jump. At t = 0 plain values are unchanged, and at t = 1 a value equal to stop
// lands on start. With start 1, stop 4 and t = 0.5, a value of 2.5 becomes 2.5 - 1.5 = 1. Ints are
// not corrected.
void ValueArrayLoopCorrection(const ValueArray& start, const ValueArray& stop, ValueArray& values, const ValueArrayMask& mask, float t)
{
    ForEachBlendedArray(start, stop, values, mask, [t](const auto& startValues, const auto& stopValues, const auto& own, uint32_t count,
                                                       const OffsetPtr<uint8_t>& flags, uint32_t flagCount, bool quaternion) {
        for (uint32_t i = 0; i < count; ++i)
        {
            if (!Flag(flags, flagCount, i))
                continue;
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(own[i])>, float4>)
                own[i] = quaternion ? QuatNormalize(QuatMul(own[i], QuatWeighted(QuatMul(QuatConj(stopValues[i]), startValues[i]), t)))
                                    : own[i] + t * (startValues[i] - stopValues[i]);
            else
                own[i] += t * (startValues[i] - stopValues[i]);
        }
    });
}
} // namespace kinetra
