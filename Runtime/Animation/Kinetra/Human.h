#pragma once
#include <cstdint>
#include "Runtime/Animation/Kinetra/KinetraMath.h"
#include "Runtime/Animation/Kinetra/KinetraMemory.h"

namespace kinetra
{
struct Skeleton;
struct SkeletonPose;

// The 24 bones a human avatar maps onto its skeleton.
enum HumanBone : int32_t
{
    kHips = 0,
    kLeftUpperLeg,
    kRightUpperLeg,
    kLeftLowerLeg,
    kRightLowerLeg,
    kLeftFoot,
    kRightFoot,
    kSpine,
    kChest,
    kNeck,
    kHead,
    kLeftShoulder,
    kRightShoulder,
    kLeftUpperArm,
    kRightUpperArm,
    kLeftLowerArm,
    kRightLowerArm,
    kLeftHand,
    kRightHand,
    kLeftToes,
    kRightToes,
    kLeftEye,
    kRightEye,
    kJaw,
    kHumanBoneCount
};

constexpr int32_t kMuscleCount = 52;
constexpr int32_t kFingerCount = 5;
constexpr int32_t kPhalanxCount = 3;
constexpr int32_t kMusclesPerFinger = 4;
constexpr int32_t kFingerMuscleCount = kFingerCount * kMusclesPerFinger;
constexpr int32_t kTranslationDoFCount = 7;
constexpr int32_t kLimbGoalCount = 4;

enum LimbGoalIndex : int32_t
{
    kLeftFootGoal = 0,
    kRightFootGoal,
    kLeftHandGoal,
    kRightHandGoal
};

// A finger's four muscles: the proximal phalanx stretched and spread, then the other two stretched.
enum FingerMuscle : int32_t
{
    kFingerStretched1 = 0,
    kFingerSpread,
    kFingerStretched2,
    kFingerStretched3
};

// The muscle each bone's z, y and x axes follow (in that order), -1 where no muscle drives the axis.
extern const int32_t kBoneMuscles[kHumanBoneCount][3];

struct alignas(16) LimbGoal
{
    xform transform;
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;
    float4 hintPosition;
    float hintWeight = 0.0f;
};

struct alignas(16) FingerPose
{
    xform grabTransform;
    float muscles[kFingerMuscleCount] = {};
    float extra[4] = {}; // carried with the record, read by no pose operation

    FingerPose() = default;
    // The 20 finger muscles only.
    static void CopyMuscles(const FingerPose& source, FingerPose& destination);
};

// Which parts of a muscle pose a layer or clip drives: bit 0 the root, 1-52 the muscles, 53-56
// the goals, 57 and 58 the left and right fingers, 59-65 the translation DoFs.
struct MusclePoseMask
{
    static constexpr int32_t kRootBit = 0;
    static constexpr int32_t kFirstMuscleBit = 1;
    static constexpr int32_t kFirstGoalBit = 53;
    static constexpr int32_t kLeftFingersBit = 57;
    static constexpr int32_t kRightFingersBit = 58;
    static constexpr int32_t kFirstTranslationDoFBit = 59;

    uint32_t words[3] = {0, 0, 0};

    bool Test(int32_t bit) const { return (words[bit / 32] >> (bit % 32) & 1u) != 0; }
    void Set(int32_t bit, bool value)
    {
        const uint32_t flag = 1u << (bit % 32);
        words[bit / 32] = value ? words[bit / 32] | flag : words[bit / 32] & ~flag;
    }
    bool IsFull() const { return words[0] == ~0u && words[1] == ~0u && words[2] == 3u; }

    static MusclePoseMask Full();
    static bool HasLeftFootGoal(const MusclePoseMask& mask) { return mask.Test(kFirstGoalBit + kLeftFootGoal); }
    static bool HasRightFootGoal(const MusclePoseMask& mask) { return mask.Test(kFirstGoalBit + kRightFootGoal); }
};

// A human pose in muscle space: the body transform, look-at, limb goals, muscles and offsets.
struct alignas(16) HumanMusclePose
{
    xform rootTransform;
    float4 lookAtPosition;
    float4 lookAtWeights; // clamp, body, head, eyes
    LimbGoal goals[kLimbGoalCount];
    FingerPose leftFingers;
    FingerPose rightFingers;
    float muscles[kMuscleCount] = {};
    float4 translationDoF[kTranslationDoFCount];

    HumanMusclePose() = default;

    static void Reset(HumanMusclePose& pose);
    static void Copy(HumanMusclePose& destination, const HumanMusclePose& source, bool musclesOnly);
    static void CopyMasked(HumanMusclePose& destination, const HumanMusclePose& source, const MusclePoseMask& mask);
    static void ClearUnmasked(HumanMusclePose& pose, const MusclePoseMask& mask);
    static void Add(HumanMusclePose& result, const HumanMusclePose& a, const HumanMusclePose& b);
    static void Subtract(HumanMusclePose& result, const HumanMusclePose& a, const HumanMusclePose& b);
    static void Scale(HumanMusclePose& result, const HumanMusclePose& a, float factor);
    static void ResetForAccumulation(HumanMusclePose& pose);
    static void Accumulate(HumanMusclePose& sum, const HumanMusclePose& pose, float weight);
    static void FinishAccumulation(HumanMusclePose& sum, float totalWeight);
    static void BlendOverride(HumanMusclePose& pose, const HumanMusclePose& other, const MusclePoseMask& mask, float weight);
    static void BlendAdditive(HumanMusclePose& pose, const HumanMusclePose& other, const MusclePoseMask& mask, float weight);
    static void Mirror(HumanMusclePose& pose);
};

// A goal transform as Mirror mirrors it: x negated, the rotation reflected with the goal frame's
// half turn. And a transform scaled as Scale scales one: translation × factor, rotation weighted.
void MirrorGoalTransform(xform& transform, int32_t goal);
xform ScaleTransform(const xform& transform, float factor);

// The rotation target matching multiplies a goal's rotation by.
float4 GoalOffsetRotation(int32_t goal);

struct HandConstant
{
    int32_t fingerBoneIndex[kFingerCount * kPhalanxCount]; // finger f, phalanx p at f * 3 + p; -1 when absent
};

// A human avatar's map from the human bones onto its skeleton, with masses and proportions.
struct alignas(16) HumanConstant
{
    xform rootTransform;
    OffsetPtr<Skeleton> skeleton;
    OffsetPtr<SkeletonPose> defaultPose;
    OffsetPtr<HandConstant> leftHand;
    OffsetPtr<HandConstant> rightHand;
    OffsetPtr<uint8_t> unreadReferences[3]; // stored with the constant, read by no pose operation
    int32_t boneIndex[kHumanBoneCount];
    float boneMass[kHumanBoneCount];
    int32_t unreadBoneArray[kHumanBoneCount];
    float scale = 1.0f;
    float upperArmTwist = 0.0f;
    float forearmTwist = 0.0f;
    float upperLegTwist = 0.0f;
    float lowerLegTwist = 0.0f;
    float armStretch = 0.0f;
    float legStretch = 0.0f;
    float feetSpacing = 0.0f;
    bool hasLeftHand = false;
    bool hasRightHand = false;
    bool hasTranslationDoF = false;

    // Every bone absent and massless until the avatar's description fills them.
    HumanConstant();

    // normalise(q ⊗ postRotation) and back, with the post-rotation of the node's joint frame.
    static float4 ApplyPostRotation(const HumanConstant& human, int32_t node, const float4& q);
    static float4 RemovePostRotation(const HumanConstant& human, int32_t node, const float4& q);

    // The mass-weighted centre of the body parts of the present bones (the hips when they weigh
    // nothing), and the body's orientation from the hips and shoulders, on a global pose.
    static float4 CenterOfMass(const HumanConstant& human, const SkeletonPose& globalPose);
    static float4 BodyRotation(const HumanConstant& human, const SkeletonPose& globalPose);
    // Moves the seven translation-DoF bones by the pose's offsets, in their parents' frames.
    static void ApplyTranslationDoF(const HumanConstant& human, const HumanMusclePose& pose, SkeletonPose& localPose,
                                    SkeletonPose& globalPose);
};

// The human bone whose offset translation DoF dof is; -1 outside 0-6.
int32_t TranslationDoFBone(int32_t dof);

// Names of the human name table; an index out of range is not checked.
const char* GetFingerName(int32_t finger);
const char* GetPhalanxName(int32_t phalanx);
const char* GetFingerMuscleName(int32_t muscle);
const char* GetHumanBoneName(int32_t bone);
const char* GetMuscleName(int32_t muscle);

// Turns each phalanx the hand has by its finger's muscles, through its joint axes.
void ApplyFingerMusclesToSkeleton(const HandConstant& hand, const Skeleton& skeleton, const FingerPose& fingers,
                                  SkeletonPose& localPose);
} // namespace kinetra
