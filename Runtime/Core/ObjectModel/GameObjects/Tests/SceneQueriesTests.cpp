/*
 * Exercises creation from code, the main camera lookup, upward component search, object
 * descriptions and paths, broadcast messages and the reset-and-awake call. Each test builds a
 * small scene through the fixture, which destroys what is left over; objects made with
 * CreateObjectOfClass are not recorded there, so the test that makes them destroys them itself.
 * Tests about messages attach listeners, clear the shared log once the setup is done, and then
 * compare what the call under test added to it.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/GameObjects/HierarchyQueries.h"
#include "Runtime/Core/ObjectModel/GameObjects/Tests/SceneOperationsFixture.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/ObjectModel/MessageListener.h"

namespace
{
class SceneQueriesTest : public SceneOperationsTest
{
protected:
    Component& Add(GameObject& gameObject, int classID)
    {
        LabelledString error;
        // The error text is printed if no component comes back, so a failed requirement shows its
        // cause in the test output.
        Component* component = AddComponentWithRequirements(gameObject, classID, nullptr, &error);
        EXPECT_NE(component, nullptr) << ToStdString(error);
        return *component;
    }

    GameObject& MakeTaggedCamera(const char* name, bool enabled)
    {
        GameObject& gameObject = Make(name);
        static_cast<Behaviour&>(Add(gameObject, 20)).SetEnabled(enabled);
        // The tag is set before UpdateActiveListMembership runs, so that the membership is worked
        // out with the new tag in place.
        gameObject.SetTagInternal(5);
        gameObject.UpdateActiveListMembership();
        return gameObject;
    }
};

TEST_F(SceneQueriesTest, CreatedGameObjectIsActiveNamedAndCarriesItsComponents)
{
    // The capture has to exist before the creation call, or the error about the unknown class
    // would be missed.
    LogCapture capture;
    // The list of class names ends with nullptr. The unknown name costs one logged error and is
    // skipped, while the other two components are still added.
    GameObject* gameObject = CreateGameObject("Built", "Transform", "BoxCollider", "Nope", nullptr);
    ASSERT_NE(gameObject, nullptr);
    Track(*gameObject);
    EXPECT_STREQ(gameObject->GetName(), "Built");
    EXPECT_TRUE(gameObject->IsActive());
    EXPECT_EQ(gameObject->GetLayer(), 0u);
    EXPECT_EQ(ClassNamesOf(*gameObject), (std::vector<std::string>{"Transform", "BoxCollider"}));
    EXPECT_EQ(gameObject->GetComponentEntries().get_label(), kMemBaseObject);
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].message, "Can't add component because class 'Nope' doesn't exist!");
    EXPECT_EQ(capture.Entries()[0].mode, kLogModeError);
}

TEST_F(SceneQueriesTest, CreationWithHideFlagsActivatesOnlyWhenAsked)
{
    // The flags reach the Transform as well as the game object, as the two checks on the value 1
    // show.
    GameObject* hidden = CreateGameObjectWithHideFlags("Hidden", false, 1, "Transform", nullptr);
    Track(*hidden);
    EXPECT_FALSE(hidden->IsActive());
    EXPECT_EQ(hidden->GetHideFlags(), 1u);
    EXPECT_EQ(hidden->GetTransformComponent()->GetHideFlags(), 1u);
    GameObject* shown = CreateGameObjectWithHideFlags("Shown", true, 2, "Transform", nullptr);
    Track(*shown);
    EXPECT_TRUE(shown->IsActive());

    // Without a name the default one is used, and a Transform is added although no class was asked
    // for.
    GameObject* unnamed = CreateGameObjectFromScript(nullptr);
    Track(*unnamed);
    EXPECT_STREQ(unnamed->GetName(), "New Game Object");
    EXPECT_EQ(ClassNamesOf(*unnamed), (std::vector<std::string>{"Transform"}));
    GameObject* named = CreateGameObjectFromScript("Named");
    Track(*named);
    EXPECT_STREQ(named->GetName(), "Named");
}

// A camera is found only while its object carries the tag and is active and the camera itself is
// enabled; each step breaks one of these conditions.
TEST_F(SceneQueriesTest, MainCameraSkipsDisabledCamerasAndUntaggedObjects)
{
    EXPECT_EQ(FindMainCamera(), nullptr);
    GameObject& untagged = Make("Untagged");
    Add(untagged, 20);
    EXPECT_EQ(FindMainCamera(), nullptr);

    MakeTaggedCamera("Disabled", false);
    GameObject& enabled = MakeTaggedCamera("Enabled", true);
    Behaviour* camera = FindMainCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetGameObjectPtr(), &enabled);

    // Switches off the game object and leaves the camera's own enabled flag alone, which is enough
    // to hide it.
    enabled.SetActive(false);
    EXPECT_EQ(FindMainCamera(), nullptr);
}

TEST_F(SceneQueriesTest, ComponentInParentsLooksForTheExactClassUpwards)
{
    GameObject& root = Make("Root");
    GameObject& mid = Make("Mid", &root);
    GameObject& leaf = Make("Leaf", &mid);
    Component& rootBox = Add(root, 65);
    Component& midCamera = Add(mid, 20);
    EXPECT_EQ(GetComponentInParents(leaf, 65), &rootBox);
    EXPECT_EQ(GetComponentInParents(leaf, 20), &midCamera);
    EXPECT_EQ(GetComponentInParents(leaf, 56), nullptr); // exact class only
    // The search begins at the object itself: the leaf's own Transform is returned, not the one of
    // its parent.
    EXPECT_EQ(GetComponentInParents(leaf, 4), leaf.GetTransformComponent());
    // The same box that was not found as 56 by the exact search above is found here, because this
    // query also accepts derived classes.
    EXPECT_EQ(GetComponentOfClassOrScript(root, 56, nullptr), &rootBox);
}

TEST_F(SceneQueriesTest, DescriptionsAndHierarchyPaths)
{
    GameObject& root = Make("Root");
    GameObject& mid = Make("Mid", &root);
    GameObject& leaf = Make("Leaf", &mid);
    Component& camera = Add(leaf, 20);
    Object* material = CreateObjectOfClass(21, 0, kMemBaseObject, kCreateObjectDefault);
    material->SetName("Stone");
    // This component belongs to no game object, so its description falls back to the class name
    // and its path is empty.
    Component* loose = DynamicCastToComponent(CreateObjectOfClass(65, 0, kMemBaseObject, kCreateObjectDefault));

    // A component is described by the name of its game object and shares its path. Where the path
    // is empty, the path message is empty too, without the surrounding text.
    const struct
    {
        Object* object;
        const char* description;
        const char* path;
        const char* pathMessage;
    } rows[] = {
        {nullptr, "null", "", ""},
        {&leaf, "Leaf (OrlenEngine.GameObject)", "Root/Mid/Leaf", "Scene hierarchy path \"Root/Mid/Leaf\""},
        {&camera, "Leaf (OrlenEngine.Camera)", "Root/Mid/Leaf", "Scene hierarchy path \"Root/Mid/Leaf\""},
        {&root, "Root (OrlenEngine.GameObject)", "Root", "Scene hierarchy path \"Root\""},
        {material, "Stone (OrlenEngine.Material)", "", ""},
        {loose, "BoxCollider (OrlenEngine.BoxCollider)", "", ""},
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ(GetObjectDescription(row.object), row.description);
        EXPECT_EQ(GetHierarchyPath(row.object), row.path) << row.description;
        EXPECT_EQ(GetHierarchyPathMessage(row.object), row.pathMessage) << row.description;
    }
    // The fixture does not know these two objects, so they have to be destroyed here.
    DestroyObject(material);
    DestroyObject(loose);
}

TEST_F(SceneQueriesTest, MessageToAllActiveGameObjectsSkipsInactiveAndDestroyedOnes)
{
    GameObject& first = Make("First");
    GameObject& second = Make("Second");
    GameObject& inactive = Make("Inactive");
    MessageListener* firstListener = CreateMessageListener();
    first.AttachComponent(*firstListener);
    MessageListener* secondListener = CreateMessageListener();
    second.AttachComponent(*secondListener);
    inactive.AttachComponent(*CreateMessageListener());
    inactive.SetActive(false);
    // Destroying an object can itself send lifecycle messages; with recording off, they cannot add
    // to the single entry expected below.
    firstListener->recordLifecycle = false;
    secondListener->recordLifecycle = false;
    // Whichever of the two hears the message first destroys the other.
    firstListener->onMessage = [&](MessageListener&, int, MessageData*) { DestroyObjectImmediate(&second, false); };
    secondListener->onMessage = [&](MessageListener&, int, MessageData*) { DestroyObjectImmediate(&first, false); };
    // Drops what attaching and deactivating have logged, including entries of the third listener,
    // which still records lifecycle messages.
    ClearMessageListenerLog();

    // Both active objects are present when the send starts, so a log with one entry shows that the
    // one destroyed on the way was passed over.
    SendMessageToAllActiveGameObjects(kOnLayersChanged, nullptr);
    const std::vector<std::string> log = TakeLog();
    ASSERT_EQ(log.size(), 1u);
    // The order in which objects are visited is left open, so either name is accepted.
    EXPECT_TRUE(log[0] == "First.OnLayersChanged" || log[0] == "Second.OnLayersChanged") << log[0];
}

TEST_F(SceneQueriesTest, ResetAndAwakeAwakensWithModeZero)
{
    GameObject& gameObject = Make("Fresh");
    MessageListener* listener = CreateMessageListener();
    gameObject.AttachComponent(*listener);
    // Attaching the listener may already have awakened it, so the log is cleared to leave just the
    // messages of the call under test.
    ClearMessageListenerLog();
    ResetAndAwake(*listener);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Fresh.Awake(0)"}));
}
} // namespace
