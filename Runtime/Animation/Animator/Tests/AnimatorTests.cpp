/*
 * Drives Animators through short, hand-computed frames and compares the resulting poses, events,
 * messages and recordings with exact expectations. Most tests build a hero with a child, play a
 * linear position curve and step time themselves, so an expected position is simply the clip time
 * multiplied by the curve's slope. Some tests set Animator fields directly and then call whatever
 * has to react to the change. The job tests repeat the work on worker threads, and stop their
 * Animators before the worker pool goes away. A few tests need no scene and call the hash, event
 * range or recording code by itself.
 */
#include <gtest/gtest.h>
#include <zlib.h>
#include <algorithm>
#include <atomic>
#include <cstring>
#include "Runtime/Animation/Animator/Tests/AnimatorTestScene.h"
#include "Runtime/Animation/Kinetra/MotionOutput.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"

namespace
{
using AnimatorTest = AnimatorScene;
using AnimatorJobTest = AnimatorScene; // run under ThreadSanitizer too

// The last name has characters of more than one byte: its 5 characters are 7 bytes in UTF-8. It
// fails if the hash counts characters or treats bytes above 127 as negative. A null name is
// accepted and gives 0.
TEST(AnimatorHash, StringToHashIsZlibsCrc32OfTheUtf8Bytes)
{
    EXPECT_EQ(Animator::StringToHash(nullptr), 0u);
    EXPECT_EQ(Animator::StringToHash(""), 0u);
    for (const char* name : {"Base Layer.Run", "Jump", "m_IsActive", "Hips/Spine/Chest", "Grüße"})
        EXPECT_EQ(Animator::StringToHash(name), uint32_t(crc32(0, reinterpret_cast<const Bytef*>(name), uInt(std::strlen(name)))))
            << name;
}

TEST_F(AnimatorTest, AGenericClipMovesTheChildAsItsCurveSays)
{
    GameObject& hero = MakeHero();
    GenericClipDescription clip;
    // The ramp is 2 units a second over a clip of one second, so x is twice the clip time.
    clip.curves = {PositionX("Cube", {{0, 0}, {1, 2}})};
    AnimatorController& controller = MakeController(MakeClip(clip), false);
    Animator& animator = MakeAnimator(hero);
    animator.SetRuntimeAnimatorController(&controller);
    ASSERT_TRUE(animator.IsInitialized());
    ASSERT_NE(animator.GetPlayState(), nullptr) << "enabled: the owned controller plays through the director";

    // Clip time runs 0.25, 0.5, 1.5, which gives x = 0.5, 1.0 and then the last key's 2.0. Looping
    // is off for the third step: a looping clip would wrap 1.5 to 0.5 and show 1.0 again.
    Frame(0.25f, {&animator});
    EXPECT_NEAR(Child(hero, 0).GetLocalPosition().x, 0.5f, 1e-4f);
    Frame(0.25f, {&animator});
    EXPECT_NEAR(Child(hero, 0).GetLocalPosition().x, 1.0f, 1e-4f);
    Frame(1.0f, {&animator});
    EXPECT_NEAR(Child(hero, 0).GetLocalPosition().x, 2.0f, 1e-4f) << "past the end the clip holds its last key";
}

// With no controller there is no play state, so Frame gives this Animator no time but still runs
// the stages. Setting a trigger reports the missing playable by its return value.
TEST_F(AnimatorTest, WithoutAControllerTheAnimatorNeverBinds)
{
    GameObject& hero = MakeHero();
    Animator& animator = MakeAnimator(hero);
    EXPECT_FALSE(animator.IsInitialized());
    EXPECT_EQ(animator.SetTriggerString("Jump"), Animator::kNoControllerPlayable);
    Frame(0.1f, {&animator});
    EXPECT_FALSE(animator.IsBound());
}
} // namespace

#include "Runtime/Animation/Animator/AnimationEvents.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransform.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/ObjectModel/MessageListener.h"
#include "Runtime/Testing/ObjectModel/SteppedTimeManager.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"

namespace
{
// Walks the direct children of the type tree's root in stored order. Fields nested inside them are
// not listed, so a change within one does not show here.
std::vector<std::string> TopLevelFields(Object& object)
{
    TypeTree tree;
    BuildTypeTreeOfObject(object, tree, 0);
    std::vector<std::string> names;
    for (TypeTreeIterator field = tree.Root().FirstChild(); !field.IsNull(); field = field.NextSibling())
        names.emplace_back(field.Name());
    return names;
}

TEST_F(AnimatorTest, StoredAsVersionThreeAfterTheBehaviourFields)
{
    GameObject& hero = MakeHero();
    Animator& animator = MakeAnimator(hero);
    TypeTree tree;
    BuildTypeTreeOfObject(animator, tree, 0);
    // Node 0 is the root of the tree, so its version is that of the Animator itself.
    EXPECT_EQ(tree.NodeAt(0).version, 3);
    // The comparison covers order as well as names, so moving a field fails it just as renaming
    // one does.
    const std::vector<std::string> expected = {"m_GameObject", "m_Enabled", "m_Avatar", "m_Controller", "m_CullingMode", "m_UpdateMode",
                                               "m_ApplyRootMotion", "m_LinearVelocityBlending", "m_HasTransformHierarchy",
                                               "m_AllowConstantClipSamplingOptimization"};
    EXPECT_EQ(TopLevelFields(animator), expected);

    // Version 2 kept whether the Animator follows physics as a bool.
    GameObject& other = m_Scene->Create("Other");
    SceneBuilder::Activate(other);
    Animator& old = MakeAnimator(other);
    // An older stored form is made from a current one: store it with the physics mode set, give
    // the field its former name and lower the root's version to 2. Reading then has to take the
    // upgrade path.
    old.m_UpdateMode = Animator::kUpdateAnimatePhysics;
    StoredObject stored = StoreObject(old);
    ASSERT_TRUE(RenameStoredField(stored, "m_UpdateMode", "m_AnimatePhysics"));
    stored.tree.NodeAt(0).version = 2;
    Animator& read = animator;
    // Set to another mode first, so that the physics mode found below can only have come from the
    // read.
    read.m_UpdateMode = Animator::kUpdateNormal;
    ReadStoredObject(read, stored.tree, stored.bytes);
    EXPECT_EQ(read.m_UpdateMode, Animator::kUpdateAnimatePhysics);
    // An Animator that follows physics asks for two callbacks, in stages 0 and 1, rather than in
    // the stages 3 and 4 that Frame runs.
    DirectorPlayer::StageCallbackList stages(kMemTempAlloc);
    read.CollectStageCallbacks(stages);
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_EQ(stages[0].second, 0) << "prepared in the fixed step";
    EXPECT_EQ(stages[1].second, 1);

    // Each field is moved off the value that Reset is expected to restore, so an untouched field
    // would show. The update mode is already off it, from the read above.
    read.m_CullingMode = 2;
    read.m_ApplyRootMotion = true;
    read.m_HasTransformHierarchy = false;
    read.Reset();
    EXPECT_EQ(read.m_CullingMode, 0);
    EXPECT_FALSE(read.m_ApplyRootMotion);
    EXPECT_EQ(read.m_UpdateMode, 0);
    EXPECT_TRUE(read.m_HasTransformHierarchy);
}

// Culling mode 1 keeps the controller's time while nothing is visible and writes nothing; the
// frame a renderer becomes visible shows the current pose. Culling mode 2 without any renderer
// never runs.
TEST_F(AnimatorTest, CullingModes)
{
    GameObject& hero = MakeHero();
    LabelledString error;
    // The renderer sits on the child, not on the hero, so the list collected below shows that
    // renderers under the Animator count.
    auto* renderer = static_cast<Renderer*>(AddComponentWithRequirements(*Child(hero, 0).GetGameObjectPtr(), kClassMeshRenderer, nullptr, &error));
    ASSERT_NE(renderer, nullptr) << error.c_str();
    Animator& animator = Play(hero, {PositionX("Cube", {{0, 0}, {1, 2}})});
    animator.m_CullingMode = Animator::kCullUpdateTransforms;
    // Assigning m_CullingMode runs no code, so the renderers are collected by hand once the mode
    // is set.
    animator.CollectCullingRenderers();
    ASSERT_EQ(animator.GetCullingRenderers().size(), 1u);
    animator.SetVisible(false);
    Frame(0.25f, {&animator});
    EXPECT_EQ(Child(hero, 0).GetLocalPosition().x, 0.0f) << "not visible: not written";
    AnimatorStateInfo info;
    // The query itself must succeed while hidden; 0.25 s of a one-second clip is a normalized time
    // of 0.25.
    ASSERT_TRUE(animator.GetOwnedControllerPlayable()->GetStateInfo(0, 0, info));
    EXPECT_NEAR(info.m_NormalizedTime, 0.25f, 1e-4f) << "the state machine kept time";
    animator.SetVisible(true);
    // Hidden and visible time add up to 0.5 s, which puts x at 1.0. If time had stood still while
    // hidden, x would be 0.5 here.
    Frame(0.25f, {&animator});
    EXPECT_NEAR(Child(hero, 0).GetLocalPosition().x, 1.0f, 1e-4f);

    GameObject& bare = m_Scene->Create("Bare");
    m_Scene->Create("Cube", &bare);
    SceneBuilder::Activate(bare);
    Animator& culled = Play(bare, {PositionX("Cube", {{0, 0}, {1, 2}})});
    culled.m_CullingMode = Animator::kCullCompletely;
    culled.CollectCullingRenderers();
    EXPECT_FALSE(culled.IsVisible()) << "culling without a renderer is never visible";
    // Had these two frames been run, the clip would have reached its end and x would be 2.
    Frame(0.5f, {&culled});
    Frame(0.5f, {&culled});
    ASSERT_TRUE(culled.GetOwnedControllerPlayable()->GetStateInfo(0, 0, info));
    EXPECT_EQ(Child(bare, 0).GetLocalPosition().x, 0.0f);

    // A destroyed renderer leaves the culling list.
    DestroyObjectImmediate(renderer, false);
    // animator is the first hero's, whose list held just this one renderer, so it must now be
    // empty.
    EXPECT_TRUE(animator.GetCullingRenderers().empty());
}

TEST_F(AnimatorTest, UnscaledTimeAdvancesWhileTimeStandsStill)
{
    SteppedTimeManager time;
    // With a scale of 0, scaled time never moves. An Animator on scaled time would leave x at 0.
    time.Get().SetTimeScale(0.0f);
    GameObject& hero = MakeHero();
    Animator& animator = Play(hero, {PositionX("Cube", {{0, 0}, {1, 2}})});
    animator.m_UpdateMode = Animator::kUpdateUnscaledTime;
    // The mode was assigned after the Animator had started playing, so its playable is played
    // again under the new mode.
    animator.Play(animator.GetOwnedControllerPlayable(), nullptr);
    EXPECT_EQ(animator.GetTimeUpdateMode(), 2u);
    // Time comes from the time manager and AdvanceFrameStates here. Frame would hand over a step
    // directly and skip the choice between scaled and unscaled time. The 0.25 s at 2 units a
    // second give 0.5.
    time.Frame(0.25);
    GetDirectorManager().AdvanceFrameStates();
    GetDirectorManager().RunStage(3);
    GetDirectorManager().RunStage(4);
    EXPECT_NEAR(Child(hero, 0).GetLocalPosition().x, 0.5f, 1e-3f);
}

// The same scene evaluated on no worker, one and many gives the same pose.
TEST_F(AnimatorJobTest, PassesGiveTheSamePoseOnAnyNumberOfWorkers)
{
    std::vector<float> results;
    // A negative count creates no pool, so the first pass is the reference that the other two are
    // compared with.
    for (int workers : {-2, 1, 6})
    {
        if (workers >= 0)
            CreateWorkerPool(workers);
        std::vector<Animator*> animators;
        std::vector<GameObject*> heroes;
        for (int i = 0; i < 8; ++i)
        {
            GameObject& hero = m_Scene->Create("Hero");
            m_Scene->Create("Cube", &hero);
            SceneBuilder::Activate(hero);
            // Each hero ramps to its own end value, so results that land on the wrong hero can be
            // noticed. Hero 0 stays at 0.
            animators.push_back(&Play(hero, {PositionX("Cube", {{0, 0}, {1, float(i)}})}, true));
            heroes.push_back(&hero);
        }
        // Five steps of 0.15 s come to 0.75 s, short of the loop's end, so hero i should stand at
        // 0.75 * i.
        for (int frame = 0; frame < 5; ++frame)
        {
            for (Animator* animator : animators)
                animator->GetPlayState()->Advance(0.15f);
            GetDirectorManager().RunStage(3);
            GetDirectorManager().RunStage(4);
        }
        // The weight i + 1 makes the sum depend on which hero has which position; a plain sum
        // would not change if two were swapped. The expected total is 0.75 * 168 = 126.
        float sum = 0.0f;
        for (size_t i = 0; i < heroes.size(); ++i)
            sum += Child(*heroes[i], 0).GetLocalPosition().x * float(i + 1);
        results.push_back(sum);
        // These heroes stay in the scene until the test ends, so they are stopped to keep them out
        // of the later passes, and before their pool is destroyed.
        for (Animator* animator : animators)
            animator->Stop();
        if (workers >= 0)
            DestroyWorkerPool();
    }
    EXPECT_FLOAT_EQ(results[0], results[1]);
    EXPECT_FLOAT_EQ(results[0], results[2]);
    // Equal results would also come from poses that were never written, so the sum must be above 0
    // too.
    EXPECT_GT(results[0], 0.0f);
}

// The level's message table with recording listeners added, for the scope's lifetime.
class ListeningMessageTable
{
public:
    // The table is global, so it is rebuilt as a whole on entry and again, without the listeners,
    // on exit. Make the scope before activating objects whose messages are to be recorded.
    ListeningMessageTable() { Rebuild(true); }
    ~ListeningMessageTable() { Rebuild(false); }

private:
    static void Rebuild(bool listeners)
    {
        // Handlers are registered between creating the table and building it. The engine's and the
        // Animator's handlers go in both times, so only the listeners differ.
        DestroyMessageDispatchTable();
        CreateMessageDispatchTable();
        MonoBehaviour::RegisterEngineMessageHandler();
        Animator::RegisterMessageHandlers();
        if (listeners)
            RegisterMessageListenerHandlers();
        BuildMessageDispatchTable();
    }
};

// The write job moves UI objects on the workers; their change announcements (which reach canvas
// registries and UI scripts) come on the main thread after it, once a frame with the exact value.
TEST_F(AnimatorJobTest, RectTransformsMovedByTheWriteJobAnnounceOnTheMainThread)
{
    ListeningMessageTable table;
    CreateWorkerPool(4);
    // Atomic because a failing run would count on several workers at once. announcements is
    // changed only on the main thread and can be a plain int.
    std::atomic<int> offMainThread{0};
    int announcements = 0;
    std::vector<Animator*> animators;
    std::vector<RectTransform*> images;
    for (int i = 0; i < 2; ++i)
    {
        GameObject& hero = m_Scene->Create("Hero");
        GameObject& image = m_Scene->Create("Cube", &hero);
        // The transform is replaced before the hero is activated and its Animator made, so the
        // curve binds to the RectTransform.
        images.push_back(&SceneBuilder::ReplaceTransformByRect(image));
        images.back()->Reset();
        MessageListener& listener = m_Scene->AddListener(image);
        // Keeps lifecycle messages out of the log, which is compared line by line below.
        listener.recordLifecycle = false;
        listener.onMessage = [&](MessageListener&, int, MessageData*) {
            if (CurrentThreadIsMainThread())
                ++announcements;
            else
                ++offMainThread;
        };
        SceneBuilder::Activate(hero);
        // The two images ramp to 10 and 20, so each has its own expected position.
        animators.push_back(&Play(hero, {PositionX("Cube", {{0, 0}, {1, 10.0f * float(i + 1)}})}, true));
    }
    auto frame = [&] {
        for (Animator* animator : animators)
            animator->GetPlayState()->Advance(0.125f);
        GetDirectorManager().RunStage(3);
        GetDirectorManager().RunStage(4);
    };
    // The first frame also announces what the new hierarchy had pending.
    frame();
    // Empties the log but not the counter. That is why the counter below covers 4 frames, 2 * 4 =
    // 8, and the log only 3, 2 * 3 = 6.
    ClearMessageListenerLog();
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(offMainThread.load(), 0);
    EXPECT_EQ(announcements, 8) << "each image, once a frame";
    EXPECT_EQ(MessageListenerLog(), std::vector<std::string>(6, "Cube.OnTransformChanged(0x1)"));
    // Four steps of 0.125 s are 0.5 s, halfway up the ramps: 5 and 10. Steps of 0.125 are exact in
    // binary, so no rounding builds up.
    EXPECT_FLOAT_EQ(images[0]->GetLocalPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(images[1]->GetLocalPosition().x, 10.0f);
    for (Animator* animator : animators)
        animator->Stop();
    DestroyWorkerPool();
}

TEST_F(AnimatorTest, AScriptWithOnAnimatorMoveTakesRootMotionOver)
{
    GameObject& hero = MakeHero();
    // The script is added before the Animator starts playing, so it is there from the first
    // evaluated frame.
    MonoBehaviour& mover = AddScript(hero, "RootMover");
    Animator& animator = Play(hero, {PositionX("", {{0, 0}, {1, 2}})});
    // Root motion is turned on, and yet the hero stays at x = 0: the script's handler runs in
    // place of the built-in move, once a frame.
    animator.m_ApplyRootMotion = true;
    Transform& root = SceneBuilder::TransformOf(hero);
    Frame(0.5f, {&animator});
    EXPECT_EQ(ManagedField<int32_t>(mover, "moves"), 1);
    EXPECT_EQ(root.GetLocalPosition().x, 0.0f) << "the script owns root motion";
    // A move made between frames is where the next step starts.
    root.SetPosition(Vector3f(4, 0, 0));
    Frame(0.25f, {&animator});
    // The avatar's position is taken from the Transform at the start of the step, not from where
    // the previous step ended.
    EXPECT_FLOAT_EQ(animator.GetAvatarState().memory->m_AvatarX.t.x, 4.0f);
    EXPECT_EQ(ManagedField<int32_t>(mover, "moves"), 2);
}

// A plain forward step covers the times after from, up to and including to. With events at 0.1 and
// 0.5, a step from 0.1 to 0.5 would fire just the second, so steps that meet at an event fire it
// once.
TEST(AnimationEvents, AStepFiresTheEventsItCrossesInOrder)
{
    std::vector<AnimationEvent> events(4);
    const float times[] = {0.0f, 0.1f, 0.5f, 0.95f};
    for (size_t i = 0; i < events.size(); ++i)
        events[i].time = times[i];
    const struct
    {
        bool backwards;
        // from above to in a forward row means the clip looped during the step; in a backward row
        // it is the other way round. The expected times are listed in the order of firing.
        float from, to;
        std::vector<float> fired;
    } rows[] = {
        {false, 0.0f, 0.5f, {0.1f, 0.5f}},        // the end fires, the start does not
        {false, 0.9f, 0.1f, {0.95f, 0.0f}},       // looped: past the end, then from the start
        {false, 0.5f, 0.5f, {}},                  // no step
        {true, 0.6f, 0.1f, {0.5f, 0.1f}},         // backwards: the lower end fires
        {true, 0.05f, 0.9f, {0.0f, 0.95f}},       // looped backwards
    };
    for (const auto& row : rows)
    {
        dynamic_array<const AnimationEvent*> fired(kMemTempAlloc);
        CollectEventsInRange(events.data(), uint32_t(events.size()), row.backwards, row.from, row.to, fired);
        std::vector<float> firedTimes;
        for (const AnimationEvent* event : fired)
            firedTimes.push_back(event->time);
        EXPECT_EQ(firedTimes, row.fired) << row.from << " to " << row.to << (row.backwards ? " backwards" : "");
    }
}

TEST_F(AnimatorTest, EventsCallTheScriptsOfTheAnimatedObject)
{
    GameObject& hero = MakeHero();
    // Two copies of the script show that an event reaches both, and that the first event is
    // finished on both before the second begins.
    AddScript(hero, "EventReceiver");
    AddScript(hero, "EventReceiver");
    GenericClipDescription clip;
    clip.curves = {PositionX("Cube", {{0, 0}, {1, 2}})};
    const char* names[] = {"Step", "WithFloat", "WithEvent", "TwoArguments", "NoSuchMethod"};
    for (size_t i = 0; i < std::size(names); ++i)
    {
        AnimationEvent& event = clip.events.emplace_back();
        // The events stand at 0.1, 0.2, 0.3, 0.4 and 0.5 s, so the single frame of 0.6 s crosses
        // all five in order.
        event.time = 0.1f * float(i + 1);
        event.functionName = names[i];
        event.floatParameter = 2.5f;
    }
    AnimatorController& controller = MakeController(MakeClip(clip), false);
    Animator& animator = MakeAnimator(hero);
    animator.SetRuntimeAnimatorController(&controller);
    ScriptingClassPtr receiver = GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests", "EventReceiver");
    auto log = [&] {
        ScriptingArguments none;
        ScriptingExceptionPtr thrown = nullptr;
        // Invoked without an object, as the log belongs to the class and both receivers write to
        // it. A null result is read as an empty text.
        ScriptingObjectPtr text = InvokeScriptingMethodNoConvert(FindScriptingMethod(receiver, "TakeLog", 0), nullptr, none, &thrown);
        return text != nullptr ? ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(text)) : std::string();
    };
    // Drops whatever the log already held, so the comparison below sees only the calls of the one
    // frame.
    log();
    LogCapture errors;
    Frame(0.6f, {&animator});
    EXPECT_EQ(log(), "Step;Step;Float 2.5;Float 2.5;Event WithEvent source 2 clip weight 1;Event WithEvent source 2 clip weight 1;")
        << "both scripts, in component order, event by event";
    // A method that exists but takes two arguments is reported once by each receiver, hence 2. The
    // parameter list in the message is part of what is checked.
    EXPECT_EQ(errors.Count("Failed to call AnimationEvent TwoArguments of class EventReceiver.\nThe function must have either 0 or 1 "
                           "parameters and the parameter can only be: string, float, int, enum, Object and AnimationEvent."),
              2);
    EXPECT_EQ(errors.CountContaining("NoSuchMethod"), 0) << "a method no script has is skipped quietly";
}

TEST(AvatarPlayback, AFullRingKeepsTheNewestFrames)
{
    AvatarPlayback playback;
    kinetra::AvatarMemory memory;
    LogCapture log;
    // Capacity is -1 until it is set. The refused frame leaves no trace, and its 0.1 s is missing
    // from the times below.
    playback.RecordFrame(memory, nullptr, 0.1f);
    EXPECT_EQ(log.Count("Could not record Animator. Frame allocation has failed."), 1) << "capacity -1 refuses";
    playback.SetFrameCapacity(3);
    // The first frame is stored at time 0 and the later ones a second apart, so weights 1 to 5 get
    // times 0 to 4. With room for three, weights 3, 4 and 5 at times 2, 3 and 4 remain.
    for (int i = 0; i < 5; ++i)
    {
        memory.m_PivotWeight = float(i + 1);
        playback.RecordFrame(memory, nullptr, 1.0f);
    }
    ASSERT_EQ(playback.GetFrames().size(), 3u);
    // In a full ring the oldest frame need not be at index 0; go through the start and end indices
    // rather than the vector's own order.
    const AvatarPlayback::Frame& oldest = playback.GetFrames()[size_t(playback.GetStartIndex())];
    EXPECT_EQ(oldest.avatar->m_PivotWeight, 3.0f);
    EXPECT_EQ(oldest.time, 2.0f);
    EXPECT_EQ(playback.GetFrames()[size_t(playback.GetEndIndex())].avatar->m_PivotWeight, 5.0f);
    EXPECT_EQ(playback.Seek(-1.0f)->time, 2.0f) << "before the recording: its first frame";
    EXPECT_EQ(playback.Seek(99.0f)->time, 4.0f) << "after it: its last";
    // Between two frames the earlier one is taken, and the current time becomes that frame's 3.0,
    // not the 3.5 asked for.
    EXPECT_EQ(playback.Seek(3.5f)->time, 3.0f);
    EXPECT_EQ(playback.GetCurrentTime(), 3.0f);
}

TEST_F(AnimatorTest, RecordingWithNegativeSpeedPlaysTheRecordingBackwards)
{
    GameObject& hero = MakeHero();
    Animator& animator = Play(hero, {PositionX("Cube", {{0, 0}, {1, 2}})});
    // A capacity of 0 sets no limit that these four frames meet, unlike the initial -1, which
    // refuses to record.
    animator.GetRecorder().SetFrameCapacity(0);
    animator.m_RecorderMode = Animator::kRecorderRecord;
    for (int i = 0; i < 4; ++i)
        Frame(0.1f, {&animator});
    ASSERT_EQ(animator.GetRecorder().GetFrames().size(), 4u);
    // The first frame is at 0, so four steps of 0.1 s end at 0.3.
    EXPECT_NEAR(animator.GetRecorder().GetCurrentTime(), 0.3f, 1e-5f);
    // With a negative speed the step is a seek through the recording: 0.3 - 0.1 lands on the frame
    // at 0.2. The recorder mode stays as it is.
    animator.m_Speed = -1.0f;
    Frame(0.1f, {&animator});
    EXPECT_NEAR(animator.GetRecorder().GetCurrentTime(), 0.2f, 1e-5f) << "sought back instead of advancing";
    EXPECT_EQ(animator.GetRecorder().GetFrames().size(), 4u) << "nothing recorded while playing back";
}
} // namespace

namespace
{
// A humanoid Animator runs the human pose stages each frame; a match whose end time is where
// layer 0 already stands finishes in the one update.
TEST_F(AnimatorTest, AHumanoidMatchEndingNowCompletesInOneUpdate)
{
    GameObject& hero = MakeHero();
    TestHumanAvatar& avatar = MakeHumanAvatar();
    // The clip has no curves. It only gives layer 0 a time to run on, so the motion seen comes
    // from the match.
    GenericClipDescription still;
    still.length = 2.0f;
    AnimatorController& controller = MakeController(MakeClip(still));
    Animator& animator = MakeAnimator(hero);
    animator.SetAvatar(&avatar);
    animator.SetRuntimeAnimatorController(&controller);
    ASSERT_TRUE(animator.IsInitialized());
    ASSERT_TRUE(animator.GetAvatarConstant()->HasHuman());
    // One frame first, so that the layer has moved past 0, the end time asked for below.
    Frame(0.1f, {&animator});
    animator.MatchTarget(Vector3f(0, 0, 1), Quaternionf::identity, 0, Vector3f::one, 0.0f, 0.0f, 0.0f);
    // A start time of 0 or more marks a request in progress and a negative one marks none, which
    // is how the tests here tell whether a match has ended.
    EXPECT_GE(animator.m_MatchStartTime, 0.0f);
    Frame(0.1f, {&animator});
    EXPECT_LT(animator.m_MatchStartTime, 0.0f) << "the request ended";
    // NaN is the one value that differs from itself, so comparing the velocity with itself fails
    // exactly when a component is NaN.
    EXPECT_EQ(animator.m_Velocity, animator.m_Velocity) << "no division by the time step left a NaN";
}

// While a goal's match is under way the part's pose is the clip's pose at the end time as it is:
// a target rotation equal to that pose needs no correction, so the Animator turns as it would
// without the match. (The goal's fixed offset belongs to the current pose a finishing match uses.)
TEST_F(AnimatorTest, AGoalMatchUnderWayCorrectsFromTheClipsPoseWithoutTheGoalsOffset)
{
    GenericClipDescription still;
    still.length = 2.0f;
    AnimatorController& controller = MakeController(MakeClip(still));
    TestHumanAvatar& avatar = MakeHumanAvatar();
    // Both heroes go through the same steps with the same avatar and controller, so any difference
    // in how they turn comes from their MatchTarget calls.
    const auto start = [&](GameObject& hero) -> Animator& {
        Animator& animator = MakeAnimator(hero);
        animator.SetAvatar(&avatar);
        animator.SetRuntimeAnimatorController(&controller);
        Frame(0.1f, {&animator});
        return animator;
    };
    constexpr int kLeftFoot = 2;
    // Without a rotation weight the match leaves the rotation alone; it makes the clip's pose of
    // the foot at the end time.
    Animator& reference = start(MakeHero());
    reference.MatchTarget(Vector3f(0, 0, 0), Quaternionf::identity, kLeftFoot, Vector3f::zero, 0.0f, 0.0f, 0.9f);
    Frame(0.1f, {&reference});
    // Only 0.2 s have been played, well before the end at 0.9, so the match must still be open. A
    // finished one would take the current pose instead.
    ASSERT_GE(reference.m_MatchStartTime, 0.0f) << "still under way";
    // Copied out as a value, to serve as the target rotation of the second hero.
    const kinetra::float4 clipPose = reference.GetAvatarState().output->m_MotionOutput->m_TargetX.q;

    Animator& matched = start(MakeHero());
    // Same request as the reference except for the full rotation weight and the clip's own pose as
    // target. If the goal's offset were mixed in, that target would no longer match the pose and
    // the hero would turn.
    matched.MatchTarget(Vector3f(0, 0, 0), Quaternionf(clipPose.x, clipPose.y, clipPose.z, clipPose.w), kLeftFoot, Vector3f::zero, 1.0f,
                        0.0f, 0.9f);
    Frame(0.1f, {&matched});
    ASSERT_GE(matched.m_MatchStartTime, 0.0f);
    EXPECT_NEAR(matched.m_AngularVelocity.x, reference.m_AngularVelocity.x, 1e-4f);
    EXPECT_NEAR(matched.m_AngularVelocity.y, reference.m_AngularVelocity.y, 1e-4f);
    EXPECT_NEAR(matched.m_AngularVelocity.z, reference.m_AngularVelocity.z, 1e-4f);
}

// Velocity is motion divided by the time step, so a step of 0 would give 0 / 0. The exact
// comparison with zero fails on a NaN as well.
TEST_F(AnimatorTest, AZeroTimeStepGivesZeroVelocities)
{
    GameObject& hero = MakeHero();
    Animator& animator = Play(hero, {PositionX("", {{0, 0}, {1, 2}})});
    Frame(0.0f, {&animator});
    EXPECT_EQ(animator.m_Velocity, Vector3f::zero);
    EXPECT_EQ(animator.m_AngularVelocity, Vector3f::zero);
}
} // namespace

namespace
{
// A clip curve on an Animator parameter drives the parameter: scripts cannot set it, and it takes
// the curve's value each update; the scene has nothing bound to it.
TEST_F(AnimatorTest, AParameterCurveDrivesItsParameter)
{
    GameObject& hero = MakeHero();
    const uint32_t blend = Animator::StringToHash("Blend");
    GenericBinding parameter;
    // The curve is matched to the parameter by name hash alone, so the binding and the
    // controller's parameter must use the same one.
    parameter.attribute = blend;
    parameter.classID = kAnimatorBindingClassID;
    parameter.customType = kAnimatorParameterBindingType;
    GenericClipDescription clip;
    clip.curves = {Curve(parameter, {{0, 0}, {1, 10}})};
    kinetra::ControllerDescription description;
    // The controller is described by hand because MakeController takes only a clip and has no
    // place for a parameter.
    description.parameters = {{blend, kinetra::kFloatType, 0}};
    description.layers.emplace_back();
    kinetra::StateDescription& state = description.stateMachines.emplace_back().states.emplace_back();
    state.blendTreeIndices = {0};
    // The leaf names clip 0, an index into the list of clips passed to Create below.
    state.blendTrees.emplace_back().Leaf(0);
    AnimatorController* controller = AnimatorController::Create(description, {&MakeClip(clip)});
    ASSERT_NE(controller, nullptr);
    // Goes in front of the clip that MakeClip has just added, as MakeController does, so that it
    // is destroyed first.
    m_Assets.insert(m_Assets.begin(), controller);
    Animator& animator = MakeAnimator(hero);
    animator.SetRuntimeAnimatorController(controller);
    // The curve is still among the float curves, but it has no target in the scene; its value goes
    // to the parameter instead.
    EXPECT_EQ(animator.GetControllerState().genericBindings->floatCurves[0].targetType, kUnboundCurve);
    // Halfway along the ramp from 0 to 10, so the parameter should read 5.
    Frame(0.5f, {&animator});
    AnimatorControllerPlayable& playable = *animator.GetOwnedControllerPlayable();
    float value = 0.0f;
    EXPECT_EQ(playable.GetFloat(blend, value), AnimatorControllerPlayable::kParameterDone);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    // The refusal is told by the return value, so a caller has to check it to learn that its value
    // was not taken.
    EXPECT_EQ(playable.SetFloat(blend, 1.0f), AnimatorControllerPlayable::kParameterDrivenByCurve);
}
} // namespace
