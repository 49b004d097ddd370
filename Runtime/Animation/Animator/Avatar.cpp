/*
 * Builds a generic skeleton constant from a flat list of bones, whether the list comes from a live
 * hierarchy, a caller or stored data. All three ways end in BuildConstant, which checks the bones,
 * copies them into the arrays for nodes, IDs and poses, and creates the constant over those
 * arrays. Bones that fail the check leave the avatar without a constant. The arrays and the
 * constant are replaced together, so a pointer to the constant does not outlive the next build.
 */
#include "Runtime/Animation/Animator/Avatar.h"
#include <cmath>
#include "Runtime/Animation/Animator/AnimatorBindings.h"
#include "Runtime/Animation/Animator/AnimatorHash.h"
#include "Runtime/Animation/Animator/AnimatorMath.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectMessageName.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Core/ObjectModel/Transform/TransformHierarchyWalk.h"

namespace
{
// Skinned renderers name skeleton bones by 16-bit indices.
constexpr size_t kMaxAvatarBones = 65535;

bool Finite(const Vector3f& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Bone 0 the only root, every other bone after its parent, poses finite with rotations of unit
// length. Null when the bones make a skeleton.
const char* BonesFault(const std::vector<AvatarBone>& bones)
{
    if (bones.empty())
        return "no bones";
    if (bones.size() > kMaxAvatarBones)
        return "more bones than a skeleton may hold";
    for (size_t i = 0; i < bones.size(); ++i)
    {
        const AvatarBone& bone = bones[i];
        // Parents must come strictly earlier, which rules out cycles and lets one forward pass
        // resolve the hierarchy. Bone 3 may name 0, 1 or 2, but neither 3 nor -1.
        if (i == 0 ? bone.parentIndex != -1 : bone.parentIndex < 0 || size_t(bone.parentIndex) >= i)
            return "a bone before its parent";
        const Quaternionf& q = bone.rotation;
        const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        // The length needs its own finite test because a comparison with NaN is false and would
        // let it pass. A w of 1.0005 alone is within the tolerance, 1.002 is not, and an all-zero
        // rotation is refused.
        if (!Finite(bone.position) || !Finite(bone.scale) || !std::isfinite(length) || std::fabs(length - 1.0f) > 1e-3f)
            return "a bone pose that is not a finite transform";
    }
    return nullptr;
}

// The running hash is the one the Animator's bindings continue down the hierarchy, so the
// bones' path hashes are the ones it looks for. Each level's bone and running hash are kept beside
// the walk rather than by recursion, as hierarchies can be thousands of levels deep.
void CollectBones(const Transform& root, std::vector<AvatarBone>& bones)
{
    struct Level
    {
        int32_t bone;
        uint32_t running;
    };
    // Holds the ancestors of the transform being visited, nearest last; it is empty only at the
    // root.
    dynamic_array<Level> path(kMemTempAlloc);
    WalkHierarchyDepthFirst(
        const_cast<Transform&>(root),
        [&](Transform& transform) {
            // The root starts from the seed and adds no name, so renaming it leaves the hashes
            // unchanged. The last argument marks direct children of the root, whose names begin a
            // path.
            const uint32_t running = path.empty() ? kStringHashSeed : ContinuePathHash(path.back().running, transform.GetName(), path.size() == 1);
            AvatarBone bone;
            bone.parentIndex = path.empty() ? -1 : path.back().bone;
            bone.pathHash = PathHashOfRunning(running);
            bone.position = transform.GetLocalPosition();
            bone.rotation = transform.GetLocalRotation();
            bone.scale = transform.GetLocalScale();
            bones.push_back(bone);
            // Pushed after the bone is stored, so its index is size - 1 and its children find it
            // at the back. The leaving callback pops it, which keeps the walk and the stack level.
            path.push_back({int32_t(bones.size()) - 1, running});
            return true;
        },
        [&](Transform&) { path.pop_back(); });
}
} // namespace

void RegisterClassCallbacks_Avatar()
{
    RegisterClassCallbacks(Avatar::kClassID, &RegisterObjectClass<Avatar>, nullptr, nullptr, nullptr);
}

Avatar::Avatar(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_UserList(this) {}

Avatar::~Avatar() { Free(); }

void Avatar::Free()
{
    kinetra::DestroyAvatarConstant(m_Constant, m_Allocator);
    m_Constant = nullptr;
}

// Returns null, with the new avatar destroyed, when the collected bones do not pass the check, for
// example with more than 65535 transforms.
Avatar* Avatar::CreateFromHierarchy(const Transform& root, const char* name)
{
    std::vector<AvatarBone> bones;
    CollectBones(root, bones);
    auto* avatar = ORLEN_NEW(Avatar, kMemBaseObject)(kMemBaseObject, kCreateObjectDefault);
    Object::AllocateInstanceIDAndRegister(avatar);
    avatar->SetName(name);
    if (!avatar->SetBones(bones))
    {
        DestroyObject(avatar);
        return nullptr;
    }
    return avatar;
}

// The bones are kept even when they are refused, so GetBones then returns a list without a
// constant behind it.
bool Avatar::SetBones(const std::vector<AvatarBone>& bones, const char** fault)
{
    m_Bones = bones;
    return BuildConstant(fault);
}

// Only the bones are stored, so the constant is rebuilt after each load. A failure is logged and
// the object lives on without a constant.
void Avatar::AwakeAfterLoad(int awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    const char* fault = nullptr;
    if (!BuildConstant(&fault))
        ErrorStringObject(
            Format("Avatar %s has corrupt stored data (%s); it is left without skeleton.", ObjectNameForMessage(*this).c_str(), fault),
            GetInstanceID());
}

bool Avatar::BuildConstant(const char** fault)
{
    // The old constant goes before its arrays are refilled, and a failed check therefore leaves
    // none rather than a stale one.
    Free();
    if (const char* problem = BonesFault(m_Bones))
    {
        if (fault != nullptr)
            *fault = problem;
        return false;
    }
    m_Nodes.assign(m_Bones.size(), kinetra::SkeletonNode());
    m_NodeIDs.assign(m_Bones.size(), 0);
    m_Pose.assign(m_Bones.size(), kinetra::xform());
    for (size_t i = 0; i < m_Bones.size(); ++i)
    {
        const AvatarBone& bone = m_Bones[i];
        m_Nodes[i].parentIndex = bone.parentIndex;
        m_NodeIDs[i] = bone.pathHash;
        m_Pose[i].t = ToFloat4(bone.position, 0.0f);
        m_Pose[i].q = ToFloat4(bone.rotation);
        m_Pose[i].s = ToFloat4(bone.scale, 1.0f);
    }
    m_Skeleton.nodeCount = uint32_t(m_Nodes.size());
    // The records take raw pointers into the vectors, so they are set once the vectors have their
    // final size; a later resize would leave them dangling.
    m_Skeleton.nodes.Set(m_Nodes.data());
    m_Skeleton.nodeIDs.Set(m_NodeIDs.data());
    m_Skeleton.axesCount = 0;
    m_Skeleton.axes.Set(nullptr);
    m_SkeletonPose.count = uint32_t(m_Pose.size());
    m_SkeletonPose.transforms.Set(m_Pose.data());
    // No human is passed, and the one pose record serves as both pose arguments.
    m_Constant = kinetra::CreateAvatarConstant(&m_Skeleton, &m_SkeletonPose, &m_SkeletonPose, nullptr, nullptr, -1, kinetra::xform(),
                                               m_Allocator);
    if (m_Constant == nullptr && fault != nullptr)
        *fault = "out of memory";
    return m_Constant != nullptr;
}
