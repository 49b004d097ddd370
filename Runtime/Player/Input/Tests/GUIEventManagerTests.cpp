/*
 * Checks the event record and the queue that hands records on: defaults, deep copies of the
 * command name, first-in first-out order, dropped types, removal by position and clearing. The
 * queue tests share the one manager that GetGUIEventManager answers, so their fixture empties it
 * before and after each test. The record tests need no queue and run without the fixture.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/Player/Input/GUIEventManager.h"

namespace
{
// Position and horizontal delta follow from x, so a test can tell by the numbers which event came
// back. The remaining fields get nonzero constants, so a field lost in a copy shows up as its
// default.
InputEvent MakeEvent(int64_t type, float x, int button)
{
    InputEvent event;
    event.type = type;
    event.mousePosition = Vector2f(x, 2.0f * x);
    event.delta = Vector2f(-x, 0.5f);
    event.button = button;
    event.modifiers = 4;
    event.pressure = 1.0f;
    event.clickCount = 2;
    event.character = 'q';
    event.keyCode = 113;
    return event;
}

class GUIEventQueueTest : public testing::Test
{
protected:
    void SetUp() override { GetGUIEventManager().Clear(); }
    // The queue outlives the test, so events left in it would be counted by later users of the
    // manager.
    void TearDown() override { GetGUIEventManager().Clear(); }
};
} // namespace

TEST(InputEventRecord, ANewRecordIgnoresAndHoldsNothing)
{
    const InputEvent event;
    EXPECT_EQ(event.type, InputEvent::kIgnore);
    EXPECT_EQ(event.button, 0);
    EXPECT_EQ(event.pressure, 0.0f);
    EXPECT_EQ(event.keyCode, 0);
    EXPECT_EQ(event.GetCommandName(), nullptr);
}

TEST(InputEventRecord, CopiesOwnTheirCommandNames)
{
    InputEvent source = MakeEvent(InputEvent::kMouseDown, 1.0f, 0);
    source.SetCommandName("Copy");
    InputEvent target = MakeEvent(InputEvent::kMouseUp, 3.0f, 1);
    target.SetCommandName("Paste");
    target = source;
    EXPECT_STREQ(target.GetCommandName(), "Copy");
    // Equal text at different addresses: the assignment copied the characters and did not share
    // the pointer.
    EXPECT_NE(target.GetCommandName(), source.GetCommandName());
    EXPECT_EQ(target.type, InputEvent::kMouseDown);
    const InputEvent copy(source);
    // Clearing the source's name must leave the copy made before it untouched.
    source.SetCommandName(nullptr);
    EXPECT_STREQ(copy.GetCommandName(), "Copy");
    EXPECT_EQ(copy.mousePosition.y, 2.0f);
}

TEST_F(GUIEventQueueTest, EventsComeBackInOrderWithEveryField)
{
    GUIEventManager& queue = GetGUIEventManager();
    queue.QueueEvent(MakeEvent(InputEvent::kMouseDown, 1.0f, 0));
    queue.QueueEvent(MakeEvent(InputEvent::kMouseMove, 2.0f, 0));
    queue.QueueEvent(MakeEvent(InputEvent::kMouseUp, 3.0f, 1));
    EXPECT_EQ(queue.GetEventCount(), 3);

    const int64_t expectedTypes[] = {InputEvent::kMouseDown, InputEvent::kMouseMove, InputEvent::kMouseUp};
    for (int i = 0; i < 3; ++i)
    {
        InputEvent out;
        ASSERT_TRUE(queue.GetNextEvent(out));
        const float x = static_cast<float>(i + 1);
        EXPECT_EQ(out.type, expectedTypes[i]);
        EXPECT_EQ(out.mousePosition.x, x);
        EXPECT_EQ(out.mousePosition.y, 2.0f * x);
        EXPECT_EQ(out.delta.x, -x);
        EXPECT_EQ(out.delta.y, 0.5f);
        // Only the third event was queued with button 1.
        EXPECT_EQ(out.button, i == 2 ? 1 : 0);
        EXPECT_EQ(out.modifiers, 4);
        EXPECT_EQ(out.pressure, 1.0f);
        EXPECT_EQ(out.clickCount, 2);
        EXPECT_EQ(out.character, 'q');
        EXPECT_EQ(out.keyCode, 113);
    }
    // A failed read must leave the caller's record as it was, so it is filled with values that no
    // queued event had.
    InputEvent untouched = MakeEvent(InputEvent::kRepaint, 9.0f, 5);
    EXPECT_FALSE(queue.GetNextEvent(untouched));
    EXPECT_EQ(untouched.type, InputEvent::kRepaint);
    EXPECT_EQ(untouched.button, 5);
}

TEST_F(GUIEventQueueTest, IgnoreAndTypeSixteenAreDropped)
{
    GUIEventManager& queue = GetGUIEventManager();
    // A new record has the type kIgnore, which is one of the two types the queue refuses.
    queue.QueueEvent(InputEvent());
    queue.QueueEvent(MakeEvent(InputEvent::kNeverQueued, 1.0f, 0));
    EXPECT_EQ(queue.GetEventCount(), 0);
    // kUsed is accepted, so the filter does not extend to events that are already marked as used.
    queue.QueueEvent(MakeEvent(InputEvent::kUsed, 1.0f, 0));
    EXPECT_EQ(queue.GetEventCount(), 1);
}

TEST_F(GUIEventQueueTest, AQueuedCopyKeepsItsNameAfterTheCallersRecordGoes)
{
    GUIEventManager& queue = GetGUIEventManager();
    {
        InputEvent event = MakeEvent(InputEvent::kMouseDown, 1.0f, 0);
        event.SetCommandName("SelectAll");
        queue.QueueEvent(event);
    }
    InputEvent out;
    // The receiving record already owns a name, which the read has to replace.
    out.SetCommandName("Previous");
    ASSERT_TRUE(queue.GetNextEvent(out));
    EXPECT_STREQ(out.GetCommandName(), "SelectAll");
}

TEST_F(GUIEventQueueTest, RemovingAPositionKeepsTheOthersInOrder)
{
    GUIEventManager& queue = GetGUIEventManager();
    for (int i = 0; i < 3; ++i)
        queue.QueueEvent(MakeEvent(InputEvent::kMouseMove, static_cast<float>(i), 0));
    // Of the events with x = 0, 1, 2 the middle one goes, and the event with x = 2 moves down to
    // position 1.
    queue.RemoveEventAt(1);
    ASSERT_EQ(queue.GetEventCount(), 2);
    EXPECT_EQ(queue.GetEventAt(0).mousePosition.x, 0.0f);
    EXPECT_EQ(queue.GetEventAt(1).mousePosition.x, 2.0f);
    // GetEventAt gives access to the queued record itself, so the change is seen by the next call.
    queue.GetEventAt(1).type = InputEvent::kUsed;
    EXPECT_EQ(queue.GetEventAt(1).type, InputEvent::kUsed);
}

TEST_F(GUIEventQueueTest, ClearEmptiesTheQueueForTheNextFrame)
{
    GUIEventManager& queue = GetGUIEventManager();
    queue.QueueEvent(MakeEvent(InputEvent::kMouseDown, 1.0f, 0));
    queue.QueueEvent(MakeEvent(InputEvent::kMouseUp, 1.0f, 0));
    queue.Clear();
    EXPECT_EQ(queue.GetEventCount(), 0);
    InputEvent out;
    EXPECT_FALSE(queue.GetNextEvent(out));
}
