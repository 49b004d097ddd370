// Scenes whose stored transform hierarchy is not a tree: each loads through the real loading path,
// is repaired before anything is awoken (the awakes walk the hierarchy) with one message naming
// the damaged object, and then comes up whole.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Core/ObjectModel/Transform/TransformHierarchyWalk.h"
#include "Runtime/Files/Loading/PreloadManager.h"
#include "Runtime/Files/Scenes/LoadSceneOperation.h"
#include "Runtime/Files/Scenes/SceneRegistry.h"
#include "Runtime/Files/Scenes/Tests/SceneTestSupport.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/ObjectModel/HierarchyDescription.h"

namespace
{
using SceneHierarchyRepairTest = SceneLoadingThreadTest;

// Root > Child > Grandchild, in this entry order.
enum : size_t
{
    kRoot,
    kChild,
    kGrandchild,
};

// The child count of Child, found after its marked scale (the last of the ten pose floats).
const float kCountMarker[3] = {1234.5f, 2345.25f, 3456.125f};
constexpr int32_t kChildCountPastStored = 0x7FFFFFFF;

void ListSelfAsChild(const std::vector<Transform*>& t)
{
    t[kChild]->GetChildrenInternal().push_back(t[kChild]);
}

void ListAncestorAsChild(const std::vector<Transform*>& t)
{
    t[kGrandchild]->GetChildrenInternal().push_back(t[kRoot]);
}

// The father link alone: the grandchild does not list the root.
void MakeFatherADescendant(const std::vector<Transform*>& t)
{
    t[kRoot]->SetFatherInternal(t[kGrandchild]);
}

void ListAnotherTransformsChild(const std::vector<Transform*>& t)
{
    t[kRoot]->GetChildrenInternal().push_back(t[kGrandchild]);
}

void MarkChildCount(const std::vector<Transform*>& t)
{
    t[kChild]->SetLocalScale(Vector3f(kCountMarker[0], kCountMarker[1], kCountMarker[2]));
}

bool OverwriteMarkedChildCount(const std::string& path)
{
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const size_t at = bytes.find(std::string(reinterpret_cast<const char*>(kCountMarker), sizeof(kCountMarker)));
    if (at == std::string::npos)
        return false;
    std::memcpy(&bytes[at + sizeof(kCountMarker)], &kChildCountPastStored, sizeof(kChildCountPastStored));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

GameObject* FindLiveGameObject(const char* name)
{
    dynamic_array<Object*> live(kMemTempAlloc);
    CollectLiveObjectsOfClass(kClassGameObject, live, false);
    for (Object* object : live)
    {
        if (std::strcmp(name, object->GetName()) == 0)
            return static_cast<GameObject*>(object);
    }
    return nullptr;
}

const std::vector<std::string> kWholeHierarchy = {
    "Root active: %T SceneProbe | father - | children Child",
    "Child active: %T SceneProbe | father Root | children Grandchild",
    "Grandchild active: %T SceneProbe | father Child | children",
};
// Child's record lost its links: it comes up as a root, and keeps the grandchild that names it.
const std::vector<std::string> kChildCut = {
    "Root active: %T SceneProbe | father - | children",
    "Child active: %T SceneProbe | father - | children Grandchild",
    "Grandchild active: %T SceneProbe | father Child | children",
};

std::vector<std::string> WithTransformClass(std::vector<std::string> lines, const char* className)
{
    for (std::string& line : lines)
    {
        if (size_t at = line.find("%T"); at != std::string::npos)
            line.replace(at, 2, className);
    }
    return lines;
}

// Every live hierarchy of the three, roots in entry order.
std::vector<std::string> DescribeLoadedHierarchies()
{
    std::vector<std::string> lines;
    for (const char* name : {"Root", "Child", "Grandchild"})
    {
        GameObject* gameObject = FindLiveGameObject(name);
        if (gameObject == nullptr || gameObject->GetTransformComponent()->GetParent() != nullptr)
            continue;
        for (const std::string& line : DescribeHierarchy(*gameObject))
            lines.push_back(line);
    }
    return lines;
}
} // namespace

TEST_F(SceneHierarchyRepairTest, EveryStoredLoopShapeIsCutBeforeTheAwakesWithOneMessageNamingTheObject)
{
    struct Row
    {
        const char* shape;
        void (*damage)(const std::vector<Transform*>&);
        bool patchChildCount;
        // The messages' beginnings (%T for the transform's class); the last, the repair's, is
        // logged with the transform it names (the loop's text names it too).
        std::vector<std::string> messages;
        const char* named;
        const std::vector<std::string>* hierarchy;
    };
    const char* const kAnotherParent = "CheckConsistency: Transform child has another parent";
    const Row rows[] = {
        {"a child listing itself", &ListSelfAsChild, false, {kAnotherParent}, "Child", &kWholeHierarchy},
        {"a child listing an ancestor", &ListAncestorAsChild, false, {kAnotherParent}, "Root", &kWholeHierarchy},
        {"a father that is its own descendant", &MakeFatherADescendant, false,
         {"CheckConsistency: Transform parent chain loops back to this transform; detached from its parent (%T 'Root')"}, "Root",
         &kWholeHierarchy},
        {"a child whose father is another transform", &ListAnotherTransformsChild, false, {kAnotherParent}, "Grandchild",
         &kWholeHierarchy},
        // The reader refuses the count before allocating for it, and says so.
        {"a child count past the children stored", &MarkChildCount, true,
         {"The file '", "Mismatched serialization in the builtin class '%T'.", kAnotherParent}, "Child", &kChildCut},
    };
    // The first scene (mainData), a single load, an additive one and a file's objects read as a
    // bundle's are (every object of the file, then integrated) all pass the repair.
    constexpr int32_t kLoadAsBundleObjects = -1;
    const int32_t loadModes[] = {LoadSceneOperation::kLoadFirstScene, LoadSceneOperation::kLoadSingle,
                                 LoadSceneOperation::kLoadAdditive, kLoadAsBundleObjects};
    size_t loadIndex = 0;
    for (const bool rect : {false, true})
    {
        const char* className = rect ? "RectTransform" : "Transform";
        for (const Row& row : rows)
        {
            SCOPED_TRACE(std::string(className) + ", " + row.shape);
            const int32_t loadMode = loadModes[loadIndex++ % std::size(loadModes)];
            const std::string file = "level" + std::to_string(loadIndex);
            WriteScene(file, {{"Root", -1, true}, {"Child", 0, true}, {"Grandchild", 1, true}}, {},
                       StoredSceneOrder::kGameObjectsFirst, {}, StoredHierarchyEdit{rect, row.damage});
            if (row.patchChildCount)
            {
                ASSERT_TRUE(OverwriteMarkedChildCount(m_Folder.Join(file)));
            }

            LogCapture capture;
            if (loadMode == kLoadAsBundleObjects)
            {
                PersistentManager& manager = GetPersistentManager();
                dynamic_array<int64_t> localIDs(kMemTempAlloc);
                dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
                ASSERT_EQ(manager.LoadFileCompletely(m_Folder.Join(file).c_str(), localIDs, instanceIDs, -1, false, nullptr), 0);
                manager.IntegratePendingUntilEmpty();
            }
            else
            {
                if (loadMode != LoadSceneOperation::kLoadAdditive)
                    GetSceneRegistry().ResetForFirstScene();
                ASSERT_NE(LoadSceneSynchronously(GetSceneRegistry(), file, "", 1, loadMode), nullptr);
                GetPreloadManager().WaitForAll();
            }

            const std::vector<std::string> messages = capture.Messages();
            const std::vector<std::string> expected = WithTransformClass(row.messages, className);
            ASSERT_EQ(messages.size(), expected.size()) << capture.Console();
            for (size_t i = 0; i < expected.size(); ++i)
                EXPECT_EQ(messages[i].rfind(expected[i], 0), 0u) << messages[i];
            GameObject* named = FindLiveGameObject(row.named);
            ASSERT_NE(named, nullptr);
            EXPECT_EQ(capture.Entries().back().instanceID, named->GetTransformComponent()->GetInstanceID());

            std::vector<std::string> hierarchy = WithTransformClass(*row.hierarchy, className);
            // Game objects read as a file's assets are not activated into a scene.
            if (loadMode == kLoadAsBundleObjects)
            {
                for (std::string& line : hierarchy)
                    line.replace(line.find(" active:"), 8, " inactive:");
            }
            EXPECT_EQ(DescribeLoadedHierarchies(), hierarchy);
            // The walks down and up end: the hierarchy is a tree.
            GameObject* grandchild = FindLiveGameObject("Grandchild");
            ASSERT_NE(grandchild, nullptr);
            int visited = 0;
            WalkHierarchyDepthFirst(grandchild->GetTransformComponent()->GetRoot(), [&visited](Transform&) { return ++visited < 100; });
            EXPECT_EQ(visited, row.hierarchy == &kWholeHierarchy ? 3 : 2);
            EXPECT_TRUE(std::isfinite(grandchild->GetTransformComponent()->GetRotation().w));
            // Awoken after the repair, each once.
            for (const char* name : {"Root", "Child", "Grandchild"})
                EXPECT_EQ(std::count(SceneEventLog().begin(), SceneEventLog().end(), std::string("awake:") + name + ":3"), 1) << name;
            SceneEventLog().clear();
            for (const char* name : {"Root", "Child", "Grandchild"})
            {
                if (GameObject* gameObject = FindLiveGameObject(name))
                    DestroyObjectImmediate(gameObject, false);
            }
        }
    }
}
