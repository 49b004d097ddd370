#pragma once
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/ObjectModel/GameObjects/BehaviourManager.h"
#include "Runtime/IMGUI/Core/ControlIDList.h"
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

// The immediate-mode GUI module as script behaviours with OnGUI call it (GetIIMGUI,
// ModuleInterfaces.h). Null without the module; a behaviour's GUI call then does nothing.
class IIMGUI
{
public:
    virtual ~IIMGUI() = default;
    // Runs one behaviour's OnGUI for the current event with the behaviour's control IDs (made on
    // its first GUI call and freed with it); `layoutKind` and `skinMode` are the GUI module's own,
    // passed through by the behaviour. True when the event is used (type 12) afterwards.
    virtual bool DoGUI(ControlIDList& ids, int layoutKind, int skinMode, ScriptingMethod onGUI, int instanceID) = 0;
    // An enabled behaviour with OnGUI hands over its GUI node, which the module links into the list
    // its GUI passes walk; the behaviour unlinks the node itself when it leaves its lists.
    virtual void AddGUIBehaviour(BehaviourListNode& node) = 0;
    // The interface's last three operations have no use in this system: two do nothing and the
    // third answers 0.
    virtual void ReservedOperation3() {}
    virtual void ReservedOperation4() {}
    virtual int ReservedOperation5() { return 0; }
};
