/*
 * Checks how a script class is turned into a cache: its key and hash, its script type, and the
 * table of methods that fill the named slots and the engine message slots. Each test builds caches
 * from small classes in the test assembly and compares the filled slots and the exact messages
 * logged for refused methods. Signatures are judged while the cache is built, so a log capture has
 * to start before the cache is made. The last test follows the reference count that decides when a
 * shared cache is dropped.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Hashes/MurmurHash.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/MonoScriptCache/MonoScriptCache.h"
#include "Runtime/Mono/Core/ScriptingManager/MonoManager.h"
#include "Runtime/Mono/Core/Tests/ScriptManagerTestSupport.h"
#include "Runtime/Mono/Core/Tests/ScriptingRuntimeFixture.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
class MonoScriptCacheTest : public ScriptingBackendTest
{
protected:
    // The message table has to exist before any cache is built or MessageSlot is called, as both
    // the size of a method table and the message indices come from it.
    static void SetUpTestSuite() { EnsureMessageDispatchTableForScripts(); }

    // A freshly built cache of the class (every test builds its own, reporting its problems
    // again), retained while the test runs.
    struct HeldCache
    {
        // A new cache starts with one reference, the registry's, and this adds the holder's. When
        // the last holder releases, the cache leaves the registry, so the next test builds it anew
        // and its messages are logged again.
        explicit HeldCache(ScriptingClassPtr klass) : cache(GetOrCreateMonoScriptCache(klass, nullptr)) { RetainMonoScriptCache(*cache); }
        ~HeldCache() { ReleaseMonoScriptCache(*cache); }
        MonoScriptCache* cache;
        MonoScriptCache* operator->() const { return cache; }
    };

    static int MessageSlot(const char* name)
    {
        // Engine messages come after the named slots in the same table: message index 3 is found
        // at kScriptNamedSlotCount + 3. The name must be one the table knows.
        return kScriptNamedSlotCount + GetMessageDispatchTable()->FindMessageIndex(name);
    }
    static const char* DeclaringClassName(ScriptingMethod method)
    {
        // Names the class that declares the method, which for an inherited method is the base
        // class and not the class of the cache.
        return GetScriptingClassName(GetScriptingMethodClass(method.method));
    }
};
} // namespace

TEST_F(MonoScriptCacheTest, TheKeyIsAssemblyNamespaceAndNestedNameHashedWithTheSeed)
{
    struct Row
    {
        ScriptingClassPtr klass;
        std::string key;
    };
    ScriptingClassPtr inner = nullptr;
    std::vector<ScriptingClassPtr> classes;
    CollectScriptingImageClasses(GetTestScriptImage(), classes);
    // The short name "Inner" does not say where a class is nested, so the declaring type is
    // compared as well.
    for (ScriptingClassPtr klass : classes)
        if (std::string(GetScriptingClassName(klass)) == "Inner" && GetScriptingClassDeclaringType(klass) == TestClass("KeyOuter"))
            inner = klass;
    ASSERT_NE(inner, nullptr);
    // A key is assembly, namespace and class name joined by colons, with the assembly's name
    // lacking its ".dll". A nested class has its outer class in front, joined by a plus sign. A
    // null class gets a fixed key of its own, so it can still be hashed and cached.
    const Row rows[] = {
        {TestClass("BaseMover"), "OrlenMonoTestScripts:OrlenTests:BaseMover"},
        {inner, "OrlenMonoTestScripts:OrlenTests:KeyOuter+Inner"},
        {GetCommonScriptingClasses().monoBehaviour, "OrlenEngine:OrlenEngine:MonoBehaviour"},
        {nullptr, "ClassNotFound"},
    };
    for (const Row& row : rows)
    {
        EXPECT_EQ(BuildScriptClassKey(row.klass), row.key);
        // The hash covers the characters without the terminating zero and is kept as a signed
        // number, so it may be negative.
        EXPECT_EQ(HashScriptClassKey(row.key), static_cast<int32_t>(MurmurHash2A(row.key.data(), static_cast<int32_t>(row.key.size()), 0xd00dd00d)));
    }
    HeldCache cache(TestClass("BaseMover"));
    EXPECT_EQ(cache->keyHash, HashScriptClassKey("OrlenMonoTestScripts:OrlenTests:BaseMover"));
}

TEST_F(MonoScriptCacheTest, ScriptTypesAndTheirMessages)
{
    struct Row
    {
        ScriptingClassPtr klass;
        int type;
        std::string message;
    };
    // Types from 0 upwards can be instantiated. Each negative one is a separate reason for refusal
    // with its own text, and a null class still yields a cache, of type -7.
    const Row rows[] = {
        {TestClass("BaseMover"), 0, ""},
        {TestClass("DataScript"), 1, ""},
        {TestClass("NotAScript"), -2, "The class named 'NotAScript' is not derived from MonoBehaviour or ScriptableObject!"},
        {TestClass("AbstractScript"), -4, "The class named 'AbstractScript' is abstract. The script class can't be abstract!"},
        {TestClass("GenericScript`1"), -6, "The class named 'GenericScript`1' is generic. Generic MonoBehaviours are not supported!"},
        {nullptr, -7, "The referenced script on this Behaviour is missing!"},
    };
    for (const Row& row : rows)
    {
        HeldCache cache(row.klass);
        EXPECT_EQ(cache->scriptType, row.type) << row.message;
        EXPECT_EQ(IsInstantiableScriptType(row.type), row.type >= 0);
        EXPECT_EQ(ScriptTypeErrorMessage(row.type, row.klass != nullptr ? GetScriptingClassName(row.klass) : ""), row.message);
        // A class that cannot be a script has no method table.
        EXPECT_EQ(cache->methods.empty(), row.type < 0);
    }
    // None of the classes above gives -1, so its text is checked directly.
    EXPECT_EQ(ScriptTypeErrorMessage(-1, ""), "The class named 'Unknown' is not yet initialized!");
}

TEST_F(MonoScriptCacheTest, TheMostDerivedInstanceMethodFillsASlot)
{
    HeldCache cache(TestClass("DerivedMover"));
    // The table has an entry for every named slot and every message, filled or not, so a slot
    // number can index it without a search.
    ASSERT_EQ(cache->methods.size(), static_cast<size_t>(kScriptNamedSlotCount + GetMessageDispatchTable()->GetMessageCount()));
    // Update is taken from the derived class, while FixedUpdate, found only further up, still
    // fills its slot from BaseMover.
    ASSERT_FALSE(cache->GetMethod(kScriptSlotUpdate).IsNull());
    EXPECT_STREQ(DeclaringClassName(cache->GetMethod(kScriptSlotUpdate)), "DerivedMover");
    EXPECT_STREQ(DeclaringClassName(cache->GetMethod(kScriptSlotFixedUpdate)), "BaseMover");
    // A static method is no message method.
    EXPECT_TRUE(cache->GetMethod(kScriptSlotLateUpdate).IsNull());
    EXPECT_FALSE(cache->isStateMachineBehaviour);
}

TEST_F(MonoScriptCacheTest, NamedSlotSignaturesAndTheirMessages)
{
    // Must come before the cache, because building it is what logs the messages.
    LogCapture capture;
    HeldCache cache(TestClass("SlotScript"));
    // A coroutine Start fills the coroutine slot only, silently; a coroutine Update is refused.
    EXPECT_TRUE(cache->GetMethod(kScriptSlotStart).IsNull());
    EXPECT_FALSE(cache->GetMethod(kScriptSlotStartCoroutine).IsNull());
    EXPECT_TRUE(cache->GetMethod(kScriptSlotUpdate).IsNull());
    EXPECT_TRUE(cache->GetMethod(kScriptSlotAwake).IsNull());
    EXPECT_FALSE(cache->GetMethod(kScriptSlotEnable).IsNull());
    // Base classes of the expected parameter classes are accepted.
    EXPECT_FALSE(cache->GetMethod(kScriptSlotRenderImage).IsNull());
    EXPECT_FALSE(cache->GetMethod(kScriptSlotAudioFilterRead).IsNull());
    // The list is compared whole: it also proves that the coroutine Start and the accepted
    // base-class parameters logged nothing.
    const std::vector<std::string> expected = {
        "Script error (SlotScript): Update() can not be a coroutine.",
        "Script error (SlotScript): Awake() can not take parameters.",
    };
    EXPECT_EQ(capture.Messages(), expected);

    // Emptied before the next cache is built, so the second list holds that class's messages
    // alone.
    capture.Clear();
    HeldCache wrong(TestClass("WrongSignatureScript"));
    EXPECT_TRUE(wrong->GetMethod(kScriptSlotRenderImage).IsNull());
    EXPECT_TRUE(wrong->GetMethod(kScriptSlotAudioFilterRead).IsNull());
    // One method fails on its number of parameters and the other on their types. The texts are
    // compared to the letter, spacing included.
    const std::vector<std::string> refused = {
        "Script error (WrongSignatureScript): OnRenderImage.\nThe function must have exactly 2 parameters.\n"
        "The function will be ignored.",
        "Script error(WrongSignatureScript): OnAudioFilterRead.\nThe function parameters have to be of type: "
        "Single[] and Int32.\nThe function will be ignored.",
    };
    EXPECT_EQ(capture.Messages(), refused);
}

TEST_F(MonoScriptCacheTest, EngineMessageSignaturesAndTheirMessages)
{
    LogCapture capture;
    HeldCache cache(TestClass("MessageScript"));
    struct Row
    {
        const char* message;
        bool kept;
    };
    const Row rows[] = {
        {"OnCollisionEnter", true},     // System.Object is always accepted
        {"OnTriggerExit", false},       // two parameters
        {"OnBecameVisible", false},     // the message has no parameter
        {"OnBecameInvisible", true},    // no parameters
        {"OnApplicationPause", true},   // Boolean for the bool code
        {"OnLevelWasLoaded", false},    // a string for the int code
        {"OnParticleCollision", true},  // a base class of the message's class
        {"OnJointBreak", true},         // Single for the float code
    };
    // A refused method leaves its slot null, exactly as if the class did not declare it.
    for (const Row& row : rows)
        EXPECT_EQ(!cache->GetMethod(MessageSlot(row.message)).IsNull(), row.kept) << row.message;
    // One message for each of the three refused rows, but not in the order of the rows:
    // OnTriggerExit is second above and last here.
    const std::vector<std::string> expected = {
        "Script error: OnBecameVisible\nThe message may not have any parameters.\nThe message will be ignored.",
        "Script error: OnLevelWasLoaded\nThis message parameter has to be of type: Int32\nThe message will be ignored.",
        "Script error: OnTriggerExit\nThe message must have 0 or 1 parameters.\nThe message will be ignored.",
    };
    EXPECT_EQ(capture.Messages(), expected);

    capture.Clear();
    // The counterpart of the row above: a base class of the message's class is accepted as
    // parameter, an unrelated one is refused by name.
    HeldCache particle(TestClass("WrongParticleScript"));
    EXPECT_TRUE(particle->GetMethod(MessageSlot("OnParticleCollision")).IsNull());
    EXPECT_EQ(capture.Messages(), std::vector<std::string>{
                                      "Script error: OnParticleCollision\nThis message parameter has to be of type: "
                                      "GameObject\nThe message will be ignored."});
}

TEST_F(MonoScriptCacheTest, StateMachineCallbacksMustBeDeclaredBelowStateMachineBehaviour)
{
    HeldCache state(TestClass("StateScript"));
    EXPECT_EQ(state->scriptType, 1);
    EXPECT_TRUE(state->isStateMachineBehaviour);
    EXPECT_FALSE(state->GetMethod(kScriptSlotStateEnter).IsNull());
    EXPECT_FALSE(state->GetMethod(kScriptSlotStateMachineEnter).IsNull());
    // Five parameters: neither accepted count, silently absent.
    EXPECT_TRUE(state->GetMethod(kScriptSlotStateExit).IsNull());
    // A wrong parameter class is refused.
    EXPECT_TRUE(state->GetMethod(kScriptSlotStateIK).IsNull());

    // Here the class is not a state machine behaviour, so the slot that StateScript fills stays
    // null.
    HeldCache other(TestClass("NotAStateScript"));
    EXPECT_TRUE(other->GetMethod(kScriptSlotStateEnter).IsNull());
    EXPECT_FALSE(other->isStateMachineBehaviour);
}

TEST_F(MonoScriptCacheTest, OneCacheIsSharedPerClassAndFreedWithItsLastHolder)
{
    ScriptingManager& manager = *GetScriptingManager();
    ScriptingClassPtr klass = TestClass("BaseMover");
    const int32_t keyHash = HashScriptClassKey(BuildScriptClassKey(klass));
    // No other holder may be left from an earlier test, or the counts below would start too high.
    ASSERT_EQ(manager.FindScriptCache(keyHash), nullptr);

    MonoScriptCache* first = GetOrCreateMonoScriptCache(klass, nullptr);
    // This one reference belongs to the registry; asking for a cache does not make the caller a
    // holder.
    EXPECT_EQ(first->refCount.load(), 1);
    RetainMonoScriptCache(*first);
    EXPECT_EQ(manager.FindScriptCache(keyHash), first);
    // The second request returns the same cache and leaves the count at 2. Only the retain that
    // follows brings it to 3.
    MonoScriptCache* second = GetOrCreateMonoScriptCache(klass, nullptr);
    EXPECT_EQ(second, first);
    RetainMonoScriptCache(*second);
    // Both holders and the registry.
    EXPECT_EQ(first->refCount.load(), 3);

    // The count goes from 3 to 2, so the cache stays registered for the remaining holder.
    ReleaseMonoScriptCache(*second);
    EXPECT_EQ(manager.FindScriptCache(keyHash), first);
    // With the last holder gone only the registry's reference is left, and the cache is removed
    // and freed. Neither pointer may be read after this; the check goes through the key's hash.
    ReleaseMonoScriptCache(*first);
    EXPECT_EQ(manager.FindScriptCache(keyHash), nullptr);
}
