/*
 * Exercises the GUI state that surrounds a callback: control IDs, per-callback resets, the
 * keyboard chain, ownership of the current event and the event type that scripts see. BeginOnGUI
 * attaches a ControlIDList, GetControlID matches hints against its entries, and EndOnGUI detaches
 * it, so the list carries IDs from one pass to the next. A key-down pass also records in the list
 * what GetNextKeyboardControl later needs for Tab. The state is process-wide, which is why the
 * fixture creates and destroys it around each test.
 */
#include <gtest/gtest.h>
#include <limits>
#include <vector>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/IMGUI/Module/GUIState.h"

namespace
{
// The process's GUI state for one test; the event type and keyboard control are the test's.
class GUIStateTest : public testing::Test
{
protected:
    void SetUp() override { CreateGUIState(); }
    void TearDown() override { DestroyGUIState(); }

    GUIState& State() { return GetGUIState(); }

    // One pass of a callback asking for the given hints (focus type 1 unless 0 is given).
    std::vector<int32_t> Pass(ControlIDList& list, int64_t eventType, const std::vector<std::pair<int32_t, int32_t>>& controls)
    {
        // The type has to be set before the pass, because it decides whether GetControlID hands
        // out IDs, stores rectangles or records the keyboard chain.
        State().GetCurrentEvent().type = eventType;
        State().BeginOnGUI(list);
        std::vector<int32_t> ids;
        for (const auto& [hint, focusType] : controls)
            ids.push_back(State().GetControlID(hint, focusType));
        State().EndOnGUI();
        return ids;
    }
};

// IDs follow the hints and their order, not the position in the pass. With entries for 10 and 20,
// a pass asking for 20 and 30 steps over the first entry, reuses the second and appends a third;
// the entry for 10 stays.
TEST_F(GUIStateTest, ControlsKeepTheirIDsAcrossPassesAndNewHintsAppend)
{
    ControlIDList list;
    const std::vector<int32_t> first = Pass(list, InputEvent::kLayout, {{10, 1}, {20, 1}});
    EXPECT_EQ(Pass(list, InputEvent::kRepaint, {{10, 1}, {20, 1}}), first);
    EXPECT_EQ(Pass(list, InputEvent::kMouseDown, {{10, 1}, {20, 1}}), first);
    EXPECT_NE(first[0], first[1]);

    // The first control stops asking: the second still finds its entry; a new hint gets a fresh
    // ID appended at the end.
    const std::vector<int32_t> later = Pass(list, InputEvent::kRepaint, {{20, 1}, {30, 1}});
    EXPECT_EQ(later[0], first[1]);
    EXPECT_GT(later[1], first[1]);
    EXPECT_EQ(list.entries.size(), 3u);

    // A used event gives no IDs.
    EXPECT_EQ(Pass(list, InputEvent::kUsed, {{10, 1}}), std::vector<int32_t>{-1});
}

TEST_F(GUIStateTest, IDsOutsideACallbackComeFromTheCounterAndNeverReachMinusOne)
{
    // With no list attached there is nothing to match, so the same hint gets a new number on each
    // call.
    const int32_t a = State().GetControlID(1, 0);
    const int32_t b = State().GetControlID(1, 0);
    EXPECT_EQ(b, a + 1);
    GetGUIIDStatePtr()->nextControlID = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(State().GetControlID(1, 0), std::numeric_limits<int32_t>::max());
    // After the largest value the counter restarts at 1. Wrapping to negative numbers would in
    // time reach -1, the answer for no ID, and 0, which stands for no control.
    EXPECT_EQ(State().GetControlID(1, 0), 1);
}

TEST_F(GUIStateTest, EachCallbackStartsWithFreshColoursAndFlagsAndCountsItsDepth)
{
    ControlIDList list;
    // These values differ from the defaults on purpose, so that the checks after BeginOnGUI show a
    // reset.
    State().color = ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f);
    State().enabled = 0;
    State().changed = 1;
    State().depth = 7;
    State().BeginOnGUI(list);
    EXPECT_EQ(State().color, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(State().enabled, 1);
    EXPECT_EQ(State().changed, 0);
    EXPECT_EQ(State().depth, 1);
    // guiDepth counts open callbacks: BeginOnGUI raises it and EndOnGUI brings it back to 0.
    EXPECT_EQ(State().guiDepth, 1);
    EXPECT_EQ(State().currentIDList, &list);
    const std::u16string tip = u"tip";
    State().SetMouseTooltip(&tip);
    State().EndOnGUI();
    EXPECT_EQ(State().guiDepth, 0);
    EXPECT_EQ(State().currentIDList, nullptr);
    // The tooltip lasts only until the callback ends, so whoever wants it must read it before
    // EndOnGUI.
    EXPECT_EQ(State().mouseTooltip, nullptr);
}

TEST_F(GUIStateTest, RectanglesAreKeptForFocusableControlsOutsideLayoutAndUsedEvents)
{
    ControlIDList list;
    const Rectf rect(1.0f, 2.0f, 3.0f, 4.0f);
    // Layout goes first: it creates both entries, and the repaint then finds the same ones and
    // fills in the rectangle.
    for (int64_t type : {int64_t(InputEvent::kLayout), int64_t(InputEvent::kRepaint)})
    {
        State().GetCurrentEvent().type = type;
        State().BeginOnGUI(list);
        State().GetControlID(5, 1, &rect);
        State().GetControlID(6, 0, &rect); // not focusable
        State().EndOnGUI();
        if (type == InputEvent::kLayout)
        {
            // A rectangle of -1 throughout marks an entry whose place is not known yet.
            EXPECT_EQ(list.entries[0].rect, Rectf(-1.0f, -1.0f, -1.0f, -1.0f));
        }
    }
    EXPECT_EQ(list.entries[0].rect, rect);
    EXPECT_EQ(list.entries[1].rect, Rectf(-1.0f, -1.0f, -1.0f, -1.0f));
}

TEST_F(GUIStateTest, AKeyDownPassRecordsTheKeyboardChain)
{
    ControlIDList list;
    // The layout pass is there to obtain the IDs, so that the third control can be given the
    // keyboard before the key-down pass.
    const std::vector<int32_t> ids = Pass(list, InputEvent::kLayout, {{1, 1}, {2, 0}, {3, 1}, {4, 1}, {5, 3}});
    State().keyboardControl = ids[2];
    Pass(list, InputEvent::kKeyDown, {{1, 1}, {2, 0}, {3, 1}, {4, 1}, {5, 3}});
    EXPECT_TRUE(list.hasKeyboardControl);
    EXPECT_EQ(list.firstFocusable, ids[0]);
    // The neighbour before the focused third control is the first one, because the second has
    // focus type 0 and is left out of the chain.
    EXPECT_EQ(list.beforeFocus, ids[0]);
    EXPECT_EQ(list.afterFocus, ids[3]);
    EXPECT_EQ(list.lastFocusable, ids[4]); // focus type 3 takes part too
    EXPECT_EQ(list.chainState, ControlIDList::kAfterKnown);

    // A disabled GUI records no chain.
    ControlIDList disabled;
    State().GetCurrentEvent().type = InputEvent::kKeyDown;
    State().BeginOnGUI(disabled);
    // Disabled only after BeginOnGUI, which would otherwise set enabled back to 1.
    State().enabled = 0;
    State().GetControlID(1, 1);
    State().EndOnGUI();
    EXPECT_EQ(disabled.firstFocusable, -1);
}

// Lists with given chains, for the Tab choice.
ControlIDList Chain(int32_t first, int32_t last, int32_t before = -1, int32_t after = -1, bool focused = false)
{
    ControlIDList list;
    // In these four fields -1 means that there is no such control.
    list.firstFocusable = first;
    list.lastFocusable = last;
    list.beforeFocus = before;
    list.afterFocus = after;
    list.hasKeyboardControl = focused;
    return list;
}

TEST(GUIKeyboardNavigation, TabAndShiftTabWalkTheListsAndWrap)
{
    struct Case
    {
        const char* what;
        std::vector<ControlIDList> lists;
        bool forward;
        int32_t expected;
    };
    // The lists stand in drawing order and the search starts at the focused one. In the second
    // case list 1 has no control after the focus, so the search goes on past the end to list 0 and
    // takes its first control, 1. A result of 0 means that no control can take the keyboard.
    const std::vector<Case> cases = {
        {"forward inside the focused list", {Chain(1, 3, 1, 2, true)}, true, 2},
        {"forward from the last control wraps to the next list's first", {Chain(1, 3), Chain(4, 6, 5, -1, true)}, true, 1},
        {"forward skips lists without focusable controls", {Chain(-1, -1, -1, -1, true), Chain(-1, -1), Chain(7, 8)}, true, 7},
        {"forward without focus takes the first list's first", {Chain(-1, -1), Chain(4, 6)}, true, 4},
        {"forward with nothing focusable anywhere", {Chain(-1, -1), Chain(-1, -1)}, true, 0},
        {"backward inside the focused list", {Chain(1, 3, 1, 2, true)}, false, 1},
        {"backward from the first control takes the previous list's last", {Chain(1, 3), Chain(4, 6, -1, 5, true)}, false, 3},
        {"backward from the first list wraps to the last list", {Chain(1, 3, -1, 2, true), Chain(4, 6)}, false, 6},
        {"backward without focus takes the last list's last", {Chain(1, 3), Chain(-1, -1)}, false, 3},
        {"backward with nothing focusable anywhere", {Chain(-1, -1)}, false, 0},
    };
    for (const Case& c : cases)
    {
        // The case is const while the function takes pointers to mutable lists, so it works on a
        // copy. The copy must not grow once its addresses are collected.
        std::vector<ControlIDList> lists = c.lists;
        dynamic_array<ControlIDList*> pointers(kMemTempAlloc);
        for (ControlIDList& list : lists)
            pointers.push_back(&list);
        EXPECT_EQ(GetNextKeyboardControl(pointers, c.forward), c.expected) << c.what;
    }
    EXPECT_EQ(GetNextKeyboardControl(dynamic_array<ControlIDList*>(kMemTempAlloc), true), 0);
}

TEST_F(GUIStateTest, AnEventHandedInIsNotOwnedAndTheOwnedOneGoes)
{
    InputEvent script;
    ASSERT_TRUE(State().OwnsCurrentEvent());
    State().SetCurrentEvent(&script, false);
    EXPECT_EQ(&State().GetCurrentEvent(), &script);
    EXPECT_FALSE(State().OwnsCurrentEvent());
    // Handing in the current record again must neither release it nor change who owns it.
    State().SetCurrentEvent(&script, false); // the same record again changes nothing
    EXPECT_EQ(&State().GetCurrentEvent(), &script);
    // The local event dies with the test body, before TearDown runs, so the state is given an
    // event of its own first.
    State().SetCurrentEvent(ORLEN_NEW(InputEvent, kMemUtility)(), true);
    EXPECT_TRUE(State().OwnsCurrentEvent());
}

InputEvent MakeEvent(int64_t type, Vector2f position = Vector2f(10.0f, 10.0f))
{
    InputEvent event;
    event.type = type;
    event.mousePosition = position;
    return event;
}

TEST_F(GUIStateTest, ScriptsSeeTheEventThroughTheFiltersOfTheGUIState)
{
    GUIState& state = GetGUIState();
    InputEvent key = MakeEvent(InputEvent::kKeyDown);
    state.SetCurrentEvent(&key, false);
    state.clip.BeginOnGUI(key);
    EXPECT_EQ(GetFilteredEventType(state, key), InputEvent::kKeyDown);
    state.enabled = 0;
    EXPECT_EQ(GetFilteredEventType(state, key), InputEvent::kIgnore);
    InputEvent repaint = MakeEvent(InputEvent::kRepaint);
    // A disabled GUI still gets its repaint, as its controls have to be drawn.
    EXPECT_EQ(GetFilteredEventType(state, repaint), InputEvent::kRepaint);
    state.enabled = 1;

    // A pointer outside every clip: a press reads as ignored, except for the hot control.
    InputEvent up = MakeEvent(InputEvent::kMouseUp, Vector2f(50000.0f, 50000.0f));
    // Restarts the clip with this event, so that the inside test is made for the far-off pointer.
    state.clip.BeginOnGUI(up);
    EXPECT_EQ(GetFilteredEventType(state, up), InputEvent::kIgnore);
    state.ids->hotControl = 7;
    // The hot control sees the release wherever it happens; otherwise a control pressed inside and
    // released outside would stay hot.
    EXPECT_EQ(GetEventTypeForControl(state, up, 7), InputEvent::kMouseUp);
    EXPECT_EQ(GetEventTypeForControl(state, up, 8), InputEvent::kIgnore);
    state.ids->hotControl = 0;
    // Replaces the pointer to the local key event before that event goes out of scope.
    state.SetCurrentEvent(ORLEN_NEW(InputEvent, kMemUtility)(), true);
}

} // namespace
