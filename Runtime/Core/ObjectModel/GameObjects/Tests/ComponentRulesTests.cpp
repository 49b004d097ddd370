#include <gtest/gtest.h>
#include <functional>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/GameObjects/Tests/SceneOperationsFixture.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
class ComponentRulesTest : public SceneOperationsTest
{
};

std::string Text(const LabelledString& text)
{
    return ToStdString(text);
}

// Attaches a component of the class without any rule check (a second Camera, for example).
Component& AttachUnchecked(GameObject& gameObject, int classID)
{
    Component* component = DynamicCastToComponent(CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault));
    component->Reset();
    gameObject.AttachComponent(*component);
    return *component;
}

TEST_F(ComponentRulesTest, TablesApplyRulesToDerivedClassesAndStaySorted)
{
    // Renderer's requirement reaches its registered subclasses.
    for (int classID : {25, 23, 212, 199})
        EXPECT_EQ(GetRequiredComponentClasses(classID), (ComponentClassSet{4})) << classID;
    // Collider's conflicts reach MeshCollider and BoxCollider, in ascending order.
    for (int classID : {56, 64, 65})
        EXPECT_EQ(GetConflictingComponentClasses(classID), (ComponentClassSet{50, 53, 230})) << classID;
    EXPECT_EQ(GetConflictingComponentClasses(212), (ComponentClassSet{23, 33}));
    EXPECT_EQ(GetConflictingComponentClasses(248), (ComponentClassSet{54, 56, 248}));
    EXPECT_EQ(GetRequiredComponentClasses(230), (ComponentClassSet{4, 50}));
    EXPECT_EQ(GetRequiredComponentClasses(223), (ComponentClassSet{224}));
    EXPECT_TRUE(GetRequiredComponentClasses(1).empty());
    EXPECT_TRUE(GetRequiredComponentClasses(-5).empty());
    EXPECT_TRUE(GetRequiredComponentClasses(5000).empty());

    for (int classID : {65, 64, 82, 114, 247})
        EXPECT_TRUE(IsMultipleComponentAllowed(classID)) << classID;
    for (int classID : {4, 20, 56, 223})
        EXPECT_FALSE(IsMultipleComponentAllowed(classID)) << classID;
}

TEST_F(ComponentRulesTest, FindConflictingComponentScansComponentsInOrder)
{
    GameObject& gameObject = Make("Sprite");
    Component& sprite = AttachUnchecked(gameObject, 212);
    EXPECT_EQ(gameObject.FindConflictingComponent(23), &sprite);
    EXPECT_EQ(gameObject.FindConflictingComponent(65), nullptr);
}

struct AddRefusalRow
{
    const char* description;
    std::function<void(GameObject&)> prepare;
    std::function<void(GameObject&)> restore;
    int classID;
    const char* message;
};

TEST_F(ComponentRulesTest, AddRefusalsLeaveTheirMessageAndAddNothing)
{
    const AddRefusalRow rows[] = {
        {"being destroyed", [](GameObject& g) { g.BeginDestruction(); }, [](GameObject& g) { DestroyGameObject(g); }, 65,
         "Can't add component to object that is being destroyed."},
        {"not a component", nullptr, nullptr, 21, "Can't add component because 'Material' is not derived from Component."},
        {"conflicting existing", [](GameObject& g) { AttachUnchecked(g, 212); }, nullptr, 23,
         "Can't add component 'MeshRenderer' to Target because it conflicts with the existing 'SpriteRenderer' derived component!"},
        {"second camera", [](GameObject& g) { AttachUnchecked(g, 20); }, nullptr, 20,
         "Can't add component 'Camera' to Target because such a component is already added to the game object!"},
        {"second transform", nullptr, nullptr, 4,
         "Can't add component 'Transform' to Target because such a component is already added to the game object!"},
        {"generated prefab",
         [](GameObject& g) {
             g.SetIsPersistent(true);
             g.SetHideFlags(8);
         },
         [](GameObject& g) {
             g.SetHideFlags(0);
             g.SetIsPersistent(false);
         },
         65,
         "Can't add component 'BoxCollider' to Target because the game object is a generated prefab and can only be modified "
         "through an AssetPostprocessor."},
        {"abstract", nullptr, nullptr, 56,
         "Cannot add component of type 'Collider' because it is abstract. Add component of type that is derived from 'Collider' instead."},
    };
    for (const AddRefusalRow& row : rows)
    {
        GameObject& gameObject = Make("Target");
        if (row.prepare)
            row.prepare(gameObject);
        const int countBefore = gameObject.GetComponentCount();
        LabelledString error("earlier text");
        EXPECT_EQ(AddComponentWithRequirements(gameObject, row.classID, nullptr, &error), nullptr) << row.description;
        EXPECT_EQ(Text(error), row.message) << row.description;
        EXPECT_EQ(gameObject.GetComponentCount(), countBefore) << row.description;
        // Without an error text the same refusal is silent.
        LogCapture capture;
        EXPECT_EQ(AddComponentWithRequirements(gameObject, row.classID, nullptr, nullptr), nullptr) << row.description;
        EXPECT_TRUE(capture.Entries().empty()) << row.description;
        if (row.restore)
            row.restore(gameObject);
    }
}

TEST_F(ComponentRulesTest, AddingNeverLogs)
{
    GameObject& gameObject = Make("Quiet");
    LogCapture capture;
    LabelledString error;
    AddComponentWithRequirements(gameObject, 56, nullptr, &error);
    AddComponentWithRequirements(gameObject, 21, nullptr, &error);
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(ComponentRulesTest, ComponentsAllowedSeveralTimesAreAddedAgain)
{
    GameObject& gameObject = Make("Colliders");
    LabelledString error;
    Component* first = AddComponentWithRequirements(gameObject, 65, nullptr, &error);
    Component* second = AddComponentWithRequirements(gameObject, 65, nullptr, &error);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(ClassNamesOf(gameObject), (std::vector<std::string>{"Transform", "BoxCollider", "BoxCollider"}));
}

TEST_F(ComponentRulesTest, RequirementsAreAddedBeforeTheRequestedComponent)
{
    GameObject& gameObject = Make("Eye");
    LabelledString error;
    Component* flare = AddComponentWithRequirements(gameObject, 124, nullptr, &error);
    ASSERT_NE(flare, nullptr) << Text(error);
    EXPECT_EQ(flare->GetClassID(), 124);
    EXPECT_EQ(ClassNamesOf(gameObject), (std::vector<std::string>{"Transform", "Camera", "FlareLayer"}));
    EXPECT_EQ(flare->GetGameObjectPtr(), &gameObject);
    // A requirement already present is not added again.
    GameObject& other = Make("Eye2");
    AttachUnchecked(other, 20);
    ASSERT_NE(AddComponentWithRequirements(other, 92, nullptr, &error), nullptr);
    EXPECT_EQ(ClassNamesOf(other), (std::vector<std::string>{"Transform", "Camera", "GUILayer"}));
}

TEST_F(ComponentRulesTest, RequiredAbstractClassListsItsConcreteSubclasses)
{
    GameObject& gameObject = Make("Body");
    LabelledString error;
    EXPECT_FALSE(CheckRequiredClassCanBeAdded(gameObject, 56, &error));
    EXPECT_EQ(Text(error), "Adding component failed. Add required component of type 'MeshCollider' or 'BoxCollider' to the game "
                           "object 'Body' first.");
    error = "kept";
    EXPECT_TRUE(CheckRequiredClassCanBeAdded(gameObject, 65, &error));
    EXPECT_EQ(Text(error), "kept");
}

TEST_F(ComponentRulesTest, CanvasOnPlainTransformSwapsInRectTransformAtIndexZero)
{
    GameObject& father = Make("Father");
    GameObject& gameObject = Make("Canvas", &father);
    GameObject& child = Make("Child", &gameObject);
    AttachUnchecked(gameObject, 65);
    Transform* plain = gameObject.GetTransformComponent();
    plain->SetLocalScale(Vector3f(2.0f, 3.0f, 4.0f));
    plain->SetLocalRotation(Quaternionf(0.0f, 1.0f, 0.0f, 0.0f));
    const int plainID = plain->GetInstanceID();

    LabelledString error;
    Component* canvas = AddComponentWithRequirements(gameObject, 223, nullptr, &error);
    ASSERT_NE(canvas, nullptr) << Text(error);
    EXPECT_EQ(canvas->GetClassID(), 223);
    EXPECT_EQ(ClassNamesOf(gameObject), (std::vector<std::string>{"RectTransform", "BoxCollider", "Canvas"}));
    EXPECT_FALSE(IsAlive(plainID));

    Transform* rect = gameObject.GetTransformComponent();
    ASSERT_EQ(rect->GetClassID(), 224);
    EXPECT_EQ(rect->GetParent(), father.GetTransformComponent());
    ASSERT_EQ(rect->GetChildrenCount(), 1);
    EXPECT_EQ(&rect->GetChild(0), child.GetTransformComponent());
    EXPECT_EQ(child.GetTransformComponent()->GetParent(), rect);
    ASSERT_EQ(father.GetTransformComponent()->GetChildrenCount(), 1);
    EXPECT_EQ(&father.GetTransformComponent()->GetChild(0), rect);
    // The local values come across (the position follows the RectTransform's own layout).
    EXPECT_EQ(rect->GetLocalScale(), Vector3f(2.0f, 3.0f, 4.0f));
    EXPECT_EQ(rect->GetLocalRotation(), Quaternionf(0.0f, 1.0f, 0.0f, 0.0f));
}

TEST_F(ComponentRulesTest, SecondPlainTransformIsRefusedBySingleAdd)
{
    GameObject& gameObject = Make("Single");
    LabelledString error;
    EXPECT_EQ(AddSingleComponent(gameObject, 4, nullptr, &error), nullptr);
    EXPECT_EQ(Text(error), "Can't add a Transform component because one is already added.");
    EXPECT_EQ(AddSingleComponent(gameObject, 56, nullptr, &error), nullptr);
    EXPECT_EQ(Text(error), "Can't add component because the component 'Collider' can't be produced.");
    EXPECT_EQ(gameObject.GetComponentCount(), 1);
}

TEST_F(ComponentRulesTest, AddByNameAcceptsTheEnginePrefixAndReportsUnknownNames)
{
    GameObject& gameObject = Make("Named");
    LabelledString error;
    Component* plain = AddComponentByName(gameObject, "BoxCollider", &error);
    Component* prefixed = AddComponentByName(gameObject, "OrlenEngine.BoxCollider", &error);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(prefixed, nullptr);
    EXPECT_EQ(plain->GetClassID(), prefixed->GetClassID());

    const struct
    {
        const char* name;
        const char* message;
    } rows[] = {
        {"NoSuchThing", "Can't add component because class 'NoSuchThing' doesn't exist!"},
        {"OrlenEngine.NoSuchThing", "Can't add component because class 'NoSuchThing' doesn't exist!"},
        {"Material", "Can't add component because 'Material' is not derived from Component."},
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ(AddComponentByName(gameObject, row.name, &error), nullptr) << row.name;
        EXPECT_EQ(Text(error), row.message) << row.name;
    }
}

TEST_F(ComponentRulesTest, AddComponentsByNameLogsEachFailureAsError)
{
    GameObject& gameObject = Make("Several");
    LogCapture capture;
    AddComponentsByName(gameObject, "Nope", "BoxCollider", "Collider", nullptr);
    EXPECT_EQ(ClassNamesOf(gameObject), (std::vector<std::string>{"Transform", "BoxCollider"}));
    ASSERT_EQ(capture.Entries().size(), 2u);
    EXPECT_EQ(capture.Entries()[0].message, "Can't add component because class 'Nope' doesn't exist!");
    EXPECT_EQ(capture.Entries()[0].mode, kLogModeError);
    EXPECT_EQ(capture.Entries()[0].instanceID, 0);
    // The BoxCollider added before makes the uniqueness rule refuse first.
    EXPECT_EQ(capture.Entries()[1].message,
              "Can't add component 'Collider' to Several because such a component is already added to the game object!");
}

TEST_F(ComponentRulesTest, RemovalRefusals)
{
    GameObject& gameObject = Make("Eye");
    LabelledString error;
    Component* flare = AddComponentWithRequirements(gameObject, 124, nullptr, &error);
    ASSERT_NE(flare, nullptr);
    Component* camera = gameObject.GetComponentAt(1);

    EXPECT_FALSE(CanRemoveComponent(*gameObject.GetTransformComponent(), &error));
    EXPECT_EQ(Text(error), "Can't destroy Transform component of 'Eye'. If you want to destroy the game object, please call "
                           "'Destroy' on the game object instead. Destroying the transform component is not allowed.");
    EXPECT_FALSE(CanRemoveComponent(*camera, &error));
    EXPECT_EQ(Text(error), "Can't remove Camera because FlareLayer depends on it");
    EXPECT_TRUE(CanRemoveComponent(*flare, &error));
    EXPECT_EQ(Text(error), "");

    // A second component of the same kind carries the requirement.
    AttachUnchecked(gameObject, 20);
    EXPECT_TRUE(CanRemoveComponent(*camera, &error));

    // Several dependants are listed together.
    GameObject& other = Make("Eye2");
    AttachUnchecked(other, 20);
    AttachUnchecked(other, 124);
    AttachUnchecked(other, 92);
    EXPECT_FALSE(CanRemoveComponent(*other.GetComponentAt(1), &error));
    EXPECT_EQ(Text(error), "Can't remove Camera because FlareLayer, GUILayer depends on it");
}

TEST_F(ComponentRulesTest, RemovalOfComponentNotListedIsRefusedWithoutMessage)
{
    GameObject& gameObject = Make("Owner");
    Component* loose = DynamicCastToComponent(CreateObjectOfClass(65, 0, kMemBaseObject, kCreateObjectDefault));
    LabelledString error("untouched");
    EXPECT_FALSE(CanRemoveComponent(*loose, &error));
    loose->SetGameObjectInternal(&gameObject);
    EXPECT_FALSE(CanRemoveComponent(*loose, &error));
    EXPECT_EQ(Text(error), "untouched");
    loose->SetGameObjectInternal(nullptr);
    DestroyObject(loose);
}
} // namespace
