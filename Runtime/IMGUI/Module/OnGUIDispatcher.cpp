/*
 * Sends queued input events and repaints to the behaviours' GUI callbacks and the script windows.
 * DispatchEvent is the centre: it moves the lasting focus and windows into the GUI state, runs a
 * layout pass that builds a list of layers sorted by depth, runs the real event over that list and
 * moves the state out again. SendQueuedInputEvents feeds it from the queue, and SendRepaint reuses
 * the last input event. Layers name their behaviours by instance ID, because a callback may
 * destroy one of them.
 */
#include "Runtime/IMGUI/Module/OnGUIDispatcher.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include <algorithm>
#include "Runtime/Core/Foundation/Containers/MemoryPool.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/IMGUI/Module/GUIState.h"
#include "Runtime/IMGUI/Module/GUIWindows.h"
#include "Runtime/IMGUI/Module/IMGUIScripting.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Player/Input/GUIEventManager.h"
#include "Runtime/Player/Input/InputManager.h"

ORLEN_DEFINE_TEST_HOOK(MonoBehaviour*, UserAuthorizationDialogBehaviour)

namespace
{
constexpr int kLayerPoolBubbleSize = 0x8000;
constexpr int kTabCharacter = 9;
constexpr int kBackTabCharacter = 25;
constexpr int kShiftModifier = 1;

OnGUIDispatcher* gDispatcher = nullptr;

bool RunBehaviourGUI(MonoBehaviour& behaviour, int layoutKind, int skinMode) { return behaviour.DoGUI(layoutKind, skinMode); }
ControlIDList* BehaviourIDList(MonoBehaviour& behaviour) { return &behaviour.GetOrCreateGUIState(); }

// Null when the behaviour is gone, so a layer has to be looked up again each time it is used.
MonoBehaviour* BehaviourOfLayer(const GUILayerEntry& layer)
{
    return dynamic_cast<MonoBehaviour*>(FindInstanceIDInMap(layer.behaviourID));
}

GUILayerEntry MakeLayer(MonoBehaviour& behaviour)
{
    GUILayerEntry entry;
    entry.behaviourID = behaviour.GetInstanceID();
    entry.runCallback = &RunBehaviourGUI;
    entry.getIDList = &BehaviourIDList;
    return entry;
}

// Answers 1 for forward, -1 for backward and 0 for anything but a tab press. Setting bit 4 folds
// the two codes together: 9 | 16 and 25 | 16 are both 25, while 10 | 16 is 26. Shift alone decides
// the direction, not which of the two characters arrived.
int TabDirection(const InputEvent& event)
{
    if (event.type != InputEvent::kKeyDown || (event.character | 16) != kBackTabCharacter)
        return 0;
    static_assert((kTabCharacter | 16) == kBackTabCharacter, "tab and back-tab differ in bit 4 only");
    return (event.modifiers & kShiftModifier) != 0 ? -1 : 1;
}
} // namespace

OnGUIDispatcher::OnGUIDispatcher()
{
    m_Behaviours.MakeEmptyHead();
    m_LayerHead.previous = m_LayerHead.next = &m_LayerHead;
}

OnGUIDispatcher::~OnGUIDispatcher()
{
    // The layers live in the pool's memory, so they must be destroyed before the pool.
    ClearLayers();
    // The behaviours' nodes stay theirs; they only leave this list.
    while (!m_Behaviours.IsEmptyHead())
        m_Behaviours.next->Unlink();
    if (m_LayerPool != nullptr)
        ORLEN_DELETE(m_LayerPool, kMemPoolAlloc);
    if (m_Persistent.windows != nullptr)
        ORLEN_DELETE(m_Persistent.windows, kMemUtility);
}

// Inserting before the head of the ring appends at its end, and a node that is already listed
// moves there. The head itself is refused, since unlinking it would cut it off from its own list.
void OnGUIDispatcher::AddBehaviour(BehaviourListNode& node)
{
    if (&node == &m_Behaviours)
        return;
    node.Unlink();
    node.InsertBefore(m_Behaviours);
}

int OnGUIDispatcher::CountBehaviours() const { return CountInList(m_Behaviours); }

// Layers are built by placement new, so each is destroyed by hand and its block returned. The next
// pointer is read first, because the entry is gone afterwards.
void OnGUIDispatcher::ClearLayers()
{
    GUILayerEntry* layer = m_LayerHead.next;
    while (layer != &m_LayerHead)
    {
        GUILayerEntry* next = layer->next;
        layer->~GUILayerEntry();
        m_LayerPool->Deallocate(layer);
        layer = next;
    }
    m_LayerHead.previous = m_LayerHead.next = &m_LayerHead;
    m_LayerCount = 0;
}

void OnGUIDispatcher::AppendLayer(const GUILayerEntry& entry)
{
    if (m_LayerPool == nullptr)
        m_LayerPool = ORLEN_NEW(MemoryPool, kMemPoolAlloc)(false, "mempoolalloc", int(sizeof(GUILayerEntry)), kLayerPoolBubbleSize);
    void* block = m_LayerPool->Allocate();
    // Without a block the behaviour simply gets no layer for this event.
    if (block == nullptr)
        return;
    GUILayerEntry* layer = new (block) GUILayerEntry(entry);
    // The links copied from the entry are overwritten here, and the layer joins at the tail.
    layer->previous = m_LayerHead.previous;
    layer->next = &m_LayerHead;
    m_LayerHead.previous->next = layer;
    m_LayerHead.previous = layer;
    ++m_LayerCount;
}

// Puts the lowest depth, the front, first. Pointers are sorted in a temporary array and the ring
// is relinked, so no layer moves in memory; equal depths keep the order in which they were laid
// out.
void OnGUIDispatcher::SortLayersByDepth()
{
    if (m_LayerCount < 2)
        return;
    dynamic_array<GUILayerEntry*> order(kMemTempAlloc);
    for (GUILayerEntry* layer = m_LayerHead.next; layer != &m_LayerHead; layer = layer->next)
        order.push_back(layer);
    std::stable_sort(order.begin(), order.end(), [](const GUILayerEntry* a, const GUILayerEntry* b) { return a->depth < b->depth; });
    GUILayerEntry* previous = &m_LayerHead;
    for (GUILayerEntry* layer : order)
    {
        previous->next = layer;
        layer->previous = previous;
        previous = layer;
    }
    previous->next = &m_LayerHead;
    m_LayerHead.previous = previous;
}

bool OnGUIDispatcher::RunLayer(GUILayerEntry& layer)
{
    MonoBehaviour* behaviour = BehaviourOfLayer(layer);
    return behaviour != nullptr && layer.runCallback(*behaviour, 1, 0);
}

// The window list has one owner at a time: it is taken from m_Persistent here and given back by
// MoveStateOut. A new exit from DispatchEvent must call MoveStateOut too, or the next event starts
// without its windows.
void OnGUIDispatcher::MoveStateIn(GUIState& state)
{
    state.keyboardControl = m_Persistent.keyboardControl;
    state.keyboardFocusInWindow = m_Persistent.keyboardFocusInWindow;
    state.windows = m_Persistent.windows;
    m_Persistent.windows = nullptr;
}

void OnGUIDispatcher::MoveStateOut(GUIState& state)
{
    m_Persistent.keyboardControl = state.keyboardControl;
    m_Persistent.keyboardFocusInWindow = state.keyboardFocusInWindow;
    m_Persistent.windows = state.windows;
    state.windows = nullptr;
}

void OnGUIDispatcher::DispatchEvent(InputEvent& event, bool isInputEvent)
{
    GUIState& state = GetGUIState();
    MakeMasterEventCurrent(event);
    MoveStateIn(state);
    state.pixelsPerPoint = 1.0f;

    // While this dialog behaviour exists it is the sole receiver, and the listed behaviours are
    // not run.
    MonoBehaviour* dialog = GetUserAuthorizationDialogBehaviour();
    if (dialog == nullptr && m_Behaviours.IsEmptyHead())
    {
        MoveStateOut(state);
        ReleaseWindowScriptHandles(state);
        m_MouseOverGUI = 0;
        return;
    }

    InputEvent& current = state.GetCurrentEvent();
    // Remembered because the layout pass overwrites the type in the current record and callbacks
    // may change it.
    const int64_t rememberedType = current.type;
    const int tabDirection = TabDirection(current);

    // Behaviours without automatic layout run at once; the others wait for the layout pass.
    dynamic_array<GUILayerEntry> entries(kMemTempAlloc);
    bool used = false;
    if (dialog != nullptr)
    {
        entries.push_back(MakeLayer(*dialog));
    }
    else
    {
        // The walk moves the list aside and puts each node back before its behaviour runs, so a
        // behaviour may join or leave the list while it runs.
        BehaviourListNode pending;
        pending.MakeEmptyHead();
        while (!m_Behaviours.IsEmptyHead())
        {
            BehaviourListNode* node = m_Behaviours.next;
            node->Unlink();
            node->InsertBefore(pending);
        }
        while (!pending.IsEmptyHead())
        {
            BehaviourListNode* node = pending.next;
            node->Unlink();
            node->InsertBefore(m_Behaviours);
            MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(node->owner);
            // Behaviours without layout see the real event here, ahead of the layers; once one has
            // used it, the rest of them are skipped.
            if (behaviour->GetUseGUILayout())
                entries.push_back(MakeLayer(*behaviour));
            else if (!used)
                used = behaviour->DoGUI(0, 0);
        }
    }

    ClearLayers();
    if (!entries.empty())
    {
        // The callbacks and window functions below see a layout event, whatever the real one is.
        current.type = InputEvent::kLayout;
        BeginWindows(state);
        for (GUILayerEntry& entry : entries)
        {
            // A callback run earlier in this loop may have destroyed this behaviour.
            MonoBehaviour* behaviour = BehaviourOfLayer(entry);
            if (behaviour == nullptr)
                continue;
            entry.runCallback(*behaviour, 1, 0);
            // The depth is what the callback left in the state, so sorting has to wait until the
            // loop is done.
            entry.depth = state.depth;
            AppendLayer(entry);
            RememberLaidOut(entry.behaviourID);
        }
        // EndWindows runs window functions here but, unlike BeginWindows, opens no clip pass of
        // its own.
        state.clip.BeginOnGUI(current);
        EndWindows(state);
        state.clip.EndOnGUI(current);
        SortLayersByDepth();
        current.type = rememberedType;
    }

    if (isInputEvent)
    {
        // Starting from the stored answer lets an event that touches nothing leave m_MouseOverGUI
        // as it was.
        state.mouseUsed = m_MouseOverGUI;
        bool windowsHadTheirTurn = false;
        // Front to back, until a layer uses the event. With depths -1, 0 and 2 the windows act
        // just before the layer at 2; with only -1 and 0 they act before the last one, at 0.
        for (GUILayerEntry* layer = m_LayerHead.next; layer != &m_LayerHead && !used; layer = layer->next)
        {
            // Windows get the event before the first layer behind them.
            const bool windowsHere = !windowsHadTheirTurn && (layer->next == &m_LayerHead || layer->depth >= 1);
            if (windowsHere)
                BeginWindows(state);
            used = RunLayer(*layer);
            if (windowsHere)
            {
                EndWindows(state);
                windowsHadTheirTurn = true;
            }
        }
        // A press that no layer used takes the keyboard focus from its control.
        if (rememberedType == InputEvent::kMouseDown && !used)
            state.keyboardControl = 0;
        if (rememberedType == InputEvent::kMouseDown || rememberedType == InputEvent::kMouseUp)
            state.mouseUsed = (state.mouseUsed != 0 || used) ? 1 : 0;
    }
    else
    {
        state.mouseUsed = 0;
        m_MouseOverGUI = 0;
        BeginWindows(state);
        bool windowsDrawn = false;
        // Back to front, so near layers paint over far ones. With depths 0 and 2 the layer at 2 is
        // drawn, then the one at 0, then the windows. If no depth is below 1, the windows follow
        // the last layer drawn.
        for (GUILayerEntry* layer = m_LayerHead.previous; layer != &m_LayerHead; layer = layer->previous)
        {
            RunLayer(*layer);
            if (!windowsDrawn && (layer->previous == &m_LayerHead || layer->depth < 1))
            {
                state.clip.BeginOnGUI(current);
                EndWindows(state);
                state.clip.EndOnGUI(current);
                windowsDrawn = true;
            }
        }
    }

    // A use by a window shows in the record's type even when no layer reported it.
    used = used || current.type == InputEvent::kUsed;
    // An unused tab moves the keyboard focus, within the focused window if there is one, otherwise
    // through the layers front to back. This must precede MoveStateOut, which stores the new
    // control.
    if (tabDirection != 0 && !used && m_LayerCount > 0)
    {
        dynamic_array<ControlIDList*> lists(kMemTempAlloc);
        if (ControlIDList* window = GetFocusedWindowIDList(state))
        {
            lists.push_back(window);
        }
        else
        {
            for (GUILayerEntry* layer = m_LayerHead.next; layer != &m_LayerHead; layer = layer->next)
            {
                if (MonoBehaviour* behaviour = BehaviourOfLayer(*layer))
                    lists.push_back(layer->getIDList(*behaviour));
            }
        }
        state.keyboardControl = GetNextKeyboardControl(lists, tabDirection > 0);
    }

    MoveStateOut(state);
    ReleaseWindowScriptHandles(state);
    m_MouseOverGUI = state.mouseUsed != 0 ? 1 : 0;
    if (m_MouseOverGUI != 0)
        InvokeSetMouseMoved();
    // The type is the one thing handed back; the queue loop reads it to learn whether the event
    // was used.
    event.type = current.type;
}

void OnGUIDispatcher::SendQueuedInputEvents()
{
    GUIEventManager& queue = GetGUIEventManager();
    // The newest event is kept even if it is a mouse move, which is not dispatched below, so the
    // next repaint still carries the latest pointer position.
    if (queue.GetEventCount() > 0)
        m_LastInputEvent = queue.GetEventAt(queue.GetEventCount() - 1);
    dynamic_array<int32_t> usedPositions(kMemTempAlloc);
    // Scripts may take events from the queue while they run: the count is read anew each time.
    for (int32_t index = 0; index < queue.GetEventCount(); ++index)
    {
        InputEvent copy = queue.GetEventAt(index);
        if (copy.type == InputEvent::kMouseMove)
            continue;
        DispatchEvent(copy, true);
        if (copy.type == InputEvent::kUsed)
            usedPositions.push_back(index);
    }
    // Highest position first, since a removal shifts the events behind it: with 1 and 3 used,
    // removing 3 leaves position 1 correct.
    for (size_t i = usedPositions.size(); i-- > 0;)
    {
        if (usedPositions[i] < queue.GetEventCount())
            queue.RemoveEventAt(usedPositions[i]);
    }
}

// Layout runs for each dispatched event, so the search keeps an ID from being stored twice.
void OnGUIDispatcher::RememberLaidOut(int32_t behaviourID)
{
    if (std::find(m_LaidOutBehaviours.begin(), m_LaidOutBehaviours.end(), behaviourID) == m_LaidOutBehaviours.end())
        m_LaidOutBehaviours.push_back(behaviourID);
}

// Once a frame: the layout trees of behaviours destroyed since go, so the managed caches do not
// grow with every behaviour that ever drew.
void OnGUIDispatcher::ForgetGoneBehaviours()
{
    // Walking down lets an ID be erased without skipping a neighbour.
    for (size_t i = m_LaidOutBehaviours.size(); i-- > 0;)
    {
        const int32_t behaviourID = m_LaidOutBehaviours[i];
        if (FindInstanceIDInMap(behaviourID) != nullptr)
            continue;
        m_LaidOutBehaviours.erase(m_LaidOutBehaviours.begin() + i);
        InvokeForgetLayoutCache(behaviourID);
    }
}

void OnGUIDispatcher::SendRepaint()
{
    ForgetGoneBehaviours();
    if (InputManager* input = GetInputManagerPtr())
        input->guiFrameFlag = 0;
    InputEvent repaint = m_LastInputEvent;
    repaint.type = InputEvent::kRepaint;
    DispatchEvent(repaint, false);
}

OnGUIDispatcher* GetOnGUIDispatcherPtr() { return gDispatcher; }

void CreateOnGUIDispatcher()
{
    // A repeated call keeps the existing dispatcher and the behaviours in its list.
    if (gDispatcher == nullptr)
        gDispatcher = ORLEN_NEW(OnGUIDispatcher, kMemUtility)();
}

void DestroyOnGUIDispatcher()
{
    if (gDispatcher != nullptr)
        ORLEN_DELETE(gDispatcher, kMemUtility);
    gDispatcher = nullptr;
}

