#pragma once
// The animation assets the content builder writes, made from what an animator thinks in: curves
// as keyframes of positions and rotations, a controller as named states with their transitions,
// an avatar as the hierarchy it poses. Each asset is kept by the writer's objects.
#include <string>
#include <vector>
#include "Runtime/Animation/Animator/AnimationClip.h"
#include "Runtime/Animation/Animator/AnimatorController.h"
#include "Runtime/Animation/Animator/Avatar.h"
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Tools/ContentBuilder/WriterObjects.h"

class Transform;

// A transform path's positions, rotations or scales at the given times (one value per time).
GenericClipCurve PositionKeys(const char* path, const std::vector<float>& times, const std::vector<Vector3f>& positions);
GenericClipCurve RotationKeys(const char* path, const std::vector<float>& times, const std::vector<Quaternionf>& rotations);
GenericClipCurve ScaleKeys(const char* path, const std::vector<float>& times, const std::vector<Vector3f>& scales);

// A state of a controller's one layer: its name, the clip it plays (an index into the clips), its
// looping and speed.
struct ControllerStateSpec
{
    std::string name;
    uint32_t clip = 0;
    bool loop = false;
    float speed = 1.0f;
};

// A transition from a state (-1: from any state) to another, taken at an exit time (normalised;
// negative for none) and/or when a trigger is set (empty for none), blending over a duration.
struct ControllerTransitionSpec
{
    int32_t from = -1;
    uint32_t to = 0;
    float exitTime = -1.0f;
    std::string trigger;
    float duration = 0.25f;
};

// One layer's state machine: triggers, states (the first is the default) and transitions. States
// are named "Base Layer.<name>" by their full paths.
struct ControllerSpec
{
    std::vector<std::string> triggers;
    std::vector<ControllerStateSpec> states;
    std::vector<ControllerTransitionSpec> transitions;
};

kinetra::ControllerDescription DescribeController(const ControllerSpec& spec);

// The assets, named, kept by objects; null (after logging why) when they do not build.
AnimationClip* BuildAnimationClip(WriterObjects& objects, const char* name, const GenericClipDescription& description);
AnimatorController* BuildAnimatorController(WriterObjects& objects, const char* name, const ControllerSpec& spec,
                                            const std::vector<AnimationClip*>& clips);
Avatar* BuildAvatar(WriterObjects& objects, const Transform& root, const char* name);
