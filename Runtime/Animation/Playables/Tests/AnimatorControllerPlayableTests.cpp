/*
 * Drives an animator controller's playable through its calls, over a controller described in code
 * with two layers, one clip and float, int, bool and trigger parameters. The fixture builds the
 * controller, hands it to a new playable, and destroys the playable before the controller. Tests
 * set parameters, prepare a frame, then read the controller's memory and the weights in the layer
 * mixer built beneath the playable. Others cover the copying of behaviours, the links between
 * users, and moving the memory into a blob or restoring it from a recording.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Animation/Kinetra/ClipBuilder.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Animation/Playables/AnimationLayerMixerPlayable.h"
#include "Runtime/Animation/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Animation/Playables/Tests/TestAnimationClip.h"
#include "Runtime/Animation/Playables/Tests/TestAnimatorController.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

using namespace kinetra;

namespace
{
constexpr uint32_t kSpeed = 100, kCount = 101, kOn = 102, kJump = 103, kUnused = 104, kCurve = 105;

// Two layers: layer 0 on state machine 0 (two states, 0 → 1 on the trigger "jump"), layer 1 on
// state machine 1 (one state) at weight 0.5.
ControllerDescription TwoLayers()
{
    ControllerDescription d;
    // The order matters twice: the first float listed is float value 0 in the controller's memory,
    // and the curve list that SetUp passes to Build has one entry per parameter in this order.
    d.parameters = {{kSpeed, kFloatType, 1}, {kCount, kIntType, 2}, {kOn, kBoolType, 0}, {kJump, kTriggerType, 0},
                    {kUnused, kTriggerType, 0}, {kCurve, kFloatType, 0}};
    StateMachineDescription& first = d.stateMachines.emplace_back();
    first.states.resize(2);
    for (uint32_t s = 0; s < 2; ++s)
    {
        first.states[s].nameID = 600 + s;
        first.states[s].blendTreeIndices = {0};
        first.states[s].blendTrees.emplace_back().Leaf(0);
    }
    TransitionDescription jump;
    jump.destination = 1;
    jump.conditions = {{kConditionIf, kJump, 0}};
    first.states[0].transitions = {jump};
    StateMachineDescription& second = d.stateMachines.emplace_back();
    second.states.resize(1);
    second.states[0].blendTreeIndices = {0};
    second.states[0].blendTrees.emplace_back().Leaf(0);
    d.layers.resize(2);
    d.layers[1].stateMachine = 1;
    d.layers[1].defaultWeight = 0.5f;
    d.layers[1].blendingMode = kLayerBlendingAdditive;
    return d;
}

class ControllerPlayableTest : public testing::Test
{
protected:
    void SetUp() override
    {
        controller = MakeTestAnimatorController();
        // The last list gives the curve that drives each parameter, -1 for none: the sixth
        // parameter, kCurve, follows curve 0 and so refuses to be set by a caller.
        controller->Build(TwoLayers(), {&clip}, {-1, -1, -1, -1, -1, 0});
        playable = AnimationPlayable::Create<AnimatorControllerPlayable>(allocator);
        playable->SetController(controller);
    }
    void TearDown() override
    {
        // The behaviour copies go first, then the tree, then the controller's own behaviours and
        // the controller itself, which the playable uses until it is gone. This call also has to
        // work when there are no copies or a test has already removed them.
        playable->DestroyStateMachineBehaviours();
        playable->DestroyGraph(allocator);
        for (int32_t id : controller->behaviours)
            DestroyObject(ResolveInstanceIDToObject(id));
        DestroyObject(controller);
    }

    TestAnimationClip clip{1, 1, false, 1};
    memory::KinetraAllocator allocator{kMemAnimation};
    TestAnimatorController* controller = nullptr;
    AnimatorControllerPlayable* playable = nullptr;
};
} // namespace

TEST_F(ControllerPlayableTest, BuildsOneStateMixerPerLayer)
{
    ASSERT_NE(playable->GetMemory(), nullptr);
    AnimationLayerMixerPlayable* layers = playable->GetLayerMixer();
    ASSERT_NE(layers, nullptr);
    ASSERT_EQ(layers->GetInputs().size(), 2u);
    for (int32_t l = 0; l < 2; ++l)
    {
        AnimationPlayable* stateMixer = layers->InputNode(l);
        ASSERT_NE(stateMixer, nullptr);
        EXPECT_EQ(stateMixer->GetInputs().size(), 2u) << "current and next state";
        // The table and the layer mixer must name the same node: a state machine reaches its mixer
        // through the table entry, while blending goes through the layer mixer's input.
        EXPECT_EQ(playable->GetLayerTableEntry(uint32_t(l)).stateMixers[0], stateMixer);
    }
    EXPECT_EQ(playable->GetLayerCount(), 2u);

    // No controller: records and tree go.
    playable->SetController(nullptr);
    EXPECT_EQ(playable->GetMemory(), nullptr);
    EXPECT_EQ(playable->GetLayerMixer(), nullptr);
    EXPECT_EQ(playable->GetLayerCount(), 0u);
    // Starts at 1 so that the 0 found afterwards shows that a failed read still writes its result.
    float value = 1.0f;
    EXPECT_EQ(playable->GetFloat(kSpeed, value), AnimatorControllerPlayable::kParameterNoController);
    EXPECT_EQ(value, 0.0f);
}

// The codes seen here are 1 for done, 2 for a parameter of another type, 4 for an unknown ID and
// 16 for a value driven by a curve. A refused write leaves the stored value alone, while a read of
// an unknown ID puts 0 over the 2.5 left in f. Bools and triggers pass as one type.
TEST_F(ControllerPlayableTest, ParameterResultCodes)
{
    float f = 0.0f;
    int32_t i = 0;
    bool b = false;
    EXPECT_EQ(playable->SetFloat(kSpeed, 2.5f), 1);
    EXPECT_EQ(playable->GetFloat(kSpeed, f), 1);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(playable->GetInteger(kCount, i), 1);
    EXPECT_EQ(i, 2);
    EXPECT_EQ(playable->SetInteger(kSpeed, 1), 2) << "a float through the integer setter";
    EXPECT_EQ(playable->GetBool(kSpeed, b), 2);
    EXPECT_EQ(playable->SetFloat(999, 1.0f), 4);
    EXPECT_EQ(playable->GetFloat(999, f), 4);
    EXPECT_EQ(f, 0.0f);
    EXPECT_EQ(playable->SetFloat(kCurve, 3.0f), 16) << "driven by a clip curve";
    EXPECT_EQ(playable->GetFloat(kCurve, f), 1);
    EXPECT_EQ(f, 0.0f) << "left as it was";
    // Triggers and bools share their setters.
    EXPECT_EQ(playable->SetTrigger(kOn), 1);
    EXPECT_EQ(playable->SetBool(kJump, true), 1);
    EXPECT_EQ(playable->ResetTrigger(kJump), 1);
    EXPECT_EQ(playable->GetBool(kJump, b), 1);
    EXPECT_FALSE(b);
}

// One prepared frame is enough for layer 0 to take the jump: the trigger is set, the transition
// spends it, and m_FirstEval goes to 1; marking the frame as evaluated makes it 2. Layer 0's
// stored weight is zeroed beforehand so that the 1 found in the mixer can't come from it.
TEST_F(ControllerPlayableTest, LayersUpdateTriggersAndWeights)
{
    playable->GetMemory()->m_LayerWeights[0] = 0.0f; // layer 0 weighs 1 whatever it stores
    playable->SetTrigger(kJump);
    playable->SetTrigger(kUnused);
    FrameData frame;
    frame.updateCounter = 1;
    frame.previousTime = 0.0;
    frame.time = 0.1;
    playable->PrepareFrame(frame);
    EXPECT_EQ(playable->GetMemory()->m_FirstEval, 1u);
    const StateMachineMemory& machine = *playable->GetMemory()->m_StateMachineMemory[0];
    EXPECT_TRUE(machine.m_InTransition);
    bool value = true;
    playable->GetBool(kJump, value);
    EXPECT_FALSE(value) << "spent by the transition that took it";
    playable->GetBool(kUnused, value);
    EXPECT_TRUE(value) << "a trigger nothing used stays set";
    AnimationLayerMixerPlayable* layers = playable->GetLayerMixer();
    EXPECT_EQ(layers->GetInputWeight(0), 1.0f);
    EXPECT_EQ(layers->GetInputWeight(1), 0.5f) << "its state plays: auto weight 1 × layer weight 0.5";
    EXPECT_TRUE(layers->GetLayer(1).additive);
    EXPECT_FALSE(layers->GetLayer(0).additive);
    EXPECT_TRUE(playable->IsLayerInTransition(0));

    // The second argument picks the current state with 0 and the next one with 1, and asking for
    // the next fails while the layer is not in a transition.
    AnimatorStateInfo info;
    ASSERT_TRUE(playable->GetStateInfo(0, 0, info));
    EXPECT_EQ(info.m_Name, 600u);
    ASSERT_TRUE(playable->GetStateInfo(0, 1, info));
    EXPECT_EQ(info.m_Name, 601u);
    EXPECT_FALSE(playable->GetStateInfo(1, 1, info)) << "no transition on layer 1";

    LogCapture capture;
    EXPECT_FALSE(playable->ValidateLayerIndex(2));
    EXPECT_FALSE(playable->GetStateInfo(-1, 0, info));
    EXPECT_EQ(capture.Count("Invalid Layer Index '2'"), 1);
    EXPECT_EQ(capture.Count("Invalid Layer Index '-1'"), 1);
    playable->MarkEvaluated();
    EXPECT_EQ(playable->GetMemory()->m_FirstEval, 2u);
}

TEST_F(ControllerPlayableTest, BehavioursSharedOrClonedPerAnimator)
{
    ASSERT_NE(GetTestScriptImage(), nullptr);
    // Adds the behaviour to the controller's list. Its position there is its position among the
    // playable's behaviours, and TearDown destroys it through that list.
    auto make = [&](const char* script) {
        auto* behaviour = static_cast<MonoBehaviour*>(CreateObjectOfClass(kClassMonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault));
        behaviour->SetScriptClass(GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests", script), nullptr);
        controller->behaviours.push_back(behaviour->GetInstanceID());
        return behaviour->GetInstanceID();
    };
    const int32_t shared = make("SharedStateBehaviour");
    const int32_t own = make("EnterLogger");
    Object* animator = CreateObjectOfClass(95, 0, kMemBaseObject, kCreateObjectDefault);
    // The shared behaviour keeps its own instance ID at its position; the other one's position
    // gets a copy with a different ID. The second call further down must add nothing to these two.
    playable->InstantiateStateMachineBehaviours(animator);
    ASSERT_EQ(playable->GetBehaviours().size(), 2u);
    EXPECT_EQ(playable->GetBehaviours()[0], shared);
    const int32_t clone = playable->GetBehaviours()[1];
    EXPECT_NE(clone, own) << "a copy for this Animator";
    ASSERT_NE(ResolveInstanceIDToObject(clone), nullptr);
    EXPECT_EQ(ResolveInstanceIDToObject(clone)->GetHideFlags(), 61u);
    EXPECT_TRUE(playable->HasBehaviours());
    EXPECT_EQ(playable->GetHost().animator, animator);
    EXPECT_TRUE(playable->GetHost().IsValid());

    playable->InstantiateStateMachineBehaviours(animator);
    EXPECT_EQ(playable->GetBehaviours().size(), 2u) << "only once";
    // Destroys only the copies. The shared behaviour is still in the controller's list and goes
    // with it in TearDown.
    playable->DestroyStateMachineBehaviours();
    EXPECT_EQ(ResolveInstanceIDToObject(clone), nullptr) << "the copy goes";
    EXPECT_NE(ResolveInstanceIDToObject(shared), nullptr) << "the shared one stays";
    EXPECT_FALSE(playable->HasBehaviours());
    DestroyObject(animator);
}

// The link is held on both sides, so adding it counts in both lists, and clearing one has to take
// the entry out of the other.
TEST_F(ControllerPlayableTest, TheControllerAndItsUsersAreLinked)
{
    UserList animatorUsers(nullptr);
    playable->AddControllerUsers(animatorUsers);
    EXPECT_EQ(animatorUsers.GetCount(), 1);
    EXPECT_EQ(controller->GetUserList().GetCount(), 1);
    animatorUsers.Clear();
    EXPECT_EQ(controller->GetUserList().GetCount(), 0) << "unlinked from both sides";
}

TEST_F(ControllerPlayableTest, MemoryAsABlobAndBack)
{
    playable->SetFloat(kSpeed, 4.0f);
    memory::KinetraAllocator blobs(kMemAnimation);
    playable->ConvertMemoryToBlob(blobs);
    float value = 0.0f;
    EXPECT_EQ(playable->GetFloat(kSpeed, value), 1);
    EXPECT_EQ(value, 4.0f) << "the same memory in one block";

    ControllerMemory* recorded = CreateControllerMemory(*controller->GetControllerConstant(), allocator);
    recorded->m_Values->m_FloatValues[0] = 9.0f;
    // Float value 0, set to 9 above, is kSpeed, the first float parameter. Restoring has to copy,
    // because the recording is destroyed below while the playable goes on being used.
    playable->RestoreMemory(*recorded);
    playable->GetFloat(kSpeed, value);
    EXPECT_EQ(value, 9.0f);
    EXPECT_TRUE(playable->GetMemory()->m_InPlayback);
    DestroyControllerMemory(recorded, allocator);

    // In playback the controller's own update stays out of the way.
    FrameData frame;
    frame.time = 1.0;
    // Outside playback a first prepared frame takes m_FirstEval from 0 to 1, as the layer test
    // shows, so the 0 left here means that the update was skipped.
    playable->PrepareFrame(frame);
    EXPECT_EQ(playable->GetMemory()->m_FirstEval, 0u);
}
