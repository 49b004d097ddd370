#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Animation/Kinetra/Human.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Animation/Kinetra/Tests/SkeletonBuilder.h"

namespace kinetra
{
// A human whose skeleton holds the 24 bones as nodes 0-23 in bone order (node i is bone i), then
// the left hand's 15 phalanges (finger f, phalanx p at node 24 + f * 3 + p). Every node has joint
// axes with identity frames and limits of ±1 radian on each axis unless a test sets them.
class HumanBuilder
{
public:
    static constexpr int32_t kFirstPhalanxNode = kHumanBoneCount;
    static constexpr int32_t kNodeCount = kHumanBoneCount + kFingerCount * kPhalanxCount;

    HumanBuilder()
    {
        static constexpr int32_t kBoneParents[kHumanBoneCount] = {
            -1, kHips, kHips, kLeftUpperLeg, kRightUpperLeg, kLeftLowerLeg, kRightLowerLeg, kHips, kSpine, kChest, kNeck,
            kChest, kChest, kLeftShoulder, kRightShoulder, kLeftUpperArm, kRightUpperArm, kLeftLowerArm, kRightLowerArm,
            kLeftFoot, kRightFoot, kHead, kHead, kHead};
        for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
            AddJointedNode(kBoneParents[bone]);
        int32_t previous = -1;
        for (int32_t finger = 0; finger < kFingerCount; ++finger)
            for (int32_t phalanx = 0; phalanx < kPhalanxCount; ++phalanx)
            {
                const int32_t node = AddJointedNode(phalanx == 0 ? int32_t(kLeftHand) : previous);
                m_Hand.fingerBoneIndex[finger * kPhalanxCount + phalanx] = node;
                previous = node;
            }
        m_DefaultPose.resize(m_Skeleton.Get().nodeCount);
        for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
        {
            m_Human.boneIndex[bone] = bone;
            m_Human.boneMass[bone] = 1.0f / float(kHumanBoneCount);
        }
        m_Human.hasLeftHand = true;
        Link();
    }
    HumanBuilder(const HumanBuilder&) = delete;
    HumanBuilder& operator=(const HumanBuilder&) = delete;

    JointAxes& Axes(int32_t node) { return m_Skeleton.AxesOf(node); }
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

    SkeletonBuilder m_Skeleton{};
    std::vector<xform> m_DefaultPose;
    SkeletonPose m_Pose;
    HandConstant m_Hand{};
    HumanConstant m_Human;
};
} // namespace kinetra
