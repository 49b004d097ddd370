/*
 * Tests the binding between native objects and their managed wrappers: which class a wrapper gets,
 * how long it stays bound, and that one object has one wrapper even when threads race. A counting
 * layer placed over the runtime's wrapper hooks shows how many GC handles the binding takes and
 * frees. Objects come from the fixture's Make, which notes their instance IDs so that TearDown can
 * destroy those still alive.
 */
#include <atomic>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ScriptingWrapperHooks.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"
#include "Runtime/Mono/Core/ScriptingManager/MonoManager.h"
#include "Runtime/Mono/Core/Tests/BindingTestNatives.h"
#include "Runtime/Mono/Core/Tests/ScriptingRuntimeFixture.h"
#include "Platform/Threads/PlatformThread.h"

namespace
{
// Counts the handles the binding takes and frees, then hands each call on to the runtime's hooks.
class CountingWrapperHooks final : public IScriptingWrapperHooks
{
public:
    // The inner hooks are borrowed, not owned, and must outlive this object.
    explicit CountingWrapperHooks(IScriptingWrapperHooks* inner) : m_Inner(inner) {}
    ScriptingGCHandle NewGCHandle(ScriptingObjectPtr wrapper) override
    {
        ++created;
        return m_Inner->NewGCHandle(wrapper);
    }
    void FreeGCHandle(ScriptingGCHandle handle) override
    {
        ++freed;
        m_Inner->FreeGCHandle(handle);
    }
    // The two setters are passed on uncounted, since the tests look only at handles.
    void SetCachedPtr(ScriptingObjectPtr wrapper, Object* native) override { m_Inner->SetCachedPtr(wrapper, native); }
    void SetInstanceID(ScriptingObjectPtr wrapper, int instanceID) override { m_Inner->SetInstanceID(wrapper, instanceID); }

    // Atomic because the racing test can reach the hooks from several threads at once.
    std::atomic<int> created{0};
    std::atomic<int> freed{0};

private:
    IScriptingWrapperHooks* m_Inner;
};

class ScriptingWrapperTest : public ScriptingBackendTest
{
protected:
    void SetUp() override
    {
        // The base goes first: the hooks read next are those the running runtime installed.
        ScriptingBackendTest::SetUp();
        m_RuntimeHooks = GetIScriptingWrapperHooks();
        ASSERT_NE(m_RuntimeHooks, nullptr) << "installed when the runtime started";
        m_Counting = std::make_unique<CountingWrapperHooks>(m_RuntimeHooks);
        SetIScriptingWrapperHooks(m_Counting.get());
    }
    void TearDown() override
    {
        // IDs are kept instead of pointers because a test may have destroyed its object already;
        // the map lookup then finds nothing and the entry is skipped.
        for (int instanceID : m_Made)
            if (Object* object = FindInstanceIDInMap(instanceID))
                DestroyObject(object);
        // Restored after the objects are gone, so their handles are still freed through the
        // counter, and before m_Counting is destroyed with the fixture, so the global hook does
        // not dangle.
        SetIScriptingWrapperHooks(m_RuntimeHooks);
    }

    Object& Make(int classID)
    {
        // Every object made here is registered for TearDown, so a test need not destroy it itself.
        Object* object = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
        EXPECT_NE(object, nullptr) << "class " << classID;
        m_Made.push_back(object->GetInstanceID());
        return *object;
    }

    static std::string ClassNameOf(ScriptingObjectPtr object)
    {
        // The "(none)" text lets a table row expect the absence of a wrapper in the same way as a
        // class name.
        return object != nullptr ? GetScriptingClassName(GetScriptingObjectClass(object)) : "(none)";
    }

    IScriptingWrapperHooks* m_RuntimeHooks = nullptr;
    std::unique_ptr<CountingWrapperHooks> m_Counting;
    std::vector<int> m_Made;
};

TEST_F(ScriptingWrapperTest, AnObjectGetsTheManagedClassOfItsOwnOrNearestBaseClassOnce)
{
    // Cubemap is the row that falls back to a base: it has no managed class of its own and gets
    // Texture2D.
    const struct
    {
        int classID;
        const char* managedClass;
    } cases[] = {
        {kClassRenderTexture, "RenderTexture"},
        {kClassTexture2D, "Texture2D"},
        {kClassCubemap, "Texture2D"},
        {kClassTransform, "Transform"},
        {kClassRectTransform, "RectTransform"},
        {kClassCamera, "Camera"},
        {kClassGameObject, "GameObject"},
        {kClassMonoBehaviour, "(none)"}, // a behaviour's instance is made by the behaviour itself
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.managedClass);
        Object& object = Make(test.classID);
        ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(&object);
        EXPECT_EQ(ClassNameOf(wrapper), test.managedClass);
        EXPECT_EQ(GetOrCreateScriptingWrapper(&object), wrapper) << "one wrapper per object";
        // The checks below read through the wrapper, so the MonoBehaviour row ends here.
        if (wrapper == nullptr)
            continue;
        EXPECT_EQ(GetInstanceIDFromScriptingWrapper(wrapper), object.GetInstanceID());
        EXPECT_EQ(GetCachedPtrFromScriptingWrapper(wrapper), &object);
        EXPECT_EQ(GetScriptingGCHandleTarget(object.GetGCHandle()), wrapper) << "pinned by a handle";
    }
    // Eight rows less the MonoBehaviour one make seven handles; the second request for each object
    // took no further one.
    EXPECT_EQ(m_Counting->created.load(), 7);
    EXPECT_EQ(GetOrCreateScriptingWrapper(nullptr), nullptr);
}

TEST_F(ScriptingWrapperTest, TheClassIDTableMapsOwnNamesBothWays)
{
    // Texture has a managed class of its own, so its ID survives the round trip.
    ScriptingClassPtr texture = GetManagedClassForClassID(kClassTexture);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(GetClassIDForManagedClass(texture), kClassTexture);
    ScriptingClassPtr texture2D = GetManagedClassForClassID(kClassTexture2D);
    EXPECT_NE(texture2D, texture);
    EXPECT_EQ(GetManagedClassForClassID(kClassCubemap), texture2D) << "no managed Cubemap: its base's class";
    // The way back is not an exact inverse: Cubemap maps to the Texture2D class, and that class
    // maps to Texture2D's ID.
    EXPECT_EQ(GetClassIDForManagedClass(texture2D), kClassTexture2D) << "the base's ID, not Cubemap's";
    EXPECT_EQ(GetClassIDForManagedClass(BindingTestClass("NativeThing")), -1) << "a script class";
    EXPECT_EQ(GetManagedClassForClassID(kClassObject), GetCommonScriptingClasses().engineObject);
    EXPECT_EQ(GetManagedClassForClassID(-5), nullptr);
}

TEST_F(ScriptingWrapperTest, DestructionClearsTheWrapperAndFreesItsHandleOnce)
{
    Object& object = Make(kClassRenderTexture);
    ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(&object);
    ASSERT_NE(wrapper, nullptr);
    // Destruction frees the binding's own handle, so without this one the collector could take the
    // wrapper before the checks below read it.
    const ScriptingGCHandle keep = NewScriptingGCHandle(wrapper); // the test's own reference
    const int freedBefore = m_Counting->freed.load();
    DestroyObject(&object);
    // A cleared wrapper holds ID 0 and a null native pointer, while the managed object itself
    // lives on.
    EXPECT_EQ(GetInstanceIDFromScriptingWrapper(wrapper), 0);
    EXPECT_EQ(GetCachedPtrFromScriptingWrapper(wrapper), nullptr);
    EXPECT_EQ(m_Counting->freed.load(), freedBefore + 1);
    FreeScriptingGCHandle(keep);
}

TEST_F(ScriptingWrapperTest, ADeadThisRaisesAndOtherDeadArgumentsCountAsNone)
{
    Object& object = Make(kClassRenderTexture);
    // Binds an instance of a test script class by hand, in place of the RenderTexture wrapper the
    // object would otherwise get.
    ScriptingObjectPtr thing = BindScriptingWrapper(NewScriptingObject(BindingTestClass("NativeThing")), object);
    ASSERT_NE(thing, nullptr);
    const ScriptingGCHandle keep = NewScriptingGCHandle(thing);
    ScriptingMethod touch = FindScriptingMethod(BindingTestClass("NativeThing"), "Touch", 0);
    ScriptingArguments none;
    ScriptingExceptionPtr thrown = nullptr;
    // While the object lives, both the call on the wrapper and the call with it as an argument
    // answer with its instance ID.
    EXPECT_EQ(UnboxInt(InvokeScriptingMethodNoConvert(touch, thing, none, &thrown)), object.GetInstanceID());
    ASSERT_EQ(thrown, nullptr);

    ScriptingArguments argument;
    // The same argument list is used again after the destruction, so only the state of the native
    // object differs between the calls.
    argument.AddObject(thing);
    EXPECT_EQ(UnboxInt(CallBindingStatic("NativeThing", "Describe", argument, &thrown)), object.GetInstanceID());

    DestroyObject(&object);
    // CatchTouch hands back the exception it caught as its result, so the error is read from the
    // return value and not from thrown.
    ScriptingExceptionPtr caught = CallBindingStatic("NativeThing", "CatchTouch", argument, &thrown);
    ASSERT_NE(caught, nullptr) << "a dead this raises";
    EXPECT_STREQ(GetScriptingClassName(GetScriptingObjectClass(caught)), "NullReferenceException");
    EXPECT_EQ(GetScriptingExceptionMessage(caught), "");
    // Describe answers 0 for a dead argument, the same as for the null passed below.
    EXPECT_EQ(UnboxInt(CallBindingStatic("NativeThing", "Describe", argument, &thrown)), 0) << "a dead argument is none";

    ScriptingArguments null;
    null.AddObject(nullptr);
    EXPECT_EQ(UnboxInt(CallBindingStatic("NativeThing", "Describe", null, &thrown)), 0);
    // A wrapper that was created but never bound behaves as a dead one when it is this.
    ScriptingArguments unbound;
    unbound.AddObject(NewScriptingObject(BindingTestClass("NativeThing")));
    EXPECT_NE(CallBindingStatic("NativeThing", "CatchTouch", unbound, &thrown), nullptr) << "a never bound this raises";
    FreeScriptingGCHandle(keep);
}

TEST_F(ScriptingWrapperTest, ABoundObjectKeepsItsFirstWrapper)
{
    Object& object = Make(kClassRenderTexture);
    ScriptingObjectPtr first = GetOrCreateScriptingWrapper(&object);
    // Made directly from the class, so it starts with no native object behind it.
    ScriptingObjectPtr second = NewScriptingObject(GetScriptingObjectClass(first));
    // Binding a second wrapper returns the one already bound, so a caller has to go on with the
    // result and not with what it passed in.
    EXPECT_EQ(BindScriptingWrapper(second, object), first);
    EXPECT_EQ(GetCachedPtrFromScriptingWrapper(second), nullptr) << "the losing wrapper stays unbound";
    EXPECT_EQ(m_Counting->created.load(), 1);
}

class ScriptingWrapperThreadTest : public ScriptingWrapperTest
{
};

TEST_F(ScriptingWrapperThreadTest, RacingThreadsBindOneWrapper)
{
    constexpr int kThreads = 4;
    // Each round takes a new object, since an object that is already bound leaves nothing to race
    // for.
    for (int round = 0; round < 8; ++round)
    {
        Object& object = Make(kClassRenderTexture);
        // Counted per round, because the handles of earlier rounds stay in the total.
        const int createdBefore = m_Counting->created.load();
        ScriptingGCHandle seen[kThreads] = {};
        // A blocking wait, not a spin: an attached thread spinning in user code can hold off the
        // collector's stop-the-world signal (under ThreadSanitizer, for ever).
        std::latch ready(kThreads);
        std::vector<plat::PlatformThread> threads(kThreads);
        for (int i = 0; i < kThreads; ++i)
            threads[static_cast<size_t>(i)].Start([&, i] {
                // A thread must be attached to the domain before it touches managed objects, and
                // it detaches only after its handle is made.
                ScriptingThreadPtr attached = AttachScriptingThread(GetScriptingDomain());
                // All four threads are released together, which brings their first requests for
                // the wrapper close to each other.
                ready.arrive_and_wait();
                // A handle keeps the wrapper alive past this thread's stack.
                seen[i] = NewScriptingGCHandle(GetOrCreateScriptingWrapper(&object));
                DetachScriptingThread(attached);
            });
        for (plat::PlatformThread& thread : threads)
            thread.Join();
        ScriptingObjectPtr bound = object.GetManagedWrapper();
        ASSERT_NE(bound, nullptr);
        for (ScriptingGCHandle handle : seen)
        {
            // Each thread must have received the wrapper that ended up bound, not one that lost
            // the race.
            EXPECT_EQ(GetScriptingGCHandleTarget(handle), bound);
            FreeScriptingGCHandle(handle);
        }
        // The threads' four handles come from the backend directly and bypass the hooks, so only
        // the binding's handle is counted.
        EXPECT_EQ(m_Counting->created.load(), createdBefore + 1) << "one binding, one handle";
    }
}
} // namespace
