#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Mono/Core/ScriptObjects/ManagedDisplayList.h"
#include "Runtime/Mono/Core/Tests/ScriptingRuntimeFixture.h"

class ManagedDisplayList : public ScriptingBackendTest
{
};

// Each new list replaces the managed one: its length, its handles in order, the main display first.
TEST_F(ManagedDisplayList, ScriptsSeeTheShellsDisplaysInOrderWithTheMainOneFirst)
{
    const std::vector<std::vector<uintptr_t>> lists = {{0x10}, {0x10, 0x2000, 0x30}, {0x44}};
    const char* const expected[] = {"1|True|16", "3|True|16,8192,48", "1|True|68"};
    for (size_t i = 0; i < lists.size(); ++i)
    {
        std::vector<const void*> displays;
        for (uintptr_t handle : lists[i])
            displays.push_back(reinterpret_cast<const void*>(handle));
        RecreateManagedDisplayList(displays);
        EXPECT_EQ(CallStaticForUtf8("DisplayListProbe", "Describe"), expected[i]) << i;
    }
    // Back to the list scripts start with: one display without a handle.
    RecreateManagedDisplayList({nullptr});
    EXPECT_EQ(CallStaticForUtf8("DisplayListProbe", "Describe"), "1|True|0");
}
