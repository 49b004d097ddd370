#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/ObjectModel/GameObjects/BehaviourManager.h"
#include "Runtime/Player/Input/InputEvent.h"

class MemoryPool;
class MonoBehaviour;
struct ControlIDList;
struct GUIState;
struct GUIWindowState;

// What the GUI keeps between events: the keyboard control, whether it is in the focused window,
// and the windows. Moved into the GUI state for each event and back afterwards.
struct GUIPersistentState
{
    int32_t keyboardControl = 0;
    int32_t keyboardFocusInWindow = 1;
    GUIWindowState* windows = nullptr;
};

// One behaviour's turn in an event, ordered by the depth its layout pass left. The behaviour is
// held by instance ID, so one destroyed by an earlier callback of the same event is skipped.
struct GUILayerEntry
{
    GUILayerEntry* previous = nullptr;
    GUILayerEntry* next = nullptr;
    int32_t depth = 0;
    int32_t behaviourID = 0;
    // Runs the behaviour's GUI callback; true when the event ended up used.
    bool (*runCallback)(MonoBehaviour& behaviour, int layoutKind, int skinMode) = nullptr;
    ControlIDList* (*getIDList)(MonoBehaviour& behaviour) = nullptr;
};

// Owns the list of behaviours with a GUI callback and sends them the queued input events and one
// repaint a frame. One per process, made by the module. Main thread only.
class OnGUIDispatcher
{
public:
    OnGUIDispatcher();
    ~OnGUIDispatcher();
    OnGUIDispatcher(const OnGUIDispatcher&) = delete;
    OnGUIDispatcher& operator=(const OnGUIDispatcher&) = delete;

    // Links the node at the tail, out of any list it was in; the head itself is never linked.
    void AddBehaviour(BehaviourListNode& node);
    int CountBehaviours() const;

    // The input hook: every queued event but pointer moves, oldest first; the ones a callback used
    // leave the queue (the last position first), the others stay for later readers.
    void SendQueuedInputEvents();
    // The repaint hook: a repaint carrying the newest queued event's pointer.
    void SendRepaint();
    // One event through every behaviour; the event's type is afterwards the current event's (12
    // when a callback used it).
    void DispatchEvent(InputEvent& event, bool isInputEvent);

    bool IsMouseOverGUI() const { return m_MouseOverGUI != 0; }
    // Behaviours whose layout pass ran and whose managed layout trees therefore exist.
    int CountLaidOutBehaviours() const { return int(m_LaidOutBehaviours.size()); }
    const InputEvent& GetLastInputEvent() const { return m_LastInputEvent; }
    GUIPersistentState& GetPersistentState() { return m_Persistent; }
    int GetLayerCount() const { return int(m_LayerCount); }

private:
    void MoveStateIn(GUIState& state);
    void MoveStateOut(GUIState& state);
    void ClearLayers();
    void AppendLayer(const GUILayerEntry& entry);
    void SortLayersByDepth();
    void RememberLaidOut(int32_t behaviourID);
    void ForgetGoneBehaviours();
    bool RunLayer(GUILayerEntry& layer);

    BehaviourListNode m_Behaviours;
    uint8_t m_MouseOverGUI = 0;
    GUILayerEntry m_LayerHead;
    uint64_t m_LayerCount = 0;
    MemoryPool* m_LayerPool = nullptr;
    InputEvent m_LastInputEvent;
    GUIPersistentState m_Persistent;
    dynamic_array<int32_t> m_LaidOutBehaviours{kMemUtility};
};

// The process's dispatcher, from the module's start to its cleanup; null outside.
OnGUIDispatcher* GetOnGUIDispatcherPtr();
void CreateOnGUIDispatcher();
void DestroyOnGUIDispatcher();

// The behaviour that alone receives GUI events while it exists (the user-authorisation dialog);
// this platform never shows one, so there is none unless a test sets it.
MonoBehaviour* GetUserAuthorizationDialogBehaviour();
void SetUserAuthorizationDialogBehaviourForTesting(MonoBehaviour* behaviour);
