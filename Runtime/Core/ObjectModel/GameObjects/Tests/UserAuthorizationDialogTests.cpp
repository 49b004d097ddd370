/*
 * Asks for the dialog before, during and after the life of a script behaviour and expects null
 * each time.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/UserAuthorizationDialog.h"

// No request is ever pending, whatever script behaviours exist.
TEST(UserAuthorizationDialog, ThereIsNeverADialog)
{
    EXPECT_EQ(GetUserAuthorizationDialog(), nullptr);
    Object* behaviour = CreateObjectOfClass(kClassMonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(GetUserAuthorizationDialog(), nullptr);
    // The behaviour has no game object that would destroy it, so the test does.
    DestroyObject(behaviour);
    EXPECT_EQ(GetUserAuthorizationDialog(), nullptr);
}
