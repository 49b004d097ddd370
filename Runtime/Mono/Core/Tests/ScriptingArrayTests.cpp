/*
 * Checks the native view of managed arrays against the runtime's own: header size, element
 * addresses, lengths, element sizes and array classes. Several tests work across the boundary: one
 * side fills an array, the other reads it, so a wrong offset or element size shows up as a wrong
 * sum or string. Arrays come either from native creation calls or from static methods of the
 * managed class Calls.
 */
#include <cstring>
#include "Runtime/Mono/Core/Tests/ScriptingRuntimeFixture.h"

namespace
{
class ScriptingArrays : public ScriptingBackendTest
{
};

TEST_F(ScriptingArrays, HeaderIsThirtyTwoBytesAsTheRuntimeLaysItOut)
{
    ScriptingArrayPtr bytes = NewScriptingArray(CorlibClass("System", "Byte"), 4);
    ScriptingArrayPtr references = NewScriptingArray(CorlibClass("System", "String"), 4);
    // Arrays of a value type and of a reference type must agree, since a single constant serves
    // for both.
    EXPECT_EQ(GetScriptingArrayHeaderSizeFromRuntime(bytes), kScriptingArrayHeaderSize);
    EXPECT_EQ(GetScriptingArrayHeaderSizeFromRuntime(references), kScriptingArrayHeaderSize);
    EXPECT_EQ(GetScriptingArrayElementPtr(bytes, 0, 1), reinterpret_cast<char*>(bytes) + 32);
    // The address is the header plus index times element size: 32 + 3 * 8 = 56 bytes from the
    // array's start.
    EXPECT_EQ(GetScriptingArrayElementPtr(bytes, 3, 8), reinterpret_cast<char*>(bytes) + 32 + 24);
}

TEST_F(ScriptingArrays, ElementsOfAManagedArrayAreReadAtTheirAddresses)
{
    ScriptingArrayPtr numbers = static_cast<ScriptingArrayPtr>(CallStatic("Calls", "MakeNumbers"));
    ASSERT_EQ(GetScriptingArrayLength(numbers), 3);
    EXPECT_EQ(GetScriptingArrayLengthRaw(numbers), 3);
    // The managed side supplies 10, 20, 30, so a wrong stride fails from the second element on.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(*static_cast<int*>(GetScriptingArrayElementPtr(numbers, i, sizeof(int))), 10 * (i + 1));
    // Classes are compared by pointer, so asking for the one-dimensional Int32 array class must
    // give the very class the array carries.
    EXPECT_EQ(GetScriptingObjectClass(numbers), GetScriptingArrayClass(CorlibClass("System", "Int32"), 1));
}

TEST_F(ScriptingArrays, NewArrayIsZeroedAndWritesAreSeenByManagedCode)
{
    ScriptingClassPtr intClass = CorlibClass("System", "Int32");
    ScriptingArrayPtr values = NewScriptingArray(intClass, GetScriptingClassArrayElementSize(intClass), 5);
    ASSERT_EQ(GetScriptingArrayLength(values), 5);
    for (int i = 0; i < 5; ++i)
    {
        // Each element is checked for zero before it is overwritten with 1 to 5; the managed sum
        // is then 1 + 2 + 3 + 4 + 5 = 15.
        EXPECT_EQ(*static_cast<int*>(GetScriptingArrayElementPtr(values, i, 4)), 0);
        *static_cast<int*>(GetScriptingArrayElementPtr(values, i, 4)) = i + 1;
    }
    ScriptingArguments arguments;
    arguments.AddArray(values);
    EXPECT_EQ(UnboxInt(CallStatic("Calls", "Sum", arguments)), 15);
}

TEST_F(ScriptingArrays, StringElementsAreReadAndWritten)
{
    ScriptingArrayPtr words = static_cast<ScriptingArrayPtr>(CallStatic("Calls", "MakeWords"));
    ASSERT_EQ(GetScriptingArrayLength(words), 3);
    EXPECT_EQ(ScriptingStringToUtf8(GetScriptingArrayStringElement(words, 0)), "alpha");
    // A null reference inside the array comes back as null, not as an empty string.
    EXPECT_EQ(GetScriptingArrayStringElement(words, 1), nullptr);
    EXPECT_EQ(*GetScriptingArrayStringElementPtr(words, 2), GetScriptingArrayStringElement(words, 2));

    SetScriptingArrayStringElement(words, 1, NewScriptingString("beta"));
    // A string is an object reference, so the general object setter must work on a string array as
    // well as the string setter used for element 1.
    SetScriptingArrayObjectElement(words, 2, NewScriptingString("delta"));
    ScriptingArguments arguments;
    arguments.AddArray(words);
    EXPECT_EQ(ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(CallStatic("Calls", "JoinWords", arguments))),
              "alpha|beta|delta");
}

TEST_F(ScriptingArrays, ValueTypeElementsUseTheirElementSize)
{
    ScriptingClassPtr pair = TestClass("Pair");
    const int size = GetScriptingClassArrayElementSize(pair);
    ScriptingArrayPtr pairs = NewScriptingArray(pair, size, 3);
    for (int i = 0; i < 3; ++i)
    {
        // Pair is written as two consecutive ints, which relies on its sequential layout and
        // 8-byte size.
        int* element = static_cast<int*>(GetScriptingArrayElementPtr(pairs, i, size));
        element[0] = i;
        element[1] = 10 * i;
    }
    // The runtime sees the same elements: box element 2 through its own copy and read it back.
    ScriptingObjectPtr boxed = BoxScriptingValue(pair, GetScriptingArrayElementPtr(pairs, 2, size));
    ScriptingArguments arguments;
    arguments.AddStruct(GetScriptingObjectUnboxedData(boxed));
    // Element 2 holds 2 and 10 * 2 = 20, hence 22.
    EXPECT_EQ(UnboxInt(CallStatic("Calls", "PairSum", arguments)), 22);
}

TEST_F(ScriptingArrays, TypeObjectElementsAndArrayClasses)
{
    ScriptingClassPtr typeClass = CorlibClass("System", "Type");
    ScriptingArrayPtr types = NewScriptingArray(typeClass, 2);
    SetScriptingArrayObjectElement(types, 0, GetScriptingSystemTypeObject(TestClass("Pair")));
    EXPECT_EQ(GetScriptingClassFromSystemType(GetScriptingArrayTypeElement(types, 0)), TestClass("Pair"));
    // Element 1 was not written, so the null it got at creation must pass through the type getter.
    EXPECT_EQ(GetScriptingArrayTypeElement(types, 1), nullptr);

    ScriptingClassPtr matrixClass = GetScriptingArrayClass(CorlibClass("System", "Int32"), 2);
    ASSERT_NE(matrixClass, nullptr);
    // The rank is part of an array class's identity: Int32[,] and Int32[] are different classes.
    EXPECT_NE(matrixClass, GetScriptingArrayClass(CorlibClass("System", "Int32"), 1));
}

TEST_F(ScriptingArrays, LengthOfNullArrayIsZero)
{
    // Callers may ask a null array for its length; the result is the same as for an array with no
    // elements.
    EXPECT_EQ(GetScriptingArrayLength(nullptr), 0);
    EXPECT_EQ(GetScriptingArrayLength(NewScriptingArray(CorlibClass("System", "Int32"), 0)), 0);
}
} // namespace
