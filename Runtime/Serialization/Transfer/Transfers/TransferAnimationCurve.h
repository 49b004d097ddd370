/*
 * Moves an AnimationCurve and its keys between memory, linear streams and type trees.
 * SerializeTraits<AnimationCurve> passes the curve to the TransferAnimationCurveFields overload
 * for the transfer kind: TreeBuild describes named nodes, both linear reads share one template,
 * and LinearWrite produces what they consume. A linear stream carries no names, so the write and
 * the read must keep the same order and widths.
 */
#pragma once
#include "Runtime/Core/Foundation/Curves/AnimationCurve.h"
#include "Runtime/Serialization/Transfer/TransferKinds.h"

// "AnimationCurve" (version 2): "m_Curve" ("vector" of "Keyframe"), "m_PreInfinity" and
// "m_PostInfinity" (Int32). Linear form: Int32 key count, each key as four floats, the two modes;
// no alignment. Every read ends with an invalidated evaluation cache.

template<>
struct SerializeTraits<Keyframe> : SerializeTraitsForPlainRecord<Keyframe, 16>
{
    static const char* GetTypeString() { return "Keyframe"; }
    template<class Kind>
    static void Transfer(Keyframe& data, Kind& transfer)
    {
        // This order must match Keyframe's memory layout: the swapped read goes field by field
        // through here, while the native read and the write copy whole keys as raw 16-byte blocks.
        transfer.Transfer(data.time, "time");
        transfer.Transfer(data.value, "value");
        transfer.Transfer(data.inSlope, "inSlope");
        transfer.Transfer(data.outSlope, "outSlope");
    }
};

inline void TransferAnimationCurveFields(AnimationCurve& curve, TreeBuild& transfer)
{
    transfer.SetVersion(2);
    // An empty list is enough to describe the element type; BeginField gets the address of the
    // curve's real keys, from which the node's byte offset is taken.
    dynamic_array<Keyframe> keys(kMemTempAlloc);
    transfer.BeginField("m_Curve", "vector", &curve.GetKeys(), kMetaHideInInspector);
    transfer.TransferSTLStyleArray(keys);
    transfer.EndField();
    int32_t preInfinity = curve.GetPreInfinity();
    int32_t postInfinity = curve.GetPostInfinity();
    transfer.Transfer(preInfinity, "m_PreInfinity", kMetaHideInInspector);
    transfer.Transfer(postInfinity, "m_PostInfinity", kMetaHideInInspector);
}

template<class LinearReadKind>
void ReadAnimationCurveFields(AnimationCurve& curve, LinearReadKind& transfer)
{
    int32_t count = 0;
    transfer.ReadValue(count);
    // Must come before the allocation, where a count of -1 cast to uint64_t would become an
    // enormous size. A refused count reads as no keys, and the two modes are still read after it.
    if (!transfer.GetCursor().AcceptStoredCount(count, sizeof(Keyframe)))
        count = 0;
    dynamic_array<Keyframe> keys(static_cast<uint64_t>(count), transfer.GetMemoryLabel());
    if constexpr (LinearReadKind::IsSwapped())
    {
        for (Keyframe& key : keys)
            SerializeTraits<Keyframe>::Transfer(key, transfer);
    }
    else if (count != 0)
    {
        transfer.ReadRaw(keys.data(), static_cast<uint64_t>(count) * sizeof(Keyframe));
    }
    int32_t preInfinity = 0;
    int32_t postInfinity = 0;
    transfer.ReadValue(preInfinity);
    transfer.ReadValue(postInfinity);
    curve.Assign(keys.begin(), keys.end());
    curve.SetPreInfinity(preInfinity);
    curve.SetPostInfinity(postInfinity);
    // Comes last, once keys and modes are all replaced, so that nothing cached from the old curve
    // is used with the new one.
    curve.InvalidateCache();
}

inline void TransferAnimationCurveFields(AnimationCurve& curve, LinearRead& transfer) { ReadAnimationCurveFields(curve, transfer); }
inline void TransferAnimationCurveFields(AnimationCurve& curve, LinearReadSwapped& transfer) { ReadAnimationCurveFields(curve, transfer); }

inline void TransferAnimationCurveFields(AnimationCurve& curve, LinearWrite& transfer)
{
    const dynamic_array<Keyframe>& keys = curve.GetKeys();
    transfer.WriteValue(static_cast<int32_t>(keys.size()));
    if (!keys.empty())
        transfer.WriteRaw(keys.data(), keys.size() * sizeof(Keyframe));
    // The casts fix the stored width at the 4 bytes that the read expects.
    transfer.WriteValue(static_cast<int32_t>(curve.GetPreInfinity()));
    transfer.WriteValue(static_cast<int32_t>(curve.GetPostInfinity()));
}

template<>
struct SerializeTraits<AnimationCurve>
{
    static const char* GetTypeString() { return "AnimationCurve"; }
    template<class Kind>
    static void Transfer(AnimationCurve& data, Kind& transfer) { TransferAnimationCurveFields(data, transfer); }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kIsRawCopyable = false;
    // An empty curve: a 4-byte count, no keys and two 4-byte modes.
    static constexpr uint32_t kMinimumStoredSize = 12;
};
