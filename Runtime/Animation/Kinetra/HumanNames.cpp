/*
 * Holds the name and index tables of the human rig, with the small operations that read them or a
 * node's joint axes. One string table serves the name getters, each adding the first row of its
 * block to the index it is given. The bone-to-muscle table uses the same muscle numbers as the
 * names, so the two must change together. The finger routine turns muscle values into phalanx
 * rotations in a skeleton pose. In the index tables here -1 stands for no muscle, bone or node.
 */
#include <algorithm>
#include "Runtime/Animation/Kinetra/Human.h"
#include "Runtime/Animation/Kinetra/JointAxes.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"

namespace kinetra
{
namespace
{
// Fingers, phalanges, finger muscles, the human bones in bone order and the muscles in muscle order.
constexpr int32_t kFingerNameRow = 0;
// Each first row is the sum of the blocks before it: 5 fingers, then 3 phalanges (8), 4 finger
// muscles (12), 24 bones (36) and 52 muscles, 88 in all. A name added to one block moves the first
// row of every later block.
constexpr int32_t kPhalanxNameRow = 5;
constexpr int32_t kFingerMuscleNameRow = 8;
constexpr int32_t kBoneNameRow = 12;
constexpr int32_t kMuscleNameRow = 36;

const char* const kHumanNames[88] = {
    "Thumb", "Index", "Middle", "Ring", "Little",
    "Proximal", "Intermediate", "Distal",
    "1 Stretched", "Spread", "2 Stretched", "3 Stretched",
    "Hips", "LeftUpperLeg", "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg", "LeftFoot", "RightFoot", "Spine", "Chest",
    "Neck", "Head", "LeftShoulder", "RightShoulder", "LeftUpperArm", "RightUpperArm", "LeftLowerArm", "RightLowerArm",
    "LeftHand", "RightHand", "LeftToes", "RightToes", "LeftEye", "RightEye", "Jaw",
    "Spine Front-Back", "Spine Left-Right", "Spine Twist Left-Right", "Chest Front-Back", "Chest Left-Right",
    "Chest Twist Left-Right", "Neck Nod Down-Up", "Neck Tilt Left-Right", "Neck Turn Left-Right", "Head Nod Down-Up",
    "Head Tilt Left-Right", "Head Turn Left-Right", "Left Eye Down-Up", "Left Eye In-Out", "Right Eye Down-Up",
    "Right Eye In-Out", "Jaw Close", "Jaw Left-Right",
    "Left Upper Leg Front-Back", "Left Upper Leg In-Out", "Left Upper Leg Twist In-Out", "Left Lower Leg Stretch",
    "Left Lower Leg Twist In-Out", "Left Foot Up-Down", "Left Foot Twist In-Out", "Left Toes Up-Down",
    "Right Upper Leg Front-Back", "Right Upper Leg In-Out", "Right Upper Leg Twist In-Out", "Right Lower Leg Stretch",
    "Right Lower Leg Twist In-Out", "Right Foot Up-Down", "Right Foot Twist In-Out", "Right Toes Up-Down",
    "Left Shoulder Down-Up", "Left Shoulder Front-Back", "Left Arm Down-Up", "Left Arm Front-Back",
    "Left Arm Twist In-Out", "Left Forearm Stretch", "Left Forearm Twist In-Out", "Left Hand Down-Up", "Left Hand In-Out",
    "Right Shoulder Down-Up", "Right Shoulder Front-Back", "Right Arm Down-Up", "Right Arm Front-Back",
    "Right Arm Twist In-Out", "Right Forearm Stretch", "Right Forearm Twist In-Out", "Right Hand Down-Up",
    "Right Hand In-Out",
};

// Translation DoF i moves this bone.
constexpr int32_t kTranslationDoFBones[kTranslationDoFCount] = {kSpine, kChest, kNeck, kLeftUpperLeg, kRightUpperLeg,
                                                                kLeftShoulder, kRightShoulder};
} // namespace

// One row per human bone, in the order of the bone names. Row 3, the left lower leg, holds 21 and
// 22, its stretch and twist muscles, with -1 in the slot that no muscle drives.
const int32_t kBoneMuscles[kHumanBoneCount][3] = {
    {-1, -1, -1}, // Hips: turned by the root
    {18, 19, 20}, {26, 27, 28}, {21, -1, 22}, {29, -1, 30}, {23, 24, -1}, {31, 32, -1},
    {0, 1, 2},    {3, 4, 5},    {6, 7, 8},    {9, 10, 11},
    {34, 35, -1}, {43, 44, -1}, {36, 37, 38}, {45, 46, 47}, {39, -1, 40}, {48, -1, 49}, {41, 42, -1}, {50, 51, -1},
    {25, -1, -1}, {33, -1, -1}, {12, 13, -1}, {14, 15, -1}, {16, 17, -1},
};

// The index must lie inside its own block, because the blocks share one array: finger 5 would
// already return "Proximal".
const char* GetFingerName(int32_t finger) { return kHumanNames[kFingerNameRow + finger]; }
const char* GetPhalanxName(int32_t phalanx) { return kHumanNames[kPhalanxNameRow + phalanx]; }
const char* GetFingerMuscleName(int32_t muscle) { return kHumanNames[kFingerMuscleNameRow + muscle]; }
const char* GetHumanBoneName(int32_t bone) { return kHumanNames[kBoneNameRow + bone]; }
const char* GetMuscleName(int32_t muscle) { return kHumanNames[kMuscleNameRow + muscle]; }

int32_t TranslationDoFBone(int32_t dof)
{
    // The unsigned cast folds both range checks into one: a dof of -1 becomes a huge number, fails
    // the comparison and yields -1, just as 7 does.
    return static_cast<uint32_t>(dof) < static_cast<uint32_t>(kTranslationDoFCount) ? kTranslationDoFBones[dof] : -1;
}

// Sets one bit per maskable part: 1 root, 4 goals, 52 muscles, 2 hands and 7 translation DoFs make
// 66, hence two full words and the low two bits of the third.
MusclePoseMask MusclePoseMask::Full()
{
    MusclePoseMask mask;
    mask.words[0] = ~0u;
    mask.words[1] = ~0u;
    mask.words[2] = 3u;
    return mask;
}

void FingerPose::CopyMuscles(const FingerPose& source, FingerPose& destination)
{
    std::copy_n(source.muscles, kFingerMuscleCount, destination.muscles);
}

HumanConstant::HumanConstant()
{
    // Filled with -1 rather than 0, since 0 is a valid node index.
    std::fill_n(boneIndex, kHumanBoneCount, -1);
    std::fill_n(boneMass, kHumanBoneCount, 0.0f);
    std::fill_n(unreadBoneArray, kHumanBoneCount, -1);
}

float4 HumanConstant::ApplyPostRotation(const HumanConstant& human, int32_t node, const float4& q)
{
    return QuatNormalize(QuatMul(q, human.skeleton->AxesOf(node)->postRotation));
}

// Undoes ApplyPostRotation by multiplying with the conjugate on the same side, which is the
// inverse only while postRotation has unit length.
float4 HumanConstant::RemovePostRotation(const HumanConstant& human, int32_t node, const float4& q)
{
    return QuatNormalize(QuatMul(q, QuatConj(human.skeleton->AxesOf(node)->postRotation)));
}

void ApplyFingerMusclesToSkeleton(const HandConstant& hand, const Skeleton& skeleton, const FingerPose& fingers,
                                  SkeletonPose& localPose)
{
    for (int32_t finger = 0; finger < kFingerCount; ++finger)
    {
        const float* m = fingers.muscles + finger * kMusclesPerFinger;
        // Spread goes to the first phalanx alone; the other two only bend, so their y lane stays
        // 0. The x lane is 0 throughout, as fingers have no twist muscle.
        const float4 byPhalanx[kPhalanxCount] = {
            float4(0.0f, m[kFingerSpread], m[kFingerStretched1], 0.0f),
            float4(0.0f, 0.0f, m[kFingerStretched2], 0.0f),
            float4(0.0f, 0.0f, m[kFingerStretched3], 0.0f),
        };
        for (int32_t phalanx = 0; phalanx < kPhalanxCount; ++phalanx)
        {
            const int32_t node = hand.fingerBoneIndex[finger * kPhalanxCount + phalanx];
            // A finger bone the rig does not map has a negative node and is skipped, leaving the
            // rest of the finger to be posed.
            if (node >= 0)
                JointAxes::MusclesToRotation(skeleton, localPose, byPhalanx[phalanx], node);
        }
    }
}
} // namespace kinetra
