#pragma once
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

// The add-component rules ask the managed attribute helper about a script class: which base class
// forbids a second instance on one game object, and which component types it needs first. Both
// pass the class's reflection type; a managed exception is logged and answers none.
ScriptingClassPtr GetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr klass);
ScriptingArrayPtr GetRequiredComponentTypes(ScriptingClassPtr klass);
