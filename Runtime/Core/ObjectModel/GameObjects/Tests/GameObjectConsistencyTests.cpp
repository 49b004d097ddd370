/*
 * Puts game objects into the broken states that loaded data can have, runs CheckConsistency and
 * compares the repaired component list and the messages with what is expected. Entries are pushed
 * straight into the component list, because attaching them the normal way would not produce the
 * broken states. Log capture starts after the setup, so it holds the messages of the check alone.
 * The bare objects are unknown to the SceneBuilder, so each test destroys them itself, after
 * undoing links that reach into builder objects.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/GameObjects/Tests/SceneTestFixture.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
class GameObjectConsistencyTest : public SceneTest
{
protected:
    // Creates a game object with no components at all, not even a transform. The caller owns it
    // and ends with DestroyWithComponents.
    static GameObject* NewBareGameObject(const char* name)
    {
        GameObject* gameObject = static_cast<GameObject*>(CreateObjectOfClass(1, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject->Reset();
        gameObject->SetName(name);
        return gameObject;
    }
    // The cast is unchecked, so classID has to name a transform class: 4 for the plain one or 224
    // for the rect one.
    static Transform* NewTransform(int classID)
    {
        return static_cast<Transform*>(CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault));
    }
    // Loaded data: the entry and the back reference, nothing else.
    static void AddLoadedEntry(GameObject& gameObject, Component* component, int classID)
    {
        gameObject.GetComponentEntriesInternal().push_back(ComponentEntry{classID, component});
        if (component != nullptr)
            component->SetGameObjectInternal(&gameObject);
    }
    // Destroys the components from the last to the first, then the game object. It expects a
    // repaired list: a component listed twice would be destroyed twice.
    static void DestroyWithComponents(GameObject* gameObject)
    {
        for (int i = gameObject->GetComponentCount(); i-- > 0;)
        {
            Component* component = gameObject->GetComponentAt(i);
            if (Transform* transform = ObjectCast<Transform>(component))
            {
                // Clears this transform's own side of its links, so destroying it reaches neither
                // father nor children. Objects at the other end still point here, and a test that
                // linked them must clear those pointers first.
                transform->GetChildrenInternal().clear();
                transform->SetFatherInternal(nullptr);
            }
            // The loop runs from the end, so the last entry is the one at index i. It leaves the
            // list before its component is destroyed, and the list does not hold a dangling
            // pointer.
            gameObject->GetComponentEntriesInternal().pop_back();
            DestroyObject(component);
        }
        DestroyObject(gameObject);
    }
};

TEST_F(GameObjectConsistencyTest, MissingTransformIsAddedAtIndexZero)
{
    GameObject* gameObject = NewBareGameObject("bare");
    MessageListener* listener = CreateMessageListener();
    listener->recordLifecycle = false;
    AddLoadedEntry(*gameObject, listener, 33);
    LogCapture capture;
    gameObject->CheckConsistency();
    EXPECT_EQ(capture.Messages(), std::vector<std::string>{"Transform component could not be found on game object. Adding one!"});
    EXPECT_EQ(capture.Entries()[0].instanceID, gameObject->GetInstanceID());
    ASSERT_EQ(gameObject->GetComponentCount(), 2);
    // The new transform goes in front of what was there: the listener, alone at index 0 before, is
    // now at index 1.
    EXPECT_EQ(gameObject->GetComponentClassIDAt(0), 4);
    EXPECT_EQ(gameObject->GetComponentAt(1), listener);
    EXPECT_EQ(gameObject->GetTransformComponent()->GetGameObjectPtr(), gameObject);
    DestroyWithComponents(gameObject);
}

TEST_F(GameObjectConsistencyTest, RectTransformAbsorbsPlainTransformWithItsHierarchy)
{
    SceneBuilder builder;
    GameObject& father = builder.Create("father");
    GameObject& child = builder.Create("child");
    GameObject* gameObject = NewBareGameObject("merged");
    Transform* plain = NewTransform(4);
    Transform* rect = NewTransform(224);
    MessageListener* listener = CreateMessageListener();
    listener->recordLifecycle = false;
    // The plain transform is put first and the rect transform last, with another component between
    // them. The merge then has to move the rect transform from index 2 to index 0 while the
    // listener keeps index 1.
    AddLoadedEntry(*gameObject, plain, 4);
    AddLoadedEntry(*gameObject, listener, 33);
    AddLoadedEntry(*gameObject, rect, 224);
    Transform& fatherTransform = SceneBuilder::TransformOf(father);
    Transform& childTransform = SceneBuilder::TransformOf(child);
    fatherTransform.GetChildrenInternal().push_back(plain);
    plain->SetFatherInternal(&fatherTransform);
    plain->GetChildrenInternal().push_back(&childTransform);
    childTransform.SetFatherInternal(plain);
    // Values that differ from the defaults show that the surviving transform takes over position
    // and scale, not just the place in the hierarchy.
    plain->SetLocalValuesInternal(Vector3f(1, 2, 3), Quaternionf::identity, Vector3f(2, 2, 2));

    LogCapture capture;
    gameObject->CheckConsistency();
    EXPECT_EQ(capture.Messages(), std::vector<std::string>{"GameObject has multiple Transform components! Merged into single one."});
    ASSERT_EQ(gameObject->GetComponentCount(), 2);
    EXPECT_EQ(gameObject->GetComponentAt(0), rect);
    EXPECT_EQ(gameObject->GetComponentAt(1), listener);
    // Each link is checked from both ends. The father must list the rect transform in place of the
    // plain one, and the child must name it as parent, or one side would still point at the
    // removed transform.
    EXPECT_EQ(rect->GetParent(), &fatherTransform);
    ASSERT_EQ(fatherTransform.GetChildrenCount(), 1);
    EXPECT_EQ(&fatherTransform.GetChild(0), rect);
    ASSERT_EQ(rect->GetChildrenCount(), 1);
    EXPECT_EQ(childTransform.GetParent(), rect);
    EXPECT_EQ(rect->GetLocalPosition(), Vector3f(1, 2, 3));
    EXPECT_EQ(rect->GetLocalScale(), Vector3f(2, 2, 2));
    // 0xB is binary 1011, so bits 0, 1 and 3 must be set. The mask lets other bits be set as well.
    EXPECT_EQ(rect->GetPendingChanges() & 0xB, 0xB);

    // Father and child belong to the builder and outlive the merged object, so their pointers to
    // the rect transform are dropped before it is destroyed.
    fatherTransform.GetChildrenInternal().clear();
    rect->GetChildrenInternal().clear();
    childTransform.SetFatherInternal(nullptr);
    DestroyWithComponents(gameObject);
}

TEST_F(GameObjectConsistencyTest, StoredPrefabWithTwoTransformsIsLeftAlone)
{
    GameObject* gameObject = NewBareGameObject("prefab");
    Transform* plain = NewTransform(4);
    Transform* rect = NewTransform(224);
    AddLoadedEntry(*gameObject, plain, 4);
    AddLoadedEntry(*gameObject, rect, 224);
    // The same pair of transforms is merged on an ordinary object. Persistence alone makes the
    // check report the problem and leave the list untouched, so it has to be set before the check.
    gameObject->SetIsPersistent(true);
    LogCapture capture;
    gameObject->CheckConsistency();
    EXPECT_EQ(capture.Messages(),
              std::vector<std::string>{"Prefab has multiple Transform components! Removing them automatically would not be safe."});
    ASSERT_EQ(gameObject->GetComponentCount(), 2);
    EXPECT_EQ(gameObject->GetComponentAt(0), plain);
    gameObject->SetIsPersistent(false);
    DestroyWithComponents(gameObject);
}

TEST_F(GameObjectConsistencyTest, BrokenEntriesAreRepairedWithTheirMessages)
{
    SceneBuilder builder;
    GameObject& owner = builder.Create("owner");
    GameObject* gameObject = NewBareGameObject("broken");
    Transform* transform = NewTransform(4);
    MessageListener* duplicated = CreateMessageListener();
    MessageListener* orphan = CreateMessageListener();
    MessageListener* foreign = CreateMessageListener();
    for (MessageListener* listener : {duplicated, orphan, foreign})
        listener->recordLifecycle = false;
    // Seven entries go in and three remain: the transform, one entry for the duplicated listener,
    // and the orphan. The survivors keep their relative order, so the orphan moves from index 5 to
    // index 2.
    AddLoadedEntry(*gameObject, transform, 4);
    AddLoadedEntry(*gameObject, duplicated, 33);
    AddLoadedEntry(*gameObject, duplicated, 65); // same component again
    AddLoadedEntry(*gameObject, nullptr, 65);    // could not be loaded
    AddLoadedEntry(*gameObject, nullptr, 17);    // dropped without a word
    gameObject->GetComponentEntriesInternal().push_back(ComponentEntry{12, orphan}); // wrong class, no owner
    gameObject->GetComponentEntriesInternal().push_back(ComponentEntry{33, foreign});
    // This listener already belongs to another game object. Unlike the orphan, which has no owner
    // and is adopted, it is taken off the list and keeps its owner.
    foreign->SetGameObjectInternal(&owner);

    LogCapture capture;
    gameObject->CheckConsistency();
    EXPECT_EQ(capture.Messages(),
              (std::vector<std::string>{
                  "Object GameObject (named 'broken') has multiple entries of the same MeshFilter component. Removing it!",
                  "Object GameObject (named 'broken') has multiple entries of the same BoxCollider component. Removing it!",
                  "Component BoxCollider could not be loaded when loading game object. Cleaning up!",
                  "Component (MeshFilter) has a broken GameObject reference. Fixing!",
                  "Failed to load component (MeshFilter)! Removing it!",
              }));
    // Each message is an error tied to the game object under repair, even where the text speaks of
    // a component.
    for (const CapturedLogEntry& entry : capture.Entries())
    {
        EXPECT_EQ(entry.mode, kLogModeError);
        EXPECT_EQ(entry.instanceID, gameObject->GetInstanceID());
    }
    ASSERT_EQ(gameObject->GetComponentCount(), 3);
    EXPECT_EQ(gameObject->GetComponentAt(1), duplicated);
    EXPECT_EQ(gameObject->GetComponentAt(2), orphan);
    // The entry was stored with class ID 12. The check replaces it with the component's real
    // class, 33.
    EXPECT_EQ(gameObject->GetComponentClassIDAt(2), 33);
    EXPECT_EQ(orphan->GetGameObjectPtr(), gameObject);
    // 61 fits into six bits, so the mask leaves it at 61. The refused component is not destroyed,
    // but the check changes its hide flags.
    EXPECT_EQ(foreign->GetHideFlags(), 61u & 0x3F);
    EXPECT_EQ(foreign->GetGameObjectPtr(), &owner);
    // The owner does not list this component, so destroying the owner would not take it along. It
    // is unlinked and destroyed here by hand.
    foreign->SetGameObjectInternal(nullptr);
    DestroyObject(foreign);
    DestroyWithComponents(gameObject);
}

TEST_F(GameObjectConsistencyTest, ComponentNotListedByItsGameObjectIsAttachedAgain)
{
    SceneBuilder builder;
    GameObject& gameObject = builder.Create("host");
    MessageListener* listener = CreateMessageListener();
    listener->recordLifecycle = false;
    // Only one direction of the link exists: the component names its game object, but the game
    // object's list does not contain the component.
    listener->SetGameObjectInternal(&gameObject);
    LogCapture capture;
    listener->CheckConsistency();
    EXPECT_EQ(capture.Messages(),
              std::vector<std::string>{"CheckConsistency: GameObject does not reference component MeshFilter. Fixing."});
    EXPECT_EQ(capture.Entries()[0].instanceID, gameObject.GetInstanceID());
    // The host's transform holds index 0, so the component is appended at index 1.
    EXPECT_EQ(gameObject.GetComponentIndex(listener), 1);
    // A second check finds the link whole in both directions and adds nothing, so the capture
    // still holds the one earlier message.
    listener->CheckConsistency();
    EXPECT_EQ(capture.Entries().size(), 1u);
}
} // namespace
