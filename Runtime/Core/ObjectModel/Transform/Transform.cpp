// Registration, construction, the wanted-message protocol, reset and awake.
#include <atomic>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"

namespace
{
// The wanted-message bit a transform sets while someone on its game object listens.
constexpr uint32_t kWantsTransformChangedBit = 8;

// Transforms are made on the loading thread as well as the main thread.
std::atomic<size_t> gLiveTransformCount{0};
} // namespace

size_t Transform::GetLiveCount()
{
    return gLiveTransformCount.load(std::memory_order_relaxed);
}

void RegisterClassCallbacks_Transform()
{
    RegisterClassCallbacks(Transform::kClassID, &RegisterObjectClass<Transform>, nullptr, nullptr, nullptr);
}

Transform::Transform(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode)
    // Reset or loading sets the pose; until then it is the identity rather than a zero scale, so a
    // transform that is read before either (a half-built object) still has invertible matrices.
    , m_LocalRotation(Quaternionf::identity)
    , m_LocalPosition(Vector3f::zero)
    , m_LocalScale(Vector3f::one)
    , m_SendChangeMessage(0)
    , m_WorldTransformType(kNoScaleTransform)
    , m_WorldMatrixCacheValid(0)
    , m_PendingChanges(kPositionRotationAndScaleChanged)
    , m_ScaleKind(kNoScaleTransform)
    , m_Children(label)
    , m_Father(nullptr)
    , m_KeptWorldPose()
    , m_KeptWorldPoseChanges(0)
    , m_AnnouncedObservations(0)
    , m_AnnouncedMask(0)
{
    gLiveTransformCount.fetch_add(1, std::memory_order_relaxed);
}

Transform::~Transform()
{
    m_Children.clear_dealloc();
    gLiveTransformCount.fetch_sub(1, std::memory_order_relaxed);
}

uint32_t Transform::GetWantedMessageMask() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->HandlesMessage(kOnTransformChanged))
        return kWantsTransformChangedBit;
    return 0;
}

void Transform::WantedMessageMaskChanged(uint32_t mask)
{
    m_SendChangeMessage = (mask & kWantsTransformChangedBit) != 0 ? 1 : 0;
}

void Transform::Reset()
{
    Component::Reset();
    m_LocalRotation = Quaternionf::identity;
    m_LocalPosition = Vector3f::zero;
    m_LocalScale = Vector3f::one;
    UpdateScaleKind();
    m_WorldMatrixCacheValid = 0;
    WorldPosesChanged();
    if (GetGameObjectPtr() != nullptr)
        SendTransformChanged(kPositionRotationAndScaleChanged);
}

void Transform::AwakeAfterLoad(int awakeMode)
{
    Component::AwakeAfterLoad(awakeMode);
    if (awakeMode != kAwakeDefault)
        return;
    InvalidateHierarchyCache();
    UpdateScaleKind();
    SendTransformChanged(kPositionRotationAndScaleChanged | kDerivedChange);
}

