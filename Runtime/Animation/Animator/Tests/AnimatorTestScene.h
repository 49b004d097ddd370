#pragma once
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include "Runtime/Animation/Animator/AnimationClip.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Animator/AnimatorController.h"
#include "Runtime/Animation/Animator/AnimatorHash.h"
#include "Runtime/Animation/Director/DirectorManager.h"
#include "Runtime/Animation/Director/DirectorPlayState.h"
#include "Runtime/Animation/Playables/AnimationSetBindings.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"

// Bindings of clip curves.
inline GenericBinding TransformCurve(const char* path, int32_t kind)
{
    GenericBinding binding;
    binding.path = AnimatorStringToHash(path);
    binding.attribute = uint32_t(kind);
    binding.classID = 4;
    return binding;
}

inline GenericBinding FieldCurve(const char* path, int classID, const char* attribute)
{
    GenericBinding binding;
    binding.path = AnimatorStringToHash(path);
    binding.attribute = AnimatorStringToHash(attribute);
    binding.classID = uint16_t(classID);
    return binding;
}

// A position curve: x ramps over the keys, y and z hold 0.
inline GenericClipCurve PositionX(const char* path, std::vector<ClipKey> x)
{
    return {TransformCurve(path, kBindPosition), {std::move(x), {{0, 0}}, {{0, 0}}}};
}

// A scene with an Animator on "Hero" and a child "Cube"; clips and controllers made in it are
// destroyed with it. Frames run the director's stages 3 and 4 as the player loop does.
class AnimatorScene : public ::testing::Test
{
protected:
    void TearDown() override
    {
        m_Scene.reset();
        for (Object* object : m_Assets)
            DestroyObject(object);
    }

    // "Hero" with the child "Cube", active.
    GameObject& MakeHero()
    {
        GameObject& hero = m_Scene->Create("Hero");
        m_Scene->Create("Cube", &hero);
        SceneBuilder::Activate(hero);
        return hero;
    }
    static Transform& Child(GameObject& gameObject, int index) { return SceneBuilder::TransformOf(gameObject).GetChild(index); }

    Animator& MakeAnimator(GameObject& gameObject)
    {
        LabelledString error;
        auto* animator = static_cast<Animator*>(AddComponentWithRequirements(gameObject, kClassAnimator, nullptr, &error));
        EXPECT_NE(animator, nullptr) << error.c_str();
        return *animator;
    }

    AnimationClip& MakeClip(const GenericClipDescription& description)
    {
        const char* fault = nullptr;
        AnimationClip* clip = AnimationClip::Create(description, &fault);
        EXPECT_NE(clip, nullptr) << (fault != nullptr ? fault : "");
        m_Assets.push_back(clip);
        return *clip;
    }

    AnimatorController& MakeController(AnimationClip& clip, bool loop = true)
    {
        AnimatorController* controller = AnimatorController::CreateForClip(clip, loop);
        EXPECT_NE(controller, nullptr);
        m_Assets.insert(m_Assets.begin(), controller);
        return *controller;
    }

    // One frame of deltaTime through the Animator's stages.
    static void Frame(float deltaTime, std::initializer_list<Animator*> animators)
    {
        for (Animator* animator : animators)
            if (DirectorPlayState* state = animator->GetPlayState())
                state->Advance(deltaTime);
        GetDirectorManager().RunStage(3);
        GetDirectorManager().RunStage(4);
    }

    std::unique_ptr<SceneBuilder> m_Scene = std::make_unique<SceneBuilder>();
    std::vector<Object*> m_Assets;
};
