#pragma once
#include "Runtime/Core/Foundation/Registration/CallbackArray.h"

// The initialise and cleanup functions of the statically linked engine modules, filled by the
// build-generated module list. Each module registration function appends, in this order, its
// array-1 function, its initialise function and its cleanup function.
struct StaticModuleCallbacks
{
    using ModuleFunction = void (*)();

    CallbackArray<ModuleFunction> initialize;   // array 0: run at engine initialisation
    CallbackArray<ModuleFunction> perModule;    // array 1: filled, never run
    CallbackArray<ModuleFunction> cleanup;      // array 2: run at engine shutdown
    CallbackArray<ModuleFunction> onFirstEnsure; // array 3: run once when the modules are first ensured
    bool registered = false;
};

// Created on first call (label Manager); kept for the process.
StaticModuleCallbacks& GetStaticModuleCallbacks();

// Once per process: the generated module list, the start-up list of static objects, then array 3;
// then the registered flag.
void EnsureStaticModulesRegistered(StaticModuleCallbacks& record);

// A library above that builds a module of the list has its registration function handed over (by
// the player's composition, or a test level) before the modules are first ensured; the list then
// runs it in place of the module's stand-in. Names are the module list's; a second hand-over for a
// name replaces the first, and null takes it back.
void SetLibraryModuleRegistration(const char* moduleName, StaticModuleCallbacks::ModuleFunction registration);
StaticModuleCallbacks::ModuleFunction GetLibraryModuleRegistration(const char* moduleName);
// Runs the handed-over registration of the module; false when there is none.
bool RunLibraryModuleRegistration(const char* moduleName);

// Engine initialisation: ensure registration, then array 0 in order.
void InitializeStaticModules();
// Engine shutdown: ensure registration, then array 2 in order.
void CleanupStaticModules();
