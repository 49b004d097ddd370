#pragma once

class Object;

// How the rect transform reaches the managed runtime, which the engine core cannot see: the
// scripting layer sets it when it starts and clears it (null) when it shuts down.
class IRectTransformManagedCall
{
public:
    virtual ~IRectTransformManagedCall() = default;
    // Runs a managed static method with one argument, the managed wrapper of the object (created
    // on demand), without converting arguments. Main thread, synchronous.
    virtual void CallStaticWithObject(const char* assemblyName, const char* namespaceName, const char* className,
                                      const char* methodName, Object& argument) = 0;
};

IRectTransformManagedCall* GetIRectTransformManagedCall();
void SetIRectTransformManagedCall(IRectTransformManagedCall* call);
