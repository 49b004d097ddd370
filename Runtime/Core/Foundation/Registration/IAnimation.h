#pragma once
#include <cstdint>

class Object;

// An animatable property of one class: how animation curves read and write it on an object.
class IAnimationBinding
{
public:
    virtual ~IAnimationBinding() = default;
    virtual float GetFloatValue(Object& target) const = 0;
    virtual void SetFloatValue(Object& target, float value) const = 0;
    virtual void SetPPtrValue(Object& target, int32_t instanceID) const = 0;
    virtual int32_t GetPPtrValue(Object& target) const = 0;
    // Whether this binding animates the named attribute with a float (false) or reference curve.
    virtual bool GenerateBinding(const char* attribute, bool isReference) const = 0;
    virtual int32_t GetValueType() const = 0;
};

// The animation module as the engine's classes reach it (GetIAnimation, ModuleInterfaces.h).
// Null without the module; nothing is registered then.
class IAnimation
{
public:
    virtual ~IAnimation() = default;
    // Stores the binding in the module's binding table; the caller keeps it alive.
    virtual void RegisterBinding(int classID, int bindingType, IAnimationBinding* binding) = 0;
};
