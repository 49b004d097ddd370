#pragma once

// The scripting layer's answers to what the lower layers ask about script behaviours: the
// component rules and destruction (IComponentScripting), the loader (binding a behaviour read from
// a file to its script), the awake queue (execution order) and cloning (the clone's script).
// Installed once the managed runtime runs (the player's composition) and removed before it stops.
void InstallBehaviourScriptingServices();
void RemoveBehaviourScriptingServices();
