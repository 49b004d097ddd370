#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Animation/Kinetra/Human.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"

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
            AddNode(kBoneParents[bone]);
        for (int32_t finger = 0; finger < kFingerCount; ++finger)
            for (int32_t phalanx = 0; phalanx < kPhalanxCount; ++phalanx)
            {
                const int32_t node = static_cast<int32_t>(m_Nodes.size());
                m_Hand.fingerBoneIndex[finger * kPhalanxCount + phalanx] = node;
                AddNode(phalanx == 0 ? int32_t(kLeftHand) : node - 1);
            }
        m_DefaultPose.resize(m_Nodes.size());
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

    JointAxes& Axes(int32_t node) { return m_Axes[m_Nodes[node].axesIndex]; }
    HandConstant& LeftHand() { return m_Hand; }
    HumanConstant& Human() { return m_Human; }
    const Skeleton& GetSkeleton() const { return m_Skeleton; }

private:
    void AddNode(int32_t parent)
    {
        JointAxes axes;
        axes.limitMin = float4(-1, -1, -1, 0);
        axes.limitMax = float4(1, 1, 1, 0);
        m_Nodes.push_back({parent, static_cast<int32_t>(m_Axes.size())});
        m_IDs.push_back(5000u + static_cast<uint32_t>(m_IDs.size()));
        m_Axes.push_back(axes);
    }
    void Link()
    {
        m_Skeleton.nodeCount = static_cast<uint32_t>(m_Nodes.size());
        m_Skeleton.nodes.Set(m_Nodes.data());
        m_Skeleton.nodeIDs.Set(m_IDs.data());
        m_Skeleton.axesCount = static_cast<uint32_t>(m_Axes.size());
        m_Skeleton.axes.Set(m_Axes.data());
        m_Pose.count = static_cast<uint32_t>(m_DefaultPose.size());
        m_Pose.transforms.Set(m_DefaultPose.data());
        m_Human.skeleton.Set(&m_Skeleton);
        m_Human.defaultPose.Set(&m_Pose);
        m_Human.leftHand.Set(&m_Hand);
    }

    std::vector<SkeletonNode> m_Nodes;
    std::vector<uint32_t> m_IDs;
    std::vector<JointAxes> m_Axes;
    std::vector<xform> m_DefaultPose;
    Skeleton m_Skeleton;
    SkeletonPose m_Pose;
    HandConstant m_Hand{};
    HumanConstant m_Human;
};
} // namespace kinetra
