#pragma once

class Object;

// Runs a managed static method with one argument, the managed wrapper of the object (created on
// demand), without converting arguments. The scripting layer installs it when it starts; the
// engine core cannot reach the managed runtime otherwise. Main thread, synchronous.
using ManagedStaticCallWithObject = void (*)(const char* assemblyName, const char* namespaceName,
                                             const char* className, const char* methodName, Object& argument);

void SetRectTransformManagedCall(ManagedStaticCallWithObject call);
