// Script behaviours read from files the content builder wrote: bound to their stored script,
// their fields read before Awake, then the life cycle of a loaded behaviour.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/DelayedCalls/DelayedCallManager.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/Core/MonoScript/MonoScript.h"
#include "Runtime/Mono/Core/Tests/ScriptManagerTestSupport.h"
#include "Runtime/Mono/Core/Tests/StoredFieldsBehaviour.h"
#include "Runtime/Mono/Core/Tests/ScriptingRuntimeFixture.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/Transfer/MatchingRead/FieldRenames.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"
#include "Tools/ContentBuilder/ObjectSetWriter.h"
#include "Tools/ContentBuilder/SerializedFileWriter.h"

namespace
{
constexpr int64_t kStoredScriptID = 1;
constexpr int64_t kStoredGameObjectID = 2;
constexpr int64_t kStoredTransformID = 3;
constexpr int64_t kStoredBehaviourID = 4;

class StoredBehaviourTest : public StoredBehaviourFixture
{
protected:
    void TearDown() override
    {
        if (IsSetUp())
        {
            dynamic_array<Object*> live(kMemTempAlloc);
            CollectLiveObjectsOfClass(kClassGameObject, live, false);
            for (Object* object : live)
            {
                if (object->IsPersistent())
                    DestroyObjectImmediate(object, true);
            }
            DestroyPersistentScripts();
        }
        StoredBehaviourFixture::TearDown();
    }

    // The three stored objects of a scene WriteScene wrote, read as a scene is: the whole file on
    // the loading path, the objects made scene objects (not persistent), then integrated and
    // awoken on the main thread.
    struct LoadedScene
    {
        Object* gameObject = nullptr;
        MonoBehaviour* behaviour = nullptr;
        Object* script = nullptr;
    };
    LoadedScene LoadScene(const std::string& path)
    {
        PersistentManager& persistent = GetPersistentManager();
        dynamic_array<int64_t> localIDs(kMemTempAlloc);
        dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
        EXPECT_EQ(persistent.LoadFileCompletely(path.c_str(), localIDs, instanceIDs, -1, true, nullptr), 0);
        persistent.IntegratePendingUntilEmpty();
        LoadedScene scene;
        for (size_t i = 0; i < localIDs.size(); ++i)
        {
            Object* object = FindInstanceIDInMap(instanceIDs[i]);
            if (localIDs[i] == kStoredGameObjectID)
                scene.gameObject = object;
            else if (localIDs[i] == kStoredBehaviourID)
                scene.behaviour = DynamicCastToMonoBehaviour(object);
            else if (localIDs[i] == kStoredScriptID)
                scene.script = object;
        }
        return scene;
    }

    // The MonoScript of StoredFieldsScript, then a game object "Stored" with its transform and a
    // StoredFieldsScript behaviour whose target is the game object itself. With `oldSpeedName` the stored layout names the field "speed" by a
    // former name, so the file reads through the matching read. With `targetStoredAs` the target
    // is another game object, left out of the file, and stored as that path ID of the file (of
    // its external targetFileID - 1 when that is not 0; the file lists none).
    void WriteScene(const std::string& path, bool oldSpeedName, int64_t targetStoredAs = 0, int32_t targetFileID = 0)
    {
        SerializedFileWriter writer;
        ObjectSetWriter set;
        MonoScript* script = CreateMonoScriptForClass(StoredFieldsScriptClass());
        ASSERT_NE(script, nullptr);
        {
            SceneBuilder builder;
            GameObject& stored = builder.Create("Stored");
            GameObject* target = targetStoredAs != 0 ? &builder.Create("Target") : nullptr;
            MonoBehaviour* behaviour = AddStoredFieldsBehaviour(stored, *script, target);
            ASSERT_NE(behaviour, nullptr);
            if (target != nullptr)
                set.AddTarget(target->GetInstanceID(), targetFileID, targetStoredAs);

            set.Add(kStoredScriptID, *script);
            set.Add(kStoredGameObjectID, stored);
            set.Add(kStoredTransformID, SceneBuilder::TransformOf(stored));
            set.Add(kStoredBehaviourID, *behaviour);
            set.WriteTo(writer);
            if (oldSpeedName)
            {
                TypeTree tree;
                BuildTypeTreeOfObject(*behaviour, tree, 0);
                TypeTreeIterator field = tree.Root().FirstChild();
                while (!field.IsNull() && std::strcmp(field.Name(), "speed") != 0)
                    field = field.NextSibling();
                ASSERT_FALSE(field.IsNull());
                tree.SetNameString(field, "m_OldSpeed");
                writer.AddType(kClassMonoBehaviour, tree);
            }
            DestroyObjectImmediate(behaviour, false);
        }
        DestroyObject(script);
        ASSERT_TRUE(writer.WriteToFile(path));
        TakeBehaviourLog();
    }
};

TEST_F(StoredBehaviourTest, ALoadedBehaviourIsBoundToItsStoredScriptAndAwakesWithItsFields)
{
    RegisterFieldRename("StoredFieldsScript", "m_OldSpeed", "speed");
    const struct
    {
        const char* label;
        bool oldSpeedName;
    } cases[] = {
        {"stored layout", false},
        {"former field name", true},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.label);
        const std::string path = m_Folder.Join(std::string("level_") + (test.oldSpeedName ? "old" : "current"));
        WriteScene(path, test.oldSpeedName);
        if (HasFatalFailure())
            return;

        LogCapture capture;
        const LoadedScene scene = LoadScene(path);
        Object* gameObject = scene.gameObject;
        ASSERT_NE(gameObject, nullptr);
        MonoBehaviour* behaviour = scene.behaviour;
        ASSERT_NE(behaviour, nullptr);
        Object* script = scene.script;
        ASSERT_NE(script, nullptr);
        EXPECT_EQ(behaviour->GetScriptInstanceID(), script->GetInstanceID());
        EXPECT_EQ(behaviour->GetClass(), StoredFieldsScriptClass());
        EXPECT_EQ(behaviour->GetScriptClassName(), "StoredFieldsScript");
        EXPECT_EQ(TakeBehaviourLog(), "Awake:3:1.5:hello:True|OnEnable:hello");
        m_Calls->Update(DelayedCallManager::kRunUpdate);
        EXPECT_EQ(TakeBehaviourLog(), "Start:hello");
        EXPECT_TRUE(capture.Entries().empty()) << capture.Entries().front().message;
        DestroyObjectImmediate(gameObject, false);
        EXPECT_EQ(TakeBehaviourLog(), "");
        // Read as a scene object, the script is not the persistent scripts' to destroy.
        DestroyObject(script);
    }
}

TEST_F(StoredBehaviourTest, AStoredFieldReferenceOfAnotherClassOrToNoObjectIsReportedBeforeAwakeAndReadAsNull)
{
    const struct
    {
        const char* damage;
        int64_t targetStoredAs;
        int32_t targetFileID;
        const char* fault;
    } cases[] = {
        {"a game object field naming a transform", kStoredTransformID, 0, "names an object of class Transform"},
        {"a game object field naming nothing", 999, 0, "names no object"},
        {"a game object field naming a file the file does not list", kStoredGameObjectID, 9,
         "names a file that the file does not list"},
    };
    int file = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.damage);
        const std::string path = m_Folder.Join("level_" + std::to_string(++file));
        WriteScene(path, false, c.targetStoredAs, c.targetFileID);
        if (HasFatalFailure())
            return;

        LogCapture capture;
        const LoadedScene scene = LoadScene(path);
        Object* gameObject = scene.gameObject;
        MonoBehaviour* behaviour = scene.behaviour;
        Object* script = scene.script;
        ASSERT_NE(gameObject, nullptr);
        ASSERT_NE(behaviour, nullptr);
        ASSERT_NE(script, nullptr);
        // One message a field: the array's three damaged elements share one.
        const std::string prefix = "StoredFieldsScript 'Stored' has corrupt stored data (its ";
        EXPECT_EQ(capture.Messages(),
                  (std::vector<std::string>{prefix + "target reference " + c.fault + "); it is left without target.",
                                            prefix + "others reference " + c.fault +
                                                ", and 2 more of its others references are unfit); it is left without others."}));
        ASSERT_EQ(capture.Entries().size(), 2u);
        EXPECT_EQ(capture.Entries().front().instanceID, behaviour->GetInstanceID());
        // Said before Awake, which finds the field null and the other fields read.
        EXPECT_EQ(TakeBehaviourLog(), "Awake:3:1.5:hello:False|OnEnable:hello");
        behaviour->AwakeAfterLoad(kAwakeLoadedFromFile);
        EXPECT_EQ(capture.Entries().size(), 2u) << "reported once";
        DestroyObjectImmediate(gameObject, false);
        TakeBehaviourLog();
        DestroyObject(script);
    }
}
} // namespace
