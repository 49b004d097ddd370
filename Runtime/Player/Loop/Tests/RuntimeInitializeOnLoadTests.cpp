/*
 * Checks which methods ExecuteInitializeOnLoad invokes and in what order, with a recorder
 * installed in place of real scripting. The fixture builds a manager whose tables refer to each
 * other by index: a method names its class, and a class names its assembly and namespace. Each
 * test fills execution lists with positions in the method table, runs the manager and compares the
 * player event log with the expected strings. That log outlives a single test, so the fixture
 * clears it on both sides.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Player/Loop/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Player/Loop/Tests/PlayerLoopRecorder.h"

namespace
{
// Scripting that knows only the classes and methods it is given.
class PartialScripting : public RecordingScripting
{
public:
    bool InvokeStaticMethod(const std::string& assembly, const std::string& space, const std::string& className,
                            const std::string& method) override
    {
        // Nothing is recorded before returning false, so a failed call leaves no trace in the log.
        if (className == "Missing" || method == "Gone")
            return false;
        // An empty namespace leaves two slashes in a row, as in OrlenEngine//EngineHooks.Engine.
        RecordPlayerEvent(assembly + "/" + space + "/" + className + "." + method);
        return true;
    }
};

class RuntimeInitializeOnLoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Manager = static_cast<RuntimeInitializeOnLoadManager*>(
            CreateObjectOfClass(RuntimeInitializeOnLoadManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Manager->m_AssemblyNames = {"Assembly-CSharp", "OrlenEngine"};
        m_Manager->m_NamespaceNames = {"", "Game"};
        m_Manager->m_ClassInfos.resize(3);
        // Assembly 0 and namespace 1 make this class Assembly-CSharp/Game/Boot.
        SetClass(0, 0, 1, "Boot");
        SetClass(1, 1, 0, "EngineHooks");
        SetClass(2, 0, 0, "Missing");
        // The position here is the number the execution lists use: 0 is Early, 1 Late, 2 Engine, 3
        // Any on the missing class and 4 Gone on Boot.
        const std::pair<int, const char*> methods[] = {{0, "Early"}, {0, "Late"}, {1, "Engine"}, {2, "Any"}, {0, "Gone"}};
        for (const auto& [classIndex, name] : methods)
        {
            RuntimeInitializeOnLoadManager::ClassMethodInfo method;
            method.m_ClassIndex = classIndex;
            method.m_MethodName = name;
            m_Manager->m_ClassMethodInfos.push_back(method);
        }
        SetIPlayerScripting(&m_Scripting);
        PlayerEventLog().clear();
    }
    void TearDown() override
    {
        // The recorder is a member of the fixture and dies with it, so the global pointer has to
        // be dropped first.
        SetIPlayerScripting(nullptr);
        DestroyObject(m_Manager);
        PlayerEventLog().clear();
    }
    void SetClass(size_t index, int assembly, int space, const char* name)
    {
        RuntimeInitializeOnLoadManager::ClassInfo& info = m_Manager->m_ClassInfos[index];
        info.m_AssemblyNameIndex = assembly;
        info.m_NamespaceIndex = space;
        info.m_ClassName = name;
    }
    static void SetList(dynamic_array<int32_t>& list, std::initializer_list<int32_t> indices)
    {
        list.clear();
        for (int32_t index : indices)
            list.push_back(index);
    }

    RuntimeInitializeOnLoadManager* m_Manager = nullptr;
    PartialScripting m_Scripting;
};
} // namespace

TEST_F(RuntimeInitializeOnLoadTest, TheEnginesListRunsBeforeTheOthersAndMissingEntriesAreSkipped)
{
    SetList(m_Manager->m_BeforeOrlenMethodExecutionOrders, {2});
    // A missing class, a missing method and an index past the methods are skipped silently.
    SetList(m_Manager->m_BeforeMethodExecutionOrders, {1, 3, 4, 99, 0});
    SetList(m_Manager->m_AfterOrlenMethodExecutionOrders, {});
    SetList(m_Manager->m_AfterMethodExecutionOrders, {0});

    m_Manager->ExecuteInitializeOnLoad(true);
    EXPECT_EQ(PlayerEventLog(), (std::vector<std::string>{"OrlenEngine//EngineHooks.Engine", "Assembly-CSharp/Game/Boot.Late",
                                                          "Assembly-CSharp/Game/Boot.Early"}));
    // Without this the second comparison would also see the three entries of the first run.
    PlayerEventLog().clear();
    m_Manager->ExecuteInitializeOnLoad(false);
    EXPECT_EQ(PlayerEventLog(), (std::vector<std::string>{"Assembly-CSharp/Game/Boot.Early"}));
}

TEST_F(RuntimeInitializeOnLoadTest, WithoutScriptingNothingRuns)
{
    // Undoes what SetUp installed; the list below holds valid indices, so only the absent
    // scripting can keep the log empty.
    SetIPlayerScripting(nullptr);
    SetList(m_Manager->m_BeforeMethodExecutionOrders, {0, 1});
    m_Manager->ExecuteInitializeOnLoad(true);
    EXPECT_TRUE(PlayerEventLog().empty());
}
