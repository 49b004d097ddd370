/*
 * Registers four field-name pairs, spread over two constant types, with the serialization transfer
 * layer.
 */
#include <mutex>
#include "Runtime/Animation/Kinetra/MemoryBlob.h"
#include "Runtime/Serialization/Transfer/MatchingRead/FieldRenames.h"

namespace kinetra
{
void RegisterKinetraFieldRenames()
{
    static std::once_flag s_Registered;
    // Repeated calls register nothing more, and a call racing the first waits for it to finish.
    std::call_once(s_Registered, [] {
        RegisterFieldRename("AvatarConstant", "m_Skeleton", "m_AvatarSkeleton");
        RegisterFieldRename("AvatarConstant", "m_SkeletonPose", "m_AvatarSkeletonPose");
        RegisterFieldRename("ControllerConstant", "m_HumanLayerCount", "m_LayerCount");
        RegisterFieldRename("ControllerConstant", "m_HumanLayerArray", "m_LayerArray");
    });
}
} // namespace kinetra
