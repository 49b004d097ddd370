#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/IMGUI/Core/ControlIDList.h"
#include "Runtime/IMGUI/Module/GUIStyleDrawing.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"

struct GUIState;

// One immediate-mode window: registered by a script's GUI.Window every frame, kept between frames
// until a layout pass does not register it again.
struct GUIWindow
{
    GUIWindow() = default;
    ~GUIWindow();
    GUIWindow(const GUIWindow&) = delete;
    GUIWindow& operator=(const GUIWindow&) = delete;

    // Runs the window's function for the current event inside a clip of its rectangle.
    void OnGUI(GUIState& state);
    void ReleaseHandles();

    int32_t id = 0;
    ControlIDList idList;
    Rectf rect;
    int32_t depth = -1; // -1 new or brought to the front; else its place after the last sort
    GUIContent content;  // title, tooltip and image
    bool used = false;   // registered since the last layout
    bool moved = false;  // layout moved it
    bool forceRect = false;
    ScriptingGCHandle function = 0;
    ScriptingGCHandle skin = 0;
    ScriptingGCHandle style = 0;
    ColorRGBAf color;
    ColorRGBAf backgroundColor;
    ColorRGBAf contentColor;
    Matrix4x4f matrix;
    bool enabled = true;
};

// The windows of the GUI, front first, and which one has the window focus.
struct GUIWindowState
{
    GUIWindowState() = default;
    ~GUIWindowState();
    GUIWindowState(const GUIWindowState&) = delete;
    GUIWindowState& operator=(const GUIWindowState&) = delete;

    GUIWindow* Find(int32_t id) const;
    GUIWindow* FindFocusedWindow() const { return Find(focusedWindowID); }
    void SortWindows();

    dynamic_array<GUIWindow*> windows{kMemUtility};
    int32_t focusedWindowID = -1;
    bool needsSort = false;
    GUIWindow* currentWindow = nullptr;
};

// Registers or updates the window of that ID for this pass and answers its rectangle; from inside
// a window function it is refused with an error and an empty rectangle.
Rectf DoWindow(GUIState& state, int32_t id, const Rectf& rect, ScriptingObjectPtr function, const GUIContent& content,
               ScriptingObjectPtr style, ScriptingObjectPtr skin, bool forceRect);
// Around one layer's callback in the dispatcher: the windows get input events first (a press
// focuses and raises the window under it) and are drawn over the plain controls.
void BeginWindows(GUIState& state);
void EndWindows(GUIState& state);
// Layout moving a window; its rectangle, or (0, 0, 0, 0) without such a window.
void MoveWindow(int32_t id, const Rectf& rect);
Rectf GetWindowRect(int32_t id);
// The script handles the windows took at registration.
void ReleaseWindowScriptHandles(GUIState& state);
// The control IDs of the window that has the window focus; null without one.
ControlIDList* GetFocusedWindowIDList(GUIState& state);
