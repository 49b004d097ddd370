#pragma once

// The internal calls of this library, generated from ScriptBindingsInternalCalls.json. Once per
// process, before the managed runtime starts (calls registered later are not installed in it).
void RegisterScriptBindingsInternalCallList();
