/*
 * Gives managed Event objects their native input records and serves the GUI state, event queue and
 * copy buffer to scripts. Constructors allocate a record, enter it in a shared set and store its
 * address in the wrapper; accessors then read and write the record through that address. Cleanup
 * clears the wrapper first and destroys the record on the main thread, where the set decides
 * whether it is there to free. Calls that depend on the GUI state fall back to a plain value or do
 * nothing while there is none.
 */
#include "Runtime/Mono/ScriptBindings/GUIEventBindings.h"
#include <set>
#include <string>
#include "Runtime/Core/Foundation/Jobs/MainThreadTasks.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/IMGUI/Module/GUIState.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Player/Input/GUIEventManager.h"

namespace
{
// The records Event's constructors made. A wrapper may point only at one of these, and frees only
// its own: pointers from scripts are never trusted to be records. Events are finalised while the
// process exits too, after static destructors, so the set is never destroyed.
std::set<const InputEvent*>& HandedOutRecords()
{
    static auto* const records = new std::set<const InputEvent*>();
    return *records;
}

// The GUI's copy buffer: one string of the process, not the system clipboard.
std::string& CopyBuffer()
{
    static std::string buffer;
    return buffer;
}

// Copies the source, or makes a default record when it is null. The record enters the set before
// its address is returned, because one missing from the set could be neither freed nor made
// current.
InputEvent* NewHandedOutRecord(const InputEvent* source)
{
    InputEvent* record = source != nullptr ? ORLEN_NEW(InputEvent, kMemUtility)(*source) : ORLEN_NEW(InputEvent, kMemUtility)();
    HandedOutRecords().insert(record);
    return record;
}

void DestroyHandedOutRecord(InputEvent* record)
{
    // Erasing is both the membership test and the removal, so an unknown address, or the same one
    // a second time, ends here before anything is freed.
    if (HandedOutRecords().erase(record) == 0)
        return;
    // The GUI state must not keep reading a record its event no longer holds.
    if (GUIState* state = GetGUIStatePtr(); state != nullptr && &state->GetCurrentEvent() == record)
        state->SetCurrentEvent(ORLEN_NEW(InputEvent, kMemUtility)(), true);
    // Comes last, after the set and the GUI state have let go of the address. The replacement
    // event given to the GUI state is not in the set, so this function would never free it.
    ORLEN_DELETE(record, kMemUtility);
}

// Carries a record from the finaliser's thread to the main thread. The set has no lock, so the
// lookup waits until Run and is not made when the task is posted.
class DestroyEventRecordTask final : public MainThreadTask
{
public:
    explicit DestroyEventRecordTask(InputEvent* record) : m_Record(record) {}
    void Run() override { DestroyHandedOutRecord(m_Record); }

private:
    InputEvent* m_Record;
};

} // namespace

bool IsHandedOutEventRecord(const InputEvent* record)
{
    // Compares addresses only and never reads through the pointer, so it can be asked about any
    // value, including a record that has already been freed.
    return record != nullptr && HandedOutRecords().count(record) != 0;
}

void Event_CUSTOM_Init(ScriptingObjectPtr self)
{
    if (self == nullptr)
        RaiseNullReferenceException("GetRef");
    SetNativePointerOnScriptingWrapper(self, NewHandedOutRecord(nullptr));
}

void Event_CUSTOM_Cleanup(ScriptingObjectPtr self)
{
    if (self == nullptr)
        return;
    auto* record = static_cast<InputEvent*>(GetNativePointerFromScriptingWrapper(self));
    if (record == nullptr)
        return;
    // Cleared before the record goes, so a second cleanup of the same wrapper finds null and
    // returns.
    SetNativePointerOnScriptingWrapper(self, nullptr);
    // The finaliser thread hands the record to the main thread, where the GUI reads records.
    if (CurrentThreadIsMainThread())
        DestroyHandedOutRecord(record);
    else
        PostMainThreadTask(ORLEN_NEW(DestroyEventRecordTask, kMemThread)(record));
}

void Event_CUSTOM_InitCopy(ScriptingObjectPtr self, ScriptingPointerArg<InputEvent> other)
{
    if (self == nullptr)
        RaiseNullReferenceException("GetRef");
    // The source is checked before anything is allocated, so a missing one raises without leaving
    // a new record behind. The event gets a record of its own and does not share the source's.
    SetNativePointerOnScriptingWrapper(self, NewHandedOutRecord(other.GetRefOrThrow()));
}

void Event_CUSTOM_InitPtr(ScriptingObjectPtr self, void* record)
{
    if (self == nullptr)
        RaiseNullReferenceException("GetRef");
    auto* event = static_cast<InputEvent*>(record);
    // An address that is not in the set is stored as null instead of raising here. The failure
    // shows at the first accessor, which raises for a wrapper without a record.
    SetNativePointerOnScriptingWrapper(self, IsHandedOutEventRecord(event) ? event : nullptr);
}

// Reports the type as stored, with no regard to the GUI state.
int32_t Event_Get_Custom_PropRawType(ScriptingPointerArg<InputEvent> self) { return int32_t(self.GetRefOrThrow()->type); }

int32_t Event_Get_Custom_PropType(ScriptingPointerArg<InputEvent> self)
{
    const InputEvent& event = *self.GetRefOrThrow();
    const GUIState* state = GetGUIStatePtr();
    // With a GUI state the answer is filtered and may differ from the stored type; without one it
    // equals the raw type.
    return state != nullptr ? GetFilteredEventType(*state, event) : int32_t(event.type);
}

// Writes the stored type, so the filtered getter need not return the value just set.
void Event_Set_Custom_PropType(ScriptingPointerArg<InputEvent> self, int32_t type) { self.GetRefOrThrow()->type = type; }

int32_t Event_CUSTOM_GetTypeForControl(ScriptingPointerArg<InputEvent> self, int32_t controlID)
{
    const InputEvent& event = *self.GetRefOrThrow();
    const GUIState* state = GetGUIStatePtr();
    // Same fallback as the type property: without a GUI state, the control ID plays no part and
    // the stored type is returned.
    return state != nullptr ? GetEventTypeForControl(*state, event, controlID) : int32_t(event.type);
}

// Vectors cross by reference: setters read the caller's value, and getters fill the caller's
// variable after the receiver has been checked.
void Event_CUSTOM_INTERNAL_CALL_Internal_SetMousePosition(ScriptingPointerArg<InputEvent> self, const Vector2f& value)
{
    self.GetRefOrThrow()->mousePosition = value;
}

void Event_CUSTOM_Internal_GetMousePosition(ScriptingPointerArg<InputEvent> self, Vector2f& value)
{
    value = self.GetRefOrThrow()->mousePosition;
}

void Event_CUSTOM_INTERNAL_CALL_Internal_SetMouseDelta(ScriptingPointerArg<InputEvent> self, const Vector2f& value)
{
    self.GetRefOrThrow()->delta = value;
}

void Event_CUSTOM_Internal_GetMouseDelta(ScriptingPointerArg<InputEvent> self, Vector2f& value) { value = self.GetRefOrThrow()->delta; }

int32_t Event_Get_Custom_PropButton(ScriptingPointerArg<InputEvent> self) { return self.GetRefOrThrow()->button; }
// This setter and those for modifiers, pressure, click count and character store what they are
// given, with no range check or clamping.
void Event_Set_Custom_PropButton(ScriptingPointerArg<InputEvent> self, int32_t button) { self.GetRefOrThrow()->button = button; }
int32_t Event_Get_Custom_PropModifiers(ScriptingPointerArg<InputEvent> self) { return self.GetRefOrThrow()->modifiers; }
void Event_Set_Custom_PropModifiers(ScriptingPointerArg<InputEvent> self, int32_t modifiers) { self.GetRefOrThrow()->modifiers = modifiers; }
float Event_Get_Custom_PropPressure(ScriptingPointerArg<InputEvent> self) { return self.GetRefOrThrow()->pressure; }
void Event_Set_Custom_PropPressure(ScriptingPointerArg<InputEvent> self, float pressure) { self.GetRefOrThrow()->pressure = pressure; }
int32_t Event_Get_Custom_PropClickCount(ScriptingPointerArg<InputEvent> self) { return self.GetRefOrThrow()->clickCount; }
void Event_Set_Custom_PropClickCount(ScriptingPointerArg<InputEvent> self, int32_t count) { self.GetRefOrThrow()->clickCount = count; }
uint16_t Event_Get_Custom_PropCharacter(ScriptingPointerArg<InputEvent> self) { return self.GetRefOrThrow()->character; }
void Event_Set_Custom_PropCharacter(ScriptingPointerArg<InputEvent> self, uint16_t character) { self.GetRefOrThrow()->character = character; }

ScriptingStringPtr Event_Get_Custom_PropCommandName(ScriptingPointerArg<InputEvent> self)
{
    const char* name = self.GetRefOrThrow()->GetCommandName();
    // A record without a command name gives an empty string, so scripts need no null test.
    return NewScriptingString(name != nullptr ? name : "");
}

// Scripts cannot change an event's command name.
void Event_Set_Custom_PropCommandName(ScriptingPointerArg<InputEvent> self, ScriptingStringPtr) { self.GetRefOrThrow(); }

int32_t Event_Get_Custom_PropKeyCode(ScriptingPointerArg<InputEvent> self) { return self.GetRefOrThrow()->keyCode; }
// The key code keeps just its low 16 bits: 65537 is stored as 1, and -1 reads back as 65535.
void Event_Set_Custom_PropKeyCode(ScriptingPointerArg<InputEvent> self, int32_t keyCode) { self.GetRefOrThrow()->keyCode = uint16_t(keyCode); }

void Event_CUSTOM_Internal_SetNativeEvent(void* record)
{
    auto* event = static_cast<InputEvent*>(record);
    GUIState* state = GetGUIStatePtr();
    // Null counts as unknown too, so passing it leaves the current event in place and does not
    // clear it.
    if (state == nullptr || !IsHandedOutEventRecord(event))
        return;
    state->SetCurrentEvent(event, false);
}

// Only the type changes; position, button, key and the other fields stay readable on a used event.
void Event_CUSTOM_Use(ScriptingPointerArg<InputEvent> self) { self.GetRefOrThrow()->type = InputEvent::kUsed; }

bool Event_CUSTOM_PopEvent(ScriptingPointerArg<InputEvent> outEvent)
{
    // The receiver is checked before the queue is asked, so a missing record raises without
    // costing an event. The queue fills the script's existing record in place, and nothing is
    // allocated here.
    InputEvent* record = outEvent.GetRefOrThrow();
    return GetGUIEventManager().GetNextEvent(*record);
}

int32_t Event_CUSTOM_GetEventCount() { return GetGUIEventManager().GetEventCount(); }

void GUI_Set_Custom_PropChanged(bool changed)
{
    // The flag is stored as 1 or 0, and is lost when there is no GUI state to hold it.
    if (GUIState* state = GetGUIStatePtr())
        state->changed = changed ? 1 : 0;
}

float GUIUtility_CUSTOM_Internal_GetPixelsPerPoint()
{
    const GUIState* state = GetGUIStatePtr();
    // Without a GUI state one point counts as one pixel, so scripts that scale by this value still
    // get a usable factor.
    return state != nullptr ? state->pixelsPerPoint : 1.0f;
}

// The text is handed over as a C string, so reading ends at the first zero byte in the buffer.
ScriptingStringPtr GUIUtility_Get_Custom_PropSystemCopyBuffer() { return NewScriptingString(CopyBuffer().c_str()); }

void GUIUtility_Set_Custom_PropSystemCopyBuffer(ScriptingStringPtr text) { CopyBuffer() = ScriptingStringToUtf8(text); }

// Leaving the GUI needs nothing of the native side here.
void GUIUtility_CUSTOM_Internal_ExitGUI() {}

int32_t GUIUtility_CUSTOM_Internal_GetGUIDepth()
{
    const GUIState* state = GetGUIStatePtr();
    // Depth 0 stands for no GUI state as well, so the number alone does not tell the two cases
    // apart.
    return state != nullptr ? state->guiDepth : 0;
}
