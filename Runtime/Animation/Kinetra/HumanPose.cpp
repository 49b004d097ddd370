/*
 * Does the arithmetic on muscle poses: copying, adding, scaling, weighted summing, blending and
 * mirroring. A pose has a root and four goal transforms, which combine as rigid transforms, and
 * muscles, finger muscles and translation DoFs, which combine as plain numbers; two visitor
 * templates walk these groups for the unmasked operations. Weighted sums need a fixed order of
 * calls: ResetForAccumulation, then Accumulate per pose, then FinishAccumulation, and the
 * rotations are not normalised until that last step. Masked copies reset the parts outside the
 * mask, whereas masked blends leave them alone.
 */
#include <algorithm>
#include "Runtime/Animation/Kinetra/Human.h"

namespace kinetra
{
namespace
{
constexpr float4 kIdentityRotation(0.0f, 0.0f, 0.0f, 1.0f);
constexpr float4 kUnitScale(1.0f, 1.0f, 1.0f, 1.0f);

// Calls visit(part of a, part of b, ...) for the root and the four goal transforms.
template<class Visit>
void ForEachTransform(HumanMusclePose& result, const HumanMusclePose& a, const HumanMusclePose& b, Visit visit)
{
    // The last argument is the part's mask bit, which the blends test and the unmasked operations
    // ignore. Callers pass the same pose as result and input, so a visitor must read what it needs
    // before overwriting it.
    visit(result.rootTransform, a.rootTransform, b.rootTransform, MusclePoseMask::kRootBit);
    for (int32_t g = 0; g < kLimbGoalCount; ++g)
        visit(result.goals[g].transform, a.goals[g].transform, b.goals[g].transform, MusclePoseMask::kFirstGoalBit + g);
}

// Calls visit(value of result, of a, of b) for every muscle and finger muscle, and visit4 for
// every translation DoF.
template<class Visit, class Visit4>
void ForEachValue(HumanMusclePose& result, const HumanMusclePose& a, const HumanMusclePose& b, Visit visit, Visit4 visit4)
{
    // No mask bit is handed out here, so the masked blends run their own loops over these values.
    for (int32_t i = 0; i < kMuscleCount; ++i)
        visit(result.muscles[i], a.muscles[i], b.muscles[i]);
    for (int32_t i = 0; i < kFingerMuscleCount; ++i)
    {
        visit(result.leftFingers.muscles[i], a.leftFingers.muscles[i], b.leftFingers.muscles[i]);
        visit(result.rightFingers.muscles[i], a.rightFingers.muscles[i], b.rightFingers.muscles[i]);
    }
    for (int32_t i = 0; i < kTranslationDoFCount; ++i)
        visit4(result.translationDoF[i], a.translationDoF[i], b.translationDoF[i]);
}

void SetIdentity(xform& x) { x = xform(); }

// Copies the transform of each goal, not the whole LimbGoal.
void CopyTransforms(HumanMusclePose& destination, const HumanMusclePose& source)
{
    destination.rootTransform = source.rootTransform;
    for (int32_t g = 0; g < kLimbGoalCount; ++g)
        destination.goals[g].transform = source.goals[g].transform;
}

void CopyValues(HumanMusclePose& destination, const HumanMusclePose& source)
{
    std::copy_n(source.muscles, kMuscleCount, destination.muscles);
    FingerPose::CopyMuscles(source.leftFingers, destination.leftFingers);
    FingerPose::CopyMuscles(source.rightFingers, destination.rightFingers);
    std::copy_n(source.translationDoF, kTranslationDoFCount, destination.translationDoF);
}

// Each part the mask drives comes from source (when given); each other part is reset.
void CopyOrReset(HumanMusclePose& destination, const HumanMusclePose* source, const MusclePoseMask& mask)
{
    // The mask is tested before the source, so a null source still resets undriven parts and
    // leaves driven ones as they were. ClearUnmasked relies on this.
    auto transform = [&](xform& to, const xform* from, int32_t bit) {
        if (!mask.Test(bit))
            SetIdentity(to);
        else if (from != nullptr)
            to = *from;
    };
    transform(destination.rootTransform, source ? &source->rootTransform : nullptr, MusclePoseMask::kRootBit);
    for (int32_t g = 0; g < kLimbGoalCount; ++g)
        transform(destination.goals[g].transform, source ? &source->goals[g].transform : nullptr, MusclePoseMask::kFirstGoalBit + g);
    for (int32_t i = 0; i < kMuscleCount; ++i)
    {
        if (!mask.Test(MusclePoseMask::kFirstMuscleBit + i))
            destination.muscles[i] = 0.0f;
        else if (source != nullptr)
            destination.muscles[i] = source->muscles[i];
    }
    // A hand is driven as a whole: one bit covers all its finger muscles.
    auto fingers = [&](FingerPose& to, const FingerPose* from, int32_t bit) {
        if (!mask.Test(bit))
            std::fill_n(to.muscles, kFingerMuscleCount, 0.0f);
        else if (from != nullptr)
            FingerPose::CopyMuscles(*from, to);
    };
    fingers(destination.leftFingers, source ? &source->leftFingers : nullptr, MusclePoseMask::kLeftFingersBit);
    fingers(destination.rightFingers, source ? &source->rightFingers : nullptr, MusclePoseMask::kRightFingersBit);
    for (int32_t i = 0; i < kTranslationDoFCount; ++i)
    {
        if (!mask.Test(MusclePoseMask::kFirstTranslationDoFBit + i))
            destination.translationDoF[i] = float4();
        else if (source != nullptr)
            destination.translationDoF[i] = source->translationDoF[i];
    }
}


// x, y, z lanes scaled by the signs; w kept.
float4 Flip(const float4& v, float x, float y, float z) { return float4(v.x * x, v.y * y, v.z * z, v.w); }
} // namespace

void HumanMusclePose::Reset(HumanMusclePose& pose)
{
    SetIdentity(pose.rootTransform);
    for (LimbGoal& goal : pose.goals)
        SetIdentity(goal.transform);
    std::fill_n(pose.muscles, kMuscleCount, 0.0f);
    std::fill_n(pose.leftFingers.muscles, kFingerMuscleCount, 0.0f);
    std::fill_n(pose.rightFingers.muscles, kFingerMuscleCount, 0.0f);
    std::fill_n(pose.translationDoF, kTranslationDoFCount, float4());
}

// With musclesOnly the root and goal transforms of destination survive; finger muscles and
// translation DoFs are still copied along with the muscles.
void HumanMusclePose::Copy(HumanMusclePose& destination, const HumanMusclePose& source, bool musclesOnly)
{
    if (!musclesOnly)
        CopyTransforms(destination, source);
    CopyValues(destination, source);
}

void HumanMusclePose::CopyMasked(HumanMusclePose& destination, const HumanMusclePose& source, const MusclePoseMask& mask)
{
    // A full mask leaves nothing to reset, so the plain copy gives the same result without testing
    // each bit.
    if (mask.IsFull())
        Copy(destination, source, false);
    else
        CopyOrReset(destination, &source, mask);
}

void HumanMusclePose::ClearUnmasked(HumanMusclePose& pose, const MusclePoseMask& mask) { CopyOrReset(pose, nullptr, mask); }

// The transforms of b are composed onto those of a, so swapping a and b changes the root and goals
// though not the muscles.
void HumanMusclePose::Add(HumanMusclePose& result, const HumanMusclePose& a, const HumanMusclePose& b)
{
    ForEachTransform(result, a, b, [](xform& r, const xform& x, const xform& y, int32_t) { r = Compose(x, y); });
    ForEachValue(result, a, b, [](float& r, float x, float y) { r = x + y; },
                 [](float4& r, const float4& x, const float4& y) { r = x + y; });
}

// Gives the difference that Add puts back: with unit scales, Add(b, Subtract(a, b)) returns a. The
// transform part is therefore a seen from the frame of b, not a lane-by-lane difference.
void HumanMusclePose::Subtract(HumanMusclePose& result, const HumanMusclePose& a, const HumanMusclePose& b)
{
    ForEachTransform(result, a, b, [](xform& r, const xform& x, const xform& y, int32_t) {
        const float4 inverse = QuatConj(y.q);
        // The offset is turned into the frame of y. With x at 3 and y at 1 along the x axis and y
        // facing backwards by a half turn about the y axis, the result is -2. It is held in a
        // local so that every input is read before r, which may be x or y, is written.
        const float4 t = QuatRotate(inverse, x.t - y.t);
        r.q = QuatNormalize(QuatMul(inverse, x.q));
        r.t = t;
        r.s = kUnitScale;
    });
    ForEachValue(result, a, b, [](float& r, float x, float y) { r = x - y; },
                 [](float4& r, const float4& x, const float4& y) { r = x - y; });
}

// Muscles and DoFs are multiplied by the factor while transforms go through ScaleTransform, so the
// result suits a difference that is to be applied in part.
void HumanMusclePose::Scale(HumanMusclePose& result, const HumanMusclePose& a, float factor)
{
    ForEachTransform(result, a, a, [factor](xform& r, const xform& x, const xform&, int32_t) { r = ScaleTransform(x, factor); });
    ForEachValue(result, a, a, [factor](float& r, float x, float) { r = factor * x; },
                 [factor](float4& r, const float4& x, const float4&) { r = factor * x; });
}

void HumanMusclePose::ResetForAccumulation(HumanMusclePose& pose)
{
    ForEachTransform(pose, pose, pose, [](xform& r, const xform&, const xform&, int32_t) {
        r.t = float4();
        r.q = float4(); // all four lanes: the weighted rotations add up from nothing
        r.s = kUnitScale;
    });
    ForEachValue(pose, pose, pose, [](float& r, float, float) { r = 0.0f; }, [](float4& r, const float4&, const float4&) { r = float4(); });
}

// Adds one weighted pose to a sum prepared by ResetForAccumulation. Scale is not summed and keeps
// the unit value set there.
void HumanMusclePose::Accumulate(HumanMusclePose& sum, const HumanMusclePose& pose, float weight)
{
    ForEachTransform(sum, sum, pose, [weight](xform& s, const xform&, const xform& x, int32_t) {
        s.t = s.t + weight * x.t;
        // q and -q are the same rotation, so each rotation is aligned with the running sum first;
        // otherwise two nearly equal poses could cancel out.
        s.q = s.q + weight * QuatAligned(s.q, x.q);
    });
    ForEachValue(sum, sum, pose, [weight](float& s, float, float x) { s += weight * x; },
                 [weight](float4& s, const float4&, const float4& x) { s = s + weight * x; });
}

// Turns the summed quaternions back into rotations. Translations and muscles are not divided by
// the total, so weight short of 1 acts as a share of a zero pose.
void HumanMusclePose::FinishAccumulation(HumanMusclePose& sum, float totalWeight)
{
    // Identity fills the missing share: a total of 0.75 adds 0.25 to w. With a total of 0 the sum
    // becomes the identity instead of a zero quaternion that cannot be normalised. A total above 1
    // adds nothing.
    const float missing = std::clamp(1.0f - totalWeight, 0.0f, 1.0f);
    ForEachTransform(sum, sum, sum, [missing](xform& s, const xform&, const xform&, int32_t) {
        s.q = QuatNormalize(s.q + float4(0.0f, 0.0f, 0.0f, missing));
    });
}

void HumanMusclePose::BlendOverride(HumanMusclePose& pose, const HumanMusclePose& other, const MusclePoseMask& mask, float weight)
{
    // Written as a negated test so that a NaN weight also returns here and leaves the pose
    // untouched.
    if (!(weight > 0.0f))
        return;
    // Full weight copies the values exactly, with no rounding, and any weight above 1 ends here
    // too, so keep below stays between 0 and 1.
    if (weight >= 1.0f)
    {
        // Masked parts copied; unmasked ones left as they are.
        ForEachTransform(pose, pose, other, [&mask](xform& p, const xform&, const xform& o, int32_t bit) {
            if (mask.Test(bit))
                p = o;
        });
        for (int32_t i = 0; i < kMuscleCount; ++i)
            if (mask.Test(MusclePoseMask::kFirstMuscleBit + i))
                pose.muscles[i] = other.muscles[i];
        if (mask.Test(MusclePoseMask::kLeftFingersBit))
            FingerPose::CopyMuscles(other.leftFingers, pose.leftFingers);
        if (mask.Test(MusclePoseMask::kRightFingersBit))
            FingerPose::CopyMuscles(other.rightFingers, pose.rightFingers);
        for (int32_t i = 0; i < kTranslationDoFCount; ++i)
            if (mask.Test(MusclePoseMask::kFirstTranslationDoFBit + i))
                pose.translationDoF[i] = other.translationDoF[i];
        return;
    }
    const float keep = 1.0f - weight;
    ForEachTransform(pose, pose, other, [&mask, weight](xform& p, const xform&, const xform& o, int32_t bit) {
        if (!mask.Test(bit))
            return;
        p.t = Lerp(p.t, o.t, weight);
        // A normalised lerp: other's rotation is aligned first so the blend takes the shorter way
        // round, and the result is brought back to unit length.
        p.q = QuatNormalize(p.q + weight * (QuatAligned(p.q, o.q) - p.q));
        p.s = Lerp(p.s, o.s, weight);
    });
    for (int32_t i = 0; i < kMuscleCount; ++i)
        if (mask.Test(MusclePoseMask::kFirstMuscleBit + i))
            pose.muscles[i] = keep * pose.muscles[i] + weight * other.muscles[i];
    auto fingers = [&](FingerPose& p, const FingerPose& o, int32_t bit) {
        if (mask.Test(bit))
            for (int32_t i = 0; i < kFingerMuscleCount; ++i)
                p.muscles[i] = keep * p.muscles[i] + weight * o.muscles[i];
    };
    fingers(pose.leftFingers, other.leftFingers, MusclePoseMask::kLeftFingersBit);
    fingers(pose.rightFingers, other.rightFingers, MusclePoseMask::kRightFingersBit);
    for (int32_t i = 0; i < kTranslationDoFCount; ++i)
        if (mask.Test(MusclePoseMask::kFirstTranslationDoFBit + i))
            pose.translationDoF[i] = Lerp(pose.translationDoF[i], other.translationDoF[i], weight);
}

void HumanMusclePose::BlendAdditive(HumanMusclePose& pose, const HumanMusclePose& other, const MusclePoseMask& mask, float weight)
{
    if (!(weight > 0.0f))
        return;
    ForEachTransform(pose, pose, other, [&mask, weight](xform& p, const xform&, const xform& o, int32_t bit) {
        if (!mask.Test(bit))
            return;
        // The offset lies in the frame of p, so it is scaled and turned by p before being added.
        // This must come before the next line changes p.q, or the offset would be turned by the
        // new rotation.
        p.t = p.t + QuatRotate(p.q, (weight * o.t) * p.s);
        p.q = QuatNormalize(QuatMul(p.q, QuatWeighted(o.q, weight)));
    });
    for (int32_t i = 0; i < kMuscleCount; ++i)
        if (mask.Test(MusclePoseMask::kFirstMuscleBit + i))
            pose.muscles[i] += weight * other.muscles[i];
    auto fingers = [&](FingerPose& p, const FingerPose& o, int32_t bit) {
        if (mask.Test(bit))
            for (int32_t i = 0; i < kFingerMuscleCount; ++i)
                p.muscles[i] += weight * o.muscles[i];
    };
    fingers(pose.leftFingers, other.leftFingers, MusclePoseMask::kLeftFingersBit);
    fingers(pose.rightFingers, other.rightFingers, MusclePoseMask::kRightFingersBit);
    for (int32_t i = 0; i < kTranslationDoFCount; ++i)
        if (mask.Test(MusclePoseMask::kFirstTranslationDoFBit + i))
            pose.translationDoF[i] = pose.translationDoF[i] + weight * other.translationDoF[i];
}

// Reflects the pose across the plane x = 0 in place. Centre muscles change sign where needed,
// while limb and finger muscles trade sides unchanged, since they are measured per side (in-out
// rather than left-right).
void HumanMusclePose::Mirror(HumanMusclePose& pose)
{
    // Spine, chest, neck, head, eyes and jaw: the sideways and twisting muscles change sign.
    static constexpr float kCentreSigns[18] = {1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, 1, -1, 1, -1};
    for (int32_t i = 0; i < 18; ++i)
        pose.muscles[i] *= kCentreSigns[i];
    // The arms are muscles 34 to 42 and 43 to 51, nine a side; the legs on the next line are 18 to
    // 25 and 26 to 33, eight a side. These ranges follow the muscle name order.
    std::swap_ranges(pose.muscles + 34, pose.muscles + 43, pose.muscles + 43);
    std::swap_ranges(pose.muscles + 18, pose.muscles + 26, pose.muscles + 26);

    std::swap(pose.goals[kLeftFootGoal].transform, pose.goals[kRightFootGoal].transform);
    std::swap(pose.goals[kLeftHandGoal].transform, pose.goals[kRightHandGoal].transform);
    for (int32_t g = 0; g < kLimbGoalCount; ++g)
        MirrorGoalTransform(pose.goals[g].transform, g);
    // Reflection in x negates the x offset and reverses turns about y and z, while a turn about x
    // keeps its direction. Sign flips preserve the quaternion's length, so it needs no
    // normalising.
    pose.rootTransform.t = Flip(pose.rootTransform.t, -1, 1, 1);
    pose.rootTransform.q = Flip(pose.rootTransform.q, 1, -1, -1);

    std::swap(pose.leftFingers.muscles, pose.rightFingers.muscles);
    for (float4& offset : pose.translationDoF)
        offset = Flip(offset, -1, 1, 1);
    // Entries 3 and 4 are the upper legs and 5 and 6 the shoulders, as in the table behind
    // TranslationDoFBone. Spine, chest and neck, entries 0 to 2, have no partner and are only
    // reflected.
    std::swap(pose.translationDoF[3], pose.translationDoF[4]);
    std::swap(pose.translationDoF[5], pose.translationDoF[6]);
}

// Mirrors one goal. The goal index matters only as foot or hand, so left and right give the same
// result, and mirroring twice returns the original transform.
void MirrorGoalTransform(xform& x, int32_t goal)
{
    x.t = Flip(x.t, -1, 1, 1);
    // The goal frame's half turn keeps the mirrored end bone's axes the same handedness.
    const float4 halfTurn = goal < kLeftHandGoal ? float4(0, 1, 0, 0) : float4(0, 0, 1, 0);
    // Feet get a half turn about y and hands one about z, applied on the right, that is, in the
    // goal's own frame.
    x.q = QuatNormalize(QuatMul(Flip(x.q, 1, -1, -1), halfTurn));
}

// Takes a fraction of a rigid motion: an offset of 4 at a factor of 0.25 becomes 1, and the
// rotation is weighted to match. The scale of x is dropped, so the result can be composed without
// resizing anything.
xform ScaleTransform(const xform& x, float factor)
{
    xform r;
    r.t = factor * x.t;
    r.q = QuatWeighted(x.q, factor);
    r.s = kUnitScale;
    return r;
}

// The goal must be 0 to 3 and is not checked. Both feet share one rotation, while each hand has
// its own.
float4 GoalOffsetRotation(int32_t goal)
{
    static constexpr float4 kOffsets[kLimbGoalCount] = {
        float4(0.5f, -0.5f, 0.5f, 0.5f), float4(0.5f, -0.5f, 0.5f, 0.5f), float4(0.707107f, 0.0f, 0.707107f, 0.0f),
        float4(0.0f, 0.707107f, 0.0f, 0.707107f)};
    return kOffsets[goal];
}
} // namespace kinetra
