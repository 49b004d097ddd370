/*
 * Checks the rules for attaching script behaviours to game objects, using a fake scripting backend
 * in place of a managed runtime. A case describes classes and scripts to the fake, calls one of
 * the add functions, then compares the component list and the exact error text or log entries. The
 * fake registers itself as the scripting interface when built, so it has to exist before a call
 * under test. Refusals come back through a LabelledString, except when adding by managed type,
 * where they go to the log.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/GameObjects/HierarchyQueries.h"
#include "Runtime/Core/ObjectModel/GameObjects/Tests/FakeComponentScripting.h"
#include "Runtime/Core/ObjectModel/GameObjects/Tests/SceneOperationsFixture.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
class ComponentScriptRulesTest : public SceneOperationsTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, then the fake, whose constructor puts it in place as
        // the scripting interface.
        SceneOperationsTest::SetUp();
        m_Scripting = std::make_unique<FakeComponentScripting>();
    }
    void TearDown() override
    {
        // The reverse order of SetUp: the base finishes while the fake still answers. Resetting
        // the fake first would set the interface to null and destroy its script objects before the
        // base teardown ran.
        SceneOperationsTest::TearDown();
        m_Scripting.reset();
    }

    FakeComponentScripting& Scripting() { return *m_Scripting; }
    static ScriptingClassPtr H(FakeScriptClass& klass) { return FakeComponentScripting::Handle(klass); }

    // A fake managed class for an engine class, bound to its class ID.
    FakeScriptClass& EngineClass(int classID)
    {
        // The name comes from the class registry, so the fake class carries the same name as the
        // native one. Clearing isBehaviour makes IsScriptBehaviourClass answer false for it, and
        // the binding lets GetManagedClassForClassID find it.
        FakeScriptClass& klass = Scripting().AddClass(ClassNameOfID(classID), "OrlenEngine");
        klass.isBehaviour = false;
        Scripting().BindEngineClass(classID, klass);
        return klass;
    }

private:
    std::unique_ptr<FakeComponentScripting> m_Scripting;
};

TEST_F(ComponentScriptRulesTest, InvalidScriptsAreRefusedByTheirValidityCode)
{
    // The first two rows fix the precedence: both are editor scripts, yet validity -3 reports the
    // file name and only validity 0 gets as far as the editor message. Values 1 and -7 share the
    // text of -2.
    const struct
    {
        int validity;
        bool editorScript;
        const char* message;
    } rows[] = {
        {-3, true, "Can't add script behaviour Mover. The scripts file name does not match the name of the class defined in the script!"},
        {0, true, "Can't add script behaviour Mover because it is an editor script. To attach a script it needs to be outside the 'Editor' folder."},
        {-5, false, "Can't add script behaviour Mover. The script can't be an interface!"},
        {-4, false, "Can't add script behaviour Mover. The script class can't be abstract!"},
        {-1, false, "Script Mover has not finished compilation yet. Please wait until compilation of the script has finished and try again."},
        {-6, false, "Can't add script behaviour Mover. Generic MonoBehaviours are not supported!"},
        {-2, false, "Can't add script behaviour Mover. The script needs to derive from MonoBehaviour!"},
        {1, false, "Can't add script behaviour Mover. The script needs to derive from MonoBehaviour!"},
        {-7, false, "Can't add script behaviour Mover. The script needs to derive from MonoBehaviour!"},
    };
    for (const auto& row : rows)
    {
        // This local fake takes over from the fixture's one for the length of a pass. Its
        // destructor sets the interface to null and does not bring the fixture's fake back, so
        // code added after the loop can't count on Scripting() being registered.
        FakeComponentScripting scripting;
        FakeScriptClass& mover = scripting.AddClass("Mover");
        scripting.AddScript(mover, row.validity, row.editorScript);
        GameObject& gameObject = Make("Hero");
        LabelledString error;
        // 114 is the class ID that ClassNamesOf reports as MonoBehaviour; which script it becomes
        // is decided by the class handle passed along.
        EXPECT_EQ(AddComponentWithRequirements(gameObject, 114, FakeComponentScripting::Handle(mover), &error), nullptr);
        EXPECT_EQ(ToStdString(error), row.message) << row.validity;
        // The one remaining component is the Transform, so a refused script leaves nothing half
        // attached.
        EXPECT_EQ(gameObject.GetComponentCount(), 1);
    }
}

TEST_F(ComponentScriptRulesTest, ValidScriptIsAddedAndBoundAndSeveralAreAllowed)
{
    FakeScriptClass& mover = Scripting().AddClass("Mover", "Game");
    Scripting().AddScript(mover);
    GameObject& gameObject = Make("Hero");
    LabelledString error;
    Component* first = AddComponentWithRequirements(gameObject, 114, H(mover), &error);
    // Here nothing but the name is given. The binding checked below proves that it led to the same
    // script class as the handle did.
    Component* second = AddComponentByName(gameObject, "Mover", &error);
    ASSERT_NE(first, nullptr) << ToStdString(error);
    ASSERT_NE(second, nullptr) << ToStdString(error);
    EXPECT_EQ(Scripting().GetBehaviourClass(*static_cast<Behaviour*>(second)), H(mover));
    // The description uses the full class name: namespace "Game", a dot and "Mover".
    EXPECT_EQ(GetObjectDescription(first), "Hero (Game.Mover)");
    EXPECT_EQ(GetComponentOfClassOrScript(gameObject, 114, Scripting().FindMonoScriptByClass(H(mover))), first);
    // A null script matches no behaviour, although two components of class 114 are present. It
    // does not act as a wildcard.
    EXPECT_EQ(GetComponentOfClassOrScript(gameObject, 114, nullptr), nullptr);
    EXPECT_TRUE(IsComponentOfScriptClass(*first, H(mover)));
    EXPECT_FALSE(IsComponentOfScriptClass(*first, nullptr));
}

TEST_F(ComponentScriptRulesTest, SingleInclusionNamesTheExistingAndTheForbiddingClass)
{
    FakeScriptClass& controller = Scripting().AddClass("Controller");
    FakeScriptClass& player = Scripting().AddClass("Player", "", &controller);
    // The root is the class that carries the restriction. Controller names itself, and Player
    // names its base, so both count towards the same limit of one.
    controller.disallowMultipleRoot = &controller;
    player.disallowMultipleRoot = &controller;
    Scripting().AddScript(controller);
    Scripting().AddScript(player);
    LabelledString error;

    GameObject& same = Make("Hero");
    ASSERT_NE(AddComponentWithRequirements(same, 114, H(controller), &error), nullptr);
    // The existing component has exactly the requested class, so the message stays at one line.
    EXPECT_EQ(AddComponentWithRequirements(same, 114, H(controller), &error), nullptr);
    EXPECT_EQ(ToStdString(error), "Can't add 'Controller' to Hero because a 'Controller' is already added to the game object!");

    GameObject& derived = Make("Villain");
    ASSERT_NE(AddComponentWithRequirements(derived, 114, H(player), &error), nullptr);
    // The existing Player is a subclass of Controller. The message therefore names Player as the
    // component in the way and adds a second line for Controller, the class that sets the limit.
    EXPECT_EQ(AddComponentWithRequirements(derived, 114, H(controller), &error), nullptr);
    EXPECT_EQ(ToStdString(error), "Can't add 'Controller' to Villain because a 'Player' is already added to the game object!\n"
                                  "A GameObject can only contain one 'Controller' component");
}

TEST_F(ComponentScriptRulesTest, RequiredTypesAreAddedFirstAndCheckedLikeNativeRequirements)
{
    FakeScriptClass& boxCollider = EngineClass(65);
    FakeScriptClass& collider = EngineClass(56);
    FakeScriptClass& meshRenderer = EngineClass(23);
    FakeScriptClass& spriteRenderer = EngineClass(212);
    FakeScriptClass& helper = Scripting().AddClass("Helper");
    FakeScriptClass& unscripted = Scripting().AddClass("NoAsset");
    Scripting().AddScript(helper);
    LabelledString error;

    FakeScriptClass& mover = Scripting().AddClass("Mover");
    // Two of these entries add nothing: the null one, and NoAsset, a behaviour class for which no
    // script was registered. Neither makes the add fail.
    mover.required = {nullptr, &boxCollider, &helper, &unscripted};
    Scripting().AddScript(mover);
    GameObject& hero = Make("Hero");
    Component* added = AddComponentWithRequirements(hero, 114, H(mover), &error);
    ASSERT_NE(added, nullptr) << ToStdString(error);
    EXPECT_EQ(ClassNamesOf(hero), (std::vector<std::string>{"Transform", "BoxCollider", "MonoBehaviour", "MonoBehaviour"}));
    // Index 2 is the required Helper and index 3 the Mover asked for, so requirements are attached
    // ahead of the component that needs them.
    EXPECT_EQ(Scripting().GetBehaviourClass(*static_cast<Behaviour*>(hero.GetComponentAt(2))), H(helper));
    EXPECT_EQ(hero.GetComponentAt(3), added);
    // Present components satisfy the requirement: nothing is added twice.
    ASSERT_NE(AddComponentWithRequirements(hero, 114, H(mover), &error), nullptr);
    // Four components plus the second Mover make five; another BoxCollider or Helper would have
    // raised the count further.
    EXPECT_EQ(hero.GetComponentCount(), 5);

    FakeScriptClass& needsAbstract = Scripting().AddClass("NeedsCollider");
    // Collider can't be added itself, so the requirement can't be met automatically and the error
    // lists concrete types the user may add.
    needsAbstract.required = {&collider};
    Scripting().AddScript(needsAbstract);
    GameObject& body = Make("Body");
    EXPECT_EQ(AddComponentWithRequirements(body, 114, H(needsAbstract), &error), nullptr);
    EXPECT_EQ(ToStdString(error), "Adding component failed. Add required component of type 'MeshCollider' or 'BoxCollider' to "
                                  "the game object 'Body' first.");

    FakeScriptClass& needsBoth = Scripting().AddClass("NeedsBothRenderers");
    // Each renderer alone would be acceptable, but the two exclude each other. The final count of
    // 1 shows that the MeshRenderer isn't left behind when the SpriteRenderer is refused.
    needsBoth.required = {&meshRenderer, &spriteRenderer};
    Scripting().AddScript(needsBoth);
    GameObject& both = Make("Both");
    EXPECT_EQ(AddComponentWithRequirements(both, 114, H(needsBoth), &error), nullptr);
    EXPECT_EQ(ToStdString(error), "Can't add component 'SpriteRenderer' to Both because it conflicts with the 'MeshRenderer' derived component!");
    EXPECT_EQ(both.GetComponentCount(), 1);
}

TEST_F(ComponentScriptRulesTest, EngineNamespaceIsMatchedIgnoringCase)
{
    // BindEngineClass is not called for this class, so GetManagedClassForClassID can't supply it.
    // The match has to come from the class name and the namespace, which differs from
    // "OrlenEngine" in case alone.
    FakeScriptClass& boxCollider = Scripting().AddClass("BoxCollider", "orlenENGINE");
    boxCollider.isBehaviour = false;
    FakeScriptClass& mover = Scripting().AddClass("Mover");
    mover.required = {&boxCollider};
    Scripting().AddScript(mover);
    GameObject& hero = Make("Hero");
    LabelledString error;
    ASSERT_NE(AddComponentWithRequirements(hero, 114, H(mover), &error), nullptr);
    EXPECT_EQ(ClassNamesOf(hero), (std::vector<std::string>{"Transform", "BoxCollider", "MonoBehaviour"}));
}

TEST_F(ComponentScriptRulesTest, ScriptDestroyingItsBehaviourWhileBoundAnswersNull)
{
    FakeScriptClass& suicidal = Scripting().AddClass("Suicidal");
    Scripting().AddScript(suicidal);
    // The hook runs as the last step of the fake's SetScript, so the behaviour is gone before the
    // add function gets control back. It must then answer null and not a pointer to the destroyed
    // component.
    Scripting().onSetScript = [](Behaviour& behaviour) { DestroyObjectImmediate(&behaviour, false); };
    GameObject& hero = Make("Hero");
    LabelledString error;
    EXPECT_EQ(AddComponentWithRequirements(hero, 114, H(suicidal), &error), nullptr);
    EXPECT_EQ(hero.GetComponentCount(), 1);
}

TEST_F(ComponentScriptRulesTest, AddingByManagedTypeLogsItsRefusals)
{
    // Fresh has no script on purpose: adding it by type has to create one, which createdScripts
    // and the lookup below confirm.
    FakeScriptClass& fresh = Scripting().AddClass("Fresh");
    FakeScriptClass& boxCollider = EngineClass(65);
    FakeScriptClass& collider = EngineClass(56);
    FakeScriptClass& foreign = Scripting().AddClass("NotEngine", "Other");
    foreign.isBehaviour = false;
    GameObject& hero = Make("Hero");

    // Five adds follow. Fresh and BoxCollider succeed without a log entry, while the null type,
    // NotEngine and Collider log one each, which gives the three entries in that order.
    LogCapture capture;
    EXPECT_EQ(AddComponentByManagedType(hero, nullptr), nullptr);
    Component* script = AddComponentByManagedType(hero, H(fresh));
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(Scripting().createdScripts, 1);
    EXPECT_NE(Scripting().FindMonoScriptByClass(H(fresh)), nullptr);
    Component* box = AddComponentByManagedType(hero, H(boxCollider));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetClassID(), 65);
    EXPECT_EQ(AddComponentByManagedType(hero, H(foreign)), nullptr);
    // The BoxCollider added above is what stands in the way of this one, so the order of these
    // calls matters.
    EXPECT_EQ(AddComponentByManagedType(hero, H(collider)), nullptr);

    ASSERT_EQ(capture.Entries().size(), 3u);
    EXPECT_EQ(capture.Entries()[0].message, "AddComponent asking for invalid type");
    EXPECT_EQ(capture.Entries()[0].mode, kLogModeWarning);
    EXPECT_EQ(capture.Entries()[1].message, "AddComponent asking for \"NotEngine\" which is not a Orlen engine type.");
    EXPECT_EQ(capture.Entries()[1].mode, kLogModeWarning);
    EXPECT_EQ(capture.Entries()[2].message,
              "Can't add component 'Collider' to Hero because such a component is already added to the game object!");
    EXPECT_EQ(capture.Entries()[2].mode, kLogModeLog);
    EXPECT_EQ(capture.Entries()[2].instanceID, hero.GetInstanceID());
}

TEST_F(ComponentScriptRulesTest, DestroyingABehaviourAlreadyBeingDestroyedIsRefused)
{
    FakeScriptClass& mover = Scripting().AddClass("Mover");
    Scripting().AddScript(mover);
    GameObject& hero = Make("Hero");
    LabelledString error;
    Behaviour* behaviour = static_cast<Behaviour*>(AddComponentWithRequirements(hero, 114, H(mover), &error));
    ASSERT_NE(behaviour, nullptr);
    // Simulates a behaviour whose own destruction is under way, the state in which a callback
    // might call DestroyObjectImmediate again.
    Scripting().SetBeingDestroyed(*behaviour, true);
    LogCapture capture;
    DestroyObjectImmediate(behaviour, false);
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].message,
              "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.");
    EXPECT_EQ(capture.Entries()[0].mode, kLogModeError);
    // Transform and Mover are both still there: the refusal comes before anything is detached.
    EXPECT_EQ(hero.GetComponentCount(), 2);
    // With the flag left on, a later destruction of this behaviour would be refused in the same
    // way.
    Scripting().SetBeingDestroyed(*behaviour, false);
}
} // namespace
