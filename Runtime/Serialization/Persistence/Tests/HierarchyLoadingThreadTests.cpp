#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/GameObjects/Component.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Serialization/Persistence/PersistentManager/IntegrationQueue.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/Persistence/Tests/ObjectFileTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/ObjectModel/HierarchyDescription.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"
#include "Tools/ContentBuilder/ObjectSetWriter.h"
#include "Tools/ContentBuilder/SerializedFileWriter.h"

namespace
{
// Where each object of the stored hierarchy stands in its file: every kind of link (component
// list, game-object link, father, children) points forward in one order and backward in the other.
enum class StoredOrder
{
    kGameObjectsAndFathersFirst,
    kComponentsAndChildrenFirst,
};

// How the file is read and integrated.
enum class HierarchyLoad
{
    kWholeFile,             // the file completely, then everything pending at once
    kWholeFilePreallocated, // the same with computed IDs, as scenes are read
    kThreadedRootOnly,      // the root on another thread, integrated one ID at a time; the rest
                            // is reached by reference
    kMainThreadRootOnly,    // the main thread's load of the root
};

struct HierarchyCase
{
    StoredOrder order;
    HierarchyLoad load;
    const char* name;
};

// Objects of a file read with computed IDs (a scene) are not persistent; the others are assets,
// and a persistent game object never counts as active, whatever its own flag says.
bool LoadsPersistentObjects(HierarchyLoad load)
{
    return load != HierarchyLoad::kWholeFilePreallocated;
}

std::vector<std::string> ExpectedHierarchy(bool active)
{
    const std::string activity = active ? " active:" : " inactive:";
    return {
        "Father" + activity + " Transform Component | father - | children ChildA ChildB",
        "ChildA" + activity + " Transform Component | father Father | children",
        "ChildB" + activity + " Transform Component | father Father | children",
    };
}

// A father with two children, each with a transform and a plain component, written by the
// content builder in the given order. Answers the root's local ID.
int64_t WriteStoredHierarchy(const std::string& path, StoredOrder order)
{
    SceneBuilder builder;
    GameObject& father = builder.Create("Father");
    GameObject& childA = builder.Create("ChildA", &father);
    GameObject& childB = builder.Create("ChildB", &father);
    std::vector<Object*> objects;
    for (GameObject* gameObject : {&father, &childA, &childB})
    {
        Component* component =
            static_cast<Component*>(CreateObjectOfClass(Component::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject->GetComponentEntriesInternal().push_back(ComponentEntry{Component::kClassID, component});
        component->SetGameObjectInternal(gameObject);
        objects.push_back(gameObject);
        objects.push_back(&SceneBuilder::TransformOf(*gameObject));
        objects.push_back(component);
    }
    if (order == StoredOrder::kComponentsAndChildrenFirst)
        std::reverse(objects.begin(), objects.end());

    ObjectSetWriter set;
    int64_t rootLocalID = 0;
    for (size_t i = 0; i < objects.size(); ++i)
    {
        set.Add(static_cast<int64_t>(i + 1), *objects[i]);
        if (objects[i] == &father)
            rootLocalID = static_cast<int64_t>(i + 1);
    }
    SerializedFileWriter writer;
    set.WriteTo(writer);
    EXPECT_TRUE(writer.WriteToFile(path));
    return rootLocalID;
}

GameObject* FindLiveGameObject(const char* name)
{
    dynamic_array<Object*> live(kMemTempAlloc);
    CollectLiveObjectsOfClass(GameObject::kClassID, live, false);
    GameObject* found = nullptr;
    for (Object* object : live)
    {
        if (std::string(object->GetName()) != name)
            continue;
        EXPECT_EQ(found, nullptr) << "two game objects named " << name;
        found = static_cast<GameObject*>(object);
    }
    return found;
}

int CountLiveComponents()
{
    dynamic_array<int> live(kMemTempAlloc);
    CollectLiveInstanceIDsOfClass(Component::kClassID, live, false);
    return static_cast<int>(live.size());
}

// Reads and integrates the file as the case says.
void LoadStoredHierarchy(const std::string& path, int64_t rootLocalID, HierarchyLoad load)
{
    PersistentManager& manager = GetPersistentManager();
    switch (load)
    {
    case HierarchyLoad::kWholeFile:
    case HierarchyLoad::kWholeFilePreallocated:
    {
        dynamic_array<int64_t> localIDs(kMemTempAlloc);
        dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
        EXPECT_EQ(manager.LoadFileCompletely(path.c_str(), localIDs, instanceIDs, -1,
                                             load == HierarchyLoad::kWholeFilePreallocated, nullptr),
                  0);
        EXPECT_EQ(instanceIDs.size(), 9u);
        manager.IntegrateAllPending();
        break;
    }
    case HierarchyLoad::kThreadedRootOnly:
    {
        const int32_t rootID = manager.InstanceIDFromPathAndLocalID(path.c_str(), rootLocalID);
        IntegrationQueue queue;
        std::thread preload([&] {
            manager.LoadObjectsThreaded(&rootID, 1, nullptr);
            manager.QueuePendingIDs(queue);
        });
        preload.join();
        int32_t instanceID = 0;
        while (queue.Front(instanceID))
        {
            ASSERT_TRUE(manager.TryLockIntegration());
            EXPECT_NE(manager.TakeReadyPendingObject(instanceID), nullptr) << "queued once, read completely";
            queue.Pop();
        }
        break;
    }
    case HierarchyLoad::kMainThreadRootOnly:
        EXPECT_NE(manager.LoadObject(manager.InstanceIDFromPathAndLocalID(path.c_str(), rootLocalID)), nullptr);
        break;
    }
    EXPECT_EQ(manager.GetPendingCount(), 0u);
}

class HierarchyLoadingThreadTest : public testing::TestWithParam<HierarchyCase>
{
protected:
    void SetUp() override
    {
        EnsurePersistenceTestEnvironment();
        SceneTestEnvironment::BuildDispatchTable({});
        ResetPersistentManagerForTests();
    }
    void TearDown() override
    {
        // What a failed case left behind.
        if (GameObject* root = FindLiveGameObject("Father"))
            DestroyObjectImmediate(root, false);
        ResetPersistentManagerForTests();
        SceneTestEnvironment::DestroyDispatchTable();
    }

    TemporaryFolder m_Folder;
};

TEST_P(HierarchyLoadingThreadTest, EveryLinkOfALoadedHierarchyResolvesWhateverTheFileOrder)
{
    const std::string path = m_Folder.Join("hierarchy.assets");
    const int64_t rootLocalID = WriteStoredHierarchy(path, GetParam().order);
    const int componentsBefore = CountLiveComponents();
    LogCapture log;

    LoadStoredHierarchy(path, rootLocalID, GetParam().load);
    GameObject* root = FindLiveGameObject("Father");
    ASSERT_NE(root, nullptr);
    const bool persistent = LoadsPersistentObjects(GetParam().load);
    EXPECT_EQ(root->IsPersistent(), persistent);
    EXPECT_EQ(CountLiveComponents(), componentsBefore + 6);
    EXPECT_EQ(DescribeHierarchy(*root), ExpectedHierarchy(!persistent));

    // Both walks go through every child list, whether or not the activity changes.
    root->SetActive(false);
    EXPECT_EQ(DescribeHierarchy(*root), ExpectedHierarchy(false));
    root->SetActive(true);
    EXPECT_EQ(DescribeHierarchy(*root), ExpectedHierarchy(!persistent));

    DestroyObjectImmediate(root, false);
    EXPECT_EQ(FindLiveGameObject("Father"), nullptr);
    EXPECT_EQ(FindLiveGameObject("ChildA"), nullptr);
    EXPECT_EQ(FindLiveGameObject("ChildB"), nullptr);
    EXPECT_EQ(CountLiveComponents(), componentsBefore);
    EXPECT_TRUE(log.Entries().empty()) << log.Console();
}

const HierarchyCase kHierarchyCases[] = {
    {StoredOrder::kGameObjectsAndFathersFirst, HierarchyLoad::kWholeFile, "GameObjectsFirstWholeFile"},
    {StoredOrder::kComponentsAndChildrenFirst, HierarchyLoad::kWholeFile, "ComponentsFirstWholeFile"},
    {StoredOrder::kGameObjectsAndFathersFirst, HierarchyLoad::kWholeFilePreallocated, "GameObjectsFirstPreallocated"},
    {StoredOrder::kComponentsAndChildrenFirst, HierarchyLoad::kWholeFilePreallocated, "ComponentsFirstPreallocated"},
    {StoredOrder::kGameObjectsAndFathersFirst, HierarchyLoad::kThreadedRootOnly, "GameObjectsFirstThreaded"},
    {StoredOrder::kComponentsAndChildrenFirst, HierarchyLoad::kThreadedRootOnly, "ComponentsFirstThreaded"},
    {StoredOrder::kGameObjectsAndFathersFirst, HierarchyLoad::kMainThreadRootOnly, "GameObjectsFirstMainThread"},
    {StoredOrder::kComponentsAndChildrenFirst, HierarchyLoad::kMainThreadRootOnly, "ComponentsFirstMainThread"},
};

INSTANTIATE_TEST_SUITE_P(OrdersAndLoads, HierarchyLoadingThreadTest, testing::ValuesIn(kHierarchyCases),
                         [](const testing::TestParamInfo<HierarchyCase>& info) { return std::string(info.param.name); });
} // namespace
