#pragma once

// The three build-generated lists (tools/generate_registration_lists.py writes them from the
// descriptions in this folder). Each runs once per process.

// Every engine class of the build except Object: fills the class callbacks. During
// InitializeEngine, right before InitializeAllClasses.
void RegisterClassList();
// The module registration functions, in module order. Called once, by EnsureStaticModulesRegistered.
void RegisterStaticModules();
// The internal-call registration stubs. When the shell starts the engine, before the managed
// runtime starts. Compiled into the scripting library, beside the native sides it names.
void RegisterInternalCallList();

// The modules of the build in registration order, as the module list names them.
const char* const* GetStaticModuleNames(int& count);
