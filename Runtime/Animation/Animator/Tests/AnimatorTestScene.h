/*
 * Builds small in-memory scenes, clips, controllers and avatars, so Animator behaviour can be
 * tested without stored assets. Curve bindings find their targets by hashed path, and the avatars
 * hash their bone paths the same way, so the two sides can meet. A test makes a hero, then a clip,
 * then a controller, then an Animator; Play does the last three in one call. Frame hands time to
 * the play states and then runs the director's stages. Everything made as an asset is kept in
 * m_Assets, ordered so that controllers are destroyed before the clips they play.
 */
#pragma once
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Animation/Animator/AnimationClip.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Animator/AnimatorController.h"
#include "Runtime/Animation/Animator/AnimatorHash.h"
#include "Runtime/Animation/Director/DirectorManager.h"
#include "Runtime/Animation/Director/DirectorPlayState.h"
#include "Runtime/Animation/Kinetra/AvatarRecords.h"
#include "Runtime/Animation/Kinetra/Tests/HumanBuilder.h"
#include "Runtime/Animation/Kinetra/Tests/SkeletonBuilder.h"
#include "Runtime/Animation/Playables/AnimationSetBindings.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/NamedObject.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"
#include "Runtime/Testing/Scripting/ScriptsAddedScope.h"

// Bindings of clip curves.
inline GenericBinding TransformCurve(const char* path, int32_t kind)
{
    GenericBinding binding;
    binding.path = AnimatorStringToHash(path);
    binding.attribute = uint32_t(kind);
    binding.classID = 4;
    return binding;
}

// Here the attribute is the hash of a field name, whereas TransformCurve stores its kind as a
// plain number. classID is narrowed to 16 bits, so it has to fit them.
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
    // Each ClipKey is a time and a value. y and z need just one key each, because a single key
    // holds for the whole clip.
    return {TransformCurve(path, kBindPosition), {std::move(x), {{0, 0}}, {{0, 0}}}};
}

// An avatar in memory over a skeleton (and human) its subclass builds: the constant made from them.
class TestAvatarBase : public NamedObject, public IAvatarAsset
{
public:
    explicit TestAvatarBase(const char* name) : NamedObject(kMemBaseObject, kCreateObjectDefault), m_Name(name) {}
    // Runs after the subclass's builders are gone and before m_Allocator is destroyed, so the
    // constant can still be released through the allocator that made it.
    ~TestAvatarBase() override { kinetra::DestroyAvatarConstant(m_Constant, m_Allocator); }

    const kinetra::AvatarConstant* GetAvatarConstant() const override { return m_Constant; }
    const char* GetAvatarName() const override { return m_Name.c_str(); }
    int32_t GetAvatarInstanceID() const override { return GetInstanceID(); }

protected:
    // Called from the subclass constructor's body, because the skeleton and pose builders are
    // subclass members and do not exist yet while this base is constructed. human is null for a
    // generic avatar. Call it once per avatar, since m_Constant is simply assigned. The object
    // gets its instance ID and is registered only after the constant exists.
    void MakeConstant(const kinetra::Skeleton& skeleton, const kinetra::SkeletonPose& pose, const kinetra::HumanConstant* human)
    {
        m_Constant = kinetra::CreateAvatarConstant(&skeleton, &pose, &pose, human, nullptr, -1, kinetra::xform(), m_Allocator);
        Object::AllocateInstanceIDAndRegister(this);
    }

private:
    std::string m_Name;
    kinetra::memory::KinetraAllocator m_Allocator{kMemAnimation};
    kinetra::AvatarConstant* m_Constant = nullptr;
};

// A generic avatar: a chain of bones named by path ("Bone0", "Bone0/Bone1", ...), each one unit
// above its parent in the default pose.
class TestAvatar final : public TestAvatarBase
{
public:
    explicit TestAvatar(int32_t boneCount) : TestAvatarBase("Hero Avatar"), m_Skeleton({})
    {
        std::string path;
        for (int32_t i = 0; i < boneCount; ++i)
        {
            // The ID is the hash of the whole path, not of the bone's own name. Three bones give
            // "Bone0", "Bone0/Bone1" and "Bone0/Bone1/Bone2", the form that curve bindings hash
            // too.
            path += (i == 0 ? "" : "/") + std::string("Bone") + std::to_string(i);
            // Bone i hangs under bone i - 1, so bone 0 gets the parent -1 and is the root.
            m_Skeleton.AddNode(i - 1);
            m_Skeleton.ID(i, AnimatorStringToHash(path.c_str()));
        }
        m_Transforms.resize(size_t(boneCount));
        // Starts at 1 so that the root keeps its default transform. The offsets are local: bone 2
        // ends up two units above bone 0.
        for (int32_t i = 1; i < boneCount; ++i)
            m_Transforms[size_t(i)].t = kinetra::float4(0, 1, 0, 0);
        m_Pose.count = uint32_t(boneCount);
        // The pose points into m_Transforms, so the vector must have its final size before this
        // and must not be resized afterwards.
        m_Pose.transforms.Set(m_Transforms.data());
        MakeConstant(m_Skeleton.Get(), m_Pose, nullptr);
    }

private:
    SkeletonBuilder m_Skeleton;
    std::vector<kinetra::xform> m_Transforms;
    kinetra::SkeletonPose m_Pose;
};

// A humanoid avatar: the standing figure of the runtime's tests as its skeleton and human.
class TestHumanAvatar final : public TestAvatarBase
{
public:
    TestHumanAvatar() : TestAvatarBase("Figure"), m_Human(true)
    {
        // The figure has to stand before the next line reads its skeleton, default pose and human.
        m_Human.StandUp();
        MakeConstant(m_Human.GetSkeleton(), m_Human.DefaultPose(), &m_Human.Human());
    }

private:
    kinetra::HumanBuilder m_Human;
};

// A scene with an Animator on "Hero" and a child "Cube"; clips and controllers made in it are
// destroyed with it. Frames run the director's stages 3 and 4 as the player loop does.
class AnimatorScene : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The scene goes first, so its Animators are gone before the clips, controllers and
        // avatars they play. The assets then go front to back.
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
        // EXPECT is used rather than ASSERT because ASSERT returns without a value, which does not
        // compile in a function that returns a reference.
        EXPECT_NE(animator, nullptr) << error.c_str();
        return *animator;
    }

    AnimationClip& MakeClip(const GenericClipDescription& description)
    {
        const char* fault = nullptr;
        AnimationClip* clip = AnimationClip::Create(description, &fault);
        EXPECT_NE(clip, nullptr) << (fault != nullptr ? fault : "");
        // Clips go to the back while MakeController inserts at the front: a clip followed by its
        // controller leaves controller, clip, so the user is destroyed before what it uses.
        m_Assets.push_back(clip);
        return *clip;
    }

    // A script of the test assembly on the game object, with its script object.
    MonoBehaviour& AddScript(GameObject& gameObject, const char* className)
    {
        LabelledString error;
        ScriptingClassPtr klass = GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests", className);
        auto* behaviour = static_cast<MonoBehaviour*>(AddComponentWithRequirements(gameObject, kClassMonoBehaviour, klass, &error));
        EXPECT_NE(behaviour, nullptr) << className << ": " << error.c_str();
        // An ID of 0 means the behaviour names no script object, and ScriptCurve would have
        // nothing to tell it apart by. One is made for the class and kept with the assets.
        if (behaviour->GetScriptInstanceID() == 0)
        {
            // Curves name the script object the behaviour runs.
            MonoScript* script = CreateMonoScriptForClass(klass);
            m_Assets.push_back(script);
            behaviour->SetScript(script->GetInstanceID(), behaviour->GetInstance());
        }
        return *behaviour;
    }
    template<class T>
    static T& ManagedField(MonoBehaviour& behaviour, const char* name)
    {
        // Adds the field's offset to the managed object's address and reinterprets the bytes
        // there. Nothing checks T, so it must match the managed field's type and size, such as
        // int32_t for an int.
        ScriptingFieldPtr field = GetScriptingFieldFromName(behaviour.GetClass(), name);
        return *reinterpret_cast<T*>(reinterpret_cast<char*>(behaviour.GetInstance()) + GetScriptingFieldOffset(field));
    }
    static GenericBinding ScriptCurve(const char* path, MonoBehaviour& behaviour, const char* attribute)
    {
        GenericBinding binding = FieldCurve(path, kClassMonoBehaviour, attribute);
        // Behaviours of different scripts share one class ID, so the script object's instance ID
        // says which of them the curve means. Use a behaviour from AddScript, which makes sure
        // there is one.
        binding.script = behaviour.GetScriptInstanceID();
        return binding;
    }
    static GenericClipCurve Curve(const GenericBinding& binding, std::vector<ClipKey> keys) { return {binding, {std::move(keys)}}; }
    // An Animator on the game object playing one clip of the curves.
    Animator& Play(GameObject& gameObject, std::vector<GenericClipCurve> curves, bool loop = false, float length = 1.0f)
    {
        GenericClipDescription clip;
        clip.curves = std::move(curves);
        clip.loop = loop;
        clip.length = length;
        // loop goes to both the clip and its controller, so the two agree.
        AnimatorController& controller = MakeController(MakeClip(clip), loop);
        Animator& animator = MakeAnimator(gameObject);
        // The game object must already be active: the Animator is expected to be initialized as
        // soon as this call returns.
        animator.SetRuntimeAnimatorController(&controller);
        EXPECT_TRUE(animator.IsInitialized());
        return animator;
    }

    TestAvatar& MakeAvatar(int32_t boneCount)
    {
        auto* avatar = ORLEN_NEW(TestAvatar, kMemBaseObject)(boneCount);
        m_Assets.push_back(avatar);
        return *avatar;
    }

    TestHumanAvatar& MakeHumanAvatar()
    {
        auto* avatar = ORLEN_NEW(TestHumanAvatar, kMemBaseObject)();
        m_Assets.push_back(avatar);
        return *avatar;
    }

    // A fresh registered object of the class, destroyed with the scene's assets.
    template<class T>
    T& Fresh()
    {
        // The result is cast to T without a check, so T::kClassID must be the ID of T itself.
        Object* object = CreateObjectOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
        EXPECT_NE(object, nullptr);
        m_Assets.insert(m_Assets.begin(), object);
        return *static_cast<T*>(object);
    }

    // Loops unless told otherwise, while Play defaults to a single run.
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
        // An Animator without a controller has no play state and is skipped here. deltaTime
        // reaches only the listed Animators, while the stages below take no list.
        for (Animator* animator : animators)
            if (DirectorPlayState* state = animator->GetPlayState())
                state->Advance(deltaTime);
        GetDirectorManager().RunStage(3);
        GetDirectorManager().RunStage(4);
    }

    // Declared before the scene, so the scripts are there before any object is made and are
    // released after the scene and the asset list.
    ScriptsAddedScope m_Scripts;
    std::unique_ptr<SceneBuilder> m_Scene = std::make_unique<SceneBuilder>();
    // Kept in order of destruction: whatever uses another asset must stand before it.
    std::vector<Object*> m_Assets;
};
