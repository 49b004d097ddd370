/*
 * Turns a human muscle pose into local transforms for a concrete skeleton.
 * RetargetMusclePoseToSkeleton drives the rest: it scales and places the root and goals, folds the
 * muscles of absent bones into their neighbours, poses the default skeleton, and then re-expresses
 * the hips relative to the centre of mass and body rotation. An optional second pose and the
 * translation DoFs are applied after that, and the root comes last. Optional bones are marked by a
 * boneIndex of -1, and globalPose serves as working space along the way.
 */
#include "Runtime/Animation/Kinetra/Retargeting.h"
#include <cmath>
#include "Runtime/Animation/Kinetra/JointAxes.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"

namespace kinetra
{
namespace
{
// Translation DoF i moves this bone in the frame of the second.
constexpr int32_t kTranslationDoFParents[kTranslationDoFCount] = {kHips, kSpine, kChest, kHips, kHips, kChest, kChest};
// Holds feet only, so it may be indexed by goals 0 and 1 and not by the hands.
constexpr int32_t kFootOfGoal[2] = {kLeftFoot, kRightFoot};

bool Has(const HumanConstant& human, int32_t bone) { return human.boneIndex[bone] != -1; }

// The bone must exist: a missing one would index the pose with -1. Callers test Has first or rely
// on bones they treat as required.
float4 Position(const HumanConstant& human, const SkeletonPose& globalPose, int32_t bone)
{
    return globalPose[human.boneIndex[bone]].t;
}

float4 Midpoint(const float4& a, const float4& b) { return 0.5f * (a + b); }

// The point of a body part whose mass the centre of mass weighs.
float4 BodyPartPosition(const HumanConstant& human, const SkeletonPose& g, int32_t part)
{
    // Limb parts sit halfway along the bone, which takes the next joint as well. The legs, spine,
    // upper arms and the other joints read without a Has test must therefore be mapped.
    auto pos = [&](int32_t bone) { return Position(human, g, bone); };
    auto mid = [&](int32_t a, int32_t b) { return Midpoint(pos(a), pos(b)); };
    switch (part)
    {
        case kHips: return (1.0f / 3.0f) * (pos(kLeftUpperLeg) + pos(kRightUpperLeg) + pos(kSpine));
        case kLeftUpperLeg: return mid(kLeftUpperLeg, kLeftLowerLeg);
        case kRightUpperLeg: return mid(kRightUpperLeg, kRightLowerLeg);
        case kLeftLowerLeg: return mid(kLeftLowerLeg, kLeftFoot);
        case kRightLowerLeg: return mid(kRightLowerLeg, kRightFoot);
        case kSpine:
            // Without a chest the point slides towards the shoulders; the shares 0.1 + 0.45 + 0.45
            // still add up to 1.
            return Has(human, kChest) ? mid(kSpine, kChest) : 0.1f * pos(kSpine) + 0.45f * (pos(kLeftUpperArm) + pos(kRightUpperArm));
        case kChest:
            if (Has(human, kNeck) && Has(human, kLeftShoulder) && Has(human, kRightShoulder))
                return 0.25f * (pos(kChest) + pos(kNeck) + pos(kLeftShoulder) + pos(kRightShoulder));
            return (1.0f / 3.0f) * (pos(kChest) + pos(kLeftUpperArm) + pos(kRightUpperArm));
        case kNeck: return mid(kNeck, kHead);
        case kLeftShoulder: return mid(kLeftShoulder, kLeftUpperArm);
        case kRightShoulder: return mid(kRightShoulder, kRightUpperArm);
        case kLeftUpperArm: return mid(kLeftUpperArm, kLeftLowerArm);
        case kRightUpperArm: return mid(kRightUpperArm, kRightLowerArm);
        // The upper arm, not the lower one: the left forearm's part is weighed where it always was.
        case kLeftLowerArm: return mid(kLeftUpperArm, kLeftHand);
        case kRightLowerArm: return mid(kRightLowerArm, kRightHand);
        default: return pos(part);
    }
}

// The rotation whose matrix has the columns x, y, z (not necessarily unit), normalised.
float4 RotationOfColumns(const float4& x, const float4& y, const float4& z)
{
    const float m00 = x.x, m10 = x.y, m20 = x.z;
    const float m01 = y.x, m11 = y.y, m21 = y.z;
    const float m02 = z.x, m12 = z.y, m22 = z.z;
    float4 q;
    // Each branch builds the quaternion around a component whose diagonal sum is at least 1, so
    // the normalise never works on a vanishing vector. A half turn about x has diagonal 1, -1, -1:
    // y.y + z.z is -2, the second form gives (4, 0, 0, 0), and that normalises to (1, 0, 0, 0).
    if (x.x >= 0.0f)
        q = y.y + z.z >= 0.0f ? float4(m21 - m12, m02 - m20, m10 - m01, 1.0f + m00 + m11 + m22)
                              : float4(1.0f + m00 - m11 - m22, m01 + m10, m02 + m20, m21 - m12);
    else
        q = y.y - z.z >= 0.0f ? float4(m01 + m10, 1.0f - m00 + m11 - m22, m12 + m21, m02 - m20)
                              : float4(m02 + m20, m12 + m21, 1.0f - m00 - m11 + m22, m10 - m01);
    return QuatNormalize(q);
}

// Drops w, and returns zero for a zero vector instead of dividing by its length.
float4 Normalize3(const float4& v)
{
    const float length = std::sqrt(Dot3(v, v));
    return length > 0.0f ? (1.0f / length) * float4(v.x, v.y, v.z, 0.0f) : float4();
}

void PlaceGoals(const HumanConstant& human, const HumanMusclePose& source, const xform& avatarTransform, HumanMusclePose& outPose)
{
    const Skeleton& skeleton = *human.skeleton;
    for (int32_t g = 0; g < kLimbGoalCount; ++g)
    {
        xform goal = source.goals[g].transform;
        // Goals are stored independent of body size, so the translation is scaled to this human
        // before the avatar transform places it in the world.
        goal.t = human.scale * goal.t;
        goal = Compose(avatarTransform, goal);
        // The g < 2 test comes first because kFootOfGoal has just two entries.
        if (g < 2 && Has(human, kFootOfGoal[g]))
        {
            // The foot goal stands for the ankle: back along the goal's x by the foot's length.
            const JointAxes* foot = skeleton.AxesOf(human.boneIndex[kFootOfGoal[g]]);
            const float length = foot != nullptr ? foot->length : 0.0f;
            // Uses the composed scale, so the shift grows with the avatar: a length of 0.1 at
            // scale 2 moves the goal back by 0.2.
            goal.t = goal.t - QuatRotate(goal.q, float4(length * goal.s.x, 0.0f, 0.0f, 0.0f));
        }
        outPose.goals[g].transform = goal;
    }
}
} // namespace

// Moves the muscles of an absent neck, chest or shoulder to other muscles, so the motion is not
// lost when that bone is skipped. Sources are zeroed afterwards, so a second call on the same pose
// adds nothing. Sums are not clamped and can exceed the usual muscle range.
void FoldMissingBoneMuscles(const HumanConstant& human, HumanMusclePose& pose)
{
    float* m = pose.muscles;
    auto fold = [m](int32_t to, int32_t from, float share) { m[to] += share * m[from]; };
    if (!Has(human, kNeck))
    {
        for (int32_t i = 0; i < 3; ++i)
            fold(9 + i, 6 + i, 1.0f);
        m[6] = m[7] = m[8] = 0.0f;
    }
    if (!Has(human, kChest))
    {
        for (int32_t i = 0; i < 3; ++i)
            fold(i, 3 + i, 1.0f);
        m[3] = m[4] = m[5] = 0.0f;
    }
    if (!Has(human, kLeftShoulder))
    {
        // Shoulder muscles carry over only in part: with m[34] at 1 and m[36] at 0.2, m[36]
        // becomes 0.35.
        fold(36, 34, 0.15f);
        fold(37, 35, 0.28125f);
        m[34] = m[35] = 0.0f;
    }
    if (!Has(human, kRightShoulder))
    {
        fold(45, 43, 0.15f);
        fold(46, 44, 0.28125f);
        m[43] = m[44] = 0.0f;
    }
}

// Writes only the nodes of mapped bones, so localPose must already hold a full pose, such as the
// default one. Bone 0 is left out of the loop and gets no muscle rotation.
void ApplyMusclesToSkeleton(const HumanConstant& human, const HumanMusclePose& pose, SkeletonPose& localPose)
{
    const Skeleton& skeleton = *human.skeleton;
    // A negative index in the bone table means the axis has no muscle, and it then contributes 0.
    auto muscle = [&](int32_t index) { return index >= 0 ? pose.muscles[index] : 0.0f; };
    for (int32_t bone = 1; bone < kHumanBoneCount; ++bone)
    {
        const int32_t node = human.boneIndex[bone];
        if (node == -1)
            continue;
        // The table lists the z, y and x axes' muscles; the vector is (x twist, y, z).
        const int32_t* axes = kBoneMuscles[bone];
        JointAxes::MusclesToRotation(skeleton, localPose, float4(muscle(axes[2]), muscle(axes[1]), muscle(axes[0]), 0.0f), node);
    }
    if (human.hasLeftHand)
        ApplyFingerMusclesToSkeleton(*human.leftHand, skeleton, pose.leftFingers, localPose);
    if (human.hasRightHand)
        ApplyFingerMusclesToSkeleton(*human.rightHand, skeleton, pose.rightFingers, localPose);
}

// Averages the part positions by bone mass, skipping absent bones in both sums so the rest still
// average correctly. globalPose must be up to date, because the positions are read from it
// directly.
float4 HumanConstant::CenterOfMass(const HumanConstant& human, const SkeletonPose& globalPose)
{
    float4 sum;
    float mass = 0.0f;
    for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
    {
        if (!Has(human, bone))
            continue;
        sum = sum + human.boneMass[bone] * BodyPartPosition(human, globalPose, bone);
        mass += human.boneMass[bone];
    }
    // A human whose bones weigh nothing balances on its hips.
    if (mass == 0.0f)
        return Position(human, globalPose, kHips);
    return (1.0f / mass) * sum;
}

// Derives the body's orientation from the four limb roots, so bending the spine or head alone does
// not turn it. The result is relative to human.rootTransform, whose rotation therefore maps to the
// identity.
float4 HumanConstant::BodyRotation(const HumanConstant& human, const SkeletonPose& g)
{
    auto pos = [&](int32_t bone) { return Position(human, g, bone); };
    const float4 up = Normalize3(Midpoint(pos(kLeftUpperArm), pos(kRightUpperArm)) - Midpoint(pos(kLeftUpperLeg), pos(kRightUpperLeg)));
    const float4 side = Normalize3((pos(kRightUpperLeg) - pos(kLeftUpperLeg)) + (pos(kRightUpperArm) - pos(kLeftUpperArm)));
    // Up is kept as measured and side is only approximate, so the second cross product rebuilds a
    // right vector perpendicular to both others. Neither product need have unit length;
    // RotationOfColumns normalises at the end.
    const float4 front = Cross3(side, up);
    const float4 right = Cross3(up, front);
    return QuatNormalize(QuatMul(RotationOfColumns(right, up, front), QuatConj(human.rootTransform.q)));
}

// Shifts bones by their translation DoF, in localPose. globalPose is overwritten along each chain
// and holds no usable world pose afterwards.
void HumanConstant::ApplyTranslationDoF(const HumanConstant& human, const HumanMusclePose& pose, SkeletonPose& localPose,
                                        SkeletonPose& globalPose)
{
    const Skeleton& skeleton = *human.skeleton;
    for (int32_t i = 0; i < kTranslationDoFCount; ++i)
    {
        const int32_t bone = TranslationDoFBone(i);
        if (!Has(human, bone) || !Has(human, kTranslationDoFParents[i]))
            continue;
        const int32_t b = human.boneIndex[bone];
        const int32_t p = human.boneIndex[kTranslationDoFParents[i]];
        // The chain from p down to b, in the space of p's parent.
        const int32_t grandParent = skeleton.nodes[p].parentIndex;
        // An identity grandparent keeps old world transforms out of the chain; a p without a
        // parent needs none.
        if (grandParent >= 0)
            globalPose[grandParent] = xform();
        globalPose[p] = localPose[p];
        SkeletonPoseLocalToGlobalChain(skeleton, localPose, globalPose, b, p);
        const float4 frame = ApplyPostRotation(human, p, globalPose[p].q);
        // The offset follows both the human's size and the parent's scale: a DoF of 0.2 with
        // human.scale 0.5 and unit parent scale moves the bone by 0.1.
        const float4 offset = human.scale * (pose.translationDoF[i] * globalPose[p].s);
        globalPose[b].t = globalPose[b].t + QuatRotate(frame, float4(offset.x, offset.y, offset.z, 0.0f));
        // Converts b alone back to local, so the bones between p and b keep their transforms and
        // b's children follow it.
        SkeletonPoseGlobalToLocalChain(skeleton, globalPose, localPose, b, b);
    }
}

// On return localPose is the result and outPose has the scaled, world-placed root and goals.
// globalPose does not match localPose, so a caller that needs world transforms has to compute them
// again.
void RetargetMusclePoseToSkeleton(const HumanConstant& human, const HumanMusclePose& pose, const HumanMusclePose* secondPose,
                                  const xform& avatarTransform, HumanMusclePose& outPose, SkeletonPose& localPose,
                                  SkeletonPose& globalPose)
{
    const Skeleton& skeleton = *human.skeleton;
    HumanMusclePose::Copy(outPose, pose, false);
    outPose.rootTransform.t = human.scale * pose.rootTransform.t;
    outPose.rootTransform = Compose(avatarTransform, outPose.rootTransform);
    // Goals come from the second pose when there is one, while the root comes from the first.
    PlaceGoals(human, secondPose != nullptr ? *secondPose : pose, avatarTransform, outPose);

    CopySkeletonPose(*human.defaultPose, localPose);
    // Folding works on the copy in outPose, so the caller's pose keeps its own muscle values.
    FoldMissingBoneMuscles(human, outPose);
    ApplyMusclesToSkeleton(human, outPose, localPose);
    SkeletonPoseLocalToGlobal(skeleton, localPose, globalPose);

    // The skeleton in its own body frame: hips relative to the centre of mass and body rotation.
    const float4 center = HumanConstant::CenterOfMass(human, globalPose);
    const float4 inverseBody = QuatConj(HumanConstant::BodyRotation(human, globalPose));
    const int32_t hips = human.boneIndex[kHips];
    // The global pose still contains the default root; subtracting the centre and undoing the body
    // rotation cancels it. The hips end up in the body frame that node 0 takes on at the end.
    localPose[hips].t = QuatRotate(inverseBody, globalPose[hips].t - center);
    localPose[hips].q = QuatNormalize(QuatMul(inverseBody, globalPose[hips].q));
    localPose[hips].s = globalPose[hips].s;

    // Laid over only after the hips are fixed, so the second pose moves limbs without changing the
    // centre of mass or body rotation taken from the first. The fold is repeated for the muscles
    // just copied.
    if (secondPose != nullptr)
    {
        HumanMusclePose::Copy(outPose, *secondPose, true);
        FoldMissingBoneMuscles(human, outPose);
        ApplyMusclesToSkeleton(human, outPose, localPose);
    }
    if (human.hasTranslationDoF)
        HumanConstant::ApplyTranslationDoF(human, outPose, localPose, globalPose);
    // Must stay last: the steps above measure the skeleton under its default root, and this
    // replaces it with the body transform.
    localPose[0] = outPose.rootTransform;
}
} // namespace kinetra
