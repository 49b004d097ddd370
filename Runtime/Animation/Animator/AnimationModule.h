#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Registration/IAnimation.h"

// The animation module: installs KinetraAnimation as the engine's IAnimation, the binding cache
// the other subsystems' animatable properties register with, and the skinning job.
class KinetraAnimation final : public IAnimation
{
public:
    bool GetSkeletonIndices(Object* animator, const uint32_t* boneHashes, int32_t count, uint16_t* outIndices) override;
    void RegisterBinding(int classID, int bindingType, IAnimationBinding* binding) override;
    JobGroupHandle* GetEvaluationFence(Object* animator) override;
};

void InitializeAnimationModule();
void CleanupAnimationModule();
// The module list's entry: the initialise, per-module and cleanup functions.
void RegisterAnimationModule();

// The skinning job over one SkinMeshJobInput: bone matrices R⁻¹ × G × bind pose from the
// Animator's global skeleton pose (identities, with an error, when it has none).
void AnimatorSkinningJob(void* input);
