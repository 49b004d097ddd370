/*
 * Merges the curve bindings of a list of clips into one set with a common value table. A first
 * pass over the clips collects the distinct bindings and finds the transforms that hold a single
 * constant value. The bindings are then numbered, varying ones first, and written to the table and
 * the per-kind lists. A second pass over the clips maps each value of the set to the clip's own
 * curve, which needs the numbering to be complete. Layer masks and the gravity weight index come
 * last, because both are made from the finished table.
 */
#include "Runtime/Animation/Playables/AnimationSetBindings.h"
#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>
#include <utility>
#include <vector>
#include "Runtime/Animation/Kinetra/ClipConstant.h"
#include "Runtime/Animation/Kinetra/ClipData.h"
#include "Runtime/Animation/Kinetra/KnownValueNames.h"
#include "Runtime/Animation/Kinetra/MuscleCurves.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Animation/Playables/AnimationEvaluation.h"

using namespace kinetra;

namespace
{
constexpr uint32_t kGravityWeightRow = 43;
// Marks a binding without a table value. It is also the highest index into the 11-element arrays
// below, so a larger type number would need those arrays to grow.
constexpr uint32_t kNoValueType = 10;

bool IsTransform(const GenericBinding& b) { return b.classID == kTransformBindingClassID; }
bool IsParameterCurve(const GenericBinding& b) { return b.classID == kAnimatorBindingClassID && b.customType == kAnimatorParameterBindingType; }

// The set's order: transforms first, by kind then path; every other binding by class, reference
// flag, custom type, path, script and attribute.
struct SetOrder
{
    // This order also decides identity in the map: bindings that compare equal share one entry.
    // For transforms only kind and path count, so two clips that move the same path's position
    // meet in one entry, whatever their other fields hold.
    bool operator()(const GenericBinding& a, const GenericBinding& b) const
    {
        if (IsTransform(a) != IsTransform(b))
            return IsTransform(a);
        if (IsTransform(a))
            return std::tie(a.attribute, a.path) < std::tie(b.attribute, b.path);
        return std::tie(a.classID, a.isPPtrCurve, a.customType, a.path, a.script, a.attribute) <
               std::tie(b.classID, b.isPPtrCurve, b.customType, b.path, b.script, b.attribute);
    }
};

// What is known of one distinct binding. The constant flag starts true and can only fall; value
// holds the first clip's numbers for comparison, and valueIndex counts within the value type, not
// across the table.
struct SetEntry
{
    bool constant = true;
    float value[4] = {};
    uint32_t valueType = kNoValueType;
    int32_t valueIndex = -1;
};

uint32_t ValueTypeOfTransform(uint32_t kind)
{
    switch (kind)
    {
        case kBindPosition: return kPositionType;
        case kBindRotation: return kQuaternionType;
        case kBindScale: return kScaleType;
        default: return kNoValueType;
    }
}

// Curves are numbered through the key stream, then the sample table, then the constants. With 10
// and 5 curves in the first two, constants start at 15, and curve 17 is element 2 of the constant
// values.
uint32_t FirstConstantCurve(const ClipData& clip) { return clip.keyStream.curveCount + clip.sampleTable.curveCount; }

// Calls visit(binding, first curve) for each binding of the clip, in curve order.
template<class Visit>
void ForEachClipBinding(const IAnimationClip& clip, Visit visit)
{
    uint32_t count = 0;
    const GenericBinding* bindings = clip.GetGenericBindings(count);
    uint32_t curve = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        visit(bindings[i], curve);
        curve += BindingCurveCount(bindings[i]);
    }
}

bool HasRootMotionCurves(const ClipConstant* clip)
{
    if (clip == nullptr)
        return false;
    // Covers two consecutive groups of transform curves; one assigned slot in either is enough.
    for (int32_t slot = kMotionCurveSlot; slot < kMotionCurveSlot + 2 * kTransformCurveCount; ++slot)
        if (clip->curveIndex[slot] != -1)
            return true;
    return false;
}
} // namespace

uint32_t BindingCurveCount(const GenericBinding& binding)
{
    if (!IsTransform(binding))
        return 1;
    return binding.attribute == kBindRotation ? 4 : 3;
}

::AnimationSetBindings* CreateAnimationSetBindings(const IAnimationClip* const* clips, uint32_t clipCount, uint32_t maskCount,
                                                 const ValueTable* controllerValues, memory::Allocator& allocator)
{
    ::AnimationSetBindings* set = allocator.New<::AnimationSetBindings>(8);
    if (set == nullptr)
        return nullptr;
    set->core = CreateAnimationSetBindingsCore(clipCount, maskCount, controllerValues != nullptr ? controllerValues->count : 0, allocator);

    // Every curve binding of every clip, with whether it stays one constant value everywhere.
    std::map<GenericBinding, SetEntry, SetOrder> entries;
    for (uint32_t c = 0; c < clipCount; ++c)
    {
        const IAnimationClip* clip = clips[c];
        if (clip == nullptr)
            continue;
        const ClipConstant* constant = clip->GetClipConstant();
        set->core->m_HasMotionCurves |= HasRootMotionCurves(constant);
        const ClipData* data = constant != nullptr ? constant->clip.Get() : nullptr;
        ForEachClipBinding(*clip, [&](const GenericBinding& binding, uint32_t curve) {
            // An existing entry is left as it is, so added is true only for the first clip that
            // has the binding.
            const auto [it, added] = entries.try_emplace(binding);
            SetEntry& entry = it->second;
            // Only transforms can be constant, and without clip data there is nothing to compare,
            // so the entry counts as varying from here on.
            if (!IsTransform(binding) || data == nullptr)
            {
                entry.constant = false;
                return;
            }
            const uint32_t first = FirstConstantCurve(*data);
            const uint32_t span = BindingCurveCount(binding);
            // The whole span has to lie among the constants: with first at 15, a rotation starting
            // at curve 14 fails.
            const bool inConstants = curve >= first && curve + span <= data->CurveCount();
            float value[4] = {};
            if (inConstants)
                std::memcpy(value, data->constants.values.Get() + (curve - first), span * sizeof(float));
            if (added)
                std::memcpy(entry.value, value, sizeof value);
            // The comparison is bitwise, so 0.0 and -0.0 count as different values. Clips without
            // the binding are not visited here and do not affect the flag.
            entry.constant = entry.constant && inConstants && std::memcmp(entry.value, value, span * sizeof(float)) == 0;
        });
    }

    // Varying bindings in set order, then the constant transforms; running indices per kind.
    uint32_t counts[11] = {};
    // The pointers stay valid because map nodes do not move, and nothing is inserted after this
    // point.
    std::vector<std::pair<const GenericBinding*, SetEntry*>> emitted;
    for (bool constantPass : {false, true})
        for (auto& [binding, entry] : entries)
        {
            // Non-transforms always fall in the first pass. A varying position A, a constant
            // position B and a float F come out as A, F, B, with position indices 0 for A and 1
            // for B, so constants take the highest indices of their type.
            if ((IsTransform(binding) && entry.constant) != constantPass)
                continue;
            if (IsTransform(binding))
                entry.valueType = ValueTypeOfTransform(binding.attribute);
            else
                entry.valueType = binding.isPPtrCurve ? kIntType : kFloatType;
            // A transform of unknown kind is still emitted but gets no index, and the later loops
            // leave it out of the table and lists.
            if (entry.valueType != kNoValueType)
                entry.valueIndex = int32_t(counts[entry.valueType]++);
            emitted.push_back({&binding, &entry});
        }

    uint32_t tableCount = 0;
    for (const auto& [binding, entry] : emitted)
        tableCount += entry->valueType != kNoValueType ? 1 : 0;
    ValueTable* table = CreateValueTable(kFloatType, tableCount, allocator);
    ValueTableEntry* tableEntries = table->entries.Get();
    uint32_t t = 0;
    bool constantSeen = false;
    for (const auto& [binding, entry] : emitted)
    {
        if (IsTransform(*binding) && entry->valueType != kNoValueType)
        {
            // Taken before the push below, so it is the index of this very binding: after three
            // varying transforms it is 3.
            if (entry->constant && !std::exchange(constantSeen, true))
                set->firstConstantTransform = set->TransformCount();
            set->transformBindings.push_back({binding->path, int32_t(binding->attribute)});
            if (entry->constant)
                for (uint32_t k = 0; k < BindingCurveCount(*binding); ++k)
                    set->constantValues.push_back(entry->value[k]);
        }
        else if (IsParameterCurve(*binding))
        {
            // A float the controller takes for its parameter of the same name (the curve drives
            // it); bound to nothing in the scene.
            const int32_t parameter = ValueTable::FindValue(controllerValues, binding->attribute);
            // Stores the row in the whole table, not the index among floats. The row is certain to
            // be filled below, since a parameter curve always has a value type.
            if (parameter >= 0)
                set->core->m_Indices[parameter] = int32_t(t);
            set->floatBindings.push_back(*binding);
        }
        else if (binding->isPPtrCurve && !IsTransform(*binding))
            set->pptrBindings.push_back(*binding);
        else if (!IsTransform(*binding))
            set->floatBindings.push_back(*binding);
        // Leaving t alone here keeps the rows dense and in step with tableCount.
        if (entry->valueType == kNoValueType)
            continue;
        // Position and rotation of one transform share the path as id and are told apart by the
        // type.
        tableEntries[t].id = IsTransform(*binding) ? binding->path : binding->attribute;
        tableEntries[t].type = entry->valueType;
        tableEntries[t].index = uint32_t(entry->valueIndex);
        ++t;
    }
    // No constant transform: the first constant index is one past the transforms.
    if (!constantSeen)
        set->firstConstantTransform = set->TransformCount();
    set->core->m_ValueTable = table;

    // Per clip: where each value of the set finds its first curve, and the curves it keeps when
    // the constant transforms are left out.
    for (uint32_t c = 0; c < clipCount; ++c)
    {
        AnimationSetClip& clipEntry = set->core->m_Clips[c];
        const IAnimationClip* clip = clips[c];
        if (clip == nullptr)
            continue;
        clipEntry.m_Clip = clip;
        clipEntry.m_ClipConstant = clip->GetClipConstant();
        int16_t* maps[11] = {};
        // One map per value type, as long as that type's count; -1 stays where this clip has no
        // curve for the value.
        for (uint32_t type : {kPositionType, kQuaternionType, kScaleType, kFloatType, kIntType})
            maps[type] = allocator.AllocateArray(counts[type], 2, int16_t(-1));
        uint32_t kept = 0;
        ForEachClipBinding(*clip, [&](const GenericBinding& binding, uint32_t curve) {
            // The lookup always succeeds, because the first pass entered each binding of the same
            // non-null clips.
            const auto it = entries.find(binding);
            const SetEntry& entry = it->second;
            if (entry.valueType == kNoValueType)
                return;
            maps[entry.valueType][entry.valueIndex] = int16_t(curve);
            // Ends one past the highest curve of a varying binding. A varying rotation at curves 3
            // to 6 gives 7, and a constant position at 7 to 9 does not raise it; a constant below
            // that limit stays inside the kept range.
            if (!entry.constant)
                kept = std::max(kept, curve + BindingCurveCount(binding));
        });
        clipEntry.m_Bindings.positions = maps[kPositionType];
        clipEntry.m_Bindings.rotations = maps[kQuaternionType];
        clipEntry.m_Bindings.scales = maps[kScaleType];
        clipEntry.m_Bindings.floats = maps[kFloatType];
        clipEntry.m_Bindings.ints = maps[kIntType];
        clipEntry.m_TotalUsedOptimizedCurveCount = kept;
    }

    // Layer masks let every value through; the gravity weight is a well-known float.
    for (uint32_t m = 0; m < maskCount; ++m)
    {
        set->core->m_Masks[m] = CreateValueArrayMask(*table, allocator);
        if (set->core->m_Masks[m] != nullptr)
            ValueArrayMask::Fill(*set->core->m_Masks[m], true);
    }
    set->core->m_GravityWeightIndex = -1;
    const int32_t gravity = ValueTable::FindValue(table, GetKnownValueNameID(kGravityWeightRow));
    // The table mixes transform paths with attribute ids, so the type is checked before the index
    // is taken as a position among the floats. Otherwise the index stays -1.
    if (gravity >= 0 && tableEntries[gravity].type == kFloatType)
        set->core->m_GravityWeightIndex = int32_t(tableEntries[gravity].index);
    return set;
}

void DestroyAnimationSetBindings(::AnimationSetBindings* bindings, memory::Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    // The core goes first, since its pointer is stored in the set. The allocator must be the one
    // the set was created with.
    DestroyAnimationSetBindingsCore(bindings->core, allocator);
    allocator.Delete(bindings);
}
