#include <gtest/gtest.h>
#include <functional>
#include <new>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/GameObjects/Behaviour.h"
#include "Runtime/Core/ObjectModel/GameObjects/BehaviourManager.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/GameObjects/Tests/SceneTestFixture.h"

namespace
{
std::vector<std::string> gCalls;

// A behaviour that joins all three phase lists under its queue index and records every call. It
// takes the ID of a registered behaviour class, so that the registry's derived-from checks hold.
class RecordingBehaviour : public Behaviour
{
    ORLEN_DECLARE_OBJECT_CLASS_WITH_ID(RecordingBehaviour, Behaviour, kClassLight, false)
public:
    RecordingBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    void Update() override { Call("Update"); }
    void FixedUpdate() override { Call("FixedUpdate"); }
    void LateUpdate() override { Call("LateUpdate"); }

    std::string label;
    int queueIndex = 0;
    std::function<void(RecordingBehaviour&)> onUpdate;
    int enterCount = 0;
    int leaveCount = 0;

protected:
    void EnterManagerLists() override
    {
        ++enterCount;
        GetBehaviourManager().QueueBehaviour(m_UpdateNode, queueIndex);
        GetFixedBehaviourManager().QueueBehaviour(m_FixedUpdateNode, queueIndex);
        GetLateBehaviourManager().QueueBehaviour(m_LateUpdateNode, queueIndex);
    }
    void LeaveManagerLists() override
    {
        ++leaveCount;
        m_UpdateNode.Unlink();
        m_FixedUpdateNode.Unlink();
        m_LateUpdateNode.Unlink();
    }

private:
    void Call(const char* phase)
    {
        gCalls.push_back(label + "." + phase);
        if (onUpdate && std::string(phase) == "Update")
            onUpdate(*this);
    }

    BehaviourListNode m_UpdateNode{this};
    BehaviourListNode m_FixedUpdateNode{this};
    BehaviourListNode m_LateUpdateNode{this};
};

class BehaviourTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        gCalls.clear();
    }

    RecordingBehaviour& AddBehaviour(GameObject& gameObject, const char* label, int queueIndex = 0)
    {
        void* memory = MallocWithLabel(sizeof(RecordingBehaviour), 16, kMemBaseObject, kAllocateOptionNone, __FILE__, __LINE__);
        RecordingBehaviour* behaviour = new (memory) RecordingBehaviour(kMemBaseObject, kCreateObjectDefault);
        Object::AllocateInstanceIDAndRegister(behaviour);
        behaviour->label = label;
        behaviour->queueIndex = queueIndex;
        gameObject.AttachComponent(*behaviour);
        return *behaviour;
    }

    static std::vector<std::string> RunUpdate()
    {
        gCalls.clear();
        GetBehaviourManager().Update();
        return gCalls;
    }
};

TEST_F(BehaviourTest, EnabledBehavioursRunInEveryPhaseInQueueOrder)
{
    SceneBuilder builder;
    GameObject& gameObject = builder.Create("host");
    SceneBuilder::Activate(gameObject);
    AddBehaviour(gameObject, "late0", 0);
    AddBehaviour(gameObject, "early", -100);
    AddBehaviour(gameObject, "late1", 0);
    AddBehaviour(gameObject, "last", 50);

    EXPECT_EQ(RunUpdate(), (std::vector<std::string>{"early.Update", "late0.Update", "late1.Update", "last.Update"}));
    gCalls.clear();
    GetFixedBehaviourManager().Update();
    GetLateBehaviourManager().Update();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"early.FixedUpdate", "late0.FixedUpdate", "late1.FixedUpdate",
                                                "last.FixedUpdate", "early.LateUpdate", "late0.LateUpdate",
                                                "late1.LateUpdate", "last.LateUpdate"}));
}

TEST_F(BehaviourTest, MembershipFollowsEnabledFlagAndActivity)
{
    SceneBuilder builder;
    GameObject& gameObject = builder.Create("host", nullptr, false);
    RecordingBehaviour& behaviour = AddBehaviour(gameObject, "b");
    EXPECT_FALSE(behaviour.IsAddedToManager());

    // Enabling on an inactive object changes only the flag; activation enters the lists.
    behaviour.SetEnabled(false);
    behaviour.SetEnabled(true);
    EXPECT_TRUE(behaviour.GetEnabled());
    EXPECT_EQ(behaviour.enterCount, 0);
    gameObject.SetActive(true);
    EXPECT_TRUE(behaviour.IsAddedToManager());
    EXPECT_EQ(behaviour.enterCount, 1);
    EXPECT_EQ(RunUpdate(), std::vector<std::string>{"b.Update"});

    behaviour.SetEnabled(true); // unchanged: nothing happens
    EXPECT_EQ(behaviour.enterCount, 1);
    behaviour.SetEnabled(false);
    EXPECT_EQ(behaviour.leaveCount, 1);
    EXPECT_TRUE(RunUpdate().empty());
    behaviour.SetEnabled(true);
    gameObject.SetActive(false);
    EXPECT_FALSE(behaviour.IsAddedToManager());
    EXPECT_EQ(behaviour.leaveCount, 2);
    EXPECT_TRUE(RunUpdate().empty());

    // Without a game object a behaviour never enters.
    RecordingBehaviour& loose = AddBehaviour(gameObject, "loose");
    gameObject.DetachComponentAt(gameObject.GetComponentIndex(&loose));
    loose.SetEnabled(false);
    loose.SetEnabled(true);
    EXPECT_EQ(loose.enterCount, 0);
    DestroyObject(&loose);
}

TEST_F(BehaviourTest, DisabledBeforeItsTurnIsSkippedAndReenabledWaitsForTheNextRun)
{
    SceneBuilder builder;
    GameObject& gameObject = builder.Create("host");
    SceneBuilder::Activate(gameObject);
    RecordingBehaviour& first = AddBehaviour(gameObject, "first");
    RecordingBehaviour& second = AddBehaviour(gameObject, "second");
    AddBehaviour(gameObject, "third");
    first.onUpdate = [&](RecordingBehaviour&) {
        second.SetEnabled(false);
        second.SetEnabled(true);
    };
    EXPECT_EQ(RunUpdate(), (std::vector<std::string>{"first.Update", "third.Update"}));
    first.onUpdate = nullptr;
    EXPECT_EQ(RunUpdate(), (std::vector<std::string>{"first.Update", "third.Update", "second.Update"}));
}

TEST_F(BehaviourTest, SelfToggleInsideUpdateMovesToTheEndNextFrame)
{
    SceneBuilder builder;
    GameObject& gameObject = builder.Create("host");
    SceneBuilder::Activate(gameObject);
    RecordingBehaviour& toggler = AddBehaviour(gameObject, "toggler");
    AddBehaviour(gameObject, "other");
    toggler.onUpdate = [](RecordingBehaviour& self) {
        self.SetEnabled(false);
        self.SetEnabled(true);
        self.onUpdate = nullptr;
    };
    EXPECT_EQ(RunUpdate(), (std::vector<std::string>{"toggler.Update", "other.Update"}));
    EXPECT_EQ(RunUpdate(), (std::vector<std::string>{"other.Update", "toggler.Update"}));
}

TEST_F(BehaviourTest, BehaviourQueuedDuringRunIsCalledFromTheNextRun)
{
    SceneBuilder builder;
    GameObject& gameObject = builder.Create("host");
    SceneBuilder::Activate(gameObject);
    RecordingBehaviour& spawner = AddBehaviour(gameObject, "spawner", 0);
    RecordingBehaviour* spawned = nullptr;
    spawner.onUpdate = [&](RecordingBehaviour&) {
        if (spawned == nullptr)
            spawned = &AddBehaviour(gameObject, "spawned", 10);
    };
    EXPECT_EQ(RunUpdate(), std::vector<std::string>{"spawner.Update"});
    EXPECT_EQ(RunUpdate(), (std::vector<std::string>{"spawner.Update", "spawned.Update"}));
}

TEST_F(BehaviourTest, EmptyManagersRunWithoutEffect)
{
    EXPECT_TRUE(GetUpdateManager().IsEmpty());
    GetUpdateManager().Update();
    GetBehaviourManager().Update();
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(BehaviourTest, BehaviourClassIsAbstractAndCreatesNothing)
{
    EXPECT_EQ(CreateObjectOfClass(8, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    EXPECT_TRUE(IsDerivedFromClassID(108, 8));
}
} // namespace
