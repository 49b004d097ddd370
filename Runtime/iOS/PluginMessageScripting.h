#pragma once
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"
#include "Runtime/iOS/PluginMessageQueue.h"

// The scripting side of plug-in messages: the argument becomes a managed value and the method is
// sent to the game object's scripts (SendMessageToScripts). Kind 2 is a boxed Int32, 3 a boxed
// Single, 4 a string of the given UTF-8 bytes, 5 an object[] of the converted elements, any other
// kind null; nesting deeper than kPluginMessageMaxArgumentDepth arrives as null. Main thread.
ScriptingObjectPtr PluginMessageArgToManaged(const PluginMessageArgument& argument);

// Installed as the engine starts and removed at its shutdown; while the managed runtime is not
// running no script receives anything.
void InstallPluginMessageScripting();
void RemovePluginMessageScripting();
