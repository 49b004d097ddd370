/*
 * Drives touch input from simulated fingers to what scripts, the mouse and the GUI see. A finger's
 * event is recorded on its touch object and passed to ProcessTouches, which collects it;
 * UpdateTouchFrame then publishes one frame as touch entries, mouse buttons, a pointer position
 * and queued GUI events. Results are therefore read only after an update. The fixture puts its own
 * input manager and screen into the process-wide slots and gives them back at the end.
 */
#include <gtest/gtest.h>
#include "Platform/Shell/DeviceInformation.h"
#include <memory>
#include <string>
#include <vector>
#include "Platform/Shell/Touch.h"
#include "Platform/Shell/View.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Player/Input/GUIEventManager.h"
#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/Player/Loop/ScreenManager.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "Runtime/iOS/TouchInput.h"

namespace
{
using TouchPtr = std::shared_ptr<plat::Touch>;
using TouchList = std::vector<TouchPtr>;

// A 100 × 200 point view on a 200 × 400 pixel screen: a point is two pixels, y flips.
class TouchInputTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ResetIOSScreenState();
        SetScreenManagerFactory(&CreateScreenManagerIPhone);
        CreateScreenManager();
        SetScreenSize(200, 400);
        // The slot is shared with the rest of the process, so its current manager is remembered
        // and put back in TearDown.
        m_PreviousInput = GetManagerFromSlot(kInputManagerSlot);
        m_Input = ObjectCast<InputManager>(CreateObjectOfClass(InputManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(m_Input, nullptr);
        m_Input->Reset();
        SetManagerInSlot(kInputManagerSlot, m_Input);
        GetGUIEventManager().Clear();
        InitInputState();
        // The result of the force touch check outlasts a test, so it is cleared to let each test
        // have its own first touch.
        ResetForceTouchDetection();
        SetTouchMainView(m_View.get());
    }
    void TearDown() override
    {
        ShutdownInputState();
        SetTouchMainView(nullptr);
        GetGUIEventManager().Clear();
        // The slot is handed back before m_Input is destroyed, so it never points to a dead
        // object.
        SetManagerInSlot(kInputManagerSlot, m_PreviousInput);
        DestroyObject(m_Input);
        ReleaseScreenManager();
        SetScreenManagerFactory(nullptr);
        ResetIOSScreenState();
    }

    TouchPtr Finger(std::shared_ptr<plat::View> view = nullptr) { return std::make_shared<plat::Touch>(view ? view : m_View); }
    // One event of the finger, delivered with every finger down as the event's full set.
    void Event(const TouchPtr& touch, int phase, float x, float y, double time, const TouchList& down)
    {
        // Phase, position and time travel on the touch object itself, so they must be recorded
        // before it is processed.
        touch->Record(phase, x, y, time);
        ProcessTouches({touch}, down);
    }
    static ScriptTouch Entry(int index)
    {
        // Zeroed first, so a failed lookup returns defined values next to the reported failure. An
        // ASSERT is not possible in a function that returns a value.
        ScriptTouch touch{};
        EXPECT_TRUE(GetTouch(index, touch)) << index;
        return touch;
    }
    // "type:button" of every queued GUI event, emptied.
    static std::vector<std::string> TakeGUIEvents()
    {
        std::vector<std::string> events;
        InputEvent event;
        // Reading removes the events, so each call returns just those queued since the call
        // before.
        while (GetGUIEventManager().GetNextEvent(event))
            events.push_back(std::to_string(event.type) + ":" + std::to_string(event.button));
        return events;
    }

    std::shared_ptr<plat::View> m_View = std::make_shared<plat::View>("Main", plat::View::Frame{0, 0, 100, 200});
    InputManager* m_Input = nullptr;
    GameManager* m_PreviousInput = nullptr;
};

// The input's shutdown stops the device's orientation notifications, once: the launch's begin is
// ended, a device that generates none is left alone.
TEST_F(TouchInputTest, ShutdownStopsTheDevicesOrientationNotifications)
{
    // Ends are repeated until the device reports none, in case several begins are open. The single
    // begin below is then the only one for the shutdown to end.
    while (plat::IsGeneratingDeviceOrientationNotifications())
        plat::EndGeneratingDeviceOrientationNotifications();
    plat::BeginGeneratingDeviceOrientationNotifications();
    ShutdownInputState();
    EXPECT_FALSE(plat::IsGeneratingDeviceOrientationNotifications());
    ShutdownInputState();
    EXPECT_FALSE(plat::IsGeneratingDeviceOrientationNotifications());
    // TearDown shuts the input down once more, so it is brought up again here.
    InitInputState();
}

TEST_F(TouchInputTest, ATapInOneFrameShowsBeganThenEndedAndFreesItsSlot)
{
    TouchPtr tap = Finger();
    Event(tap, plat::Touch::kBegan, 10, 50, 1.0, {tap});
    // Both events arrive before the first update, yet the end must not hide the beginning: the
    // first update publishes kBegan, the second kEnded, and the third nothing.
    Event(tap, plat::Touch::kEnded, 10, 50, 1.05, {tap});
    UpdateTouchFrame();
    ASSERT_EQ(GetTouchCount(), 1);
    ScriptTouch first = Entry(0);
    EXPECT_EQ(first.phase, plat::Touch::kBegan) << "scripts see the beginning for one frame";
    EXPECT_EQ(first.fingerId, 0);
    // The point (10, 50) is pixel (20, 100) from the top; measured from the bottom, y is 400 - 100
    // = 300. The raw position stays in points from the top.
    EXPECT_FLOAT_EQ(first.positionX, 20.0f);
    EXPECT_FLOAT_EQ(first.positionY, 300.0f) << "origin bottom left";
    EXPECT_FLOAT_EQ(first.rawPositionX, 10.0f);
    EXPECT_FLOAT_EQ(first.rawPositionY, 50.0f);
    EXPECT_EQ(first.pressure, 1.0f);
    EXPECT_EQ(first.maximumPossiblePressure, 1.0f);

    UpdateTouchFrame();
    ASSERT_EQ(GetTouchCount(), 1);
    ScriptTouch second = Entry(0);
    EXPECT_EQ(second.phase, plat::Touch::kEnded);
    // The tap ended where it began, so there is no movement to report.
    EXPECT_EQ(second.positionDeltaX, 0.0f);
    EXPECT_EQ(second.positionDeltaY, 0.0f);

    UpdateTouchFrame();
    EXPECT_EQ(GetTouchCount(), 0) << "the slot was freed after its last publication";
    TouchPtr next = Finger();
    Event(next, plat::Touch::kBegan, 1, 1, 2.0, {next});
    UpdateTouchFrame();
    EXPECT_EQ(Entry(0).fingerId, 0) << "a new touch reuses finger 0";
}

TEST_F(TouchInputTest, ForceTouchIsCheckedOnceAtTheFirstTouchAndThenGivesTheForceAsPressure)
{
    // Set before the first touch, because that is when the capability is read.
    m_View->SetForceTouchCapability(kForceTouchAvailable);
    TouchPtr press = Finger();
    press->SetForce(2.5f, 6.6666665f);
    Event(press, plat::Touch::kBegan, 10, 50, 1.0, {press});
    UpdateTouchFrame();
    EXPECT_EQ(Entry(0).pressure, 2.5f);
    EXPECT_EQ(Entry(0).maximumPossiblePressure, 6.6666665f);

    // The view no longer reports force touch as available, but the earlier result stands, so the
    // new force still comes through as the pressure.
    m_View->SetForceTouchCapability(1);
    press->SetForce(4.0f, 6.6666665f);
    Event(press, plat::Touch::kMoved, 12, 50, 1.1, {press});
    UpdateTouchFrame();
    EXPECT_EQ(Entry(0).pressure, 4.0f) << "the check is made once per process, not per touch";

    // Forces a new check, which happens on a move as well as on a beginning. The touch still
    // carries a force of 4, but the pressure is now the fixed 1.
    ResetForceTouchDetection();
    Event(press, plat::Touch::kMoved, 14, 50, 1.2, {press});
    UpdateTouchFrame();
    EXPECT_EQ(Entry(0).pressure, 1.0f) << "without force touch every touch presses 1";
    EXPECT_EQ(Entry(0).maximumPossiblePressure, 1.0f);
}

TEST_F(TouchInputTest, MovesInOneFrameSumAndAFrameWithoutEventsIsStationary)
{
    TouchPtr finger = Finger();
    Event(finger, plat::Touch::kBegan, 10, 10, 1.0, {finger});
    // Publishes the beginning on its own, so the deltas of the next frame start from (10, 10) at
    // time 1.0.
    UpdateTouchFrame();
    Event(finger, plat::Touch::kStationary, 10, 10, 1.1, {finger});
    Event(finger, plat::Touch::kMoved, 15, 10, 1.2, {finger});
    Event(finger, plat::Touch::kMoved, 20, 5, 1.25, {finger});
    UpdateTouchFrame();
    // The finger goes from x 10 to 20, which is 10 points or 20 pixels. It goes from y 10 to 5,
    // which is up the screen and so +10 pixels with the origin at the bottom. The time delta is
    // 1.25 - 1.0.
    ScriptTouch moved = Entry(0);
    EXPECT_EQ(moved.phase, plat::Touch::kMoved) << "a move after a stationary event in one frame";
    EXPECT_FLOAT_EQ(moved.positionDeltaX, 20.0f) << "(5 + 5) points, two pixels each";
    EXPECT_FLOAT_EQ(moved.positionDeltaY, 10.0f);
    EXPECT_NEAR(moved.timeDelta, 0.25f, 1e-5f);

    UpdateTouchFrame();
    ScriptTouch still = Entry(0);
    EXPECT_EQ(still.phase, plat::Touch::kStationary);
    EXPECT_EQ(still.positionDeltaX, 0.0f);
    EXPECT_NEAR(still.timeDelta, 0.25f, 1e-5f) << "the time delta is not reset by a frame without events";
}

TEST_F(TouchInputTest, IgnoredViewsDropTouchesAndMainViewTouchesAreLocatedInTheMainView)
{
    auto toolbar = std::make_shared<plat::View>("Toolbar", plat::View::Frame{0, 150, 100, 50});
    auto banner = std::make_shared<plat::View>("Banner", plat::View::Frame{0, 100, 100, 50});
    // With 0 the view's touches are dropped; with 1 they are kept and converted to main view
    // coordinates. The banner starts at y 100, so its local y of 5 becomes 105.
    RegisterTouchView(toolbar, 0);
    RegisterTouchView(banner, 1);
    TouchPtr dropped = Finger(toolbar);
    TouchPtr located = Finger(banner);
    Event(dropped, plat::Touch::kBegan, 5, 5, 1.0, {dropped, located});
    Event(located, plat::Touch::kBegan, 5, 5, 1.0, {dropped, located});
    UpdateTouchFrame();
    ASSERT_EQ(GetTouchCount(), 1);
    EXPECT_FLOAT_EQ(Entry(0).rawPositionY, 105.0f) << "in the main view's points";
    // The registrations are not part of the fixture's clean-up, so they are removed while the
    // views still exist.
    UnregisterTouchView(toolbar.get());
    UnregisterTouchView(banner.get());
}

TEST_F(TouchInputTest, ALostEndIsPublishedAsCancelledAndFullPoolsRefuse)
{
    TouchPtr lost = Finger();
    TouchPtr other = Finger();
    Event(lost, plat::Touch::kBegan, 1, 1, 1.0, {lost});
    UpdateTouchFrame();
    LogCapture capture;
    // The set of fingers down no longer contains `lost`, although no end was seen for it. That is
    // how a stale touch is recognised.
    Event(other, plat::Touch::kBegan, 2, 2, 1.1, {other});
    EXPECT_EQ(capture.Messages(), std::vector<std::string>{"Stale touch detected!"});
    UpdateTouchFrame();
    ASSERT_EQ(GetTouchCount(), 2);
    // The cancelled touch keeps its slot until it has been published once, so the new finger gets
    // the second entry.
    EXPECT_EQ(Entry(0).phase, plat::Touch::kCancelled);
    EXPECT_EQ(Entry(1).phase, plat::Touch::kBegan);

    LogCapture full;
    TouchList fingers;
    for (int i = 0; i < kTouchTableCapacity; ++i)
        fingers.push_back(Finger());
    // Two more than fit, in one frame's events, then again in the next frame's.
    fingers.push_back(Finger());
    fingers.push_back(Finger());
    // `other` is missing from this set too, so it becomes stale but still holds its slot. With 128
    // slots, 127 of the 130 new fingers fit and three are refused, all under one message.
    for (const TouchPtr& finger : fingers)
        Event(finger, plat::Touch::kBegan, 0, 0, 2.0, fingers);
    EXPECT_EQ(full.Count("Out of free touches!"), 1) << "once a frame, not once a dropped touch";
    UpdateTouchFrame();
    EXPECT_EQ(GetTouchCount(), kTouchTableCapacity) << "the one left from before and 127 new ones";
    // At most one slot, that of the cancelled finger, has come free, so with two new fingers at
    // least one is refused.
    TouchList more{Finger(), Finger()};
    for (const TouchPtr& finger : more)
        Event(finger, plat::Touch::kBegan, 0, 0, 2.1, fingers);
    EXPECT_EQ(full.Count("Out of free touches!"), 2) << "the next frame says it again";
}

TEST_F(TouchInputTest, FingersDriveTheMouseButtonsPositionAndGUIEvents)
{
    TouchPtr a = Finger();
    TouchPtr b = Finger();
    Event(a, plat::Touch::kBegan, 10, 100, 1.0, {a});
    UpdateTouchFrame();
    EXPECT_TRUE(m_Input->GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(m_Input->mousePosition.x, 20.0f);
    EXPECT_FLOAT_EQ(m_Input->mousePosition.y, 200.0f);
    EXPECT_EQ(TakeGUIEvents(), (std::vector<std::string>{"2:0", "0:0"})) << "a move to the finger, then button 0 down";

    // Closes the input manager's frame, so that button changes seen later belong to the next touch
    // frame.
    m_Input->EndFrame();
    Event(a, plat::Touch::kMoved, 20, 100, 1.1, {a});
    Event(b, plat::Touch::kBegan, 30, 100, 1.1, {a, b});
    UpdateTouchFrame();
    EXPECT_TRUE(m_Input->GetMouseButton(0) && m_Input->GetMouseButton(1) && !m_Input->GetMouseButton(2));
    // The fingers are at x 20 and 30, so the midpoint is 25 points or 50 pixels.
    EXPECT_FLOAT_EQ(m_Input->mousePosition.x, 50.0f) << "the midpoint of the two fingers";
    EXPECT_EQ(TakeGUIEvents(), (std::vector<std::string>{"3:0", "0:1"})) << "a drag of button 0, then button 1 down";

    m_Input->EndFrame();
    Event(a, plat::Touch::kEnded, 20, 100, 1.2, {a, b});
    Event(b, plat::Touch::kEnded, 30, 100, 1.2, {a, b});
    UpdateTouchFrame();
    // There is no EndFrame between the two updates, so releases from either one still count in the
    // checks below.
    UpdateTouchFrame();
    EXPECT_TRUE(m_Input->GetMouseButtonUp(0) && m_Input->GetMouseButtonUp(1));
    EXPECT_FLOAT_EQ(m_Input->mousePosition.x, 50.0f) << "a frame without touches leaves the pointer";
    // Type 1 is a release. The list is two pairs, one for button 0 and one for button 1, and the
    // second release of each pair names button 0.
    EXPECT_EQ(TakeGUIEvents(), (std::vector<std::string>{"1:0", "1:0", "1:1", "1:0"}))
        << "each release is followed by one that takes the pointer off the screen";
}
} // namespace
