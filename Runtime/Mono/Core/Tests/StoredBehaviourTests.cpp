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

    // The MonoScript of StoredFieldsScript, then a game object "Stored" with its transform and a
    // StoredFieldsScript behaviour whose target is the game object itself. With `oldSpeedName` the stored layout names the field "speed" by a
    // former name, so the file reads through the matching read.
    void WriteScene(const std::string& path, bool oldSpeedName)
    {
        SerializedFileWriter writer;
        ObjectSetWriter set;
        MonoScript* script = CreateMonoScriptForClass(StoredFieldsScriptClass());
        ASSERT_NE(script, nullptr);
        {
            SceneBuilder builder;
            GameObject& stored = builder.Create("Stored");
            MonoBehaviour* behaviour = AddStoredFieldsBehaviour(stored, *script);
            ASSERT_NE(behaviour, nullptr);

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
        // Read as a scene is: the whole file on the loading path, the objects made scene objects
        // (not persistent), then integrated and awoken on the main thread.
        PersistentManager& persistent = GetPersistentManager();
        dynamic_array<int64_t> localIDs(kMemTempAlloc);
        dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
        ASSERT_EQ(persistent.LoadFileCompletely(path.c_str(), localIDs, instanceIDs, -1, true, nullptr), 0);
        persistent.IntegratePendingUntilEmpty();
        const auto loaded = [&](int64_t localID) -> Object* {
            for (size_t i = 0; i < localIDs.size(); ++i)
            {
                if (localIDs[i] == localID)
                    return FindInstanceIDInMap(instanceIDs[i]);
            }
            return nullptr;
        };
        Object* gameObject = loaded(kStoredGameObjectID);
        ASSERT_NE(gameObject, nullptr);
        MonoBehaviour* behaviour = DynamicCastToMonoBehaviour(loaded(kStoredBehaviourID));
        ASSERT_NE(behaviour, nullptr);
        Object* script = loaded(kStoredScriptID);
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
} // namespace
