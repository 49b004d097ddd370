#pragma once
#include <cstdint>
#include <string>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/IMGUI/Core/ControlIDList.h"
#include "Runtime/IMGUI/Module/GUIClip.h"
#include "Runtime/Player/Input/InputEvent.h"

struct GUIWindowState;

// Process-wide: IDs are never reused and the hot control (the one that owns the pointer) lives
// across frames.
struct GUIIDState
{
    int32_t nextControlID = 1;
    int32_t hotControl = 0;
    bool hoverAllowed = true;

    // The counter stops short of -1, which means "no ID" to the controls.
    int32_t TakeControlID();
};

// What every immediate-mode GUI call works on while a callback runs. Keyboard control, its
// in-window flag and the windows live in the dispatcher between events and are moved in for each
// event.
struct GUIState
{
    // Focus types 1 and above 2 take part in keyboard navigation; 0 and 2 do not.
    static bool IsFocusable(int32_t focusType) { return focusType == 1 || focusType > 2; }

    GUIState();
    ~GUIState();
    GUIState(const GUIState&) = delete;
    GUIState& operator=(const GUIState&) = delete;

    // Around every behaviour's callback and every window function.
    void BeginOnGUI(ControlIDList& list);
    void EndOnGUI();

    // The control's ID for this event: from the running callback's list, or from the process
    // counter outside any callback. A rectangle, when given, is kept for focusable controls except
    // in layout and used events.
    int32_t GetControlID(int32_t hint, int32_t focusType, const Rectf* rect = nullptr);

    // The current event; owned unless a script handed in a record of its own.
    InputEvent& GetCurrentEvent() { return *m_CurrentEvent; }
    const InputEvent& GetCurrentEvent() const { return *m_CurrentEvent; }
    bool OwnsCurrentEvent() const { return m_OwnsCurrentEvent; }
    // Makes the record current; a previously owned one is destroyed. The same record again does
    // nothing.
    void SetCurrentEvent(InputEvent* event, bool owned);

    // Tooltips found during the callback, as owned copies; null clears.
    void SetMouseTooltip(const std::u16string* text);
    void SetKeyboardTooltip(const std::u16string* text);

    int32_t keyboardControl = 0;
    GUIWindowState* windows = nullptr;
    ColorRGBAf color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    ColorRGBAf backgroundColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    ColorRGBAf contentColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    int32_t enabled = 1;
    int32_t changed = 0;
    int32_t depth = 1;
    int32_t keyboardFocusInWindow = 1;
    std::u16string* mouseTooltip = nullptr;
    std::u16string* keyboardTooltip = nullptr;
    ControlIDList* currentIDList = nullptr;
    GUIClipState clip;
    int32_t mouseUsed = 0;
    GUIIDState* ids = nullptr;
    int32_t guiDepth = 0;
    float pixelsPerPoint = 1.0f;

private:
    int32_t GetControlIDFromList(ControlIDList& list, int32_t hint, int32_t focusType);
    void ReleaseCurrentEvent();

    InputEvent* m_CurrentEvent = nullptr;
    bool m_OwnsCurrentEvent = false;
};

// What Event.type answers under the GUI state: events the pointer is not over, and every event
// but repaint, layout and used while the GUI is disabled, read as ignored (11).
int32_t GetFilteredEventType(const GUIState& state, const InputEvent& event);
// The same for one control: while a control is hot, pointer and key events reach only it (and
// the keyboard control) unless the pointer is inside the current clip.
int32_t GetEventTypeForControl(const GUIState& state, const InputEvent& event, int32_t controlID);

// The next keyboard control for Tab (forward) or Shift-Tab, across the given lists in order and
// wrapping around; 0 when no list has a focusable control.
int32_t GetNextKeyboardControl(const dynamic_array<ControlIDList*>& lists, bool forward);

// The process's state and its ID state, from the module's start to its cleanup; null outside.
void CreateGUIState();
void DestroyGUIState();
GUIState* GetGUIStatePtr();
GUIState& GetGUIState();
GUIIDState* GetGUIIDStatePtr();
