#pragma once
#include <string>
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"

class DelayedCallManager;
class GameManager;
class GameObject;
class MonoBehaviour;
class MonoScript;

// The StoredFieldsScript fixture script that the stored-behaviour tests write into files and read
// back, and the BehaviourLog its life-cycle calls write to.
ScriptingClassPtr StoredFieldsScriptClass();
// The life-cycle entries logged since the last call ("Awake…|OnEnable…|…"), cleared.
std::string TakeBehaviourLog();
// Adds a StoredFieldsScript behaviour bound to `script` to `owner`, its fields set to
// (3, 1.5, "hello", target, by default the owner); null, with a test failure, when it cannot be made.
MonoBehaviour* AddStoredFieldsBehaviour(GameObject& owner, MonoScript& script, GameObject* target = nullptr);

// Tests that write a stored behaviour into a file of their own folder and read it back: they start
// from an empty persistent manager with a delayed-call manager of their own (for the Start pass)
// and an empty behaviour log, and are skipped without a scripting runtime. A derived TearDown
// destroys what it loaded, then calls this one, which puts the previous state back.
class StoredBehaviourFixture : public FilesTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // False when SetUp skipped the test: there is nothing to tear down.
    bool IsSetUp() const { return m_Calls != nullptr; }
    // Destroys the persistent scripts a load left (scene scripts go with their scene).
    static void DestroyPersistentScripts();

    DelayedCallManager* m_Calls = nullptr;
    GameManager* m_PreviousCalls = nullptr;
};
