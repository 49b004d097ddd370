#pragma once
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

class InputEvent;
struct ControlIDList;

// The managed halves of a GUI pass, called by name. Without the managed runtime (or without the
// engine's GUI classes) the managed steps are skipped and only the native state changes.

// The managed master event becomes current, then the event is copied into the GUI state's
// current record (which the master event wraps).
void MakeMasterEventCurrent(const InputEvent& event);
// The managed layout trees of a behaviour that is gone are dropped.
void InvokeForgetLayoutCache(int instanceID);
// Tells the scene's mouse events that the GUI had the pointer this frame.
void InvokeSetMouseMoved();
// One behaviour's GUI callback for the current event, bracketed by the managed GUI pass and the
// native clip and ID state; true when the event ended up used.
bool RunGUICallback(ControlIDList& ids, int layoutKind, int skinMode, ScriptingMethod onGUI, int instanceID);
