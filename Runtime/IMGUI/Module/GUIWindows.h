#pragma once
struct ControlIDList;
struct GUIState;

// The immediate-mode GUI's windows. No window can be opened yet (the window call and its state
// come with the window support), so there is never a window to route an event to, lay out, draw or
// focus: each step below finds none.
struct GUIWindowState
{
};

// Before the callbacks of a layout or input pass and before a repaint's layers.
inline void BeginWindows(GUIState&) {}
// After them: the windows' own layout, input or drawing.
inline void EndWindows(GUIState&) {}
// The script handles the windows held for one event.
inline void ReleaseWindowScriptHandles(GUIState&) {}
// The control IDs of the window that has the window focus; null without one.
inline ControlIDList* GetFocusedWindowIDList(GUIState&) { return nullptr; }
