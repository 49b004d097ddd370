#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Animation/Kinetra/Human.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Animation/Kinetra/Tests/SkeletonBuilder.h"

namespace kinetra
{
// A human whose skeleton holds the 24 bones as nodes 0-23 in bone order (node i is bone i), then
// the left hand's 15 phalanges (finger f, phalanx p at node 24 + f * 3 + p). Every bone node has
// joint axes with identity frames and limits of ±1 radian on each axis unless a test sets them.
// With a root above the hips (as an avatar's human skeleton has) node 0 is that root, without a
// joint frame, and every other node moves up by one.
class HumanBuilder
{
public:
    static constexpr int32_t kFirstPhalanxNode = kHumanBoneCount;
    static constexpr int32_t kNodeCount = kHumanBoneCount + kFingerCount * kPhalanxCount;

    explicit HumanBuilder(bool rootAboveHips = false) : m_FirstBoneNode(rootAboveHips ? 1 : 0)
    {
        if (rootAboveHips)
            m_Skeleton.AddNode(-1);
        static constexpr int32_t kBoneParents[kHumanBoneCount] = {
            -1, kHips, kHips, kLeftUpperLeg, kRightUpperLeg, kLeftLowerLeg, kRightLowerLeg, kHips, kSpine, kChest, kNeck,
            kChest, kChest, kLeftShoulder, kRightShoulder, kLeftUpperArm, kRightUpperArm, kLeftLowerArm, kRightLowerArm,
            kLeftFoot, kRightFoot, kHead, kHead, kHead};
        for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
            AddJointedNode(kBoneParents[bone] < 0 ? (rootAboveHips ? 0 : -1) : kBoneParents[bone] + m_FirstBoneNode);
        int32_t previous = -1;
        for (int32_t finger = 0; finger < kFingerCount; ++finger)
            for (int32_t phalanx = 0; phalanx < kPhalanxCount; ++phalanx)
            {
                const int32_t node = AddJointedNode(phalanx == 0 ? Node(kLeftHand) : previous);
                m_Hand.fingerBoneIndex[finger * kPhalanxCount + phalanx] = node;
                previous = node;
            }
        m_DefaultPose.resize(m_Skeleton.Get().nodeCount);
        for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
        {
            m_Human.boneIndex[bone] = bone + m_FirstBoneNode;
            m_Human.boneMass[bone] = 1.0f / float(kHumanBoneCount);
        }
        m_Human.hasLeftHand = true;
        Link();
    }
    HumanBuilder(const HumanBuilder&) = delete;
    HumanBuilder& operator=(const HumanBuilder&) = delete;

    // The node of a human bone.
    int32_t Node(int32_t bone) const { return bone + m_FirstBoneNode; }
    JointAxes& Axes(int32_t node) { return m_Skeleton.AxesOf(node); }
    // The rest pose's local transform of a bone's node.
    xform& Rest(int32_t bone) { return m_DefaultPose[Node(bone)]; }
    SkeletonPose& DefaultPose() { return m_Pose; }

    // A standing figure in a T-pose, +x to its right, +y up, +z in front, 1.8 tall: the hips at 1,
    // legs of 0.45 + 0.45, arms out sideways, eyes in front of the head, feet 0.2 long.
    HumanBuilder& StandUp()
    {
        const struct
        {
            int32_t bone;
            float x, y, z;
        } places[] = {
            {kHips, 0, 1, 0},           {kLeftUpperLeg, -0.1f, 0, 0}, {kRightUpperLeg, 0.1f, 0, 0},
            {kLeftLowerLeg, 0, -0.45f, 0}, {kRightLowerLeg, 0, -0.45f, 0}, {kLeftFoot, 0, -0.45f, 0},
            {kRightFoot, 0, -0.45f, 0}, {kSpine, 0, 0.1f, 0},       {kChest, 0, 0.2f, 0},
            {kNeck, 0, 0.25f, 0},       {kHead, 0, 0.1f, 0},         {kLeftShoulder, -0.05f, 0.2f, 0},
            {kRightShoulder, 0.05f, 0.2f, 0}, {kLeftUpperArm, -0.1f, 0, 0}, {kRightUpperArm, 0.1f, 0, 0},
            {kLeftLowerArm, -0.3f, 0, 0}, {kRightLowerArm, 0.3f, 0, 0}, {kLeftHand, -0.25f, 0, 0},
            {kRightHand, 0.25f, 0, 0},  {kLeftToes, 0, -0.05f, 0.15f}, {kRightToes, 0, -0.05f, 0.15f},
            {kLeftEye, -0.03f, 0.05f, 0.1f}, {kRightEye, 0.03f, 0.05f, 0.1f}, {kJaw, 0, -0.05f, 0.05f},
        };
        for (const auto& place : places)
            Rest(place.bone).t = kinetra::float4(place.x, place.y, place.z, 0.0f);
        Axes(Node(kLeftFoot)).length = 0.2f;
        Axes(Node(kRightFoot)).length = 0.2f;
        return *this;
    }
    HandConstant& LeftHand() { return m_Hand; }
    HumanConstant& Human() { return m_Human; }
    const Skeleton& GetSkeleton() const { return m_Skeleton.Get(); }

private:
    int32_t AddJointedNode(int32_t parent)
    {
        JointAxes axes;
        axes.limitMin = float4(-1, -1, -1, 0);
        axes.limitMax = float4(1, 1, 1, 0);
        const int32_t node = m_Skeleton.AddNode(parent);
        m_Skeleton.Axes(node, axes);
        return node;
    }
    void Link()
    {
        m_Pose.count = static_cast<uint32_t>(m_DefaultPose.size());
        m_Pose.transforms.Set(m_DefaultPose.data());
        m_Human.skeleton.Set(const_cast<Skeleton*>(&m_Skeleton.Get()));
        m_Human.defaultPose.Set(&m_Pose);
        m_Human.leftHand.Set(&m_Hand);
    }

    int32_t m_FirstBoneNode = 0;
    SkeletonBuilder m_Skeleton{};
    std::vector<xform> m_DefaultPose;
    SkeletonPose m_Pose;
    HandConstant m_Hand{};
    HumanConstant m_Human;
};
} // namespace kinetra
