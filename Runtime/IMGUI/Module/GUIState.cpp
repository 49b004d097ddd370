/*
 * Holds the state that immediate-mode GUI calls share, hands out control IDs and decides which
 * event type a control gets to see. BeginOnGUI attaches a callback's ID list, GetControlID then
 * matches calls to its entries by hint and order, and EndOnGUI detaches it. On key-down events the
 * same matching notes the neighbours of the keyboard control, which GetNextKeyboardControl reads
 * afterwards. CreateGUIState has to run before GetGUIState is used.
 */
#include "Runtime/IMGUI/Module/GUIState.h"
#include <limits>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"

namespace
{
GUIState* gGUIState = nullptr;

bool IsPointerEventType(int64_t type) { return type == 0 || type == 1 || type == 9 || type == 10 || type == 16; }
GUIIDState* gGUIIDState = nullptr;
} // namespace

int32_t GUIIDState::TakeControlID()
{
    const int32_t id = nextControlID;
    // Two thousand million controls later the counter starts over rather than overflowing into the
    // negative IDs, where -1 means "no control".
    nextControlID = id == std::numeric_limits<int32_t>::max() ? 1 : id + 1;
    return id;
}

GUIState::GUIState()
{
    m_CurrentEvent = ORLEN_NEW(InputEvent, kMemUtility)();
    m_OwnsCurrentEvent = true;
}

GUIState::~GUIState()
{
    SetMouseTooltip(nullptr);
    SetKeyboardTooltip(nullptr);
    ReleaseCurrentEvent();
}

void GUIState::ReleaseCurrentEvent()
{
    if (m_OwnsCurrentEvent && m_CurrentEvent != nullptr)
        ORLEN_DELETE(m_CurrentEvent, kMemUtility);
    m_CurrentEvent = nullptr;
    m_OwnsCurrentEvent = false;
}

void GUIState::SetCurrentEvent(InputEvent* event, bool owned)
{
    // Setting the same record has to stop here, because the release below would delete an owned
    // record that is then stored again. The ownership flag stays as it was, whatever owned says.
    if (event == m_CurrentEvent)
        return;
    ReleaseCurrentEvent();
    m_CurrentEvent = event;
    m_OwnsCurrentEvent = owned;
}

void GUIState::SetMouseTooltip(const std::u16string* text)
{
    // The old copy goes before the new one is made, so text must not point at mouseTooltip itself.
    if (mouseTooltip != nullptr)
        ORLEN_DELETE(mouseTooltip, kMemUtility);
    mouseTooltip = text != nullptr ? ORLEN_NEW(std::u16string, kMemUtility)(*text) : nullptr;
}

void GUIState::SetKeyboardTooltip(const std::u16string* text)
{
    if (keyboardTooltip != nullptr)
        ORLEN_DELETE(keyboardTooltip, kMemUtility);
    keyboardTooltip = text != nullptr ? ORLEN_NEW(std::u16string, kMemUtility)(*text) : nullptr;
}

void GUIState::BeginOnGUI(ControlIDList& list)
{
    currentIDList = &list;
    color = backgroundColor = contentColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    enabled = 1;
    changed = 0;
    depth = 1;
    list.BeginPass();
    ++guiDepth;
}

void GUIState::EndOnGUI()
{
    // Tooltips last only until here, so whoever shows them must read them before this call.
    SetMouseTooltip(nullptr);
    SetKeyboardTooltip(nullptr);
    currentIDList = nullptr;
    --guiDepth;
}

int32_t GUIState::GetControlID(int32_t hint, int32_t focusType, const Rectf* rect)
{
    // Without a list there is nothing to match against, so each call takes a new ID and the same
    // control gets a different one for the next event.
    if (currentIDList == nullptr)
        return ids->TakeControlID();
    ControlIDList& list = *currentIDList;
    const int32_t id = GetControlIDFromList(list, hint, focusType);
    const int64_t type = GetCurrentEvent().type;
    // Both ways through GetControlIDFromList leave the cursor one past the entry in use, so cursor
    // - 1 is this control's. A used event visits no entry and would hit the wrong one.
    if (rect != nullptr && type != InputEvent::kLayout && type != InputEvent::kUsed && IsFocusable(focusType) &&
        list.cursor > 0)
        list.entries[size_t(list.cursor - 1)].rect = *rect;
    return id;
}

int32_t GUIState::GetControlIDFromList(ControlIDList& list, int32_t hint, int32_t focusType)
{
    const InputEvent& event = GetCurrentEvent();
    if (event.type == InputEvent::kUsed)
        return -1;
    const bool focusable = IsFocusable(focusType);
    int32_t id = 0;
    size_t index = size_t(list.cursor);
    // The search only runs forward from the cursor, so repeated hints are matched in call order.
    // With stored hints 5, 7, 5, two calls with 5 get entries 0 and 2; a later 7 finds nothing
    // behind them and is appended as entry 3.
    while (index < list.entries.size() && list.entries[index].hint != hint)
        ++index;
    if (index < list.entries.size())
    {
        list.cursor = int32_t(index + 1);
        id = list.entries[index].id;
    }
    if (id == 0)
    {
        // An entry whose ID was never given (a zero) or no entry at all: a fresh one at the end.
        id = ids->TakeControlID();
        ControlIDList::Entry entry;
        entry.hint = hint;
        entry.id = id;
        entry.focusable = focusable;
        list.entries.push_back(entry);
        list.cursor = int32_t(list.entries.size());
    }

    // Records the Tab neighbours while controls ask for their IDs: beforeFocus is overwritten
    // until the keyboard control turns up, and the next focusable control becomes afterFocus. For
    // focusable IDs 4, 5, 6 with keyboardControl 5 this gives firstFocusable 4, beforeFocus 4,
    // afterFocus 6 and lastFocusable 6.
    if (event.type == InputEvent::kKeyDown && enabled != 0 && focusable)
    {
        if (list.chainState == ControlIDList::kJustAfterKeyboardControl)
        {
            list.afterFocus = id;
            list.chainState = ControlIDList::kAfterKnown;
        }
        else if (list.chainState == ControlIDList::kBeforeKeyboardControl)
        {
            if (list.firstFocusable == -1)
                list.firstFocusable = id;
            if (id == keyboardControl)
            {
                list.chainState = ControlIDList::kJustAfterKeyboardControl;
                list.hasKeyboardControl = true;
            }
            else
            {
                list.beforeFocus = id;
            }
        }
        list.lastFocusable = id;
    }
    return id;
}

int32_t GetFilteredEventType(const GUIState& state, const InputEvent& event)
{
    const int64_t type = event.type;
    if (state.enabled != 0)
    {
        if (state.clip.IsMouseInsideClip() || type > 16)
            return int32_t(type);
        return IsPointerEventType(type) ? int32_t(InputEvent::kIgnore) : int32_t(type);
    }
    if (type == InputEvent::kRepaint || type == InputEvent::kLayout || type == InputEvent::kUsed)
        return int32_t(type);
    return int32_t(InputEvent::kIgnore);
}

int32_t GetEventTypeForControl(const GUIState& state, const InputEvent& event, int32_t controlID)
{
    const int32_t hot = state.ids != nullptr ? state.ids->hotControl : 0;
    if (hot == 0)
        return GetFilteredEventType(state, event);
    const int64_t type = event.type;
    const bool inside = state.clip.IsMouseInsideClip();
    if (type == InputEvent::kKeyDown || type == InputEvent::kKeyUp || type == InputEvent::kScrollWheel)
    {
        if (state.enabled == 0)
            return InputEvent::kIgnore;
        return inside || hot == controlID || state.keyboardControl == controlID ? int32_t(type) : int32_t(InputEvent::kIgnore);
    }
    // Tested before enabled, so these types pass in a disabled GUI too.
    if (type >= InputEvent::kRepaint)
        return int32_t(type);
    if (state.enabled == 0)
        return InputEvent::kIgnore;
    return inside || hot == controlID ? int32_t(type) : int32_t(InputEvent::kIgnore);
}

int32_t GetNextKeyboardControl(const dynamic_array<ControlIDList*>& lists, bool forward)
{
    const int count = int(lists.size());
    if (count == 0)
        return 0;
    int focused = -1;
    for (int i = 0; i < count; ++i)
    {
        if (lists[size_t(i)]->hasKeyboardControl)
        {
            focused = i;
            break;
        }
    }

    if (forward)
    {
        if (focused != -1 && lists[size_t(focused)]->afterFocus != -1)
            return lists[size_t(focused)]->afterFocus;
        // Starting after the focused list makes that list the last one tried, so Tab wraps to its
        // own first control when no other list has one. With three lists and focus in list 1 the
        // order is 2, 0, 1.
        const int start = focused != -1 ? (focused + 1) % count : 0;
        int index = start;
        do
        {
            if (lists[size_t(index)]->firstFocusable != -1)
                return lists[size_t(index)]->firstFocusable;
            index = (index + 1) % count;
        } while (index != start);
        return 0;
    }

    if (focused != -1 && lists[size_t(focused)]->beforeFocus != -1)
        return lists[size_t(focused)]->beforeFocus;
    const int stop = focused != -1 ? focused : 0;
    // The index steps down before each test, so count stands for a start behind the last list.
    // With three lists the order is 2, 1, 0 both without focus and with focus in list 0.
    int index = focused != -1 ? focused : count;
    do
    {
        index = index == 0 ? count - 1 : index - 1;
        if (lists[size_t(index)]->lastFocusable != -1)
            return lists[size_t(index)]->lastFocusable;
    } while (index != stop);
    return 0;
}

void CreateGUIState()
{
    if (gGUIState != nullptr)
        return;
    gGUIIDState = ORLEN_NEW(GUIIDState, kMemUtility)();
    gGUIState = ORLEN_NEW(GUIState, kMemUtility)();
    gGUIState->ids = gGUIIDState;
}

void DestroyGUIState()
{
    if (gGUIState != nullptr)
        ORLEN_DELETE(gGUIState, kMemUtility);
    if (gGUIIDState != nullptr)
        ORLEN_DELETE(gGUIIDState, kMemUtility);
    gGUIState = nullptr;
    gGUIIDState = nullptr;
}

GUIState* GetGUIStatePtr() { return gGUIState; }
// Dereferences without a test, so it is only for code that runs between creation and destruction.
GUIState& GetGUIState() { return *gGUIState; }
GUIIDState* GetGUIIDStatePtr() { return gGUIIDState; }
