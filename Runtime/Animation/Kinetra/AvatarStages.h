#pragma once
#include <cstdint>

namespace kinetra
{
struct AvatarConstant;
struct AvatarInput;
struct AvatarOutput;
struct AvatarMemory;
struct AvatarWorkspace;

// The four stages an Animator runs on its avatar after the controller graph has produced the
// output: root-motion integration (generic, or the humanoid's next transform with the pivot between
// the feet), the humanoid pose (retargeting, the foot goals an IK pass asks for), the IK stage, and
// the write-back of the solved human skeleton into the avatar skeleton's pose. Every humanoid stage
// does nothing for an avatar without a human.
void IntegrateGenericRootMotion(const AvatarConstant& constant, const AvatarInput& input, AvatarOutput& output,
                                AvatarMemory& memory, AvatarWorkspace& workspace);
void ComputeHumanNextAvatarX(const AvatarConstant& constant, const AvatarInput& input, AvatarMemory& memory,
                             AvatarWorkspace& workspace, AvatarOutput& output);
void EvaluateHumanPoseStage(const AvatarConstant& constant, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory,
                            AvatarWorkspace& workspace, bool singlePose);
// Weighs a foot goal fully and moves it sideways by the feet spacing (left to -z, right to +z of
// the goal's frame, in the horizontal plane).
void PrepareFootGoal(bool left, const AvatarConstant& constant, const AvatarInput& input, AvatarMemory& memory,
                     AvatarWorkspace& workspace, AvatarOutput& output);
void ApplyHumanIKStage(const AvatarConstant& constant, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory,
                       AvatarWorkspace& workspace, bool computeDefaultHints);
void WriteHumanPoseToAvatarPose(const AvatarConstant& constant, const AvatarInput& input, AvatarOutput& output,
                                AvatarMemory& memory, AvatarWorkspace& workspace);
} // namespace kinetra
