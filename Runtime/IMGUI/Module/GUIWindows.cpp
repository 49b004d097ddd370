/*
 * Keeps immediate-mode windows between GUI passes and runs their script functions at the right
 * moment of an event. DoWindow records a window's rectangle, look and script handles while GUI
 * callbacks run; BeginWindows runs the recorded functions for input events, EndWindows for layout
 * and repaint. The two calls must bracket the callbacks: on layout the first clears the used marks
 * and the second deletes the windows that were not registered in between. Hit testing and drawing
 * both rely on the list being ordered front to back.
 */
#include "Runtime/IMGUI/Module/GUIWindows.h"
#include <algorithm>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/IMGUI/Module/GUIState.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/Core/ScriptingExceptionLog.h"
#include "Runtime/Mono/Core/ScriptingManager/ScriptingManager.h"

namespace
{
// Takes a pointer to member, so one helper can fetch different managed methods. Without a
// scripting manager it answers a null method, which callers test with IsNull.
ScriptingMethod GUIMethod(ScriptingMethod CommonScriptingClasses::*method)
{
    const ScriptingManager* manager = GetScriptingManager();
    return manager != nullptr ? manager->GetCommonClasses().*method : ScriptingMethod();
}

// What a window changes of the GUI state while it runs, put back afterwards.
struct SavedGUIValues
{
    // Holds a copy of the values until the scope ends, so several windows may each load their own
    // in between.
    explicit SavedGUIValues(GUIState& state)
        : state(state), matrix(state.clip.GetMatrix()), color(state.color), backgroundColor(state.backgroundColor),
          contentColor(state.contentColor), enabled(state.enabled)
    {
    }
    ~SavedGUIValues()
    {
        state.clip.SetMatrix(state.GetCurrentEvent(), matrix);
        state.color = color;
        state.backgroundColor = backgroundColor;
        state.contentColor = contentColor;
        state.enabled = enabled;
    }

    GUIState& state;
    Matrix4x4f matrix;
    ColorRGBAf color;
    ColorRGBAf backgroundColor;
    ColorRGBAf contentColor;
    int32_t enabled;
};

// The first hit in the front-first list is the topmost window. state.windows must not be null;
// BeginWindows and EndWindows check it before they come here.
GUIWindow* FindWindowUnderMouse(GUIState& state)
{
    GUIWindowState* windows = state.windows;
    // The tests work on a copy of the event, so the real one is not disturbed. The clip keeps the
    // last matrix tried, which the callers' SavedGUIValues puts back.
    InputEvent copy = state.GetCurrentEvent();
    for (GUIWindow* window : windows->windows)
    {
        state.clip.SetMatrix(copy, window->matrix);
        if (window->rect.Contains(copy.mousePosition.x, copy.mousePosition.y))
            return window;
    }
    return nullptr;
}

// Accepts null, so a search result can be passed on directly. A window whose function handle is 0
// has nothing to call.
void RunWindow(GUIState& state, GUIWindow* window)
{
    if (window != nullptr && window->function != 0)
        window->OnGUI(state);
}
} // namespace

GUIWindow::~GUIWindow() { ReleaseHandles(); }

void GUIWindow::ReleaseHandles()
{
    ReleaseScriptingGCHandle(function);
    ReleaseScriptingGCHandle(skin);
    ReleaseScriptingGCHandle(style);
}

// Loads the look stored at registration, draws the frame, then invokes the function with the
// window's own clip and ID list. Colours, enabled flag and matrix are not restored here; the
// SavedGUIValues in BeginWindows and EndWindows does that.
void GUIWindow::OnGUI(GUIState& state)
{
    GUIWindowState& windows = *state.windows;
    InputEvent& event = state.GetCurrentEvent();
    state.color = color;
    state.backgroundColor = backgroundColor;
    state.contentColor = contentColor;
    state.enabled = enabled ? 1 : 0;
    state.clip.SetMatrix(event, matrix);
    // While this is set DoWindow refuses to register, so windows cannot nest. It must be null
    // again before this method returns.
    windows.currentWindow = this;

    const bool pointerInside = rect.Contains(event.mousePosition.x, event.mousePosition.y);
    // The dispatcher zeroes mouseUsed before a repaint and reads it afterwards, so this marks the
    // pointer as over the GUI even where the window has no control.
    if (event.type == InputEvent::kRepaint && pointerInside)
        state.mouseUsed = 1;
    // The flag takes three values in turn: for the frame it needs both the incoming value and
    // focus, for the function focus alone decides, and at the end the incoming value returns.
    const int32_t keyboardFocus = state.keyboardFocusInWindow;
    const bool focused = windows.focusedWindowID == id;
    state.keyboardFocusInWindow = keyboardFocus != 0 && focused ? 1 : 0;

    if (event.type == InputEvent::kRepaint && GetScriptingGCHandleTargetOrNull(style) != nullptr)
    {
        if (auto* native = static_cast<GUIStyle*>(GetNativePointerFromScriptingWrapper(GetScriptingGCHandleTargetOrNull(style))))
            DrawGUIStyle(*native, rect, content, pointerInside, false, focused, false);
    }

    state.clip.Push(event, rect, Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), false);
    ControlIDList* runningList = state.currentIDList;
    state.BeginOnGUI(idList);

    const ScriptingMethod callWindow = GUIMethod(&CommonScriptingClasses::callWindowDelegate);
    if (!callWindow.IsNull())
    {
        state.keyboardFocusInWindow = focused ? 1 : 0;
        ScriptingInvocation invocation(callWindow);
        // Logging is held back until endGUIFromException has seen the exception; only one it does
        // not accept is logged.
        invocation.logExceptions = false;
        invocation.arguments.AddObject(GetScriptingGCHandleTargetOrNull(function));
        invocation.arguments.AddInt(id);
        invocation.arguments.AddObject(GetScriptingGCHandleTargetOrNull(skin));
        invocation.arguments.AddInt(forceRect ? 1 : 0);
        invocation.arguments.AddFloat(rect.width);
        invocation.arguments.AddFloat(rect.height);
        invocation.arguments.AddObject(GetScriptingGCHandleTargetOrNull(style));
        invocation.Invoke();
        if (invocation.exception != nullptr)
        {
            bool accepted = false;
            const ScriptingMethod fromException = GUIMethod(&CommonScriptingClasses::endGUIFromException);
            if (!fromException.IsNull())
            {
                ScriptingInvocation end(fromException);
                end.arguments.AddObject(invocation.exception);
                accepted = end.InvokeBool();
            }
            if (!accepted)
                LogScriptingException(invocation.exception, 0, "");
        }
    }

    state.EndOnGUI();
    state.currentIDList = runningList;
    state.clip.Pop(event);
    windows.currentWindow = nullptr;
    state.keyboardFocusInWindow = keyboardFocus;
}

GUIWindowState::~GUIWindowState()
{
    for (GUIWindow* window : windows)
        ORLEN_DELETE(window, kMemUtility);
}

GUIWindow* GUIWindowState::Find(int32_t id) const
{
    for (GUIWindow* window : windows)
    {
        if (window->id == id)
            return window;
    }
    return nullptr;
}

// Sorts by depth and renumbers from 0, so -1 puts a window in front. Raising the last of depths 0,
// 1, 2 gives 0, 1, -1; after the sort the raised window has 0 and the others 1 and 2. The stable
// sort keeps windows that share -1 in list order.
void GUIWindowState::SortWindows()
{
    std::stable_sort(windows.begin(), windows.end(), [](const GUIWindow* a, const GUIWindow* b) { return a->depth < b->depth; });
    for (size_t i = 0; i < windows.size(); ++i)
        windows[i]->depth = int32_t(i);
}

Rectf DoWindow(GUIState& state, int32_t id, const Rectf& rect, ScriptingObjectPtr function, const GUIContent& content,
               ScriptingObjectPtr style, ScriptingObjectPtr skin, bool forceRect)
{
    // Made for the first window; the dispatcher then carries the list from event to event and
    // finally deletes it.
    if (state.windows == nullptr)
        state.windows = ORLEN_NEW(GUIWindowState, kMemUtility)();
    GUIWindowState& windows = *state.windows;
    if (windows.currentWindow != nullptr)
    {
        ErrorString("GUI Error: You called GUI.Window inside a another window's function. Ensure to call it in a OnGUI code path.");
        return Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    }
    GUIWindow* window = windows.Find(id);
    if (window == nullptr)
    {
        window = ORLEN_NEW(GUIWindow, kMemUtility)();
        window->id = id;
        windows.windows.push_back(window);
        windows.needsSort = true;
    }
    // A rectangle set by MoveWindow wins over the script's for one registration. The script gets
    // it back as the result and can pass it in next time.
    if (window->moved)
        window->moved = false;
    else
        window->rect = rect;
    window->content = content;
    // Registration repeats in each pass, so the handles still held must go before new ones
    // overwrite them.
    window->ReleaseHandles();
    window->style = TakeScriptingGCHandle(style);
    window->function = TakeScriptingGCHandle(function);
    window->skin = TakeScriptingGCHandle(skin);
    window->used = true;
    // The look in force now is captured because the function runs later, when the state may hold
    // other colours and another matrix.
    window->enabled = state.enabled != 0;
    window->color = state.color;
    window->backgroundColor = state.backgroundColor;
    window->contentColor = state.contentColor;
    window->matrix = state.clip.GetMatrix();
    window->forceRect = forceRect;
    return window->rect;
}

void BeginWindows(GUIState& state)
{
    if (state.windows == nullptr)
        return;
    GUIWindowState& windows = *state.windows;
    InputEvent& event = state.GetCurrentEvent();
    {
        // This inner scope closes before the clip's EndOnGUI, so the saved matrix is put back
        // while the clip pass is still open.
        SavedGUIValues saved(state);
        state.clip.BeginOnGUI(event);
        if (windows.needsSort)
            windows.SortWindows();
        switch (event.type)
        {
            case InputEvent::kMouseDown:
            {
                // Cleared first, so a press that hits no window leaves none focused. A window that
                // is hit gets depth -1, which the sort turns into place 0.
                windows.focusedWindowID = -1;
                if (GUIWindow* window = FindWindowUnderMouse(state))
                {
                    window->depth = -1;
                    windows.focusedWindowID = window->id;
                    windows.SortWindows();
                    RunWindow(state, window);
                }
                break;
            }
            case InputEvent::kMouseUp:
            case InputEvent::kMouseMove:
            case InputEvent::kMouseDrag:
                // While a control is hot the focused window keeps the event, even when the pointer
                // has left its rectangle.
                RunWindow(state, state.ids->hotControl != 0 ? windows.FindFocusedWindow() : FindWindowUnderMouse(state));
                break;
            case InputEvent::kScrollWheel:
            case 9:
            case 10:
            case 15:
                RunWindow(state, FindWindowUnderMouse(state));
                break;
            case InputEvent::kRepaint:
                // The plain controls run between this call and EndWindows, so hover is denied to
                // them when a window covers the pointer.
                state.ids->hoverAllowed = FindWindowUnderMouse(state) == nullptr;
                break;
            case InputEvent::kLayout:
                for (GUIWindow* window : windows.windows)
                    window->used = false;
                break;
            default:
                // Remaining events, key presses among them, follow the window focus and not the
                // pointer.
                RunWindow(state, windows.FindFocusedWindow());
                break;
        }
    }
    state.clip.EndOnGUI(event);
}

void EndWindows(GUIState& state)
{
    if (state.windows == nullptr)
        return;
    GUIWindowState& windows = *state.windows;
    InputEvent& event = state.GetCurrentEvent();
    {
        SavedGUIValues saved(state);
        if (event.type == InputEvent::kRepaint)
        {
            GUIWindow* under = FindWindowUnderMouse(state);
            // Back to front, so nearer windows paint over farther ones, with hover allowed just
            // for the window under the pointer.
            for (size_t i = windows.windows.size(); i-- > 0;)
            {
                state.ids->hoverAllowed = windows.windows[i] == under;
                RunWindow(state, windows.windows[i]);
            }
            state.ids->hoverAllowed = true;
        }
        else if (event.type == InputEvent::kLayout)
        {
            // Counting down keeps the indexes still to be visited valid when an element is erased.
            for (size_t i = windows.windows.size(); i-- > 0;)
            {
                if (windows.windows[i]->used)
                    continue;
                ORLEN_DELETE(windows.windows[i], kMemUtility);
                windows.windows.erase(windows.windows.begin() + i);
                windows.needsSort = true;
            }
            // The focused window may just have been deleted. If its ID stayed, a later window with
            // the same ID would start out focused.
            if (windows.FindFocusedWindow() == nullptr)
                windows.focusedWindowID = -1;
            if (windows.needsSort)
                windows.SortWindows();
            // A window's function may register nothing new, but the list must not shift under it.
            const dynamic_array<GUIWindow*> order(windows.windows);
            for (GUIWindow* window : order)
                RunWindow(state, window);
        }
    }
    // After layout the handles are kept, because BeginWindows runs the windows for the real event
    // before the scripts register them again.
    if (event.type != InputEvent::kLayout)
        ReleaseWindowScriptHandles(state);
}

void MoveWindow(int32_t id, const Rectf& rect)
{
    GUIState* state = GetGUIStatePtr();
    GUIWindow* window = state != nullptr && state->windows != nullptr ? state->windows->Find(id) : nullptr;
    // An equal rectangle does not set moved, so the script's own rectangle still counts at the
    // next registration.
    if (window != nullptr && window->rect != rect)
    {
        window->rect = rect;
        window->moved = true;
    }
}

Rectf GetWindowRect(int32_t id)
{
    GUIState* state = GetGUIStatePtr();
    GUIWindow* window = state != nullptr && state->windows != nullptr ? state->windows->Find(id) : nullptr;
    return window != nullptr ? window->rect : Rectf(0.0f, 0.0f, 0.0f, 0.0f);
}

void ReleaseWindowScriptHandles(GUIState& state)
{
    if (state.windows == nullptr)
        return;
    for (GUIWindow* window : state.windows->windows)
        window->ReleaseHandles();
}

// The pointer leads into the window itself and is valid only until that window is deleted.
ControlIDList* GetFocusedWindowIDList(GUIState& state)
{
    GUIWindow* window = state.windows != nullptr ? state.windows->FindFocusedWindow() : nullptr;
    return window != nullptr ? &window->idList : nullptr;
}
