/*
 * Builds two separate hierarchies for each test, broadcasts to chosen roots and compares the
 * listeners' log with the exact sequence expected. Taking the log also empties it, so each check
 * covers only what was heard since the one before. The inner scopes matter: a batch ends with its
 * scope, and the check after it sees what that sent.
 */
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "Runtime/Core/ObjectModel/Transform/HierarchyBroadcastBatch.h"
#include "Runtime/Core/ObjectModel/Transform/Tests/TransformSceneFixture.h"

// Broadcasts made while a batch of activations is open wait for its end, and are then heard once by
// every transform below the roots recorded, top down, whatever the order and overlap of the roots.
namespace
{
const char* const kHeard = ".OnCanvasHierarchyChanged";

class HierarchyBroadcastBatchTest : public TransformSceneTest
{
protected:
    // A─┬─B──C      E
    //   └─D
    void SetUp() override
    {
        TransformSceneTest::SetUp();
        a = &Make("A");
        b = &Make("B", a);
        c = &Make("C", b);
        d = &Make("D", a);
        e = &Make("E");
    }

    // True when the hierarchy heard the message during the call, false when an open batch only
    // recorded the root.
    static bool Broadcast(Transform& root) { return BroadcastToHierarchyOnceABatch(root, kOnCanvasHierarchyChanged); }

    // Heard({"B", "C"}) gives "B.OnCanvasHierarchyChanged", then "C.OnCanvasHierarchyChanged"; the
    // comparison is of whole vectors, so order and repeats count.
    static std::vector<std::string> Heard(std::initializer_list<const char*> names)
    {
        std::vector<std::string> entries;
        for (const char* name : names)
            entries.push_back(std::string(name) + kHeard);
        return entries;
    }

    Transform* a = nullptr;
    Transform* b = nullptr;
    Transform* c = nullptr;
    Transform* d = nullptr;
    Transform* e = nullptr;
};
} // namespace

TEST_F(HierarchyBroadcastBatchTest, OutsideABatchTheHierarchyHearsAtOnce)
{
    EXPECT_FALSE(HierarchyBroadcastBatch::IsOpen());
    EXPECT_TRUE(Broadcast(*b));
    EXPECT_EQ(TakeLog(), Heard({"B", "C"}));
}

TEST_F(HierarchyBroadcastBatchTest, OverlappingRootsAreHeardOnceEachTopDownWhenTheOutermostBatchCloses)
{
    {
        HierarchyBroadcastBatch outer;
        {
            HierarchyBroadcastBatch inner;
            // Below first, then the root above it, twice, and a hierarchy of its own.
            EXPECT_FALSE(Broadcast(*c));
            EXPECT_FALSE(Broadcast(*a));
            EXPECT_FALSE(Broadcast(*b));
            EXPECT_FALSE(Broadcast(*a));
        }
        EXPECT_TRUE(TakeLog().empty()) << "an inner batch closing sends nothing";
        EXPECT_FALSE(Broadcast(*e));
        EXPECT_TRUE(HierarchyBroadcastBatch::IsOpen());
    }
    EXPECT_FALSE(HierarchyBroadcastBatch::IsOpen());
    // B and C were also recorded as roots but lie below A, so they appear once, at their place in
    // A's walk. D follows C because B's subtree is finished first.
    EXPECT_EQ(TakeLog(), Heard({"A", "B", "C", "D", "E"}));
}

TEST_F(HierarchyBroadcastBatchTest, AStepOfABatchSendsWhatItRecordedAndLaterBroadcastsWaitForTheEnd)
{
    {
        HierarchyBroadcastBatch batch;
        Broadcast(*d);
        // Uses up the record while the batch stays open: D is heard here and does not come again
        // at the end.
        SendRecordedHierarchyBroadcasts();
        EXPECT_EQ(TakeLog(), Heard({"D"}));
        Broadcast(*b);
        EXPECT_TRUE(TakeLog().empty());
    }
    EXPECT_EQ(TakeLog(), Heard({"B", "C"}));
}

TEST_F(HierarchyBroadcastBatchTest, ARootDestroyedBeforeTheEndIsSkipped)
{
    // Made outside the scene builder, which would destroy it again.
    auto* gameObject = static_cast<GameObject*>(CreateObjectOfClass(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->Reset();
    gameObject->SetName("Gone");
    auto* transform = static_cast<Transform*>(CreateObjectOfClass(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    transform->Reset();
    gameObject->AddTransformEntry(*transform);
    // With a listener attached, a message to this transform would show in the log, so its absence
    // below means something.
    gameObject->AttachComponent(*CreateMessageListener());
    {
        HierarchyBroadcastBatch batch;
        Broadcast(*transform);
        Broadcast(*e);
        DestroyGameObject(*gameObject);
        // Drops anything logged up to here, the destruction included, leaving only what the
        // closing batch sends.
        ClearMessageListenerLog();
    }
    EXPECT_EQ(TakeLog(), Heard({"E"}));
}
