/*
 * Looks methods up on the test classes by name, parameter count and flag bits, then checks which
 * one came back. A lookup answers with a ScriptingMethod value: IsNull tells that nothing matched,
 * and its method member is what the query functions and the virtual resolver take. Where overloads
 * share a name, CallFound invokes the pick and its returned integer tells which body ran. Other
 * tests compare the lookup with the full list of a class's methods, or read signatures, kinds and
 * attributes from what was found.
 */
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Mono/Core/Tests/ScriptingRuntimeFixture.h"

namespace
{
class ScriptingMethodSearch : public ScriptingBackendTest
{
protected:
    // The value the found instance method returns on a fresh object of its class.
    int CallFound(const char* className, ScriptingMethod method)
    {
        // A static method is invoked with a null target; an instance method needs a receiver, made
        // here without running its constructor. The class name must therefore be one whose
        // instances the method accepts.
        ScriptingObjectPtr target = IsScriptingMethodInstance(method.method) ? NewScriptingObject(TestClass(className)) : nullptr;
        ScriptingArguments arguments;
        // The argument count has to match the signature. Zeros will do because the callers look at
        // which overload ran, not at what it computes from its input; the helper fits only methods
        // whose parameters take an int.
        for (int i = 0; i < GetScriptingMethodParamCount(method.method); ++i)
            arguments.AddInt(0);
        ScriptingExceptionPtr exception = nullptr;
        ScriptingObjectPtr result = InvokeScriptingMethod(method, target, arguments, &exception, 0);
        // ASSERT_EQ returns without a value, so it cannot be used in a function that returns int.
        // The check goes on instead, and a null result is turned into -1, which no test here
        // expects.
        EXPECT_EQ(exception, nullptr);
        return result != nullptr ? UnboxInt(result) : -1;
    }
};

TEST_F(ScriptingMethodSearch, MethodDeclaredOnlyInBaseClassIsFoundWithAnyCount)
{
    // A count of -1 accepts any number of parameters. Update is searched on the derived class, yet
    // the method found names BaseBehaviour as its class: the declaring class is reported, not the
    // one the search began at.
    ScriptingMethod update = FindScriptingMethod(TestClass("DerivedBehaviour"), "Update", -1);
    ASSERT_FALSE(update.IsNull());
    EXPECT_EQ(update.auxiliary, 0u);
    EXPECT_EQ(GetScriptingMethodClass(update.method), TestClass("BaseBehaviour"));
    EXPECT_STREQ(GetScriptingMethodName(update.method), "Update");
}

TEST_F(ScriptingMethodSearch, ThisClassOnlyFlagStopsBeforeTheBaseClass)
{
    // Update sits in the base class and Start in DerivedBehaviour. The second lookup shows that
    // the flag merely ends the climb and does not refuse everything.
    EXPECT_TRUE(FindScriptingMethodWithFlags(TestClass("DerivedBehaviour"), "Update", -1, kScriptingMethodThisClassOnly).IsNull());
    EXPECT_FALSE(FindScriptingMethodWithFlags(TestClass("DerivedBehaviour"), "Start", -1, kScriptingMethodThisClassOnly).IsNull());
    // The hierarchy search takes no parameter count. The two calls differ only in the flag, so the
    // flag alone decides between absent and found.
    EXPECT_TRUE(FindScriptingMethodInHierarchy(TestClass("DerivedBehaviour"), "Update", kScriptingMethodThisClassOnly).IsNull());
    EXPECT_FALSE(FindScriptingMethodInHierarchy(TestClass("DerivedBehaviour"), "Update", 0).IsNull());
}

TEST_F(ScriptingMethodSearch, OverloadsAreChosenByParameterCount)
{
    struct Row
    {
        int count;
        int expectedParameters;
    };
    // Each row is the count asked for and the parameters of the overload expected. Of the
    // overloads with 0, 1 and 2 parameters, -1 settles on the one with 1.
    const Row rows[] = {{-1, 1}, {0, 0}, {1, 1}, {2, 2}};
    for (const Row& row : rows)
    {
        ScriptingMethod pick = FindScriptingMethod(TestClass("Overloads"), "Pick", row.count);
        ASSERT_FALSE(pick.IsNull()) << "count " << row.count;
        EXPECT_EQ(GetScriptingMethodParamCount(pick.method), row.expectedParameters) << "count " << row.count;
        // Pick returns its own parameter count, so the call confirms the signature: count 2 finds
        // the two-parameter overload, which is given two zeros and returns 2.
        EXPECT_EQ(CallFound("Overloads", pick), row.expectedParameters) << "count " << row.count;
    }
    // The count must match exactly; asking for 3 does not fall back to the two-parameter overload.
    EXPECT_TRUE(FindScriptingMethod(TestClass("Overloads"), "Pick", 3).IsNull());
}

TEST_F(ScriptingMethodSearch, FlagBitsFilterStaticInstanceAndParameterMethods)
{
    struct Row
    {
        int flags;
        int expectedResult; // Mixed(int) is static and returns 10, Mixed() is an instance method returning 11
    };
    // Each flag removes candidates. Refusing statics drops Mixed(int) and leaves 11, refusing
    // instance methods drops Mixed() and leaves 10, and refusing parameters drops Mixed(int)
    // again. With no flags the static overload wins.
    const Row rows[] = {
        {0, 10},
        {kScriptingMethodRefuseStatic, 11},
        {kScriptingMethodRefuseInstance, 10},
        {kScriptingMethodRefuseParameters, 11},
    };
    for (const Row& row : rows)
    {
        ScriptingMethod mixed = FindScriptingMethodWithFlags(TestClass("Overloads"), "Mixed", -1, row.flags);
        ASSERT_FALSE(mixed.IsNull()) << "flags " << row.flags;
        EXPECT_EQ(CallFound("Overloads", mixed), row.expectedResult) << "flags " << row.flags;
    }
    // Flag bits add up: the first refuses Mixed() and the second Mixed(int), so no candidate is
    // left.
    EXPECT_TRUE(FindScriptingMethodWithFlags(TestClass("Overloads"), "Mixed", -1,
                                             kScriptingMethodRefuseInstance | kScriptingMethodRefuseParameters)
                    .IsNull());
}

TEST_F(ScriptingMethodSearch, OpenGenericMethodIsSkipped)
{
    // Two methods are named Generic. One with unbound type parameters cannot be invoked, so the
    // lookup has to pass over it and return the ordinary one, which gives 21.
    ScriptingMethod generic = FindScriptingMethod(TestClass("Overloads"), "Generic", -1);
    ASSERT_FALSE(generic.IsNull());
    EXPECT_FALSE(IsScriptingMethodGeneric(generic.method));
    EXPECT_EQ(CallFound("Overloads", generic), 21);

    // Collecting does list the open generic method. Without this half the lookup above could
    // succeed simply because there was nothing to skip.
    std::vector<ScriptingMethod> methods;
    CollectScriptingClassMethods(TestClass("Overloads"), methods);
    int openGenerics = 0;
    for (const ScriptingMethod& method : methods)
    {
        if (std::strcmp(GetScriptingMethodName(method.method), "Generic") == 0 && IsScriptingMethodGeneric(method.method))
        {
            ++openGenerics;
            // An open definition has no type arguments bound yet, so it counts as generic but not
            // as inflated.
            EXPECT_FALSE(IsScriptingMethodInflated(method.method));
        }
    }
    EXPECT_EQ(openGenerics, 1);
}

TEST_F(ScriptingMethodSearch, MissingNameGivesAbsentMethod)
{
    // Absence is an ordinary value with auxiliary at zero, not an error, so callers must test
    // IsNull before using the method member.
    ScriptingMethod missing = FindScriptingMethod(TestClass("DerivedBehaviour"), "NoSuchMethod", -1);
    EXPECT_TRUE(missing.IsNull());
    EXPECT_EQ(missing.auxiliary, 0u);
    // Names compare byte for byte.
    EXPECT_TRUE(FindScriptingMethod(TestClass("DerivedBehaviour"), "update", -1).IsNull());
}

TEST_F(ScriptingMethodSearch, DeclaredMethodsAreCollectedInDeclarationOrder)
{
    std::vector<ScriptingMethod> methods;
    CollectScriptingClassMethods(TestClass("Overloads"), methods);
    std::vector<std::string> names;
    for (const ScriptingMethod& method : methods)
    {
        EXPECT_EQ(method.auxiliary, 0u);
        // Where the compiler puts the implicit constructor is its own choice.
        if (std::strcmp(GetScriptingMethodName(method.method), ".ctor") != 0)
            names.push_back(GetScriptingMethodName(method.method));
    }
    // Exactly one entry was left out above, the constructor. A second one, or none, would break
    // this sum even if the names matched.
    EXPECT_EQ(methods.size(), names.size() + 1);
    // Overloads are separate entries, hence three of Pick and two of Mixed, and the open generic
    // method is counted among the two named Generic.
    const std::vector<std::string> expected = {"Pick", "Pick", "Pick", "Mixed", "Mixed", "Generic", "Generic", "Marked"};
    EXPECT_EQ(names, expected);
}

TEST_F(ScriptingMethodSearch, MethodQueriesReportSignatureAndKind)
{
    ScriptingMethod scale = FindScriptingMethod(TestClass("Calls"), "Scale", 2);
    ASSERT_FALSE(scale.IsNull());
    EXPECT_FALSE(IsScriptingMethodInstance(scale.method));
    EXPECT_EQ(GetScriptingTypeKind(GetScriptingMethodParamType(scale.method, 0)), kScriptingTypeR4);
    EXPECT_EQ(GetScriptingTypeKind(GetScriptingMethodParamType(scale.method, 1)), kScriptingTypeI4);
    // Scale has parameters 0 and 1. An index equal to the parameter count is out of range and
    // answers null, so callers can detect the end.
    EXPECT_EQ(GetScriptingMethodParamType(scale.method, 2), nullptr);
    EXPECT_EQ(GetScriptingTypeKind(GetScriptingMethodReturnType(scale.method)), kScriptingTypeR4);

    ScriptingMethod nothing = FindScriptingMethod(TestClass("Calls"), "Nothing", 0);
    // A method that returns nothing still has a return type, whose kind is void; it is not
    // reported as null.
    EXPECT_EQ(GetScriptingTypeKind(GetScriptingMethodReturnType(nothing.method)), kScriptingTypeVoid);
    EXPECT_TRUE(IsScriptingMethodInstance(FindScriptingMethod(TestClass("BaseBehaviour"), "Update", 0).method));
}

TEST_F(ScriptingMethodSearch, VirtualMethodResolvesToTheObjectsOverride)
{
    // Speak is looked up on the base class on purpose: the object's own class, not the class of
    // the method passed in, must decide the result.
    ScriptingMethod speak = FindScriptingMethod(TestClass("BaseBehaviour"), "Speak", 0);
    ScriptingObjectPtr derived = NewScriptingObject(TestClass("DerivedBehaviour"));
    ScriptingMethod resolved = GetScriptingVirtualMethod(derived, speak.method);
    ASSERT_FALSE(resolved.IsNull());
    EXPECT_EQ(resolved.auxiliary, 0u);
    EXPECT_EQ(GetScriptingMethodClass(resolved.method), TestClass("DerivedBehaviour"));

    // The same resolution works from an interface method, which leads to the method of the class
    // that implements it.
    ScriptingMethod value = FindScriptingMethod(TestClass("IThing"), "Value", 0);
    ScriptingMethod implementation = GetScriptingVirtualMethod(NewScriptingObject(TestClass("ConcreteThing")), value.method);
    EXPECT_EQ(GetScriptingMethodClass(implementation.method), TestClass("ConcreteThing"));
}

TEST_F(ScriptingMethodSearch, AttributesOnClassesAndMethodsAreSeen)
{
    ScriptingClassPtr marker = TestClass("MarkerAttribute");
    // The base class lacks the marker that its derived class carries, and Pick lacks the one on
    // Marked in the same class, so an attribute is seen only where it was applied.
    EXPECT_TRUE(ScriptingClassHasAttribute(TestClass("DerivedBehaviour"), marker));
    EXPECT_FALSE(ScriptingClassHasAttribute(TestClass("BaseBehaviour"), marker));
    EXPECT_TRUE(ScriptingMethodHasAttribute(FindScriptingMethod(TestClass("Overloads"), "Marked", 0).method, marker));
    EXPECT_FALSE(ScriptingMethodHasAttribute(FindScriptingMethod(TestClass("Overloads"), "Pick", 0).method, marker));
}
} // namespace
