/*
 * Checks cloning from end to end: a test builds a small scene or a lone asset, clones it, and
 * compares copy and source through names, links, references, recorded transfer settings and the
 * awake log. The scene builder does not know the copies, so a test hands them to the fixture,
 * which destroys them in TearDown. The awake log and the construction hook are process-wide; the
 * fixture clears the first before each test and the second after it.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/Cloning/ObjectCloning.h"
#include "Runtime/Core/ObjectModel/Cloning/Tests/CloneTestClasses.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/GameObjects/Tests/SceneTestFixture.h"
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransform.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"

namespace
{
class ObjectCloningTest : public SceneTest
{
protected:
    static void SetUpTestSuite()
    {
        SceneTest::SetUpTestSuite();
        RegisterCloneTestClasses();
    }
    static void TearDownTestSuite() { RestoreRegistryWithoutCloneTestClasses(); }

    void SetUp() override
    {
        SceneTest::SetUp();
        CloneAwakeLog().clear();
    }
    void TearDown() override
    {
        // A SceneBuilder is a local of the test body and is already gone here, so what remains to
        // destroy is what the test handed over.
        for (GameObject* root : m_CloneRoots)
            DestroyHierarchy(*root);
        for (Object* object : m_LooseObjects)
            DestroyObject(object);
        // The hook may capture locals of the test body by reference, as the lock test's does, so
        // it must not outlive that test.
        CloneProbe::OnConstructed() = nullptr;
        SetICloneScriptSetup(nullptr);
        SceneTest::TearDown();
    }

    // A game object from the builder already holds its transform as entry 0, so the first probe
    // added lands at entry 1, which is where the tests look for its copy.
    CloneProbe& AddProbe(GameObject& gameObject, int32_t value = 0)
    {
        CloneProbe* probe = CreateTestObject<CloneProbe>();
        probe->m_Value = value;
        gameObject.AttachComponent(*probe);
        return *probe;
    }

    // Destroyed at the end of the test: copies and objects the builder does not know.
    GameObject& Keep(GameObject& root)
    {
        // Hand over a root once only: TearDown destroys each entry, and a second entry for the
        // same root would then point at freed memory. Objects below a root must not be handed over
        // either, as they go with it.
        m_CloneRoots.push_back(&root);
        return root;
    }
    template<class T>
    T& KeepLoose(T& object)
    {
        m_LooseObjects.push_back(&object);
        return object;
    }
    // Accepts either form of clone result. For a component it keeps the game object the component
    // sits on, which is the root of the copy, because cloning a component starts at its own game
    // object.
    GameObject& KeepCopyOf(Object* result)
    {
        EXPECT_NE(result, nullptr);
        GameObject* gameObject = ObjectCast<GameObject>(result);
        if (gameObject == nullptr)
            gameObject = ObjectCast<Component>(result)->GetGameObjectPtr();
        return Keep(*gameObject);
    }

    // Every game object below root (root first, depth first in sibling order).
    static std::vector<GameObject*> Flatten(GameObject& root)
    {
        std::vector<GameObject*> all;
        std::vector<GameObject*> stack{&root};
        while (!stack.empty())
        {
            GameObject* gameObject = stack.back();
            stack.pop_back();
            all.push_back(gameObject);
            if (Transform* transform = gameObject->GetTransformComponent())
            {
                // Children are pushed last to first so that they are popped in sibling order. For
                // a root with First and Second, Second is pushed, then First, and the list becomes
                // root, First, Second. Tests rely on this order when they index the result.
                for (int i = transform->GetChildrenCount(); i-- > 0;)
                    stack.push_back(transform->GetChild(i).GetGameObjectPtr());
            }
        }
        return all;
    }

    static void DestroyHierarchy(GameObject& root)
    {
        // The list is complete before anything is destroyed, because the loop cuts the very links
        // that Flatten follows.
        std::vector<GameObject*> all = Flatten(root);
        // Walking backwards destroys children before their fathers.
        for (auto it = all.rbegin(); it != all.rend(); ++it)
        {
            GameObject* gameObject = *it;
            while (gameObject->GetComponentCount() > 0)
            {
                // Taking the last entry each time leaves the indices of the others unchanged, and
                // a transform at entry 0 goes last.
                const int last = gameObject->GetComponentCount() - 1;
                Component* component = gameObject->GetComponentAt(last);
                if (Transform* transform = ObjectCast<Transform>(component))
                {
                    // By now the children of this transform are destroyed and its list still holds
                    // their addresses. Clearing it drops those pointers without following them,
                    // and the father link is cut so that destruction starts from an isolated
                    // transform.
                    transform->GetChildrenInternal().clear();
                    transform->SetFatherInternal(nullptr);
                }
                // Detached before it is destroyed, so the game object does not list a dead
                // component.
                gameObject->DetachComponentAt(last);
                DestroyObject(component);
            }
            DestroyObject(gameObject);
        }
    }

private:
    // Roots only; the rest of each hierarchy is found from them at teardown.
    std::vector<GameObject*> m_CloneRoots;
    // Objects that belong to no game object, destroyed one by one.
    std::vector<Object*> m_LooseObjects;
};

TEST_F(ObjectCloningTest, ComponentOfGameObjectWithTwoChildrenCopiesTheWholeHierarchy)
{
    SceneBuilder builder;
    GameObject& root = builder.Create("Root");
    GameObject& first = builder.Create("First", &root);
    GameObject& second = builder.Create("Second", &root);
    CloneProbe& probe = AddProbe(root, 7);

    // The clone is asked of the probe, yet all of Root is copied, because production starts at the
    // game object the probe is attached to. What comes back is the probe's own copy, found in the
    // remap table under the probe's ID.
    Object* result = CloneObject(probe);
    GameObject& copy = KeepCopyOf(result);

    CloneProbe* probeCopy = ObjectCast<CloneProbe>(result);
    ASSERT_NE(probeCopy, nullptr);
    EXPECT_NE(probeCopy, &probe);
    EXPECT_EQ(probeCopy->m_Value, 7);
    EXPECT_EQ(&probeCopy->GetGameObject(), &copy);
    EXPECT_NE(&copy, &root);

    std::vector<GameObject*> all = Flatten(copy);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_STREQ(all[0]->GetName(), "Root(Clone)");
    EXPECT_STREQ(all[1]->GetName(), "First");
    EXPECT_STREQ(all[2]->GetName(), "Second");
    EXPECT_NE(all[1], &first);
    EXPECT_NE(all[2], &second);
    EXPECT_STREQ(root.GetName(), "Root");

    Transform& copyTransform = *copy.GetTransformComponent();
    // Production links a copy only under a father that was itself copied, so the root ends up
    // without one.
    EXPECT_EQ(copyTransform.GetParent(), nullptr);
    for (GameObject* child : {all[1], all[2]})
        EXPECT_EQ(child->GetTransformComponent()->GetParent(), &copyTransform);
    // Same entries in the same places: transform first, then the probe.
    ASSERT_EQ(copy.GetComponentCount(), root.GetComponentCount());
    for (int i = 0; i < copy.GetComponentCount(); ++i)
    {
        EXPECT_EQ(copy.GetComponentClassIDAt(i), root.GetComponentClassIDAt(i));
        EXPECT_EQ(copy.GetComponentAt(i)->GetGameObjectPtr(), &copy);
    }
    // Linking the copies must leave the source's own attachment alone.
    EXPECT_EQ(probe.GetGameObjectPtr(), &root);
}

TEST_F(ObjectCloningTest, CopyOfANestedGameObjectIsARootWithTheSourceLocalPose)
{
    SceneBuilder builder;
    GameObject& top = builder.Create("Top");
    GameObject& nested = builder.Create("Nested", &top);
    GameObject& leaf = builder.Create("Leaf", &nested);
    // This offset belongs to a father outside the copied set. If the copy kept its father link or
    // took over the world pose, its final position could not be (1, 2, 3).
    SceneBuilder::TransformOf(top).SetLocalPosition(Vector3f(100, 0, 0));
    SceneBuilder::TransformOf(nested).SetLocalTRS(Vector3f(1, 2, 3), AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.5f),
                                                   Vector3f(2, 2, 2));
    // Nested has a uniform scale and Leaf a non-uniform one, so the comparison of the scale kind
    // below covers both.
    SceneBuilder::TransformOf(leaf).SetLocalTRS(Vector3f(4, 5, 6), AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.25f),
                                                 Vector3f(1, 3, 1));

    GameObject& copy = KeepCopyOf(CloneObject(nested));
    Transform& copyTransform = *copy.GetTransformComponent();
    EXPECT_EQ(copyTransform.GetParent(), nullptr);
    std::vector<GameObject*> all = Flatten(copy);
    ASSERT_EQ(all.size(), 2u);
    // Listed in the order in which Flatten returns the copies, so index i names a source and its
    // own copy.
    const GameObject* sources[] = {&nested, &leaf};
    for (size_t i = 0; i < all.size(); ++i)
    {
        const Transform& source = *sources[i]->GetTransformComponent();
        const Transform& cloned = *all[i]->GetTransformComponent();
        EXPECT_EQ(cloned.GetLocalPosition(), source.GetLocalPosition()) << i;
        EXPECT_EQ(cloned.GetLocalRotation(), source.GetLocalRotation()) << i;
        EXPECT_EQ(cloned.GetLocalScale(), source.GetLocalScale()) << i;
        EXPECT_EQ(cloned.GetScaleKind(), source.GetScaleKind()) << i;
    }
    // Only the father link of the root is dropped: the copy's world position is its local one.
    EXPECT_EQ(copyTransform.GetPosition(), Vector3f(1, 2, 3));
}

TEST_F(ObjectCloningTest, ReferencesIntoTheCopiedSetAreRedirectedAndOthersKept)
{
    SceneBuilder builder;
    GameObject& root = builder.Create("Root");
    GameObject& left = builder.Create("Left", &root);
    GameObject& right = builder.Create("Right", &root);
    GameObject& outsider = builder.Create("Outsider");
    CloneAsset& material = KeepLoose(*CreateTestObject<CloneAsset>());
    material.SetName("Material");
    CloneProbe& leftProbe = AddProbe(left);
    CloneProbe& rightProbe = AddProbe(right);

    leftProbe.m_Reference = PPtr<Object>(&right);
    // The list covers one case each: a component in the set, a transform in the set, an asset
    // outside it, a game object outside it, null, and the probe itself. The single reference above
    // covers a game object in the set.
    leftProbe.m_References.push_back(PPtr<Object>(&rightProbe));
    leftProbe.m_References.push_back(PPtr<Object>(SceneBuilder::TransformOf(root).GetInstanceID()));
    leftProbe.m_References.push_back(PPtr<Object>(&material));
    leftProbe.m_References.push_back(PPtr<Object>(&outsider));
    leftProbe.m_References.push_back(PPtr<Object>());
    leftProbe.m_References.push_back(PPtr<Object>(&leftProbe));

    GameObject& copy = KeepCopyOf(CloneObject(root));
    std::vector<GameObject*> all = Flatten(copy);
    ASSERT_EQ(all.size(), 3u);
    GameObject& leftCopy = *all[1];
    GameObject& rightCopy = *all[2];
    CloneProbe& leftProbeCopy = *ObjectCast<CloneProbe>(leftCopy.GetComponentAt(1));
    CloneProbe& rightProbeCopy = *ObjectCast<CloneProbe>(rightCopy.GetComponentAt(1));

    EXPECT_EQ(leftProbeCopy.m_Reference.GetInstanceID(), rightCopy.GetInstanceID());
    ASSERT_EQ(leftProbeCopy.m_References.size(), 6u);
    // Three entries change to the copies' IDs and three stay. Null stays 0 because a failed lookup
    // gives back the ID it was asked about, here 0 itself.
    const int expected[] = {rightProbeCopy.GetInstanceID(), copy.GetTransformComponent()->GetInstanceID(),
                            material.GetInstanceID(), outsider.GetInstanceID(), 0, leftProbeCopy.GetInstanceID()};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(leftProbeCopy.m_References[i].GetInstanceID(), expected[i]) << i;
    // The source keeps its own references.
    EXPECT_EQ(leftProbe.m_Reference.GetInstanceID(), right.GetInstanceID());
    // The remap pass runs on the copy alone, so the source list still names the source objects.
    EXPECT_EQ(leftProbe.m_References[0].GetInstanceID(), rightProbe.GetInstanceID());
}

TEST_F(ObjectCloningTest, EveryCopiedObjectGoesThroughWriteReadAndRemapWithTheCloneOptions)
{
    SceneBuilder builder;
    GameObject& root = builder.Create("Root");
    CloneProbe& probe = AddProbe(root, 3);
    probe.m_Note = LabelledString(300, 'n'); // spans two stream blocks

    CloneProbe& copy = *ObjectCast<CloneProbe>(CloneObject(probe));
    KeepCopyOf(&copy);

    // The expected options are written as numbers rather than through the constants of the cloning
    // code, so a change of a constant fails here. The write settings are read from the source
    // because that is the object being written.
    EXPECT_EQ(probe.transfers.writeOptions, 0x4000u);
    EXPECT_EQ(probe.transfers.writeSecondSetting, -2);
    // Reading carries bit 28 in addition to the option that all three passes share.
    EXPECT_EQ(copy.transfers.readOptions, 0x4000u | (1u << 28));
    EXPECT_EQ(copy.transfers.readLabel, copy.GetMemoryLabel());
    EXPECT_EQ(copy.transfers.remapOptions, 0x4000u);
    EXPECT_TRUE(copy.transfers.remapWriteBack);
    EXPECT_EQ(copy.transfers.remapCount, 1);
    // A count above 0 would mean that the source's own references had been through the remap pass.
    EXPECT_EQ(probe.transfers.remapCount, 0);
    EXPECT_EQ(copy.m_Note, probe.m_Note);
    EXPECT_EQ(copy.m_Value, 3);
    // Production already holds the instance ID map lock, so copies are created in the mode that
    // does not take it again.
    EXPECT_EQ(copy.creationMode, kCreateObjectDefaultNoLock);
    // Cloning asks for a fresh run-time ID, and those are negative.
    EXPECT_LT(copy.GetInstanceID(), 0);
}

TEST_F(ObjectCloningTest, AssetWithoutGameObjectIsCopiedAloneWithCloneSuffix)
{
    CloneAsset& asset = KeepLoose(*CreateTestObject<CloneAsset>());
    asset.SetName("Brick");
    for (int32_t i = 0; i < 200; ++i) // 804 bytes of stream: four blocks
        asset.m_Payload.push_back(i * 3);
    asset.m_Reference = PPtr<Object>(&asset);
    // Flags on the source give the later check for 0 something to prove.
    asset.SetHideFlags(0x3F);

    const size_t liveBefore = GetLiveObjectCount();
    CloneAsset* copy = ObjectCast<CloneAsset>(CloneObject(asset));
    ASSERT_NE(copy, nullptr);
    KeepLoose(*copy);

    // One more live object means that nothing besides the asset was copied.
    EXPECT_EQ(GetLiveObjectCount(), liveBefore + 1);
    EXPECT_STREQ(copy->GetName(), "Brick(Clone)");
    EXPECT_STREQ(asset.GetName(), "Brick");
    ASSERT_EQ(copy->m_Payload.size(), 200u);
    // The last element, 199 * 3 = 597, shows that reading went on across the block boundaries to
    // the end of the payload.
    EXPECT_EQ(copy->m_Payload[199], 597);
    EXPECT_EQ(copy->m_Payload.get_label(), copy->GetMemoryLabel());
    // A self-reference is inside the copied set: it names the copy.
    EXPECT_EQ(copy->m_Reference.GetInstanceID(), copy->GetInstanceID());
    EXPECT_EQ(copy->GetHideFlags(), 0u);
    // The entry also shows the order of steps: when the awake runs, the name already has its
    // suffix and the reference already names the copy.
    EXPECT_EQ(CloneAwakeLog(), (std::vector<std::string>{Format("Brick(Clone).Awake(4) ref=%d", copy->GetInstanceID())}));
}

TEST_F(ObjectCloningTest, CopiesHaveNoHideFlagsWhateverTheSourcesHad)
{
    SceneBuilder builder;
    GameObject& root = builder.Create("Root");
    GameObject& child = builder.Create("Child", &root);
    AddProbe(child);
    // Root and child get different non-zero values, so a copy that inherited either one would fail
    // below.
    root.SetHideFlags(0x3F);
    child.SetHideFlags(0x15);

    GameObject& copy = KeepCopyOf(CloneObject(root));
    for (GameObject* gameObject : Flatten(copy))
    {
        EXPECT_EQ(gameObject->GetHideFlags(), 0u) << gameObject->GetName();
        // Components are in the remap table as well, so the loop that clears the flags reaches
        // them in the same way as their game objects.
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            EXPECT_EQ(gameObject->GetComponentAt(i)->GetHideFlags(), 0u) << gameObject->GetName() << i;
    }
}

TEST_F(ObjectCloningTest, CopiesAwakeWithModeFourOnlyAfterAllExistAndAreRemapped)
{
    SceneBuilder builder;
    GameObject& root = builder.Create("Root");
    GameObject& child = builder.Create("Child", &root);
    CloneProbe& rootProbe = AddProbe(root);
    CloneProbe& childProbe = AddProbe(child);
    // Each probe refers to the other's game object, so whichever awakes first would reveal a
    // partner that is not yet created or not yet remapped.
    rootProbe.m_Reference = PPtr<Object>(&child);
    childProbe.m_Reference = PPtr<Object>(&root);
    // Drops whatever was logged while the scene was being built, leaving the awakes of the clone
    // alone.
    CloneAwakeLog().clear();

    GameObject& copy = KeepCopyOf(CloneObject(root));
    GameObject& childCopy = *Flatten(copy)[1];

    // Each awake already sees its partner's copy, live: every copy existed and every reference was
    // remapped before the first awake. Table order is ascending source ID, and run-time IDs count
    // down, so the later-made child probe comes first.
    EXPECT_EQ(CloneAwakeLog(), (std::vector<std::string>{Format("Child.Awake(4) ref=%d", copy.GetInstanceID()),
                                                         Format("Root(Clone).Awake(4) ref=%d", childCopy.GetInstanceID())}));
}

// Production is the only part that holds LockInstanceIDMap: another thread that asks for the lock
// while the copies are being created gets it only after all of them exist.
class ObjectCloningConcurrentTest : public ObjectCloningTest
{
};

TEST_F(ObjectCloningConcurrentTest, LookupFromAnotherThreadWaitsUntilEveryCopyIsRegistered)
{
    SceneBuilder builder;
    GameObject& root = builder.Create("Root");
    GameObject& child = builder.Create("Child", &root);
    AddProbe(root);
    AddProbe(child);

    std::atomic<bool> otherThreadHasLock{false};
    // -1 means that the other thread has not had the lock yet, and cannot be mistaken for a count
    // of probes.
    std::atomic<int> probesWhenOtherThreadGotLock{-1};
    std::atomic<int> probesConstructed{0};
    bool lockedOutDuringProduction = false;
    std::thread other;
    // Installed after both source probes exist, so the count covers copies only. The first copy
    // starts the thread and the second just raises the count to 2.
    CloneProbe::OnConstructed() = [&](CloneProbe&) {
        if (++probesConstructed != 1)
            return;
        // Started from within a constructor, while the cloning thread holds the lock, so the
        // request for it falls in the middle of production.
        other = std::thread([&] {
            LockInstanceIDMap();
            // Read while holding the lock. A value of 1 would mean that the lock was obtained
            // between the creation of the two probe copies.
            probesWhenOtherThreadGotLock = probesConstructed.load();
            otherThreadHasLock = true;
            UnlockInstanceIDMap();
        });
        // Long enough for an unblocked thread to take the lock many times over.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Sampled before the hook returns, when the second probe's copy does not exist yet.
        lockedOutDuringProduction = !otherThreadHasLock;
    };

    KeepCopyOf(CloneObject(root));
    // The other thread may still be running when CloneObject returns, and it writes to locals of
    // this test. Joining first makes the values below final and keeps those locals alive long
    // enough.
    other.join();
    EXPECT_TRUE(lockedOutDuringProduction);
    EXPECT_TRUE(otherThreadHasLock);
    // Root and Child carry one probe each, so 2 is the full number of copies.
    EXPECT_EQ(probesWhenOtherThreadGotLock, 2);
}

TEST_F(ObjectCloningTest, InactiveSourceGivesAnInactiveCopyThatIsStillAwakened)
{
    SceneBuilder builder;
    GameObject& root = builder.Create("Root", nullptr, false);
    builder.Create("Child", &root);
    AddProbe(root);
    SceneBuilder::Activate(root);
    // Makes sure that the source really is inactive after the scene's activation; otherwise the
    // checks on the copy would prove nothing.
    ASSERT_FALSE(root.IsActive());
    CloneAwakeLog().clear();

    GameObject& copy = KeepCopyOf(CloneObject(root));
    // The own flag is copied from the source, while activity in the hierarchy is worked out again
    // for the copy.
    EXPECT_FALSE(copy.IsSelfActive());
    EXPECT_FALSE(copy.IsActive());
    EXPECT_FALSE(copy.GetActiveListNode().IsLinked());
    GameObject& childCopy = *Flatten(copy)[1];
    // The child shows the two states apart: its own flag is set, but the inactive father above it
    // keeps it inactive.
    EXPECT_TRUE(childCopy.IsSelfActive());
    EXPECT_FALSE(childCopy.IsActive());
    // The scene holds a single probe, so there is a single entry, and it is logged although the
    // object is inactive.
    EXPECT_EQ(CloneAwakeLog(), (std::vector<std::string>{"Root(Clone).Awake(4) ref=none"}));
}

TEST_F(ObjectCloningTest, ActiveCopyJoinsTheActiveListsAndAChildOfAnInactiveFatherBecomesActive)
{
    SceneBuilder builder;
    GameObject& active = builder.Create("Active");
    SceneBuilder::Activate(active);
    // Activity is not carried over by the production step. It comes from the awakening that
    // CloneObject performs before it returns.
    GameObject& copy = KeepCopyOf(CloneObject(active));
    EXPECT_TRUE(copy.IsActive());
    EXPECT_TRUE(copy.GetActiveListNode().IsLinked());

    // Self-active under an inactive father: the copy has no father, so it is active.
    GameObject& father = builder.Create("Father", nullptr, false);
    GameObject& child = builder.Create("Child", &father);
    SceneBuilder::Activate(father);
    // Guards the case: the source child must be inactive only through its father, or an active
    // copy would show nothing new.
    ASSERT_FALSE(child.IsActive());
    GameObject& childCopy = KeepCopyOf(CloneObject(child));
    EXPECT_TRUE(childCopy.IsActive());
    EXPECT_TRUE(childCopy.GetActiveListNode().IsLinked());
}

TEST_F(ObjectCloningTest, LayerTagAndNameAreCopied)
{
    SceneBuilder builder;
    GameObject& root = builder.Create("Tagged");
    root.SetLayer(9);
    root.SetTagInternal(20003);
    // Game objects are not streamed, so these values arrive only through the direct field copy
    // made during production.
    GameObject& copy = KeepCopyOf(CloneObject(root));
    EXPECT_EQ(copy.GetLayer(), 9u);
    EXPECT_EQ(copy.GetTag(), 20003);
    EXPECT_STREQ(copy.GetName(), "Tagged(Clone)");
}

TEST_F(ObjectCloningTest, GameObjectWithoutTransformIsCopiedWithItsComponentsOnly)
{
    // Created without the builder, so it has no transform, and the fixture has to destroy it.
    GameObject& bare = Keep(*CreateTestObject<GameObject>());
    bare.SetName("Bare");
    AddProbe(bare, 11);
    AddProbe(bare, 12);

    GameObject& copy = KeepCopyOf(CloneObject(bare));
    // When a transform is missing, production has already copied the components and only the
    // descent to children is skipped.
    ASSERT_EQ(copy.GetComponentCount(), 2);
    EXPECT_EQ(copy.GetTransformComponent(), nullptr);
    // With no transform in front, the probes sit at entries 0 and 1; the distinct values 11 and 12
    // show that their order was kept.
    EXPECT_EQ(ObjectCast<CloneProbe>(copy.GetComponentAt(0))->m_Value, 11);
    EXPECT_EQ(ObjectCast<CloneProbe>(copy.GetComponentAt(1))->m_Value, 12);
    EXPECT_STREQ(copy.GetName(), "Bare(Clone)");
}

TEST_F(ObjectCloningTest, WithTransformPlacesTheRootAndLeavesTheAwakeToTheCaller)
{
    SceneBuilder builder;
    GameObject& root = builder.Create("Root");
    GameObject& child = builder.Create("Child", &root);
    // Gives the source a pose of its own, which the requested placement has to replace.
    SceneBuilder::TransformOf(child).SetLocalPosition(Vector3f(0, 1, 0));
    CloneProbe& childProbe = AddProbe(child);
    CloneAwakeLog().clear();

    const Quaternionf rotation = AxisAngleToQuaternion(Vector3f(0, 0, 1), 1.0f);
    TempRemapTable table;
    // The source is a component below Root, so the copied set is Child with its components; Root
    // stays out of it.
    Object* result = CloneObjectWithTransform(childProbe, Vector3f(5, 6, 7), rotation, table);
    GameObject& copy = KeepCopyOf(result);

    EXPECT_EQ(ObjectCast<CloneProbe>(result)->GetGameObjectPtr(), &copy);
    EXPECT_STREQ(copy.GetName(), "Child(Clone)");
    Transform& transform = *copy.GetTransformComponent();
    EXPECT_EQ(transform.GetParent(), nullptr);
    // The requested position is in world space and must hold exactly for the root of the copy,
    // which here is the copied Child.
    const Vector3f position = transform.GetPosition();
    EXPECT_FLOAT_EQ(position.x, 5);
    EXPECT_FLOAT_EQ(position.y, 6);
    EXPECT_FLOAT_EQ(position.z, 7);
    EXPECT_NEAR(transform.GetRotation().z, rotation.z, 1e-6f);
    EXPECT_NEAR(transform.GetRotation().w, rotation.w, 1e-6f);
    // Everything up to the placement is done, but no copy has been awakened.
    EXPECT_TRUE(CloneAwakeLog().empty());
    EXPECT_EQ(table.size(), 3u); // game object, transform, probe
    // The table comes back sorted, so a caller can look up copies in it straight away.
    EXPECT_EQ(table.FindClone(childProbe.GetInstanceID()), result->GetInstanceID());

    // The second step needs the same table, since that is how it finds the copies to awaken.
    AwakeAndActivateClonedObjects(table);
    EXPECT_EQ(CloneAwakeLog(), (std::vector<std::string>{"Child(Clone).Awake(4) ref=none"}));
    EXPECT_TRUE(copy.GetActiveListNode().IsLinked());
}

TEST_F(ObjectCloningTest, WithTransformOfAnAssetOnlyCopies)
{
    CloneAsset& asset = KeepLoose(*CreateTestObject<CloneAsset>());
    asset.SetName("Mesh");
    TempRemapTable table;
    // An asset has no game object and therefore no transform to place, so the position and
    // rotation go unused and the copy is returned as it is.
    CloneAsset* copy = ObjectCast<CloneAsset>(CloneObjectWithTransform(asset, Vector3f(1, 1, 1), Quaternionf::identity, table));
    ASSERT_NE(copy, nullptr);
    KeepLoose(*copy);
    EXPECT_STREQ(copy->GetName(), "Mesh(Clone)");
    // The awake is left to the caller for assets too.
    EXPECT_TRUE(CloneAwakeLog().empty());
}

// A component posing as the abstract Behaviour class: its class has no factory.
TEST_F(ObjectCloningTest, ComponentWhoseClassCannotBeProducedGivesNullAndLeavesNoCopies)
{
    SceneBuilder builder;
    GameObject& root = builder.Create("Root");
    builder.Create("Child", &root);
    AddProbe(root);
    // Added after the probe, so production has already made copies of the game object, transform
    // and probe when it meets the class that it cannot create.
    MessageListener& unproducible = builder.AddListener(root, 8);
    CloneAwakeLog().clear();

    // Counted once the scene is complete, so an equal count afterwards means that every copy made
    // on the way was destroyed again.
    const size_t liveBefore = GetLiveObjectCount();
    // The listener gets no pair in the table. Looking up its copy therefore gives 0, no result is
    // found, and the copies already produced are dropped before null is returned.
    EXPECT_EQ(CloneObject(unproducible), nullptr);
    EXPECT_EQ(GetLiveObjectCount(), liveBefore);
    EXPECT_TRUE(CloneAwakeLog().empty());

    // Copying the game object leaves that component out and copies the rest.
    GameObject& copy = KeepCopyOf(CloneObject(root));
    // Transform and probe remain. The entry that could not be copied is left out, not kept as an
    // empty one.
    ASSERT_EQ(copy.GetComponentCount(), 2);
    EXPECT_NE(ObjectCast<CloneProbe>(copy.GetComponentAt(1)), nullptr);
    EXPECT_EQ(Flatten(copy).size(), 2u);
}

TEST_F(ObjectCloningTest, ScriptBehaviourGetsTheSourceScriptBeforeItsDataIsCopied)
{
    struct RecordingSetup final : ICloneScriptSetup
    {
        void SetUpClonedScript(Object& source, Object& clone) override { calls.emplace_back(&source, &clone); }
        std::vector<std::pair<Object*, Object*>> calls;
    };
    static RecordingSetup setup;
    setup.calls.clear();
    SetICloneScriptSetup(&setup);
    const std::vector<std::pair<Object*, Object*>>& calls = setup.calls;

    SceneBuilder builder;
    GameObject& root = builder.Create("Scripted");
    Component* behaviour = static_cast<Component*>(CreateObjectOfClass(114, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(behaviour, nullptr);
    // Attached before the probe, so the behaviour takes entry 1, right behind the transform, and
    // its copy has the same index.
    root.AttachComponent(*behaviour);
    AddProbe(root);

    GameObject& copy = KeepCopyOf(CloneObject(root));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, behaviour);
    EXPECT_EQ(calls[0].second, copy.GetComponentAt(1));
    EXPECT_EQ(calls[0].second->GetClassID(), 114);
}

TEST_F(ObjectCloningTest, MaterialIsCopiedAloneThroughItsNamedObjectForm)
{
    // Created by class ID and handled as a plain Object, so the test needs nothing of the concrete
    // class.
    Object& material = KeepLoose(*CreateObjectOfClass(21, 0, kMemBaseObject, kCreateObjectDefault));
    material.SetName("Lambert");
    const size_t liveBefore = GetLiveObjectCount();
    Object* copy = CloneObject(material);
    ASSERT_NE(copy, nullptr);
    KeepLoose(*copy);
    // A material is not attached to a game object, so exactly one object is added.
    EXPECT_EQ(GetLiveObjectCount(), liveBefore + 1);
    EXPECT_EQ(copy->GetClassID(), 21);
    EXPECT_STREQ(copy->GetName(), "Lambert(Clone)");
}

// A RectTransform (unlike a plain Transform) is streamed as well: its layout values arrive too.
TEST_F(ObjectCloningTest, RectTransformIsCopiedWithItsLayout)
{
    GameObject& panel = Keep(*CreateTestObject<GameObject>());
    panel.SetName("Panel");
    RectTransform& rect = *static_cast<RectTransform*>(CreateObjectOfClass(224, 0, kMemBaseObject, kCreateObjectDefault));
    rect.Reset();
    // The transform entry goes in before the probe, which puts the probe at entry 1.
    panel.AddTransformEntry(rect);
    rect.SetAnchorMin(Vector2f(0.25f, 0.5f));
    rect.SetSizeDelta(Vector2f(30, 40));
    AddProbe(panel, 5);

    TempRemapTable table;
    // For class 224, cloning first runs the transform's own awake step and sets the position and
    // rotation afterwards, so the placement is what remains.
    Object* result = CloneObjectWithTransform(panel, Vector3f(3, 4, 0), Quaternionf::identity, table);
    GameObject& copy = KeepCopyOf(result);
    RectTransform* rectCopy = ObjectCast<RectTransform>(copy.GetTransformComponent());
    ASSERT_NE(rectCopy, nullptr);
    EXPECT_NE(rectCopy, &rect);
    // These values can only come from the stream: production copies the local position, rotation
    // and scale, and streaming is skipped for plain transforms but not for this class.
    EXPECT_EQ(rectCopy->GetAnchorMin(), Vector2f(0.25f, 0.5f));
    EXPECT_EQ(rectCopy->GetSizeDelta(), Vector2f(30, 40));
    EXPECT_EQ(rectCopy->GetPosition(), Vector3f(3, 4, 0));
    EXPECT_EQ(ObjectCast<CloneProbe>(copy.GetComponentAt(1))->m_Value, 5);
    // Completes the clone in two steps: the copies were placed above but not yet awakened.
    AwakeAndActivateClonedObjects(table);
}
} // namespace
