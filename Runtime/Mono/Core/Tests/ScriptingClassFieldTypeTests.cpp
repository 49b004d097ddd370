/*
 * Checks what the native layer reports about managed classes, fields and types against definitions
 * in the test assembly and the core library. Three fixtures divide the work: class queries cover
 * names, hierarchy, kinds and sizes; field queries cover order, flags, offsets and lookup; type
 * queries cover names, element classes and System.Type objects. Classes, fields and images are
 * compared by pointer, so each lookup path must lead to the same runtime object. The expected
 * values mirror the managed definitions, so a change to a test class such as FieldHolder or Pair
 * must be matched here.
 */
#include <string>
#include <vector>
#include "Runtime/Mono/Core/Tests/ScriptingRuntimeFixture.h"

namespace
{
class ScriptingClassQueries : public ScriptingBackendTest
{
};

// Returns the name as a std::string, copied before the runtime's buffer is released. A null name
// gives an empty string, because constructing a std::string from null is undefined.
std::string TypeName(ScriptingTypePtr type)
{
    char* name = GetScriptingTypeName(type);
    std::string copy = name != nullptr ? name : "";
    FreeScriptingTypeName(name);
    return copy;
}

TEST_F(ScriptingClassQueries, NamesNamespaceAssemblyAndHierarchy)
{
    ScriptingClassPtr derived = TestClass("DerivedBehaviour");
    EXPECT_STREQ(GetScriptingClassName(derived), "DerivedBehaviour");
    EXPECT_STREQ(GetScriptingClassNamespace(derived), "OrlenTests");
    EXPECT_STREQ(GetScriptingClassAssemblyName(derived), "OrlenMonoTestScripts");
    EXPECT_EQ(GetScriptingClassImage(derived), TestImage());
    EXPECT_EQ(GetScriptingClassParent(derived), TestClass("BaseBehaviour"));
    EXPECT_EQ(GetScriptingClassParent(TestClass("BaseBehaviour")), CorlibClass("System", "Object"));
    // System.Object is the root of the hierarchy, so a loop over parents ends on this null.
    EXPECT_EQ(GetScriptingClassParent(CorlibClass("System", "Object")), nullptr);
    // A failed lookup reports null instead of raising an error.
    EXPECT_EQ(GetScriptingClassFromName(TestImage(), "OrlenTests", "NoSuchClass"), nullptr);
    EXPECT_STREQ(GetScriptingImageName(GetScriptingCorlibImage()), "mscorlib");
}

TEST_F(ScriptingClassQueries, NestedClassKnowsItsDeclaringClass)
{
    ScriptingClassPtr outer = TestClass("Outer");
    // Nested classes are named through their declaring class.
    ScriptingClassPtr inner = GetScriptingClassFromName(TestImage(), "OrlenTests", "Outer/Inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_STREQ(GetScriptingClassName(inner), "Inner");
    EXPECT_EQ(GetScriptingClassDeclaringType(inner), outer);
    EXPECT_EQ(GetScriptingClassDeclaringType(outer), nullptr);
    // Visibility is a multi-bit field, not a set of independent flags, so it is masked out and
    // compared as a whole.
    EXPECT_EQ(GetScriptingClassFlags(inner) & kScriptingClassVisibilityMask, static_cast<int>(kScriptingClassNestedPublic));
    // The printed type name joins the nested class with a dot, whereas the lookup above takes a
    // slash; one cannot be passed in place of the other.
    EXPECT_EQ(TypeName(GetScriptingClassType(inner)), "OrlenTests.Outer.Inner");
}

TEST_F(ScriptingClassQueries, KindTestsAndFlagsFollowTheClassDefinitions)
{
    struct Row
    {
        const char* name;
        bool isEnum, isValueType, isAbstract, isInterface;
        // Bits that must be set. Others may be set too, since the check masks the class's flags
        // with this value before comparing.
        int requiredFlags;
    };
    // An interface also counts as abstract, as the IThing row shows, while an enum counts as a
    // value type.
    const Row rows[] = {
        {"Colour", true, true, false, false, kScriptingClassPublic | kScriptingClassSealed},
        {"Pair", false, true, false, false, kScriptingClassPublic | kScriptingClassSealed | kScriptingClassSequentialLayout},
        {"IThing", false, false, true, true, kScriptingClassPublic | kScriptingClassInterface | kScriptingClassAbstract},
        {"AbstractThing", false, false, true, false, kScriptingClassPublic | kScriptingClassAbstract},
        {"ConcreteThing", false, false, false, false, kScriptingClassPublic | kScriptingClassSealed},
        {"BaseBehaviour", false, false, false, false, kScriptingClassPublic},
    };
    for (const Row& row : rows)
    {
        ScriptingClassPtr klass = TestClass(row.name);
        EXPECT_EQ(IsScriptingClassEnum(klass), row.isEnum) << row.name;
        EXPECT_EQ(IsScriptingClassValueType(klass), row.isValueType) << row.name;
        EXPECT_EQ(IsScriptingClassAbstract(klass), row.isAbstract) << row.name;
        EXPECT_EQ(IsScriptingClassInterface(klass), row.isInterface) << row.name;
        EXPECT_EQ(GetScriptingClassFlags(klass) & row.requiredFlags, row.requiredFlags) << row.name;
        EXPECT_FALSE(IsScriptingClassGeneric(klass)) << row.name;
    }
    // The table can only prove that bits are present, so the absence of the sealed bit on an
    // ordinary class needs its own check.
    EXPECT_EQ(GetScriptingClassFlags(TestClass("BaseBehaviour")) & kScriptingClassSealed, 0);
}

TEST_F(ScriptingClassQueries, SubclassTestCountsTheClassItselfBasesAndInterfaces)
{
    EXPECT_TRUE(IsScriptingClassSubclassOf(TestClass("DerivedBehaviour"), TestClass("BaseBehaviour")));
    // A class counts as a subclass of itself, so a caller that wants strict descent has to compare
    // the two classes first.
    EXPECT_TRUE(IsScriptingClassSubclassOf(TestClass("BaseBehaviour"), TestClass("BaseBehaviour")));
    EXPECT_FALSE(IsScriptingClassSubclassOf(TestClass("BaseBehaviour"), TestClass("DerivedBehaviour")));
    EXPECT_TRUE(IsScriptingClassSubclassOf(TestClass("ConcreteThing"), TestClass("IThing")));
    // Every struct derives from System.ValueType without naming it in its declaration.
    EXPECT_TRUE(IsScriptingClassSubclassOf(TestClass("Pair"), CorlibClass("System", "ValueType")));
    EXPECT_FALSE(IsScriptingClassSubclassOf(TestClass("Pair"), TestClass("IThing")));
}

TEST_F(ScriptingClassQueries, SizesOfInstancesAndArrayElements)
{
    ScriptingClassPtr pair = TestClass("Pair");
    // A boxed Pair: the 16-byte object header and two Int32.
    EXPECT_EQ(GetScriptingClassInstanceSize(pair), 16 + 8);
    // Inside an array a value type is stored without an object header, so only the two Int32
    // remain: 2 * 4 = 8.
    EXPECT_EQ(GetScriptingClassArrayElementSize(pair), 8);
    // An enum takes the size of its underlying type, here an unsigned byte, not that of an int.
    EXPECT_EQ(GetScriptingClassArrayElementSize(TestClass("Colour")), 1);
    EXPECT_EQ(GetScriptingClassArrayElementSize(CorlibClass("System", "Double")), 8);
    // Elements of reference types are pointers, whatever the size of the object they refer to.
    EXPECT_EQ(GetScriptingClassArrayElementSize(CorlibClass("System", "String")), kScriptingReferenceSize);
    EXPECT_EQ(GetScriptingClassArrayElementSize(TestClass("BaseBehaviour")), kScriptingReferenceSize);
    // Asked of the array class, the size is that of its element: 8 for Pair[], the same as the
    // query on Pair itself gives.
    EXPECT_EQ(GetScriptingArrayClassElementSize(GetScriptingArrayClass(pair, 1)), 8);
    EXPECT_EQ(GetScriptingArrayClassElementSize(GetScriptingArrayClass(CorlibClass("System", "Int16"), 1)), 2);
}

TEST_F(ScriptingClassQueries, GenericListIsOnlyTheClassLibrarysList)
{
    // The field's type yields the constructed List<int>; the open definition List`1 is looked up
    // separately below, and both must be recognised.
    ScriptingClassPtr intList = GetScriptingClassFromType(GetScriptingFieldType(Field("FieldHolder", "list")));
    ASSERT_NE(intList, nullptr);
    EXPECT_TRUE(IsGenericListClass(intList));
    EXPECT_TRUE(IsScriptingClassGeneric(intList));
    EXPECT_TRUE(IsGenericListClass(CorlibClass("System.Collections.Generic", "List`1")));
    EXPECT_TRUE(IsScriptingClassGeneric(CorlibClass("System.Collections.Generic", "List`1")));

    // This class shares the name List`1 but lives in the test assembly, so a test by name alone
    // would wrongly accept it.
    ScriptingClassPtr ownList = TestClass("List`1");
    ASSERT_NE(ownList, nullptr);
    EXPECT_FALSE(IsGenericListClass(ownList));
    // For a class that is not the library's list the items field is null, so callers must check
    // before reading an offset.
    EXPECT_EQ(GetGenericListItemsField(ownList), nullptr);
    EXPECT_EQ(GetGenericListItemsField(TestClass("FieldHolder")), nullptr);
}

TEST_F(ScriptingClassQueries, GenericListItemsFieldHoldsTheBackingArrayFollowedByTheCount)
{
    ScriptingObjectPtr list = CallStatic("Calls", "MakeList");
    ASSERT_NE(list, nullptr);
    ScriptingClassPtr listClass = GetScriptingObjectClass(list);
    ScriptingFieldPtr items = GetScriptingListItemsField(listClass);
    ASSERT_NE(items, nullptr);
    // The backing store is a one-dimensional, zero-based array, the kind whose elements the array
    // helpers address by index.
    EXPECT_EQ(GetScriptingTypeKind(GetScriptingFieldType(items)), kScriptingTypeSzArray);
    EXPECT_EQ(GetScriptingTypeClassOrElementClass(GetScriptingFieldType(items)), CorlibClass("System", "Int32"));

    // The Int32 count is the field declared right after the backing array.
    std::vector<ScriptingFieldPtr> fields;
    CollectScriptingClassFields(listClass, fields);
    ScriptingFieldPtr count = nullptr;
    // Writing the bound as i + 1 < size keeps fields[i + 1] in range and avoids the unsigned
    // wrap-around that size() - 1 would give for an empty vector. If the items field came last,
    // count would stay null and the assertion below would stop the test.
    for (size_t i = 0; i + 1 < fields.size(); ++i)
        if (fields[i] == items)
            count = fields[i + 1];
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(GetScriptingTypeKind(GetScriptingFieldType(count)), kScriptingTypeI4);

    char* base = reinterpret_cast<char*>(list);
    // Field offsets count from the start of the object, header included, so they are added
    // straight to the object pointer.
    ScriptingArrayPtr backing = *reinterpret_cast<ScriptingArrayPtr*>(base + GetScriptingFieldOffset(items));
    const int size = *reinterpret_cast<int*>(base + GetScriptingFieldOffset(count));
    ASSERT_EQ(size, 3);
    // The backing array may be longer than the list, because a list grows its capacity ahead of
    // its count. Only the first size elements, 5, 6 and 7, belong to the list.
    ASSERT_GE(GetScriptingArrayLength(backing), 3);
    for (int i = 0; i < size; ++i)
        EXPECT_EQ(*static_cast<int*>(GetScriptingArrayElementPtr(backing, i, 4)), 5 + i);
}

class ScriptingFieldQueries : public ScriptingBackendTest
{
};

TEST_F(ScriptingFieldQueries, DeclaredFieldsComeInOrderWithTypeKindsAndFlags)
{
    struct Row
    {
        const char* name;
        int kind;
        int flags;
    };
    // The rows follow the declaration order in FieldHolder and are matched by index, so a field
    // added or moved there must be added or moved here.
    const Row rows[] = {
        {"number", kScriptingTypeI4, kScriptingFieldPublic},
        {"ratio", kScriptingTypeR4, kScriptingFieldPrivate},
        {"text", kScriptingTypeString, kScriptingFieldPublic},
        {"numbers", kScriptingTypeSzArray, kScriptingFieldPublic},
        {"list", kScriptingTypeGenericInst, kScriptingFieldPublic},
        {"colour", kScriptingTypeValueType, kScriptingFieldPublic},
        {"pair", kScriptingTypeValueType, kScriptingFieldPublic},
        {"anything", kScriptingTypeObject, kScriptingFieldPublic},
        {"behaviour", kScriptingTypeClass, kScriptingFieldPublic},
        {"shared", kScriptingTypeI4, kScriptingFieldPublic | kScriptingFieldStatic},
        {"precise", kScriptingTypeR8, kScriptingFieldPublic | kScriptingFieldInitOnly},
        {"flag", kScriptingTypeBoolean, kScriptingFieldPublic},
        {"wide", kScriptingTypeI8, kScriptingFieldPublic},
    };
    std::vector<ScriptingFieldPtr> fields;
    CollectScriptingClassFields(TestClass("FieldHolder"), fields);
    // Must be an ASSERT: the loop below indexes rows by the field count and would run past the
    // table if there were more fields than rows.
    ASSERT_EQ(fields.size(), std::size(rows));
    for (size_t i = 0; i < fields.size(); ++i)
    {
        EXPECT_STREQ(GetScriptingFieldName(fields[i]), rows[i].name);
        EXPECT_EQ(GetScriptingTypeKind(GetScriptingFieldType(fields[i])), rows[i].kind) << rows[i].name;
        // Flags are compared for equality here, so an unexpected extra bit fails the test, unlike
        // the class flags, which are only checked for required bits.
        EXPECT_EQ(GetScriptingFieldFlags(fields[i]), rows[i].flags) << rows[i].name;
        // Accessibility sits in the low bits, so the static and init-only bits do not stop a field
        // from being public. For the shared field, 0x16 & 7 leaves 6, the public value.
        EXPECT_EQ(IsScriptingFieldPublic(GetScriptingFieldFlags(fields[i])), (rows[i].flags & 7) == kScriptingFieldPublic);
        EXPECT_EQ(GetScriptingFieldParent(fields[i]), TestClass("FieldHolder"));
    }
}

TEST_F(ScriptingFieldQueries, PublicTestLooksAtTheLowFourBitsOnly)
{
    EXPECT_TRUE(IsScriptingFieldPublic(0x6));
    // The bit above the low four is ignored: 0x16 & 0xF is 6, so a public static field passes.
    EXPECT_TRUE(IsScriptingFieldPublic(0x16));
    EXPECT_FALSE(IsScriptingFieldPublic(0x1));
    EXPECT_FALSE(IsScriptingFieldPublic(0x7));
    // The low three bits of 0xE are also 6, but bit 3 is set, so 0xE & 0xF stays 0xE and the test
    // fails. This case tells a four-bit mask from a three-bit one.
    EXPECT_FALSE(IsScriptingFieldPublic(0xE));
}

TEST_F(ScriptingFieldQueries, FieldByNameSearchesParentClasses)
{
    ScriptingClassPtr derived = TestClass("DerivedFieldHolder");
    ScriptingFieldPtr own = GetScriptingFieldFromName(derived, "extra");
    ScriptingFieldPtr inherited = GetScriptingFieldFromName(derived, "number");
    ASSERT_NE(own, nullptr);
    ASSERT_NE(inherited, nullptr);
    // The field found through the derived class still names the class that declares it, which is
    // how a caller can tell inherited fields from its own.
    EXPECT_EQ(GetScriptingFieldParent(inherited), TestClass("FieldHolder"));
    EXPECT_EQ(GetScriptingFieldFromName(derived, "missing"), nullptr);

    std::vector<ScriptingFieldPtr> declared;
    CollectScriptingClassFields(derived, declared);
    // Collecting, unlike the lookup by name, does not climb to the parents; code that needs every
    // field of an object has to walk the hierarchy itself.
    ASSERT_EQ(declared.size(), 1u);
    EXPECT_EQ(declared[0], own);
}

TEST_F(ScriptingFieldQueries, OffsetsAddressTheFieldsOfAnObject)
{
    ScriptingObjectPtr holder = NewScriptingObject(TestClass("FieldHolder"));
    char* base = reinterpret_cast<char*>(holder);
    *reinterpret_cast<int*>(base + GetScriptingFieldOffset(Field("FieldHolder", "number"))) = 1234;
    *reinterpret_cast<float*>(base + GetScriptingFieldOffset(Field("FieldHolder", "ratio"))) = 2.5f;

    // Ratio reads the value back through managed code, so the offset is checked against the
    // runtime's own field access and not just against the native write.
    ScriptingMethod ratio = FindScriptingMethod(TestClass("FieldHolder"), "Ratio", 0);
    ScriptingArguments none;
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = InvokeScriptingMethod(ratio, holder, none, &exception, 0);
    // Checked before unboxing, because an invocation that threw has no usable result.
    ASSERT_EQ(exception, nullptr);
    EXPECT_FLOAT_EQ(UnboxFloat(result), 2.5f);
    // The object header comes first: no field starts before 16 bytes.
    EXPECT_GE(GetScriptingFieldOffset(Field("FieldHolder", "number")), 16);
}

TEST_F(ScriptingFieldQueries, FieldAttributesAndEnumMessage)
{
    ScriptingClassPtr marker = TestClass("MarkerAttribute");
    EXPECT_TRUE(ScriptingFieldHasAttribute(Field("FieldHolder", "colour"), marker));
    EXPECT_FALSE(ScriptingFieldHasAttribute(Field("FieldHolder", "number"), marker));
    // The message gives the enum with its namespace but the declaring class by its bare name, and
    // the comparison is exact, punctuation included.
    EXPECT_EQ(FormatUnsupportedEnumFieldMessage(Field("FieldHolder", "colour")),
              "Unsupported enum type 'OrlenTests.Colour' used for field 'colour' in class 'FieldHolder'");
}

class ScriptingTypeQueries : public ScriptingBackendTest
{
};

TEST_F(ScriptingTypeQueries, TypeNamesClassesAndElementClasses)
{
    ScriptingTypePtr numbers = GetScriptingFieldType(Field("FieldHolder", "numbers"));
    EXPECT_EQ(TypeName(numbers), "System.Int32[]");
    // For an array type this query looks through to the element class, while the class of the type
    // itself, checked next, is the array class.
    EXPECT_EQ(GetScriptingTypeClassOrElementClass(numbers), CorlibClass("System", "Int32"));
    EXPECT_EQ(GetScriptingClassFromType(numbers), GetScriptingArrayClass(CorlibClass("System", "Int32"), 1));

    ScriptingTypePtr behaviour = GetScriptingFieldType(Field("FieldHolder", "behaviour"));
    EXPECT_EQ(TypeName(behaviour), "OrlenTests.BaseBehaviour");
    // A type that is not an array has no element to look through to, so the same query returns its
    // own class.
    EXPECT_EQ(GetScriptingTypeClassOrElementClass(behaviour), TestClass("BaseBehaviour"));
    // Going from class to type and back must end at the same class pointer.
    EXPECT_EQ(GetScriptingClassFromType(GetScriptingClassType(TestClass("BaseBehaviour"))), TestClass("BaseBehaviour"));
    EXPECT_EQ(GetScriptingTypeKind(GetScriptingClassType(TestClass("BaseBehaviour"))), kScriptingTypeClass);
}

TEST_F(ScriptingTypeQueries, EnumBaseTypeIsItsUnderlyingType)
{
    ScriptingTypePtr base = GetScriptingEnumBaseType(TestClass("Colour"));
    ASSERT_NE(base, nullptr);
    // The underlying type is an unsigned byte, which agrees with the array element size of 1
    // expected for Colour in the class size test.
    EXPECT_EQ(GetScriptingTypeKind(base), kScriptingTypeU1);
}

TEST_F(ScriptingTypeQueries, SystemTypeObjectsRoundTripAndAreNullSafe)
{
    ScriptingObjectPtr type = GetScriptingSystemTypeObject(TestClass("Pair"));
    ASSERT_NE(type, nullptr);
    // The runtime's type objects are instances of a class derived from System.Type, so the check
    // asks for a subclass and not for equality.
    EXPECT_TRUE(IsScriptingClassSubclassOf(GetScriptingObjectClass(type), CorlibClass("System", "Type")));
    EXPECT_EQ(GetScriptingClassFromSystemType(type), TestClass("Pair"));
    // Null passes through in both directions, so a missing class can be converted without a check
    // beforehand.
    EXPECT_EQ(GetScriptingSystemTypeObject(nullptr), nullptr);
    EXPECT_EQ(GetScriptingClassFromSystemType(nullptr), nullptr);
}
} // namespace
