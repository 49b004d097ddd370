#pragma once
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/ObjectModel/GameObjects/BehaviourManager.h"
#include "Runtime/Mono/Backend/ScriptingTypes.h"

// What the GUI module keeps for one behaviour between GUI events. The behaviour creates it on its
// first GUI call and frees it with itself; only the GUI module reads or changes its contents.
struct ObjectGUIState
{
    dynamic_array<int> m_Entries{kMemDynamicArray};
};

// The immediate-mode GUI module as script behaviours with OnGUI call it (GetIIMGUI,
// ModuleInterfaces.h). Null without the module; a behaviour's GUI call then does nothing.
class IIMGUI
{
public:
    virtual ~IIMGUI() = default;
    // Runs one behaviour's OnGUI for the current event; `mode` and `skinMode` are the GUI module's
    // own, passed through by the behaviour. True when the event is used (type 12) afterwards.
    virtual bool DoGUI(ObjectGUIState& state, int mode, int skinMode, ScriptingMethod onGUI, int instanceID) = 0;
    // An enabled behaviour with OnGUI hands over its GUI node, which the module links into the list
    // its GUI passes walk; the behaviour unlinks the node itself when it leaves its lists.
    virtual void AddGUIBehaviour(BehaviourListNode& node) = 0;
};
