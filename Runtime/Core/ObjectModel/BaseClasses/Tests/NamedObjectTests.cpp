/*
 * Follows one material's name through its two kinds of storage: a pointer into the common strings,
 * or an own copy.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/NamedObject.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/Foundation/Names/CommonStrings.h"

TEST(NamedObjectTest, NamesAreSharedBuiltinsOrCopiesUnderTheObjectsLabel)
{
    NamedObject* material = ObjectCast<NamedObject>(CreateObjectOfClass(21, 0, kMemShader, kCreateObjectDefault));
    ASSERT_NE(material, nullptr);
    EXPECT_STREQ(material->GetName(), "");

    material->SetName("Texture");
    // Compares pointers, so a copy with equal text would fail.
    EXPECT_EQ(material->GetName(), CommonStrings + 866);

    material->SetName("Hull Plating");
    const char* copy = material->GetName();
    EXPECT_STREQ(copy, "Hull Plating");
    EXPECT_FALSE(IsCommonString(copy));
    // The 32-bit word before the characters carries the memory label in its upper half; it must be
    // the one given at creation.
    EXPECT_EQ(*reinterpret_cast<const uint32_t*>(copy - 4) >> 16, kMemShader);

    // Equal text keeps the same copy.
    material->SetName("Hull Plating");
    EXPECT_EQ(material->GetName(), copy);
    DestroyObject(material);
}
