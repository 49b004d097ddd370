/*
 * Drives the managed mouse-event sender one frame at a time and reads back which events the target
 * objects logged. The fixture replaces what the sender depends on: a fixed-size screen, a fake 2D
 * and 3D ray world, and its own input manager. A test makes targets and cameras through managed
 * helpers, places targets in the world by layer mask, calls Frame and compares TakeLog with the
 * exact event text. The managed sender remembers the pressed and hovered objects between frames,
 * so the steps of a test build on each other and the fixture runs an empty frame before and after
 * each test.
 */
#include <map>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraPlatform.h"
#include "Runtime/Core/Foundation/Registration/IPhysics2D.h"
#include "Runtime/Core/Foundation/Registration/IRaycast.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/Core/ScriptingManager/ScriptingManager.h"
#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Scripting/ManagedCaseTables.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

namespace
{
// With these sizes the fixture's center (100, 50) is the middle of the screen, and x = 200 is the
// first column past its right edge, since the columns run from 0 to 199.
constexpr int kScreenWidth = 200;
constexpr int kScreenHeight = 100;

// Pins the screen to one display of known size, so pointer positions mean the same on each
// machine. Preferences answer with the caller's default.
class FixedScreen final : public ICameraPlatform
{
public:
    int GetScreenWidth() const override { return kScreenWidth; }
    int GetScreenHeight() const override { return kScreenHeight; }
    int GetDisplayCount() const override { return 1; }
    int GetPreferenceInt(const char*, int defaultValue) const override { return defaultValue; }
};

// The scene's colliders, one per layer mask: a camera seeing layer n hits what lies on it. The 2D
// world has its own objects.
class LayeredWorld final : public IRaycast, public IPhysics2D
{
public:
    // The 2-D step is not these tests' business.
    void FixedUpdate() override {}
    void Update() override {}
    void* CreateScriptCollision2D(const void*) override { return nullptr; }
    bool Raycast(const Ray&, uint32_t layerMask, int, RaycastHit& hit, float distance) override
    {
        // Only the 3D query records its distance, so the list holds one entry for each 3D ray, in
        // casting order.
        distances.push_back(distance);
        return Find(colliders3D, layerMask, hit);
    }
    bool Raycast(const Ray&, uint32_t layerMask, RaycastHit& hit, float) override { return Find(colliders2D, layerMask, hit); }
    void RaycastAll(const Ray&, uint32_t, int, dynamic_array<RaycastHit>&, float) override {}
    // The collider stored by Find is already the game object, so no step from component to owner
    // is needed.
    Object* GetHitGameObject(const RaycastHit& hit) override { return hit.collider; }
    // Cameras never batch their rays.
    int BatchQuery(const BatchQuerySegment*, int, BatchQueryHit*, uint32_t, bool, QueryTriggerInteraction) override { return 0; }

    std::map<uint32_t, Object*> colliders3D;
    std::map<uint32_t, Object*> colliders2D;
    std::vector<float> distances;

private:
    static bool Find(const std::map<uint32_t, Object*>& colliders, uint32_t mask, RaycastHit& hit)
    {
        // The mask is looked up as a whole, not bit by bit: a ray with mask 1 finds the entry
        // under key 1, while a ray with mask 3 finds neither key 1 nor key 2. Tests therefore give
        // each camera a single mask and use the same number as the key.
        const auto found = colliders.find(mask);
        // The collider is written on a miss too, so a hit structure used again does not keep an
        // object from an earlier ray.
        hit.collider = found != colliders.end() ? found->second : nullptr;
        return hit.collider != nullptr;
    }
};

// The player loop's mouse-event step over cameras the test makes, frame by frame: the button and
// pointer of a frame are set, the managed sender runs, and the objects' logs are read.
class MouseEvents : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(IsScriptingRuntimeRunning() && GetTestScriptImage() != nullptr) << "the managed runtime did not start";
        ASSERT_NE(GetScriptingManager(), nullptr);
        // Frame invokes this method without looking again, so a missing one has to stop the test
        // here.
        ASSERT_FALSE(GetScriptingManager()->GetCommonClasses().doSendMouseEvents.IsNull());
        input = ObjectCast<InputManager>(CreateObjectOfClass(InputManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(input, nullptr);
        SetManagerInSlot(kInputManagerSlot, input);
        // The platform in use is remembered because TearDown puts it back. The two physics
        // interfaces are not remembered and are set to null there.
        previousPlatform = GetICameraPlatform();
        SetICameraPlatform(&screen);
        SetIRaycast(&world);
        SetIPhysics2D(&world);
        // Forget what an earlier test left under the pointer or pressed.
        Frame(false, Vector2f(-1.0f, -1.0f));
        // Reading the log also empties it, so events from the settling frame cannot show up in a
        // test's first comparison.
        TakeLog();
    }
    void TearDown() override
    {
        // The targets and cameras go first, then one more frame runs so that the sender sees a
        // scene without them. That frame still needs the input manager and the fake interfaces,
        // which is why these are taken away only afterwards. The fakes are members of the fixture,
        // so the global pointers to them must be cleared before it dies.
        for (Object* object : made)
            DestroyObjectImmediate(object, false);
        Frame(false, Vector2f(-1.0f, -1.0f));
        SetIRaycast(nullptr);
        SetIPhysics2D(nullptr);
        SetICameraPlatform(previousPlatform);
        // The slot is emptied before the manager is destroyed, so it does not hold a dangling
        // pointer.
        SetManagerInSlot(kInputManagerSlot, nullptr);
        DestroyObject(input);
    }

    // Looks up the managed case by name and argument count and invokes it. A missing method or an
    // exception fails the test, and a missing method returns null.
    static ScriptingObjectPtr Call(const char* method, ScriptingArguments& arguments)
    {
        ScriptingClassPtr klass = GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests.MouseEvents", "MouseEventCases");
        ScriptingMethod found = klass != nullptr ? FindScriptingMethod(klass, method, arguments.argumentCount) : ScriptingMethod{};
        EXPECT_FALSE(found.IsNull()) << method;
        if (found.IsNull())
            return nullptr;
        ScriptingExceptionPtr thrown = nullptr;
        ScriptingObjectPtr result = InvokeScriptingMethodNoConvert(found, nullptr, arguments, &thrown);
        EXPECT_EQ(thrown, nullptr) << method << " threw " << GetScriptingExceptionMessage(thrown);
        return result;
    }

    // The managed side creates the object and returns its wrapper, from which the native pointer
    // is taken. The object is noted in made so that TearDown destroys it.
    GameObject* Target(const char* name)
    {
        ScriptingArguments arguments;
        arguments.AddString(name);
        auto* target = static_cast<GameObject*>(GetCachedPtrFromScriptingWrapper(Call("MakeTarget", arguments)));
        made.push_back(target);
        return target;
    }
    Camera* MakeCamera(const char* name, int mask)
    {
        ScriptingArguments arguments;
        arguments.AddString(name);
        arguments.AddInt(mask);
        auto* camera = static_cast<Camera*>(GetCachedPtrFromScriptingWrapper(Call("MakeCamera", arguments)));
        // The owning game object is noted, not the camera component, so that TearDown removes the
        // whole object.
        made.push_back(&camera->GetGameObject());
        return camera;
    }
    static std::string TakeLog()
    {
        ScriptingArguments none;
        ScriptingObjectPtr log = Call("TakeLog", none);
        return log != nullptr ? ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(log)) : "no log";
    }

    // One frame: the left button's state, the pointer, then the player loop's call.
    void Frame(bool buttonHeld, Vector2f pointer, int skipRenderTextureCameras = 1)
    {
        // The previous input frame is closed before the new button state goes in. A button held
        // for two frames is thus a press in the first and a drag in the second.
        input->EndFrame();
        input->SetKeyState(kFirstMouseButtonKey, buttonHeld);
        input->mousePosition = pointer;
        ScriptingInvocation invocation(GetScriptingManager()->GetCommonClasses().doSendMouseEvents);
        invocation.arguments.AddInt(skipRenderTextureCameras);
        invocation.Invoke();
        EXPECT_EQ(invocation.exception, nullptr) << GetScriptingExceptionMessage(invocation.exception);
    }
    // Has to be called before the Frame it is meant to affect, because the sender reads the flag
    // while that frame runs.
    static void GUIUsedThePointer()
    {
        ScriptingInvocation invocation(GetScriptingManager()->GetCommonClasses().setMouseMoved);
        invocation.Invoke();
    }

    const Vector2f center = Vector2f(100.0f, 50.0f);
    InputManager* input = nullptr;
    FixedScreen screen;
    ICameraPlatform* previousPlatform = nullptr;
    LayeredWorld world;
    std::vector<Object*> made;
};

TEST_F(MouseEvents, PressDragAndReleaseOverOneObjectClickItAndMovingOffLeavesIt)
{
    GameObject* button = Target("Button");
    MakeCamera("Eye", 1);
    world.colliders3D[1] = button;

    struct Step
    {
        bool held;
        Vector2f pointer;
        const char* expected;
    };
    // The steps share one history. The click comes only in the fourth, where the button goes up
    // over the object it went down on, and it is logged before the release. The last step repeats
    // the outside position to show that leaving is reported once.
    const Step steps[] = {
        {false, center, "Button:Entered Button:Hovered"},
        {true, center, "Button:Pressed Button:Hovered"},
        {true, center, "Button:Dragged Button:Hovered"},
        {false, center, "Button:Clicked Button:Released Button:Hovered"},
        {false, center, "Button:Hovered"},
        // Outside the camera's pixel rectangle nothing is under the pointer.
        {false, Vector2f(float(kScreenWidth), 50.0f), "Button:Left"},
        {false, Vector2f(float(kScreenWidth), 50.0f), ""},
    };
    for (const Step& step : steps)
    {
        Frame(step.held, step.pointer);
        EXPECT_EQ(TakeLog(), step.expected);
    }
    // The ray runs from the near to the far plane along the view axis.
    ASSERT_FALSE(world.distances.empty());
    // The expected length is 1000 - 0.3 = 999.7. The first recorded ray belongs to the first step,
    // as no camera existed during SetUp's frame.
    EXPECT_NEAR(world.distances.front(), 1000.0f - 0.3f, 1e-2f);
}

TEST_F(MouseEvents, ReleasingOverAnotherObjectOnlyReleasesThePressedOne)
{
    GameObject* first = Target("First");
    GameObject* second = Target("Second");
    MakeCamera("Eye", 1);
    world.colliders3D[1] = first;
    Frame(true, center);
    EXPECT_EQ(TakeLog(), "First:Pressed First:Entered First:Hovered");
    world.colliders3D[1] = second;
    Frame(true, center);
    // The pressed object keeps receiving the drag although the pointer is now over the second one,
    // and the drag is logged ahead of the change of hover.
    EXPECT_EQ(TakeLog(), "First:Dragged First:Left Second:Entered Second:Hovered");
    Frame(false, center);
    // The release goes to the object that was pressed. Second was never pressed, so it is only
    // hovered, and no click is logged.
    EXPECT_EQ(TakeLog(), "First:Released Second:Hovered");
}

TEST_F(MouseEvents, TheSameObjectThroughAnotherCameraIsAnotherHit)
{
    GameObject* shared = Target("Shared");
    MakeCamera("Back", 1);
    Camera* front = MakeCamera("Front", 2);
    world.colliders3D[1] = shared;
    world.colliders3D[2] = shared;
    Frame(false, center);
    // Both cameras hit the object, yet it is entered once: one hit is kept for the frame, the one
    // from the front camera.
    EXPECT_EQ(TakeLog(), "Shared:Entered Shared:Hovered");
    // The front camera stops sending events: the back camera's hit stays the frame's.
    front->SetEventMask(0);
    Frame(false, center);
    // The object is the same but the camera behind the hit has changed, which counts as leaving
    // and entering again. The next frame has the same camera and object as this one and logs only
    // the hover.
    EXPECT_EQ(TakeLog(), "Shared:Left Shared:Entered Shared:Hovered");
    Frame(false, center);
    EXPECT_EQ(TakeLog(), "Shared:Hovered");
}

TEST_F(MouseEvents, ALaterCameraThatMissesClearsEarlierHitsOnlyWhenItClearsTheScreen)
{
    GameObject* behind = Target("Behind");
    MakeCamera("Back", 1);
    Camera* front = MakeCamera("Front", 2);
    world.colliders3D[1] = behind;
    // The target lies in both worlds, and each has its own channel, so the expected texts hold
    // each event twice.
    world.colliders2D[1] = behind;
    struct Case
    {
        int clearFlags;
        const char* expected;
    };
    // Nothing lies under mask 2, so the front camera misses each time. With flags 3 and 4 the back
    // camera's hits survive the miss; with 1 and 2 they are dropped. The order matters, since each
    // case starts from the hover state the one before left: the case with 2 logs nothing because
    // the case with 1 has already reported the leaving.
    for (const Case& c : {Case{3, "Behind:Entered Behind:Hovered Behind:Entered Behind:Hovered"}, Case{4, "Behind:Hovered Behind:Hovered"},
                          Case{1, "Behind:Left Behind:Left"}, Case{2, ""}})
    {
        SCOPED_TRACE(c.clearFlags);
        front->SetClearFlags(c.clearFlags);
        Frame(false, center);
        EXPECT_EQ(TakeLog(), c.expected);
    }
}

TEST_F(MouseEvents, AFrameWhoseEventTheGUIUsedEmptiesEveryChannel)
{
    GameObject* target = Target("Target");
    MakeCamera("Eye", 1);
    world.colliders3D[1] = target;
    Frame(true, center);
    EXPECT_EQ(TakeLog(), "Target:Pressed Target:Entered Target:Hovered");
    // Released while the GUI has the pointer: no click, and the object is left.
    GUIUsedThePointer();
    Frame(false, center);
    EXPECT_EQ(TakeLog(), "Target:Released Target:Left");
    // The flag lasts one frame.
    Frame(false, center);
    // The object is entered anew, because the frame before had emptied the hover state although
    // the pointer never moved.
    EXPECT_EQ(TakeLog(), "Target:Entered Target:Hovered");
}

TEST_F(MouseEvents, CamerasMadeOrRemovedBetweenFramesAreSeenAtOnce)
{
    GameObject* target = Target("Target");
    world.colliders3D[1] = target;
    Frame(false, center);
    // A collider alone gives no event, as it takes a camera to cast the ray.
    EXPECT_EQ(TakeLog(), "");
    Camera* eye = MakeCamera("Eye", 1);
    Frame(false, center);
    EXPECT_EQ(TakeLog(), "Target:Entered Target:Hovered");
    eye->SetEnabled(false);
    Frame(false, center);
    EXPECT_EQ(TakeLog(), "Target:Left");
}

TEST_F(MouseEvents, ALayeredCameraAsksItsGUILayerAndADestroyedLayerRaises)
{
    EXPECT_EQ(RunManagedCaseTable("OrlenTests.MouseEvents", "MouseEventCases", "GUILayerHitTest"), "");
    GameObject* target = Target("Target");
    Camera* eye = MakeCamera("Eye", 1);
    ScriptingArguments arguments;
    arguments.AddObject(GetOrCreateScriptingWrapper(eye));
    Call("AddGUILayer", arguments);
    world.colliders3D[1] = target;
    // The capture opens after the setup calls, so only what the frame itself logs is counted.
    LogCapture capture;
    Frame(false, center);
    EXPECT_EQ(TakeLog(), "Target:Entered Target:Hovered");
    EXPECT_TRUE(capture.Entries().empty()) << capture.Console();
}
} // namespace
