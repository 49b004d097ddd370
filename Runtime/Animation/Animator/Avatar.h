#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Kinetra/AvatarRecords.h"
#include "Runtime/Animation/Kinetra/KinetraMemory.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/ObjectModel/BaseClasses/NamedObject.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferSlots.h"
#include "Runtime/Player/Services/UserList.h"

class Transform;

// One bone of an avatar's skeleton: its parent (an earlier bone; -1 for the root, which is bone
// 0), the hash of its transform path below the Animator and its default local pose.
struct AvatarBone
{
    int32_t parentIndex = -1;
    uint32_t pathHash = 0;
    Vector3f position = Vector3f::zero;
    Quaternionf rotation = Quaternionf::identity;
    Vector3f scale = Vector3f::one;
};

// A generic avatar asset (class 90): the skeleton of a transform hierarchy with its default pose,
// stored as its bones. Its constant is built from the bones when they are set or loaded; stored
// bones that do not make a skeleton are reported and leave the avatar without constant.
class Avatar final : public NamedObject, public IAvatarAsset
{
    ORLEN_DECLARE_OBJECT_CLASS(Avatar, NamedObject, false)
public:
    Avatar(MemoryLabel label, ObjectCreationMode mode);
    ~Avatar() override;

    // A registered avatar over the hierarchy below root (root itself is bone 0, path ""), bones in
    // depth-first order with their current local poses as the default pose.
    static Avatar* CreateFromHierarchy(const Transform& root, const char* name);
    // Replaces the bones and builds the constant, before any Animator plays the avatar; false (with
    // the reason) when they make no skeleton.
    bool SetBones(const std::vector<AvatarBone>& bones, const char** fault = nullptr);
    const std::vector<AvatarBone>& GetBones() const { return m_Bones; }

    void AwakeAfterLoad(int awakeMode) override;
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    const kinetra::AvatarConstant* GetAvatarConstant() const override { return m_Constant; }
    const char* GetAvatarName() const override { return GetName(); }
    int32_t GetAvatarInstanceID() const override { return GetInstanceID(); }
    UserList* GetAvatarUserList() override { return &m_UserList; }

private:
    void Free();
    bool BuildConstant(const char** fault);

    std::vector<AvatarBone> m_Bones;
    // The skeleton and pose records point into these arrays, which stay put until the next build.
    std::vector<kinetra::SkeletonNode> m_Nodes;
    std::vector<uint32_t> m_NodeIDs;
    std::vector<kinetra::xform> m_Pose;
    kinetra::Skeleton m_Skeleton;
    kinetra::SkeletonPose m_SkeletonPose;
    kinetra::memory::KinetraAllocator m_Allocator{kMemAnimation};
    kinetra::AvatarConstant* m_Constant = nullptr;
    UserList m_UserList;
};

void RegisterClassCallbacks_Avatar();
