/*
 * Checks how MonoScript objects are stored, read back and linked to their managed classes. The
 * storage tests compare the written bytes with a stream built by hand, then read that stream in
 * both byte orders and through a stored type tree. OldMonoScript produces version 1 data for the
 * upgrade path. The linking tests use classes of the test assembly and follow a script from
 * unlinked to sharing a cache, or to the result for a missing class. Scripts made by NewScript
 * belong to the test that made them and end with DestroyObject.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/MonoScript/MonoScript.h"
#include "Runtime/Mono/Core/MonoScriptCache/MonoScriptCache.h"
#include "Runtime/Mono/Core/ScriptingManager/MonoManager.h"
#include "Runtime/Mono/Core/Tests/ScriptingRuntimeFixture.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"

namespace
{
class MonoScriptTest : public ScriptingBackendTest
{
protected:
    // The reads through a stored type tree need these tables, so they are registered once before
    // the first test of the suite.
    static void SetUpTestSuite() { RegisterMatchingReadTables(); }

    static MonoScript* NewScript()
    {
        return static_cast<MonoScript*>(CreateObjectOfClass(MonoScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    }
};

Hash128 CountingHash()
{
    Hash128 hash;
    // Sixteen different values, 0x10 to 0x1F, so that a byte moved by swapping or a wrong offset
    // shows up in the comparison.
    for (int i = 0; i < 16; ++i)
        hash.bytes[i] = static_cast<uint8_t>(0x10 + i);
    return hash;
}

// The name, execution order, the sixteen hash bytes as they lie, three strings and the flag.
std::vector<uint8_t> MonoScriptStream(int32_t order, const Hash128& hash, bool swapped)
{
    ByteBuilder bytes(swapped);
    // Each string is its length as a 32-bit integer, the characters without a terminator, then
    // padding. "Mover" has the length 5, and only that length depends on the byte order.
    auto text = [&bytes](const char* value) { bytes.I32(static_cast<int32_t>(std::strlen(value))).Text(value).Pad(); };
    text("Mover");
    bytes.I32(order);
    // Written byte by byte, so the swapped setting of the builder leaves the hash alone while it
    // reverses the execution order before it.
    for (uint8_t byte : hash.bytes)
        bytes.U8(byte);
    text("Mover");
    text("Game.Logic");
    text("Assembly-CSharp.dll");
    bytes.U8(1);
    return bytes.Bytes();
}

// A script as data of type version 1 stored it: its assembly named by an identifier.
class OldMonoScript : public Object
{
public:
    // The same class name as the current type, so the stored data looks like an older MonoScript
    // to the reader.
    static constexpr const char* kClassName = "MonoScript";
    OldMonoScript() : Object(kMemDefault, kCreateObjectFromNonMainThread) {}

    LabelledString m_Name = "Mover";
    LabelledString m_ClassName = "Mover";
    LabelledString m_Namespace = "Game";
    LabelledString m_AssemblyIdentifier;

    template<class Kind>
    void Transfer(Kind& transfer)
    {
        // The version goes into the stored tree. Together with the m_AssemblyIdentifier field it
        // is what sets this data apart from the current layout, which is version 4 and has
        // m_AssemblyName instead.
        transfer.SetVersion(1);
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_ClassName, "m_ClassName");
        transfer.Transfer(m_Namespace, "m_Namespace");
        transfer.Transfer(m_AssemblyIdentifier, "m_AssemblyIdentifier");
    }
    ORLEN_DECLARE_TRANSFER_SLOTS;
};
ORLEN_IMPLEMENT_TRANSFER_SLOTS(OldMonoScript)
} // namespace

TEST_F(MonoScriptTest, IsClass115BelowTextAssetWithItsStoredLayout)
{
    EXPECT_STREQ(ClassNameOfID(115), "MonoScript");
    EXPECT_EQ(BaseClassIDOf(115), 49);
    MonoScript* script = NewScript();
    std::vector<std::string> fields;
    TypeTree tree;
    BuildTypeTreeOfObject(*script, tree, 0);
    EXPECT_EQ(tree.Root().GetNode()->version, 4);
    // Only the direct children of the root are walked, so the inner nodes of strings and of the
    // hash do not appear in the list.
    for (TypeTreeIterator field = tree.Root().FirstChild(); !field.IsNull(); field = field.NextSibling())
        fields.push_back(std::string(field.Name()) + " " + field.Type());
    const std::vector<std::string> expected = {"m_Name string", "m_ExecutionOrder int", "m_PropertiesHash Hash128",
                                               "m_ClassName string", "m_Namespace string", "m_AssemblyName string",
                                               "m_IsEditorScript bool"};
    EXPECT_EQ(fields, expected);
    DestroyObject(script);
}

TEST_F(MonoScriptTest, TheFieldsRoundTripAndTheHashBytesAreNeverSwapped)
{
    MonoScript* source = NewScript();
    source->SetName("Mover");
    source->Init("", "Mover", "Game.Logic", "Assembly-CSharp.dll", true);
    source->SetExecutionOrder(-250);
    source->SetPropertiesHash(CountingHash());
    // Compares whole streams, so the order of fields, the padding and the single byte of the flag
    // at the end must all match.
    EXPECT_EQ(WriteObjectStream(*source), MonoScriptStream(-250, CountingHash(), false));

    // -250 is 0xFFFFFF06; with its bytes reversed it would read as 0x06FFFFFF. A reader that
    // forgets to swap the integer, or swaps the hash as well, therefore fails one of the two
    // passes.
    for (bool swapped : {false, true})
    {
        MonoScript* read = NewScript();
        const std::vector<uint8_t> stream = MonoScriptStream(-250, CountingHash(), swapped);
        // The returned position must equal the stream size: a reader that skips a field or pads
        // wrongly ends elsewhere even if the values before it are right.
        const uint64_t end = swapped ? ReadObjectStream<LinearReadSwapped>(*read, stream) : ReadObjectStream<LinearRead>(*read, stream);
        EXPECT_EQ(end, stream.size());
        EXPECT_EQ(read->GetExecutionOrder(), -250) << swapped;
        EXPECT_EQ(read->GetPropertiesHash(), CountingHash()) << swapped;
        EXPECT_EQ(ToStdString(read->GetNameSpace()), "Game.Logic");
        EXPECT_TRUE(read->IsEditorScript());
        DestroyObject(read);
    }
    // The same object once more, this time read by matching fields against the type tree stored
    // with the bytes.
    const StoredObject stored = StoreObject(*source);
    MonoScript* matched = NewScript();
    EXPECT_EQ(ReadStoredObject(*matched, stored.tree, stored.bytes), stored.bytes.size());
    EXPECT_EQ(matched->GetPropertiesHash(), CountingHash());
    EXPECT_EQ(ToStdString(matched->GetAssemblyName()), "Assembly-CSharp.dll");
    RecordingRemapFunctor functor;
    RemapObject(*source, functor, true);
    // No visit means that the remap pass finds no object references in a script.
    EXPECT_TRUE(functor.visits.empty());
    DestroyObject(matched);
    DestroyObject(source);
}

TEST_F(MonoScriptTest, OldAssemblyIdentifiersAreMappedToAssemblyNames)
{
    struct Row
    {
        const char* identifier;
        const char* assemblyName;
        const char* nameSpace;
    };
    // The old object stores the namespace "Game" in every row. The first two rows show that their
    // identifiers replace it along with choosing the assembly; the third ends with "Game" and an
    // assembly name built around it.
    const Row rows[] = {
        {"Orlen Engine Special", "OrlenEngine.dll", "OrlenEngine"},
        {"Orlen Editor Special", "OrlenEditor.dll", "OrlenEditor"},
        {"Game", "Assembly - Game.dll", "Game"},
    };
    for (const Row& row : rows)
    {
        OldMonoScript old;
        old.m_AssemblyIdentifier = row.identifier;
        const StoredObject stored = StoreObject(old);
        MonoScript* read = NewScript();
        ReadStoredObject(*read, stored.tree, stored.bytes);
        EXPECT_EQ(ToStdString(read->GetAssemblyName()), row.assemblyName);
        EXPECT_EQ(ToStdString(read->GetNameSpace()), row.nameSpace);
        EXPECT_EQ(ToStdString(read->GetScriptClassName()), "Mover");
        DestroyObject(read);
    }
}

TEST_F(MonoScriptTest, FullClassNamesDeclaredNamesAndUnlinkedScripts)
{
    struct Row
    {
        const char* nameSpace;
        std::string fullName;
    };
    // An empty namespace must give "Mover" alone, without a leading dot; otherwise the namespace
    // and the class are joined by one.
    for (const Row& row : {Row{"", "Mover"}, Row{"Game.Logic", "Game.Logic.Mover"}})
    {
        MonoScript* script = NewScript();
        script->Init("text", "Mover", row.nameSpace, "Assembly-CSharp.dll", false);
        EXPECT_EQ(script->GetScriptFullClassName(), row.fullName);
        EXPECT_EQ(ToStdString(script->GetDeclaredName()), "Mover");
        // Never linked: not yet classified.
        EXPECT_EQ(script->GetScriptType(), -1);
        EXPECT_EQ(script->GetClass(), nullptr);
        EXPECT_EQ(ScriptTypeErrorMessage(script->GetScriptType(), "Mover"), "The class named 'Mover' is not yet initialized!");
        DestroyObject(script);
    }
}

TEST_F(MonoScriptTest, ScriptsOfOneClassShareTheCacheAndAMissingClassGetsTheMissingCache)
{
    MonoScript* first = CreateMonoScriptForClass(TestClass("BaseMover"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ToStdString(first->GetAssemblyName()), "OrlenMonoTestScripts.dll");
    EXPECT_EQ(first->GetScriptFullClassName(), "OrlenTests.BaseMover");
    EXPECT_EQ(first->GetClass(), TestClass("BaseMover"));
    EXPECT_EQ(first->GetScriptType(), 0);
    // Looked up before the second script of the same class exists, so there is only one candidate
    // made by this test.
    EXPECT_EQ(GetMonoManager()->FindMonoScriptByClass(TestClass("BaseMover")), first);

    MonoScript* second = NewScript();
    second->Init("", "BaseMover", "OrlenTests", "OrlenMonoTestScripts.dll", false);
    // This call alone must leave the cache null. Linking happens in AwakeAfterLoadThreaded, which
    // is why the test makes the two calls separately and looks at the cache in between.
    second->AwakeAfterLoad(kAwakeLoadedFromFile);
    EXPECT_EQ(second->GetScriptCache(), nullptr) << "a loaded script links on the loading thread";
    second->AwakeAfterLoadThreaded();
    EXPECT_EQ(second->GetScriptCache(), first->GetScriptCache());
    // Taken before the first script goes. The cache must outlive that script because the second
    // one still uses it, and reading the class afterwards goes through the same cache.
    const MonoScriptCache* shared = first->GetScriptCache();
    DestroyObject(first);
    EXPECT_EQ(second->GetScriptCache(), shared);
    EXPECT_EQ(second->GetClass(), TestClass("BaseMover"));

    MonoScript* missing = NewScript();
    missing->Init("", "NoSuchScript", "OrlenTests", "OrlenMonoTestScripts.dll", false);
    // Links directly, without the awake calls. The type then moves from the unlinked -1 to -7 for
    // a class that cannot be found, while a usable script such as the first one has 0.
    missing->Relink();
    EXPECT_EQ(missing->GetScriptType(), -7);
    EXPECT_EQ(missing->GetClass(), nullptr);
    DestroyObject(missing);
    DestroyObject(second);
}
