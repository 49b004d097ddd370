// The Animator's stored form (version 3) and the reading of version 2, which kept whether the
// Animator followed the physics step as a bool.
#include <type_traits>
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"

namespace
{
constexpr int kStoredVersion = 3;
}

// One body serves the reading and writing kinds, so the order of the calls is the stored layout.
// Fields cannot be reordered without breaking linear reads of existing data.
template<class Kind>
void Animator::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kStoredVersion);
    transfer.Transfer(m_Avatar, "m_Avatar");
    transfer.Transfer(m_Controller, "m_Controller");
    transfer.Transfer(m_CullingMode, "m_CullingMode");
    transfer.Transfer(m_UpdateMode, "m_UpdateMode");
    transfer.Transfer(m_ApplyRootMotion, "m_ApplyRootMotion");
    transfer.Transfer(m_LinearVelocityBlending, "m_LinearVelocityBlending");
    if constexpr (std::is_same_v<Kind, MatchingRead>)
    {
        // Data up to version 2 carries the bool instead of the mode, so the mode is derived from
        // it here, replacing whatever the transfer of m_UpdateMode above left. Other kinds compile
        // without this step.
        if (transfer.IsVersionAtMost(2))
        {
            bool animatePhysics = false;
            transfer.Transfer(animatePhysics, "m_AnimatePhysics");
            m_UpdateMode = animatePhysics ? kUpdateAnimatePhysics : kUpdateNormal;
        }
    }
    // Pads after the flags; reading and writing must pad at the same places.
    transfer.Align();
    transfer.Transfer(m_HasTransformHierarchy, "m_HasTransformHierarchy");
    transfer.Transfer(m_AllowConstantClipSamplingOptimization, "m_AllowConstantClipSamplingOptimization");
    transfer.Align();
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(Animator)
