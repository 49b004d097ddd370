#pragma once
#include "Runtime/Mono/Core/MonoBehaviour/IIMGUI.h"

// The immediate-mode GUI as the engine's module: behaviours with OnGUI hand it their GUI node, the
// player loop's input hook sends it the queued events and its repaint hook one repaint a frame.
class IMGUIModule final : public IIMGUI
{
public:
    bool DoGUI(ControlIDList& ids, int layoutKind, int skinMode, ScriptingMethod onGUI, int instanceID) override;
    void AddGUIBehaviour(BehaviourListNode& node) override;
};

// The module list's registration: initialise, the (empty) per-module step and cleanup.
void RegisterIMGUIModule();
// Makes the module, the dispatcher and the GUI state, publishes the module and fills the GUI's two
// player-loop hooks. Again without a cleanup in between does nothing.
void InitializeIMGUIModule();
// Undoes the initialisation in reverse.
void CleanupIMGUIModule();
