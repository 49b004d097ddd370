#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Registration/InternalCallTable.h"
#include "Runtime/Core/Foundation/Registration/RegistrationLists.h"
#include "Runtime/Core/Foundation/Registration/Tests/TestInternalCallNatives.h"

namespace
{
class InternalCallListTest : public testing::Test
{
protected:
    void SetUp() override { ClearInternalCalls(); }
    void TearDown() override { ClearInternalCalls(); }
};
} // namespace

TEST_F(InternalCallListTest, GeneratedListGroupsByClassCaseInsensitivelyAndKeepsDeclarationOrder)
{
    RegisterTestInternalCallList();
    std::vector<std::string> names;
    for (size_t i = 0; i < GetInternalCallCount(); ++i)
        names.push_back(GetInternalCallName(i));
    const std::vector<std::string> expected = {
        "OrlenEngine.Application::get_isPlaying",
        "OrlenEngine.audioSource::Play",
        "OrlenEngine.Transform::get_position",
        "OrlenEngine.Transform::set_position",
    };
    EXPECT_EQ(names, expected);
    EXPECT_EQ(GetInternalCallName(expected.size()), nullptr);
}

TEST_F(InternalCallListTest, EachStubRegistersItsNativeFunction)
{
    RegisterTestInternalCallList();
    auto setPosition = reinterpret_cast<int (*)(int)>(const_cast<void*>(FindInternalCall("OrlenEngine.Transform::set_position")));
    ASSERT_NE(setPosition, nullptr);
    EXPECT_EQ(setPosition(5), 7);
    auto play = reinterpret_cast<int (*)()>(const_cast<void*>(FindInternalCall("OrlenEngine.audioSource::Play")));
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play(), 3);
    EXPECT_EQ(FindInternalCall("OrlenEngine.Transform::get_rotation"), nullptr);

    // Registering the list again replaces each function under its name: no duplicates.
    RegisterTestInternalCallList();
    EXPECT_EQ(GetInternalCallCount(), 4u);
}
