/*
 * Checks how the fields of a managed class become a flat list of transfer commands, and how such
 * lists are cached for a script. Most tests build a list directly and compare the names
 * DescribeCommands gives; a name such as c{1} is a field whose one element command follows it in
 * the same list. Errors met while building are collected by a LogCapture and counted, which also
 * shows how often a build ran. The cache tests ask for lists through a MonoScriptCache and compare
 * pointers, in the end from two threads at once.
 */
#include <atomic>
#include <thread>
#include <gmock/gmock.h>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Mono/Core/Serialization/ScriptCommandListCache.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldLinearRead.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldLinearWrite.h"
#include "Runtime/Mono/Core/Tests/ScriptFieldTestFixture.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Platform/Threads/PlatformThread.h"

using ::testing::ElementsAre;

namespace
{
const char* const kDepthMessage =
    "Serialization depth limit exceeded at 'OrlenTests.ScriptFields::Depth8'. There may be an object composition cycle in one "
    "or more of your serialized classes.";
const char* const kLongEnumMessage =
    "Unsupported enum type 'OrlenTests.ScriptFields.LongEnum' used for field 'longEnum' in class 'FilterScript'";

class ScriptFieldCommandListTest : public ScriptFieldTest
{
protected:
    // Builds a fresh list for one kind of transfer and goes round the cache, so each call repeats
    // the work and its error messages.
    template<class Kind>
    ScriptFieldCommandList Build(const char* className)
    {
        ScriptFieldCommandList list;
        BuildScriptFieldCommands<Kind>(ScriptClass(className), GetCommonScriptingClasses(), list);
        return list;
    }

    // Returns the first command with this field name, or null. Nested commands are searched too,
    // so a name used in several classes gives the earliest. The pointer leads into the list, which
    // must outlive it and must not be a temporary.
    static const ScriptFieldCommand* FindCommand(const ScriptFieldCommandList& list, const char* name)
    {
        for (const ScriptFieldCommand& command : list.commands)
        {
            // The null check has to come first: a command may have no field name, and a
            // std::string cannot be made from null.
            if (command.info.fieldName != nullptr && std::string(command.info.fieldName) == name)
                return &command;
        }
        return nullptr;
    }
};

TEST_F(ScriptFieldCommandListTest, FilterKeepsPublicAndSerializeFieldAndRefusesTheRest)
{
    // Takes in the error that the Int64 enum of this class causes on each build.
    LogCapture log;
    const ScriptFieldCommandList list = Build<LinearWrite>("FilterScript");
    // Private, protected, static, const, read-only, not-serialised and delegate fields are gone; a
    // dictionary passes the filter but no family takes it; the self-typed field is an engine
    // reference; the Int64 enum and a subclass of a special type get no command.
    EXPECT_THAT(DescribeCommands(list),
                ElementsAre("publicField", "serializedPrivate", "selfTyped", "byteEnum", "intEnum", "flag", "letter", "reference"));
}

TEST_F(ScriptFieldCommandListTest, UnsupportedEnumIsReportedOnEveryBuild)
{
    LogCapture log;
    Build<LinearWrite>("FilterScript");
    Build<LinearRead>("FilterScript");
    // One message from each of the two builds: nothing remembers that the field was already
    // reported.
    EXPECT_EQ(log.Count(kLongEnumMessage), 2);
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_EQ(log.Entries()[0].mode, kLogModeError);
    EXPECT_EQ(log.Entries()[0].line, 190);
    // This error is tied to no object, whereas the depth error further down carries the script's
    // instance ID.
    EXPECT_EQ(log.Entries()[0].instanceID, 0);
}

TEST_F(ScriptFieldCommandListTest, FieldInfoCarriesOffsetsTypeNamesAndMetaFlags)
{
    LogCapture log;
    const ScriptFieldCommandList list = Build<LinearRead>("FilterScript");
    // All rows share 0x800; flag adds 0x100 and letter adds 0x2000000. An enum keeps its own type
    // name and the value type kind instead of those of its underlying integer.
    struct Row
    {
        const char* field;
        const char* typeName;
        int typeKind;
        uint32_t metaFlags;
    } rows[] = {
        {"publicField", "Int32", kScriptingTypeI4, 0x800},
        {"flag", "Boolean", kScriptingTypeBoolean, 0x900},
        {"letter", "Char", kScriptingTypeChar, 0x2000800},
        {"byteEnum", "ByteEnum", kScriptingTypeValueType, 0x800},
        {"reference", "Transform", kScriptingTypeClass, 0x800},
    };
    for (const Row& row : rows)
    {
        const ScriptFieldCommand* command = FindCommand(list, row.field);
        ASSERT_NE(command, nullptr) << row.field;
        EXPECT_STREQ(command->info.typeName, row.typeName) << row.field;
        EXPECT_EQ(command->info.typeKind, row.typeKind) << row.field;
        EXPECT_EQ(command->info.metaFlags, row.metaFlags) << row.field;
        // Compared with the offset the runtime reports, so the test does not depend on how the
        // class is laid out.
        EXPECT_EQ(command->info.fieldOffset, GetScriptingFieldOffset(GetScriptingFieldFromName(ScriptClass("FilterScript"), row.field))) << row.field;
        // Holds because no row is an array. For an array the value class is that of the elements,
        // as the nesting test shows.
        EXPECT_EQ(command->info.valueClass, command->info.fieldClass) << row.field;
    }
}

TEST_F(ScriptFieldCommandListTest, SerializePrivateVariablesListsPrivateButNotStaticFields)
{
    EXPECT_THAT(DescribeCommands(Build<LinearWrite>("PrivateVariablesScript")), ElementsAre("hiddenButListed"));
}

TEST_F(ScriptFieldCommandListTest, BaseClassFieldsComeFirstMostBasicFirst)
{
    EXPECT_THAT(DescribeCommands(Build<LinearRead>("LeafScript")), ElementsAre("baseValue", "middleValue", "leafValue"));
}

TEST_F(ScriptFieldCommandListTest, EngineObjectClassMayReferenceItsOwnType)
{
    const ScriptFieldCommandList list = Build<LinearWrite>("SelfReferencingObject");
    // The name has no braces: a reference to an engine object is a single command without element
    // commands, so a class that refers to itself does not nest without end.
    EXPECT_THAT(DescribeCommands(list), ElementsAre("other"));
}

TEST_F(ScriptFieldCommandListTest, NestedClassesAndArraysOfThemCarryTheirElementCommands)
{
    const ScriptFieldCommandList list = Build<LinearRead>("NestingScript");
    // Not nested: a struct without the Serializable flag, an abstract class, a class-library
    // struct, arrays of arrays and lists of lists.
    EXPECT_THAT(DescribeCommands(list), ElementsAre("nestedStruct{2}", "x", "s", "nestedClass{2}", "number", "label",
                                                    "nestedArray{2}", "number", "label", "nestedList{2}", "x", "s"));
    const ScriptFieldCommand* nestedArray = FindCommand(list, "nestedArray");
    ASSERT_NE(nestedArray, nullptr);
    EXPECT_STREQ(nestedArray->elementClassName, "NestedClass");
    EXPECT_EQ(nestedArray->info.valueClass, ScriptClass("NestedClass"));
    // An array command has two handlers: handler takes the array field as a whole, and
    // elementHandler deals with the nested class elements.
    EXPECT_EQ(nestedArray->elementHandler, GetScriptFieldKindTable<LinearRead>().nestedClassArrayCommand);
    EXPECT_EQ(nestedArray->handler, GetScriptFieldKindTable<LinearRead>().arrayFieldCommand);
}

TEST_F(ScriptFieldCommandListTest, CallbackCommandsSurroundTheFields)
{
    const ScriptFieldCommandList list = Build<LinearRead>("ExampleScript");
    EXPECT_THAT(DescribeCommands(list), ElementsAre("before", "a", "b", "c{1}", "x", "after"));
    const ScriptFieldCommand* b = FindCommand(list, "b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->elementHandler, GetScriptFieldKindTable<LinearRead>().arrayElementHandlers[kScriptFieldString]);
    EXPECT_FALSE(list.commands[0].method.IsNull());
    // Index 5 is the closing callback because x, the element command of c, takes slot 4 of the
    // same list. Unlike field commands, the first and last entries carry a method to call.
    EXPECT_FALSE(list.commands[5].method.IsNull());
}

TEST_F(ScriptFieldCommandListTest, DepthLimitDropsClassAndArrayFieldsAtDepthEightAndReportsOncePerBuild)
{
    LogCapture log;
    const ScriptFieldCommandList list = Build<LinearWrite>("DepthScript");
    // Two root fields run into the limit, yet there is one message; the flag in the list records
    // that it has been reported.
    EXPECT_TRUE(list.depthErrorReported);
    EXPECT_EQ(log.Count(kDepthMessage), 1);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].mode, kLogModeError);
    EXPECT_EQ(log.Entries()[0].line, 67);
    EXPECT_EQ(log.Entries()[0].instanceID, kMonoScriptInstanceID);

    const std::vector<std::string> names = DescribeCommands(list);
    // One chain per root field: depth 1 … 7 nest, Depth8 keeps only its plain fields.
    const std::vector<std::string> chain = {"v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8", "text8", "position8", "enum8", "numbers7"};
    // Names with braces stand for the nesting fields. Dropping them leaves the plain fields, which
    // can be compared without counting the element commands at every depth.
    std::vector<std::string> plainNames;
    for (const std::string& name : names)
    {
        if (name.find('{') == std::string::npos)
            plainNames.push_back(name);
    }
    // numbers7 closes the chain because the fields of Depth8 are listed inside a field of depth 7
    // that comes before it. The script has two root fields, so the 12 names are expected twice, 24
    // in all.
    std::vector<std::string> expected = chain;
    expected.insert(expected.end(), chain.begin(), chain.end());
    EXPECT_EQ(plainNames, expected);
}

TEST_F(ScriptFieldCommandListTest, CacheBuildsEveryCachedKindOnceAndNeverCachesSwappedReads)
{
    LogCapture log;
    // DepthScript is used because building it logs an error, which makes the number of cache
    // builds visible.
    MonoScriptCache scriptCache(ScriptClass("DepthScript"));
    const ScriptFieldCommandArray* read = GetCachedScriptFieldCommands(&scriptCache, {kScriptTransferLinearRead, 0}, false);
    const ScriptFieldCommandArray* write = GetCachedScriptFieldCommands(&scriptCache, {kScriptTransferLinearWrite, 0}, false);
    ASSERT_NE(read, nullptr);
    ASSERT_NE(write, nullptr);
    // Each kind has its own array, and asking again for the same kind returns the same pointer.
    EXPECT_NE(read, write);
    EXPECT_EQ(GetCachedScriptFieldCommands(&scriptCache, {kScriptTransferLinearRead, 0}, false), read);
    // Null means there is no cached list for this kind, so a caller has to be ready for it. A
    // missing script cache gives null as well.
    EXPECT_EQ(GetCachedScriptFieldCommands(&scriptCache, {kScriptTransferLinearReadSwapped, 0}, false), nullptr);
    EXPECT_EQ(GetCachedScriptFieldCommands(nullptr, {kScriptTransferLinearRead, 0}, false), nullptr);
    // One cache build over all kinds gives the depth message once.
    EXPECT_EQ(log.Count(kDepthMessage), 1);
    // Reading and writing cover the same fields, so the two lists have the same length even where
    // the depth limit cut them.
    EXPECT_EQ(read->size(), write->size());
}

TEST_F(ScriptFieldCommandListTest, ObjectHeaderSizeMatchesTheRuntime)
{
    // The literal supplies the four bytes of an Int32. Their value does not matter, since only the
    // distance from the object to its data is measured.
    ScriptingObjectPtr boxed = BoxScriptingValue(CorlibClass("System", "Int32"), "\1\0\0\0");
    EXPECT_EQ(static_cast<char*>(GetScriptingObjectUnboxedData(boxed)) - reinterpret_cast<char*>(boxed), kScriptingObjectHeaderSize);
}

class ScriptFieldCacheConcurrentTest : public ScriptFieldTest
{
};

TEST_F(ScriptFieldCacheConcurrentTest, TwoThreadsRacingForTheFirstCacheUseOneInstalledCache)
{
    // A race depends on timing, so it is tried eight times, each with a new MonoScriptCache whose
    // first build is still to come.
    for (int round = 0; round < 8; ++round)
    {
        MonoScriptCache scriptCache(ScriptClass("NestingScript"));
        std::atomic<int> ready{0};
        const ScriptFieldCommandArray* seen[2] = {};
        auto race = [&](int index) {
            // A native thread has to be attached to the runtime before it works with managed
            // classes, and it detaches itself before it ends.
            ScriptingThreadPtr thread = AttachScriptingThread(GetScriptingDomain());
            // Each thread reports in and spins until both have arrived. Attaching is over by then,
            // so the two lookups start as close together as possible.
            ready.fetch_add(1);
            while (ready.load() < 2)
            {
            }
            // Each thread writes its own slot, so no lock is needed; the main thread reads them
            // after both joins.
            seen[index] = GetCachedScriptFieldCommands(&scriptCache, {kScriptTransferLinearWrite, 0}, false);
            DetachScriptingThread(thread);
        };
        plat::PlatformThread first, second;
        first.Start([&] { race(0); });
        second.Start([&] { race(1); });
        // The threads use locals of this round by reference, so both must end before the round
        // does.
        first.Join();
        second.Join();
        ASSERT_NE(seen[0], nullptr);
        // Even if both threads built a cache, they must end up with the same installed one, and a
        // later lookup has to return it too.
        EXPECT_EQ(seen[0], seen[1]);
        EXPECT_EQ(GetCachedScriptFieldCommands(&scriptCache, {kScriptTransferLinearWrite, 0}, false), seen[0]);
    }
}
} // namespace
