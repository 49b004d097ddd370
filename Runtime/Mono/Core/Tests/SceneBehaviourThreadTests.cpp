// Script behaviours of a scene the content builder wrote, loaded as scenes are: read on the
// preload thread (attached to the managed runtime), then activated on the main thread.
#include <gtest/gtest.h>
#include <memory>
#include <chrono>
#include <string>
#include <thread>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/DelayedCalls/DelayedCallManager.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Files/Loading/PreloadManager.h"
#include "Runtime/Files/Scenes/LoadSceneOperation.h"
#include "Runtime/Files/Scenes/SceneRegistry.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/Core/MonoScript/MonoScript.h"
#include "Runtime/Mono/Core/Tests/ScriptManagerTestSupport.h"
#include "Runtime/Mono/Core/Tests/StoredFieldsBehaviour.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/ObjectModel/ManagerSlotsRestoredScope.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"
#include "Tools/ContentBuilder/ObjectSetWriter.h"
#include "Tools/ContentBuilder/SerializedFileWriter.h"

namespace
{
// Fixed IDs 2 to 4 leave 1 and 5 free for the script, so it can be stored before or after these
// three.
constexpr int64_t kSceneGameObjectID = 2;
constexpr int64_t kSceneTransformID = 3;
constexpr int64_t kSceneBehaviourID = 4;

GameObject* FindLiveSceneGameObject(const char* name)
{
    // Goes through the live game objects and returns the first with this name, or null. Objects
    // left from an earlier case would be found too, so each case has to destroy its own.
    dynamic_array<Object*> live(kMemTempAlloc);
    CollectLiveObjectsOfClass(kClassGameObject, live, false);
    for (Object* object : live)
    {
        if (object->GetName() == std::string(name))
            return static_cast<GameObject*>(object);
    }
    return nullptr;
}

// The scene registry starts empty too, and every loaded scene goes at the end.
class SceneBehaviourThreadTest : public StoredBehaviourFixture
{
protected:
    void SetUp() override
    {
        StoredBehaviourFixture::SetUp();
        // Made after the base SetUp and reset before the base TearDown, so the manager slots are
        // restored while the base fixture still stands.
        m_Managers = std::make_unique<ManagerSlotsRestoredScope>();
        // Without a set-up base fixture the registry is left alone; TearDown makes the same check.
        if (IsSetUp())
            GetSceneRegistry().ResetForFirstScene();
    }

    void TearDown() override
    {
        if (IsSetUp())
        {
            // Comes first, so that no load is still adding objects while the live ones are
            // collected below.
            GetPreloadManager().WaitForAll();
            dynamic_array<Object*> live(kMemTempAlloc);
            CollectLiveObjectsOfClass(kClassGameObject, live, false);
            // The objects are gathered before any is destroyed, so the walk does not run over a
            // collection that shrinks under it.
            for (Object* object : live)
                DestroyObjectImmediate(object, false);
            DestroyPersistentScripts();
            SceneRegistry& registry = GetSceneRegistry();
            // The scenes go after their game objects, and the registry then returns to the state
            // SetUp gave it.
            registry.RemoveLoadedScenes();
            registry.ResetForFirstScene();
        }
        // Outside the check, because SetUp creates the scope in either case.
        m_Managers.reset();
        StoredBehaviourFixture::TearDown();
    }

    std::unique_ptr<ManagerSlotsRestoredScope> m_Managers;

    // A game object "Stored" with its transform and a StoredFieldsScript behaviour whose target is
    // the game object itself, and the behaviour's MonoScript under scriptLocalID: before the game
    // object (1) or after the behaviour (5).
    void WriteScene(const std::string& path, int64_t scriptLocalID)
    {
        SerializedFileWriter writer;
        ObjectSetWriter set;
        MonoScript* script = CreateMonoScriptForClass(StoredFieldsScriptClass());
        // A failed ASSERT returns from this helper only, so the caller has to look at
        // HasFatalFailure.
        ASSERT_NE(script, nullptr);
        {
            SceneBuilder builder;
            GameObject& stored = builder.Create("Stored");
            MonoBehaviour* behaviour = AddStoredFieldsBehaviour(stored, *script);
            ASSERT_NE(behaviour, nullptr);

            // All four objects are in the set with their IDs before WriteTo, since they refer to
            // each other: the behaviour to its script and to the game object.
            set.Add(kSceneGameObjectID, stored);
            set.Add(kSceneTransformID, SceneBuilder::TransformOf(stored));
            set.Add(kSceneBehaviourID, *behaviour);
            set.Add(scriptLocalID, *script);
            set.WriteTo(writer);
            // The behaviour is destroyed while the builder still exists, and the script it was
            // made from only after the block.
            DestroyObjectImmediate(behaviour, false);
        }
        DestroyObject(script);
        ASSERT_TRUE(writer.WriteToFile(path));
        // Throws away what the behaviour made for writing has logged, so the test sees just the
        // callbacks of the loaded one.
        TakeBehaviourLog();
    }
};

TEST_F(SceneBehaviourThreadTest, ABehaviourOfASceneReadOnThePreloadThreadIsBoundAwakesWithItsFieldsThenStarts)
{
    // With 5 the file holds 2, 3, 4, 5, so the behaviour is stored ahead of the script it needs;
    // with 1 the script is there first. Binding has to work in both orders.
    const struct
    {
        const char* label;
        int64_t scriptLocalID;
    } cases[] = {
        {"script stored first", 1},
        {"script stored after its behaviour", 5},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.label);
        const std::string path = m_Folder.Join("level_" + std::to_string(test.scriptLocalID));
        WriteScene(path, test.scriptLocalID);
        if (HasFatalFailure())
            return;

        // Starts after the scene is written, so the check for messages further down concerns the
        // load alone.
        LogCapture capture;
        LoadSceneOperation* operation =
            CreateSceneLoad(GetSceneRegistry(), path, std::string(), 1, LoadSceneOperation::kLoadSingle, false, nullptr);
        ASSERT_NE(operation, nullptr);
        // Frames as the player loop runs them, until the scene is active.
        for (int frame = 0; frame < 20000 && !operation->IsDone(); ++frame)
        {
            GetPreloadManager().UpdatePreloading();
            // Gives the preload thread time to work. 20000 frames of at least 200 microseconds
            // allow about four seconds or more, after which a stuck load fails the assert below
            // instead of hanging the test.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ASSERT_TRUE(operation->IsDone());
        // Being done does not say that the load succeeded, so that is asked separately, before the
        // operation is released.
        EXPECT_FALSE(operation->HasFailed());
        operation->Release();
        GetPreloadManager().WaitForAll();

        GameObject* gameObject = FindLiveSceneGameObject("Stored");
        ASSERT_NE(gameObject, nullptr);
        auto* behaviour = static_cast<MonoBehaviour*>(gameObject->FindComponentDerivedFrom(kClassMonoBehaviour));
        ASSERT_NE(behaviour, nullptr);
        EXPECT_EQ(behaviour->GetClass(), StoredFieldsScriptClass());
        EXPECT_EQ(behaviour->GetScriptClassName(), "StoredFieldsScript");
        // The log is taken after the delayed calls have run, because it is expected to hold Start
        // as well.
        m_Calls->Update(DelayedCallManager::kRunUpdate);
        // The Awake entry already carries 3, 1.5 and hello, so the stored fields were in place
        // before the first callback ran.
        EXPECT_EQ(TakeBehaviourLog(), "Awake:3:1.5:hello:True|OnEnable:hello|Start:hello");
        // Any captured message fails the case, and its text is shown.
        for (const CapturedLogEntry& entry : capture.Entries())
            ADD_FAILURE() << entry.message;
        // Read under the scene's computed IDs, the script is a scene object too: not persistent.
        Object* script = FindInstanceIDInMap(behaviour->GetScriptInstanceID());
        ASSERT_NE(script, nullptr);
        EXPECT_FALSE(script->IsPersistent());
        // The next case searches for the same name, so this object must be gone by then. The
        // script is no component of it and is destroyed by itself afterwards.
        DestroyObjectImmediate(gameObject, false);
        DestroyObject(script);
    }
}
} // namespace
