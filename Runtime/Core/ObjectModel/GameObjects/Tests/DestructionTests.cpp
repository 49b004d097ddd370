/*
 * Checks immediate destruction of components, game objects and hierarchies: what is refused, in
 * which order objects go, and how deletions are grouped into batches. Destruction is followed
 * through three channels: captured log entries for refusals, the MessageListener log for messages
 * sent to components, and destroy events gathered in one shared list. Because the last two outlive
 * a single step, a case clears them after its setup and before the call under test. Instance IDs
 * are read beforehand, since the references are dangling once an object is gone.
 */
#include <gtest/gtest.h>
#include <functional>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/BaseClasses/Tests/FakePersistentManager.h"
#include "Runtime/Core/ObjectModel/GameObjects/BatchDelete.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/GameObjects/Tests/SceneOperationsFixture.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/ObjectModel/MessageListener.h"

namespace
{
constexpr const char kDestroyedTwice[] =
    "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
constexpr const char kGameObjectActivating[] = "Cannot destroy GameObject while it is being activated or deactivated.";

class DestructionTest : public SceneOperationsTest
{
public:
    // Adding goes through the requirement rules, so one call may attach several components. Class
    // 124, for example, puts a Camera in front of the FlareLayer, which is why callers fetch the
    // camera by index. The returned component is the one asked for.
    Component& Add(GameObject& gameObject, int classID)
    {
        LabelledString error;
        Component* component = AddComponentWithRequirements(gameObject, classID, nullptr, &error);
        EXPECT_NE(component, nullptr) << ToStdString(error);
        return *component;
    }

    MessageListener& AddListener(GameObject& gameObject)
    {
        MessageListener* listener = CreateMessageListener();
        // The listener is attached directly, without the checks and requirements that Add goes
        // through.
        gameObject.AttachComponent(*listener);
        return *listener;
    }
};

std::vector<int>& DestroyEvents()
{
    // One list serves the whole process, because the event callback is a plain function without
    // user data. It keeps its content between cases, so clear it before watching a hierarchy.
    static std::vector<int> events;
    return events;
}

void RecordDestroyEvent(void*, Object* object, int eventKind)
{
    // Other event kinds are ignored, so an object contributes one entry per destroy event. The ID
    // is stored instead of the pointer because the object does not outlive its destruction.
    if (eventKind == kObjectEventDestroyed)
        DestroyEvents().push_back(object->GetInstanceID());
}

// Watches every object of the hierarchy and answers the expected unregistration order: children's
// subtrees first, then the components in list order, then the object.
void WatchHierarchy(GameObject& gameObject, std::vector<int>& expectedOrder)
{
    Transform* transform = gameObject.GetTransformComponent();
    // For Root with the children Left (holding LeftLeaf) and Right, the order is LeftLeaf, Left,
    // Right, Root, with the components of each object just ahead of the object itself.
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
        WatchHierarchy(*transform->GetChild(i).GetGameObjectPtr(), expectedOrder);
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        gameObject.GetComponentAt(i)->AddEvent(&RecordDestroyEvent, nullptr);
        expectedOrder.push_back(gameObject.GetComponentAt(i)->GetInstanceID());
    }
    gameObject.AddEvent(&RecordDestroyEvent, nullptr);
    expectedOrder.push_back(gameObject.GetInstanceID());
}

// One refused destruction: how to set it up, which log entry it must produce and how to undo the
// setup.
struct RefusalRow
{
    // Attached to the checks in the loop, so a failure tells which row it belongs to.
    const char* description;
    // Builds the case on a fresh game object; answers (object to destroy, expected instance ID).
    std::function<std::pair<Object*, int>(DestructionTest&, GameObject&)> build;
    // Passed on to DestroyObjectImmediate as its second argument.
    bool skipDependencyCheck;
    std::string message;
    // Undoes state that would outlast the row, such as the global physics flag. It is null where
    // build leaves nothing to undo.
    std::function<void(GameObject&)> restore;
};

TEST_F(DestructionTest, RefusalsAreLoggedAsErrorsAndChangeNothing)
{
    const RefusalRow rows[] = {
        {"component during physics callbacks",
         [](DestructionTest& t, GameObject& g) {
             Component& box = t.Add(g, 65);
             // The flag is global and not tied to this object. If restore did not reset it, later
             // rows would meet this refusal instead of their own.
             SetDisallowImmediateDestroy(true);
             return std::pair<Object*, int>(&box, box.GetInstanceID());
         },
         false,
         "Destroying components immediately is not permitted during physics trigger/contact, animation event callbacks or "
         "OnValidate. You must use Destroy instead.",
         [](GameObject&) { SetDisallowImmediateDestroy(false); }},
        {"game object during physics callbacks",
         [](DestructionTest&, GameObject& g) {
             SetDisallowImmediateDestroy(true);
             return std::pair<Object*, int>(&g, g.GetInstanceID());
         },
         false,
         "Destroying GameObjects immediately is not permitted during physics trigger/contact, animation event callbacks or "
         "OnValidate. You must use Destroy instead.",
         [](GameObject&) { SetDisallowImmediateDestroy(false); }},
        {"transform",
         [](DestructionTest&, GameObject& g) {
             return std::pair<Object*, int>(g.GetTransformComponent(), g.GetTransformComponent()->GetInstanceID());
         },
         false,
         "Can't destroy Transform component of 'Target'. If you want to destroy the game object, please call 'Destroy' on the "
         "game object instead. Destroying the transform component is not allowed.",
         nullptr},
        {"required camera",
         [](DestructionTest& t, GameObject& g) {
             // Adding the FlareLayer brings its required Camera along. The list becomes Transform,
             // Camera, FlareLayer, so index 1 is the component that can't be removed.
             t.Add(g, 124);
             Component* camera = g.GetComponentAt(1);
             return std::pair<Object*, int>(camera, camera->GetInstanceID());
         },
         false, "Can't remove Camera because FlareLayer depends on it", nullptr},
        {"rect transform even without the dependency check",
         [](DestructionTest& t, GameObject& g) {
             // After this add the game object's transform component is a RectTransform. The row
             // passes true for skipping the dependency check, which shows that this refusal
             // doesn't depend on it.
             t.Add(g, 223);
             return std::pair<Object*, int>(g.GetTransformComponent(), g.GetTransformComponent()->GetInstanceID());
         },
         true,
         "Can't destroy RectTransform component of 'Target'. If you want to destroy the game object, please call 'Destroy' on "
         "the game object instead. Destroying the RectTransform component is not allowed.",
         nullptr},
        {"component of a game object being destroyed",
         [](DestructionTest& t, GameObject& g) {
             Component& box = t.Add(g, 65);
             // Marks the game object as going without finishing the job. The log entry expected in
             // this state carries instance ID 0, unlike the rows above, and restore completes the
             // destruction.
             g.BeginDestruction();
             return std::pair<Object*, int>(&box, 0);
         },
         false, kDestroyedTwice, [](GameObject& g) { DestroyGameObject(g); }},
        {"game object being destroyed",
         [](DestructionTest&, GameObject& g) {
             g.BeginDestruction();
             return std::pair<Object*, int>(&g, 0);
         },
         false, kDestroyedTwice, [](GameObject& g) { DestroyGameObject(g); }},
    };
    for (const RefusalRow& row : rows)
    {
        GameObject& gameObject = Make("Target");
        // build has to run before the component names are recorded, because it may add components
        // that belong to the expected state.
        auto [target, expectedInstanceID] = row.build(*this, gameObject);
        // Read now, so that the IsAlive check below need not touch the target if it was destroyed
        // by mistake.
        const int targetID = target->GetInstanceID();
        const std::vector<std::string> componentsBefore = ClassNamesOf(gameObject);
        {
            // The inner scope ends the capture before restore runs, so messages from cleaning up
            // can't disturb the count of one.
            LogCapture capture;
            DestroyObjectImmediate(target, row.skipDependencyCheck);
            ASSERT_EQ(capture.Entries().size(), 1u) << row.description;
            EXPECT_EQ(capture.Entries()[0].message, row.message) << row.description;
            EXPECT_EQ(capture.Entries()[0].mode, kLogModeError) << row.description;
            EXPECT_EQ(capture.Entries()[0].instanceID, expectedInstanceID) << row.description;
        }
        EXPECT_TRUE(IsAlive(targetID)) << row.description;
        EXPECT_EQ(ClassNamesOf(gameObject), componentsBefore) << row.description;
        if (row.restore)
            row.restore(gameObject);
    }
}

TEST_F(DestructionTest, AssetBundleIsRefusedAndOtherAssetsAreDestroyed)
{
    Object* bundle = CreateObjectOfClass(142, 0, kMemBaseObject, kCreateObjectDefault);
    Object* material = CreateObjectOfClass(21, 0, kMemBaseObject, kCreateObjectDefault);
    const int materialID = material->GetInstanceID();
    {
        LogCapture capture;
        DestroyObjectImmediate(bundle, false);
        DestroyObjectImmediate(material, false);
        // Null is accepted without a log entry: the single entry expected below belongs to the
        // bundle.
        DestroyObjectImmediate(nullptr, false);
        ASSERT_EQ(capture.Entries().size(), 1u);
        EXPECT_EQ(capture.Entries()[0].message,
                  "Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to destroy an AssetBundle.");
        EXPECT_EQ(capture.Entries()[0].instanceID, bundle->GetInstanceID());
    }
    EXPECT_FALSE(IsAlive(materialID));
    EXPECT_TRUE(IsAlive(bundle->GetInstanceID()));
    // DestroyObject is not subject to the refusal, so the surviving bundle can be released here.
    DestroyObject(bundle);
}

TEST_F(DestructionTest, ComponentIsDeactivatedDetachedAndDestroyed)
{
    GameObject& gameObject = Make("Hero");
    Component& box = Add(gameObject, 65);
    MessageListener& listener = AddListener(gameObject);
    const int listenerID = listener.GetInstanceID();
    // Drops what the listener logged while being attached, so that index 0 below is the first
    // message of the destruction.
    ClearMessageListenerLog();

    DestroyObjectImmediate(&listener, false);
    EXPECT_FALSE(IsAlive(listenerID));
    EXPECT_EQ(ClassNamesOf(gameObject), (std::vector<std::string>{"Transform", "BoxCollider"}));
    const std::vector<std::string> log = TakeLog();
    // Only the first two messages and their order are fixed: deactivation comes before the notice
    // of destruction. Further entries are tolerated.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "Hero.Deactivate(1)");
    EXPECT_EQ(log[1], "Hero.OnGameObjectDestroying");

    // With a second camera the first one may go although a FlareLayer needs a camera.
    Add(gameObject, 124);
    // The list is now Transform, BoxCollider, Camera, FlareLayer, which puts the camera at index
    // 2.
    Component* firstCamera = gameObject.GetComponentAt(2);
    Component* secondCamera = DynamicCastToComponent(CreateObjectOfClass(20, 0, kMemBaseObject, kCreateObjectDefault));
    // The second camera is attached directly and lands behind the FlareLayer. Removing the first
    // one therefore leaves Transform, BoxCollider, FlareLayer, Camera.
    gameObject.AttachComponent(*secondCamera);
    const int firstCameraID = firstCamera->GetInstanceID();
    DestroyObjectImmediate(firstCamera, false);
    EXPECT_FALSE(IsAlive(firstCameraID));
    EXPECT_EQ(ClassNamesOf(gameObject), (std::vector<std::string>{"Transform", "BoxCollider", "FlareLayer", "Camera"}));
    EXPECT_TRUE(IsAlive(box.GetInstanceID()));
}

TEST_F(DestructionTest, DetachedComponentIsDestroyedDirectly)
{
    MessageListener* loose = CreateMessageListener();
    const int looseID = loose->GetInstanceID();
    ClearMessageListenerLog();
    DestroyObjectImmediate(loose, false);
    EXPECT_FALSE(IsAlive(looseID));
    // Without a game object there is nothing to deactivate, so the destruction notice is the only
    // message.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"<detached>.OnGameObjectDestroying"}));
}

TEST_F(DestructionTest, HierarchyIsDetachedAndDeletedDepthFirstInOneBatch)
{
    GameObject& father = Make("Father");
    GameObject& root = Make("Root", &father);
    GameObject& left = Make("Left", &root);
    Make("LeftLeaf", &left);
    GameObject& right = Make("Right", &root);
    Add(right, 65);
    AddListener(root);

    std::vector<int> expectedOrder;
    DestroyEvents().clear();
    // The order must be recorded while the hierarchy still exists. Father is not watched, since it
    // has to survive.
    WatchHierarchy(root, expectedOrder);
    const uint64_t batchesBefore = GetCommittedBatchDeleteCount();
    ClearMessageListenerLog();

    DestroyObjectImmediate(&root, false);
    EXPECT_EQ(DestroyEvents(), expectedOrder);
    // The counter keeps running across cases, so the difference is compared. The ten watched
    // objects (three for Root, two each for Left and LeftLeaf, three for Right) fit into one
    // batch.
    EXPECT_EQ(GetCommittedBatchDeleteCount() - batchesBefore, 1u);
    for (int instanceID : expectedOrder)
        EXPECT_FALSE(IsAlive(instanceID));
    // Father stays alive and must no longer list the destroyed root among its children.
    EXPECT_EQ(father.GetTransformComponent()->GetChildrenCount(), 0);
    // The listener was switched off for the game object's destruction, then told it is going.
    const std::vector<std::string> log = TakeLog();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "Root.Deactivate(2)");
    EXPECT_EQ(log[1], "Root.OnGameObjectDestroying");
}

TEST_F(DestructionTest, LargeHierarchyIsCommittedInBatchesOf256)
{
    GameObject& root = Make("Root");
    // 1 + 150 objects with a transform each: 302 objects, two records.
    for (int i = 0; i < 150; ++i)
        Make("Child", &root);
    std::vector<int> expectedOrder;
    DestroyEvents().clear();
    WatchHierarchy(root, expectedOrder);
    const uint64_t batchesBefore = GetCommittedBatchDeleteCount();
    DestroyGameObject(root);
    // 302 objects fill one batch of 256 and leave 46 for a second. The order check below shows
    // that the split doesn't disturb the sequence.
    EXPECT_EQ(GetCommittedBatchDeleteCount() - batchesBefore, 2u);
    EXPECT_EQ(DestroyEvents(), expectedOrder);
    for (int instanceID : expectedOrder)
        EXPECT_FALSE(IsAlive(instanceID));
}

TEST_F(DestructionTest, PersistentObjectsAreReleasedFromThePersistentManager)
{
    FakePersistentManager manager;
    GameObject& root = Make("Root");
    GameObject& child = Make("Child", &root);
    child.SetIsPersistent(true);
    const int childID = child.GetInstanceID();
    DestroyGameObject(root);
    // The child alone is marked persistent, so one call is expected and none for the root.
    EXPECT_EQ(manager.unpersistentCalls, (std::vector<std::pair<int, int>>{{childID, 1}}));
}

TEST_F(DestructionTest, DestructionDuringActivationIsRefused)
{
    GameObject& father = Make("Father");
    GameObject& gameObject = Make("Busy", &father);
    GameObject& child = Make("Kid", &gameObject);
    Component& box = Add(gameObject, 65);
    MessageListener& listener = AddListener(gameObject);
    LogCapture capture;
    // The callback runs inside SetActive(false), while the game object is in the middle of its
    // deactivation. The three attempts cover its component, the object itself and a child below
    // it.
    listener.onDeactivate = [&](MessageListener&, int) {
        DestroyObjectImmediate(&box, false);
        DestroyObjectImmediate(&gameObject, false);
        DestroyObjectImmediate(&child, false);
    };
    gameObject.SetActive(false);
    // The callback holds references to locals of this case and would run again on a later
    // deactivation, so it is removed.
    listener.onDeactivate = nullptr;

    ASSERT_EQ(capture.Entries().size(), 3u);
    EXPECT_EQ(capture.Entries()[0].message, "Cannot destroy Component while GameObject is being activated or deactivated.");
    // For a component the entry points to the game object and not to the component. The third
    // entry, in contrast, points to the child.
    EXPECT_EQ(capture.Entries()[0].instanceID, gameObject.GetInstanceID());
    EXPECT_EQ(capture.Entries()[1].message, kGameObjectActivating);
    EXPECT_EQ(capture.Entries()[1].instanceID, gameObject.GetInstanceID());
    EXPECT_EQ(capture.Entries()[2].message, kGameObjectActivating);
    EXPECT_EQ(capture.Entries()[2].instanceID, child.GetInstanceID());
    EXPECT_TRUE(IsAlive(box.GetInstanceID()));
    EXPECT_TRUE(IsAlive(child.GetInstanceID()));
}

TEST_F(DestructionTest, ChildBeingActivatedSurvivesItsFathersDestructionDetached)
{
    GameObject& father = Make("Father");
    GameObject& child = Make("Kid", &father);
    MessageListener& listener = AddListener(child);
    const int fatherID = father.GetInstanceID();
    LogCapture capture;
    // Father itself is not changing state; only the child is. Its destruction therefore goes ahead
    // and has to leave the child out.
    listener.onDeactivate = [&](MessageListener&, int) { DestroyObjectImmediate(&father, false); };
    child.SetActive(false);
    listener.onDeactivate = nullptr;

    EXPECT_FALSE(IsAlive(fatherID));
    // Asserted rather than expected, because the checks that follow use the child.
    ASSERT_TRUE(IsAlive(child.GetInstanceID()));
    EXPECT_EQ(child.GetTransformComponent()->GetParent(), nullptr);
    EXPECT_FALSE(child.IsDestroying());
    int refusals = 0;
    // Entries are filtered by text, so unrelated messages don't affect the count.
    for (const CapturedLogEntry& entry : capture.Entries())
    {
        if (entry.message == kGameObjectActivating)
        {
            ++refusals;
            EXPECT_EQ(entry.instanceID, child.GetInstanceID());
        }
    }
    // Once when the hierarchy is marked, once when it is filled into the batch.
    EXPECT_EQ(refusals, 2);
}
} // namespace
