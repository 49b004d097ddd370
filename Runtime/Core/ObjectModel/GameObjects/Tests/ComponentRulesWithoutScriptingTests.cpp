#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/GameObjects/Tests/FakeComponentScripting.h"
#include "Runtime/Core/ObjectModel/GameObjects/Tests/SceneOperationsFixture.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// No scripting layer is installed: the rules take the answers of a build without one.
class ComponentRulesWithoutScriptingTest : public SceneOperationsTest
{
protected:
    void SetUp() override
    {
        SceneOperationsTest::SetUp();
        ASSERT_EQ(GetIComponentScripting(), nullptr);
    }

    // A handle no runtime knows, as a layer that has shut down would leave behind.
    static ScriptingClassPtr UnknownClass()
    {
        static int dummy = 0;
        return reinterpret_cast<ScriptingClassPtr>(&dummy);
    }
};
} // namespace

TEST_F(ComponentRulesWithoutScriptingTest, TheAnswersAreThoseOfABuildWithoutScripts)
{
    IComponentScripting& none = GetActiveComponentScripting();
    ScriptingClassPtr klass = UnknownClass();
    EXPECT_EQ(none.GetClassName(klass), nullptr);
    EXPECT_EQ(none.GetClassNamespace(klass), nullptr);
    EXPECT_TRUE(none.IsSameOrSubclassOf(klass, klass));
    EXPECT_FALSE(none.IsSameOrSubclassOf(klass, nullptr));
    EXPECT_FALSE(none.IsSameOrSubclassOf(nullptr, nullptr));
    EXPECT_FALSE(none.IsScriptBehaviourClass(klass));
    EXPECT_EQ(none.FindMonoScriptByClass(klass), nullptr);
    EXPECT_EQ(none.FindMonoScriptByClassName("Mover"), nullptr);
    EXPECT_EQ(none.CreateMonoScriptForClass(klass), nullptr);
    EXPECT_EQ(none.GetParentTypeDisallowingMultipleInclusion(klass), nullptr);
    dynamic_array<ScriptingClassPtr> required(kMemTempAlloc);
    none.GetRequiredComponents(klass, required);
    EXPECT_TRUE(required.empty());
    for (int classID : {kClassTransform, kClassCamera, kClassMonoBehaviour})
        EXPECT_EQ(none.GetManagedClassForClassID(classID), nullptr) << classID;

    // A script asset that exists without a runtime has no compiled class information.
    Object* scriptObject = CreateObjectOfClass(kClassMonoScript, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(scriptObject, nullptr);
    MonoScript* script = FakeComponentScripting::ScriptHandle(scriptObject);
    EXPECT_STREQ(none.GetScriptName(*script), "");
    EXPECT_EQ(none.GetScriptValidity(*script), kScriptNotCompiled);
    EXPECT_FALSE(none.IsEditorScript(*script));
    EXPECT_EQ(none.GetScriptClass(*script), nullptr);
    DestroyObject(scriptObject);

    // An installed layer is the one asked.
    {
        FakeComponentScripting installed;
        EXPECT_EQ(&GetActiveComponentScripting(), static_cast<IComponentScripting*>(&installed));
    }
    EXPECT_EQ(&GetActiveComponentScripting(), &none);
}

TEST_F(ComponentRulesWithoutScriptingTest, ScriptBehavioursAreAddedUncheckedAndWithoutAScript)
{
    GameObject& hero = Make("Hero");
    LogCapture capture;
    LabelledString error;
    // No script is found for the class, so its validity is not tested and nothing is required.
    Component* first = AddComponentWithRequirements(hero, kClassMonoBehaviour, UnknownClass(), &error);
    ASSERT_NE(first, nullptr) << ToStdString(error);
    Component* second = AddComponentWithRequirements(hero, kClassMonoBehaviour, UnknownClass(), &error);
    ASSERT_NE(second, nullptr) << ToStdString(error);
    EXPECT_TRUE(error.empty());
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(GetActiveComponentScripting().GetBehaviourClass(*DynamicCastToScriptBehaviour(first)), nullptr);
    // A behaviour without a class belongs to no script class.
    EXPECT_FALSE(IsComponentOfScriptClass(*first, UnknownClass()));

    struct Row
    {
        const char* name;
        const char* message;
    };
    const Row rows[] = {
        {"Mover", "Can't add component because class 'Mover' doesn't exist!"},
        {"OrlenEngine.Mover", "Can't add component because class 'Mover' doesn't exist!"},
        {"Mesh", "Can't add component because 'Mesh' is not derived from Component."},
    };
    for (const Row& row : rows)
    {
        error.clear();
        EXPECT_EQ(AddComponentByName(hero, row.name, &error), nullptr) << row.name;
        EXPECT_EQ(ToStdString(error), row.message);
    }
}

TEST_F(ComponentRulesWithoutScriptingTest, AManagedTypeIsInvalidWithoutARuntime)
{
    GameObject& hero = Make("Hero");
    const int componentCount = hero.GetComponentCount();
    LogCapture capture;
    EXPECT_EQ(AddComponentByManagedType(hero, UnknownClass()), nullptr);
    EXPECT_EQ(AddComponentByManagedType(hero, nullptr), nullptr);
    EXPECT_EQ(capture.Messages(), (std::vector<std::string>{"AddComponent asking for invalid type",
                                                            "AddComponent asking for invalid type"}));
    EXPECT_EQ(hero.GetComponentCount(), componentCount);
}
