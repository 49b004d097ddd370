#pragma once
// The seeds of the animation assets' load targets, made as the content builder makes assets: a
// small jointed hierarchy, a clip of keyframes over it, a controller of named states.
#include <cstdio>
#include <string>
#include <vector>
#include "Runtime/Animation/Animator/Fuzz/AnimationAssetFuzzing.h"
#include "Runtime/Core/ObjectModel/GameObjects/ObjectCreation.h"
#include "Tools/AnimationContent/AnimationContent.h"

// The corpus folder from the seed writer's arguments; null after printing the usage.
inline const char* SeedFolderArgument(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return nullptr;
    }
    return argv[1];
}

// A clip that moves and turns "Root/Bone" over a second, with a constant scale and an event.
inline GenericClipDescription SeedClip()
{
    GenericClipDescription clip;
    clip.curves = {PositionKeys("Root/Bone", {0.0f, 0.5f, 1.0f}, {{0, 2, 0}, {1, 2.5f, 0}, {0, 3, 0}}),
                   RotationKeys("Root/Bone", {0.0f, 1.0f}, {{0, 0, 0, 1}, {0.7071068f, 0, 0, 0.7071068f}}),
                   ScaleKeys("Root/Bone", {0.0f}, {{1, 1, 1}})};
    clip.loop = true;
    AnimationEvent event;
    event.time = 0.5f;
    event.functionName = "Step";
    clip.events = {event};
    return clip;
}

// Idle (clip 0, looping) to Move (clip 1) after two loops or on the "Go" trigger, back at its end.
inline ControllerSpec SeedController()
{
    ControllerSpec spec;
    spec.triggers = {"Go"};
    spec.states = {{"Idle", 0, true, 1.0f}, {"Move", 1, false, 1.0f}};
    spec.transitions = {{0, 1, 2.0f, "", 0.25f}, {1, 0, 0.9f, "", 0.1f}, {-1, 1, -1.0f, "Go", 0.2f}};
    return spec;
}

// A figure's hierarchy: a root, a spine with a head, two arms; kept by the objects.
inline GameObject& SeedHierarchy(WriterObjects& objects)
{
    GameObject& root = *objects.KeepGameObject(CreateGameObject("Root", "Transform", nullptr));
    const struct
    {
        const char* name;
        int parent; // into the made ones; -1 for the root
        float height;
    } bones[] = {{"Spine", -1, 0.5f}, {"Head", 0, 0.4f}, {"ArmL", 0, 0.3f}, {"ArmR", 0, 0.3f}, {"HandL", 2, -0.3f}};
    std::vector<GameObject*> made;
    for (const auto& bone : bones)
    {
        GameObject* gameObject = CreateGameObject(bone.name, "Transform", nullptr);
        Transform* parent = bone.parent < 0 ? root.GetTransformComponent() : made[size_t(bone.parent)]->GetTransformComponent();
        gameObject->GetTransformComponent()->SetParent(parent, Transform::kKeepLocalValues);
        gameObject->GetTransformComponent()->SetLocalPosition(Vector3f(0.0f, bone.height, 0.0f));
        made.push_back(gameObject);
    }
    return root;
}
