/*
 * Turns a posed human skeleton's spine, head, eyes and limbs towards the look-at target and the
 * four limb goals of a HumanMusclePose. SolveHumanIK runs the stages in a fixed order: target
 * clamp, body, head, eyes, then stretch, two-bone solve and hint for each limb, and last the end
 * rotations. The local pose carries the result, and the global pose is what the stages measure on.
 * A turn updates one bone, leaving the globals below it stale, so the chain is recomputed before
 * the next stage reads it.
 */
#include "Runtime/Animation/Kinetra/HumanIK.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Animation/Kinetra/JointAxes.h"
#include "Runtime/Animation/Kinetra/KinetraTrig.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"

namespace kinetra
{
namespace
{
constexpr float4 kIdentity(0.0f, 0.0f, 0.0f, 1.0f);
constexpr float4 kUp(0.0f, 1.0f, 0.0f, 0.0f);
// LookAtRotation looks along the negated axis, so kUp makes the head look along its frame's -y,
// and this one makes an eye look along its frame's +x.
constexpr float4 kEyeAxis(-1.0f, 0.0f, 0.0f, 0.0f);

float Length(const float4& v) { return std::sqrt(Dot3(v, v)); }
float4 Vector(const float4& v) { return float4(v.x, v.y, v.z, 0.0f); }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The rotation taking direction a onto b, unnormalised.
float4 ShortestArc(const float4& a, const float4& b)
{
    // The cross product carries |a||b| sin and w becomes |a||b|(1 + cos), which is the half-angle
    // quaternion up to length. For a = (1,0,0) and b = (0,1,0) it is (0,0,1,1), which normalises
    // to a 90 degree turn about z. The inputs need not be unit length.
    const float4 axis = Cross3(a, b);
    return float4(axis.x, axis.y, axis.z, Dot3(a, b) + std::sqrt(Dot3(a, a) * Dot3(b, b)));
}

float4 AxesFrame(const HumanConstant& human, const SkeletonPose& globalPose, int32_t node)
{
    return HumanConstant::ApplyPostRotation(human, node, globalPose[node].q);
}

// The view point of the look-at: the head, or between the eyes when both exist.
float4 ViewPoint(const HumanConstant& human, const SkeletonPose& globalPose, bool betweenEyes)
{
    const xform& head = globalPose[human.boneIndex[kHead]];
    if (!betweenEyes || human.boneIndex[kLeftEye] == -1 || human.boneIndex[kRightEye] == -1)
        return head.t;
    const SkeletonPose& rest = *human.defaultPose;
    // The offset comes from the default pose and is carried by the head's scale and rotation, so
    // the eyes' own globals need not be current here.
    const float4 eyes = 0.5f * (rest[human.boneIndex[kLeftEye]].t + rest[human.boneIndex[kRightEye]].t);
    return head.t + QuatRotate(head.q, Vector(head.s * eyes));
}

// Turns node's global rotation by rotation (applied first in global space), then its local.
void TurnGlobal(const Skeleton& skeleton, SkeletonPose& localPose, SkeletonPose& globalPose, int32_t node, const float4& rotation)
{
    // Multiplying on the left turns the bone about global axes through its own position. Only this
    // node is converted back to local; callers refresh the globals of its descendants before
    // relying on them.
    globalPose[node].q = QuatNormalize(QuatMul(rotation, globalPose[node].q));
    SkeletonRotationGlobalToLocalChain(skeleton, globalPose, localPose, node, node);
}

// The look-at turn of one spine, chest, neck or head bone.
void LookWith(const HumanConstant& human, SkeletonPose& localPose, SkeletonPose& globalPose, int32_t bone, const float4& target,
              float weight, bool betweenEyes)
{
    const int32_t node = human.boneIndex[bone];
    const int32_t head = human.boneIndex[kHead];
    // The turn is worked out for the head's line of sight but pivots at this bone, so the distance
    // from the bone to the view point is taken into account.
    const float4 rotation = LookAtRotation(globalPose[node].t, ViewPoint(human, globalPose, betweenEyes),
                                           AxesFrame(human, globalPose, head), kUp, target, weight);
    TurnGlobal(*human.skeleton, localPose, globalPose, node, rotation);
}

// The look target pulled back into a cone around the current look direction.
float4 ClampLookTarget(const HumanConstant& human, const SkeletonPose& globalPose, const float4& target, float clampWeight)
{
    const float4 view = ViewPoint(human, globalPose, true);
    const float distance = Length(target - view);
    // The current line of sight, along -y of the head's frame, is given the target's distance so
    // that the turned result can be added to view as a point.
    const float4 look = QuatRotate(AxesFrame(human, globalPose, human.boneIndex[kHead]), float4(0.0f, -distance, 0.0f, 0.0f));
    float4 q = QuatNormalize(ShortestArc(look, Vector(target - view)));
    if (q.w < 0.0f)
        q = -q;
    // k is the cosine of half the widest turn allowed. A clampWeight of 0.5 allows 90 degrees, so
    // k is about 0.707; a clampWeight of 1 allows none, so k is 1.
    const float k = CosineOfTurns((1.0f - clampWeight) * 180.0f * kDegreesToRadians * 0.5f * kInverseTwoPi);
    if (k > q.w)
    {
        // A smaller w means a wider turn, so this runs only outside the cone, and k is positive
        // because q.w is not negative. With k = 0.707 and a 120 degree turn, q.w = 0.5 and j =
        // 0.293; the vector part shrinks to 0.612 and w becomes 0.793, a turn of about 75 degrees.
        // The further outside the target lies, the more it is drawn to the front: at q.w = 0, j is
        // 1 and no turn is left.
        const float j = (k - q.w) / k;
        q = float4(q.x * (1.0f - j), q.y * (1.0f - j), q.z * (1.0f - j), k + (1.0f - k) * j);
    }
    return view + QuatRotate(q, look);
}

} // namespace

// Returns human bones, not skeleton nodes, so callers still map them through boneIndex. The rows
// follow LimbGoalIndex, and goal must be 0 to 3 since it is not checked.
LimbChain GoalChain(int32_t goal)
{
    static constexpr LimbChain kChains[kLimbGoalCount] = {{kLeftUpperLeg, kLeftLowerLeg, kLeftFoot},
                                                          {kRightUpperLeg, kRightLowerLeg, kRightFoot},
                                                          {kLeftUpperArm, kLeftLowerArm, kLeftHand},
                                                          {kRightUpperArm, kRightLowerArm, kRightHand}};
    return kChains[goal];
}

float4 LookAtRotation(const float4& bonePosition, const float4& viewPosition, const float4& viewFrame, const float4& lookAxis,
                      const float4& target, float weight)
{
    // The point now looked at, as far from the view point as the target is. Turning the bone so
    // that this point's direction meets the target's brings the line of sight along with it.
    const float4 lookPoint = viewPosition - QuatRotate(viewFrame, Length(target - viewPosition) * Vector(lookAxis));
    const float4 q = QuatNormalize(ShortestArc(Vector(lookPoint - bonePosition), Vector(target - bonePosition)));
    // Scaling only the vector part weights the tangent of the half angle, not the angle: a 90
    // degree turn at weight 0.5 becomes about 53 degrees. Weight 0 gives no turn and 1 the full
    // one.
    return QuatNormalize(float4(q.x * weight, q.y * weight, q.z * weight, q.w));
}

// Lengthens both limb segments when the target is nearly or fully out of reach. It changes only
// local translations, so the caller must recompute the globals afterwards.
void StretchLimb(const Skeleton&, int32_t top, int32_t middle, int32_t end, const float4& target, float stretch,
                 SkeletonPose& localPose, const SkeletonPose& globalPose)
{
    const float reach = Length(globalPose[middle].t - globalPose[top].t) + Length(globalPose[end].t - globalPose[middle].t);
    // Both values are divisors below. Written as negated comparisons, the tests also turn away
    // NaN.
    if (!(reach > 0.0f) || !(stretch > 0.0f))
        return;
    const float ratio = Length(target - globalPose[top].t) / reach;
    if (!(ratio > 1.0f - stretch))
        return;
    // Stretching sets in before the limb is straight and grows with the square of k, so it starts
    // without a jump. With stretch 0.1, a ratio of 1 gives k = 0.5 and a factor of 1.025; from a
    // ratio of 1.1 on, the factor stays at 1.1.
    const float k = Clamp01((ratio - (1.0f - stretch)) / (2.0f * stretch));
    const float factor = 1.0f + stretch * k * k;
    localPose[middle].t = factor * localPose[middle].t;
    localPose[end].t = factor * localPose[end].t;
}

// Bends the middle joint until the end is as far from the top as the goal is, then swings the
// whole limb onto the goal. The globals from top to end must be current on entry; on return those
// of the chain can differ from the local pose and need another pass.
void SolveTwoBoneIK(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, const float4& goal, SkeletonPose& localPose,
                    SkeletonPose& globalPose, float weight)
{
    const float4 oldTop = localPose[top].q;
    const float4 oldMiddle = localPose[middle].q;

    // Start from a plain bend: the twist kept, the sideways swing gone, the bend eased to 90 %.
    const float4 m = JointAxes::RotationToMuscles(skeleton, localPose, middle);
    JointAxes::MusclesToRotation(skeleton, localPose, float4(m.x, 0.0f, 0.9f * m.z, 0.0f), middle);
    SkeletonPoseLocalToGlobalChain(skeleton, localPose, globalPose, end, middle);

    const float4 upper = Vector(globalPose[middle].t - globalPose[top].t);
    const float4 lower = Vector(globalPose[end].t - globalPose[middle].t);
    const float a = Length(upper);
    const float b = Length(lower);
    if (a > 0.0f && b > 0.0f)
    {
        // The axis the limb already bends about. A straight limb has none, and then the middle
        // joint is not turned.
        const float4 normal = Cross3(upper, lower);
        const float normalLength = Length(normal);
        // Law of cosines for the angle at the middle joint, given the end's distance from the top.
        // The clamp settles goals that cannot be reached: one too far gives -1, a straight limb,
        // and one too near gives 1, a folded one.
        auto cosineAtMiddle = [&](const float4& far) {
            const float4 span = Vector(far - globalPose[top].t);
            return std::clamp((a * a + b * b - Dot3(span, span)) / (2.0f * a * b), -1.0f, 1.0f);
        };
        // The extra bend needed. With both segments 1 long, an end at 1.732 means 120 degrees and
        // a goal at distance 1 means 60, so the joint bends by another 60 about the normal.
        const float angle = ArcCosine(cosineAtMiddle(globalPose[end].t)) - ArcCosine(cosineAtMiddle(goal));
        if (normalLength > 0.0f)
        {
            const float s = std::sin(0.5f * angle) / normalLength;
            const float4 bend(normal.x * s, normal.y * s, normal.z * s, std::cos(0.5f * angle));
            TurnGlobal(skeleton, localPose, globalPose, middle, bend);
        }
    }
    // Blends from the rotation saved on entry, not from the eased bend above. Aligning the signs
    // first keeps the blend on the short way round. The refresh after it gives the aim the end's
    // real position.
    localPose[middle].q = QuatNormalize(Lerp(oldMiddle, QuatAligned(oldMiddle, localPose[middle].q), weight));
    SkeletonPoseLocalToGlobalChain(skeleton, localPose, globalPose, end, middle);

    // Aim the limb at the goal, then ease the top back towards where it was by (1 - w)^4.
    const float4 aim = QuatNormalize(ShortestArc(Vector(globalPose[end].t - globalPose[top].t), Vector(goal - globalPose[top].t)));
    TurnGlobal(skeleton, localPose, globalPose, top, aim);
    const float4 aimed = localPose[top].q;
    // The top follows the goal much sooner than the weight suggests: at 0.5, keep is 0.0625, so
    // nearly 94 % of the aim remains.
    const float keep = std::pow(1.0f - weight, 4.0f);
    localPose[top].q = QuatNormalize(aimed + keep * (QuatAligned(aimed, oldTop) - aimed));
}

// Swings the limb about the line from top to end so that the middle joint points towards the hint.
// The end stays in place, because the swing axis lies along that line.
void ApplyLimbHint(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, const float4& hintPosition,
                   SkeletonPose& localPose, SkeletonPose& globalPose, float weight, float fraction)
{
    const float4 topPosition = globalPose[top].t;
    const float4 line = Vector(globalPose[end].t - topPosition);
    const float lineLength = Length(line);
    if (lineLength == 0.0f)
        return;
    const float4 direction = (1.0f / lineLength) * line;
    // Drops the part of p along the limb's line, leaving the sideways offset that says which way
    // the joint points.
    auto across = [&](const float4& p) {
        const float4 v = Vector(p - topPosition);
        return v - Dot3(v, direction) * direction;
    };
    const float4 bend = across(globalPose[middle].t);
    const float4 wanted = across(hintPosition);
    const float bendLength = Length(bend);
    const float wantedLength = Length(wanted);
    if (bendLength == 0.0f || wantedLength == 0.0f)
        return;
    // The least sideways bend that counts, as a fraction of the limb's length. A limb straighter
    // than this has no dependable bend direction and is left alone.
    const float e = (Length(globalPose[middle].t - topPosition) + Length(globalPose[end].t - globalPose[middle].t)) * fraction;
    if (!(bendLength > e))
        return;
    // Fades the hint in between e and 2e so that a straightening limb does not snap: a bend of
    // 1.5e gives half the weight. When e is 0 the first branch is taken, so there is no division
    // by zero.
    const float k = weight * (bendLength > 2.0f * e ? 1.0f : 1.0f - (2.0f * e - bendLength) / e);
    const float4 axis = k * Cross3(bend, wanted);
    const float4 swing = QuatNormalize(float4(axis.x, axis.y, axis.z, Dot3(bend, wanted) + bendLength * wantedLength));
    TurnGlobal(skeleton, localPose, globalPose, top, swing);
}

// Moves twist from the end bone into the middle one while the end keeps its rotation relative to
// the middle's parent. globalPose is working space whose parent rotation gets overwritten, so pass
// a scratch pose.
void TransferEndTwist(const HumanConstant& human, SkeletonPose& localPose, SkeletonPose& globalPose, int32_t middle, int32_t end,
                      int32_t passes, float minimumDegrees)
{
    const Skeleton& skeleton = *human.skeleton;
    const JointAxes* middleAxes = skeleton.AxesOf(middle);
    const JointAxes* endAxes = skeleton.AxesOf(end);
    if (middleAxes == nullptr || endAxes == nullptr)
        return;
    const int32_t parent = skeleton.nodes[middle].parentIndex;
    // The parent's frame as the identity: the global pose here only relates middle and end.
    if (parent >= 0)
        globalPose[parent].q = kIdentity;
    // The local rotation at which a joint's own axes read as identity: putting it into the inAxes
    // formula below cancels both the pre- and the post-rotation.
    const float4 zeroMiddle = QuatNormalize(QuatMul(middleAxes->preRotation, QuatConj(middleAxes->postRotation)));
    const float4 zeroEnd = QuatNormalize(QuatMul(endAxes->preRotation, QuatConj(endAxes->postRotation)));
    for (int32_t pass = 0; pass < passes; ++pass)
    {
        SkeletonRotationLocalToGlobalChain(skeleton, localPose, globalPose, end, middle);
        const float4 oldMiddle = localPose[middle].q;
        const float4 keptEnd = globalPose[end].q;

        // The twist of the end bone about its own axis, as the swing-twist coupling reads it.
        const float4 inAxes = QuatNormalize(QuatMul(QuatMul(QuatConj(endAxes->preRotation), localPose[end].q), endAxes->postRotation));
        // Keeps the division defined at a half turn, where w is 0. Using the ratio also makes q
        // and -q read alike: x = 0.5 and w = 0.866 give a twist of 60 degrees.
        const float w = inAxes.w == 0.0f ? 1e-06f : inAxes.w;
        const float twist = 2.0f * std::atan(inAxes.x / w) * kRadiansToDegrees;
        if (std::fabs(twist) < minimumDegrees)
            return;

        // With both joints at zero, delta is the whole turn that the end needs, and the middle
        // takes it all. Multiplying it onto a local rotation is valid because the parent's frame
        // was set to the identity.
        localPose[middle].q = zeroMiddle;
        localPose[end].q = zeroEnd;
        SkeletonRotationLocalToGlobalChain(skeleton, localPose, globalPose, end, middle);
        const float4 delta = QuatMul(keptEnd, QuatConj(globalPose[end].q));
        localPose[middle].q = QuatNormalize(QuatMul(delta, zeroMiddle));
        AlignBoneDirection(skeleton, oldMiddle, localPose[middle].q, middle);

        SkeletonRotationLocalToGlobalChain(skeleton, localPose, globalPose, end, middle);
        // Puts the end's saved rotation back and derives its local from the new middle, so
        // whatever the middle took is removed from the end.
        globalPose[end].q = keptEnd;
        SkeletonRotationGlobalToLocalChain(skeleton, globalPose, localPose, end, end);
    }
}

void SetGoalRotation(const HumanConstant& human, const float4& globalRotation, int32_t goal, SkeletonPose& localPose,
                     const SkeletonPose& globalPose, SkeletonPose& scratchPose)
{
    const LimbChain chain = GoalChain(goal);
    const int32_t end = human.boneIndex[chain.end];
    const int32_t parent = human.skeleton->nodes[end].parentIndex;
    // Uses the node's real parent, which need not be the chain's middle bone. A root node has no
    // parent frame to remove.
    const float4 parentRotation = parent >= 0 ? globalPose[parent].q : kIdentity;
    localPose[end].q = QuatNormalize(QuatMul(QuatConj(parentRotation), globalRotation));
    // One pass, skipped when the twist is under 0.05 degrees. The scratch pose goes in because the
    // globals are overwritten there.
    TransferEndTwist(human, localPose, scratchPose, human.boneIndex[chain.middle], end, 1, 0.05f);
}

float4 DefaultHintPosition(const HumanConstant& human, const SkeletonPose& globalPose, int32_t goal)
{
    const LimbChain chain = GoalChain(goal);
    const float4 middle = globalPose[human.boneIndex[chain.middle]].t;
    // For hands the hint is the elbow itself, which asks for no swing while the pose is unchanged.
    // Feet get a point offset from the knee along the foot frame's -y, 0.25 away at scale 1.
    if (goal >= kLeftHandGoal)
        return middle;
    const float4 up = QuatRotate(AxesFrame(human, globalPose, human.boneIndex[chain.end]), kUp);
    return middle - (0.25f * human.scale) * up;
}

void SolveHumanIK(const HumanConstant& human, const HumanMusclePose& pose, SkeletonPose& localPose, SkeletonPose& globalPose,
                  SkeletonPose& scratchPose)
{
    const Skeleton& skeleton = *human.skeleton;
    auto node = [&](int32_t bone) { return human.boneIndex[bone]; };
    // Chest, neck and eyes are tested with this. Spine, head and limb bones are used unchecked, so
    // they must be mapped whenever their weights are above zero.
    auto has = [&](int32_t bone) { return human.boneIndex[bone] != -1; };
    auto globalsDown = [&](int32_t toBone, int32_t fromBone) {
        SkeletonPoseLocalToGlobalChain(skeleton, localPose, globalPose, node(toBone), node(fromBone));
    };
    const float clampWeight = Clamp01(pose.lookAtWeights.x);
    const float bodyWeight = Clamp01(pose.lookAtWeights.y);
    const float headWeight = Clamp01(pose.lookAtWeights.z);
    const float eyesWeight = Clamp01(pose.lookAtWeights.w);
    float4 target = Vector(pose.lookAtPosition);

    // Clamped once against the incoming head pose, so body, head and eyes all chase the same
    // point.
    if (clampWeight > 0.0f)
        target = ClampLookTarget(human, globalPose, target, clampWeight);
    if (bodyWeight > 0.0f)
    {
        // With a chest the spine takes half the weight and the chest then turns at full weight for
        // what is left: 0.8 becomes 0.4, then 0.8.
        LookWith(human, localPose, globalPose, kSpine, target, has(kChest) ? 0.5f * bodyWeight : bodyWeight, false);
        if (has(kChest))
        {
            globalsDown(kHead, kSpine);
            LookWith(human, localPose, globalPose, kChest, target, bodyWeight, false);
        }
    }
    if (headWeight > 0.0f)
    {
        globalsDown(kHead, kSpine);
        if (has(kNeck))
        {
            LookWith(human, localPose, globalPose, kNeck, target, 0.5f * headWeight, true);
            globalsDown(kHead, kNeck);
        }
        // Turning the head moves the point between the eyes, so the aim is taken again from the
        // new spot. The squared weight adds up over the passes: 0.5 gives 0.25 each, leaving about
        // 0.75 cubed, or 42 %, of a small turn.
        for (int32_t pass = 0; pass < 3; ++pass)
        {
            LookWith(human, localPose, globalPose, kHead, target, headWeight * headWeight, true);
            SkeletonPoseLocalToGlobalChain(skeleton, localPose, globalPose, node(kHead), node(kHead));
        }
    }
    if (eyesWeight > 0.0f)
        for (int32_t eye : {kLeftEye, kRightEye})
        {
            if (!has(eye))
                continue;
            // Starts at the spine so that the eye picks up the body and head turns made above.
            globalsDown(eye, kSpine);
            const int32_t eyeNode = node(eye);
            const float4 position = globalPose[eyeNode].t;
            TurnGlobal(skeleton, localPose, globalPose, eyeNode,
                       LookAtRotation(position, position, AxesFrame(human, globalPose, eyeNode), kEyeAxis, target, eyesWeight));
        }

    for (int32_t g = 0; g < kLimbGoalCount; ++g)
    {
        const LimbGoal& goal = pose.goals[g];
        const LimbChain chain = GoalChain(g);
        const int32_t top = node(chain.top), middle = node(chain.middle), end = node(chain.end);
        if (goal.positionWeight > 0.0f)
        {
            globalsDown(chain.end, kHips);
            const float weight = Clamp01(goal.positionWeight);
            const float allowance = g < kLeftHandGoal ? human.legStretch : human.armStretch;
            // The stretch follows a target moved part of the way by the weight, while the solver
            // below gets the full goal and applies the weight itself.
            const float4 stretchTarget = globalPose[end].t + weight * (goal.transform.t - globalPose[end].t);
            StretchLimb(skeleton, top, middle, end, stretchTarget, weight * allowance, localPose, globalPose);
            globalsDown(chain.end, chain.top);
            SolveTwoBoneIK(skeleton, top, middle, end, goal.transform.t, localPose, globalPose, weight);
        }
        if (goal.hintWeight > 0.0f)
        {
            // The solver's easing of the top bone changed only its local rotation, so the hint
            // needs fresh globals.
            globalsDown(chain.end, chain.top);
            ApplyLimbHint(skeleton, top, middle, end, goal.hintPosition, localPose, globalPose, Clamp01(goal.hintWeight));
        }
    }
    // Rotations wait until the limbs have been placed, because moving a limb would turn its hand
    // or foot again.
    for (int32_t g = 0; g < kLimbGoalCount; ++g)
    {
        const LimbGoal& goal = pose.goals[g];
        if (!(goal.rotationWeight > 0.0f))
            continue;
        const LimbChain chain = GoalChain(g);
        globalsDown(chain.end, kHips);
        const int32_t end = node(chain.end);
        // The goal's rotation is blended in the joint's axes frame, so the post-rotation is
        // applied here and removed again before the result is stored.
        const float4 frame = AxesFrame(human, globalPose, end);
        const float4 turned = QuatNormalize(Lerp(frame, QuatAligned(frame, goal.transform.q), Clamp01(goal.rotationWeight)));
        SetGoalRotation(human, HumanConstant::RemovePostRotation(human, end, turned), g, localPose, globalPose, scratchPose);
    }
}
} // namespace kinetra
