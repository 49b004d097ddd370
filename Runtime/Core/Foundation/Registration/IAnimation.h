#pragma once
#include <cstdint>

class Object;

// A curve the animation system has bound: the index word the binding answered from GetValueType
// and the object the curve animates.
struct BoundCurve
{
    uint32_t customBinding = 0;
    Object* targetObject = nullptr;
};

// An animatable property of one class: how animation curves read and write it on an object. The
// animation system turns an attribute path into a 32-bit binding word once (GenerateBinding), asks
// once for the value type and the index word (GetValueType) and then reads and writes through
// bound curves. The slot order is the animation system's.
class IAnimationBinding
{
public:
    virtual ~IAnimationBinding() = default;
    virtual float GetFloatValue(const BoundCurve& bound) const = 0;
    virtual void SetFloatValue(const BoundCurve& bound, float value) const = 0;
    virtual void SetPPtrValue(const BoundCurve& bound, int32_t instanceID) const = 0;
    virtual int32_t GetPPtrValue(const BoundCurve& bound) const = 0;
    // Whether this binding animates the attribute with a reference (isPPtr) or float curve; on
    // success the binding word is written.
    virtual bool GenerateBinding(const char* attribute, bool isPPtr, uint32_t& outBinding) const = 0;
    // The value type (a class ID for references, 100002 for floats) and the index word later
    // passed in bound curves.
    virtual int32_t GetValueType(uint32_t binding, uint32_t& outIndexWord) const = 0;
    // Texts for tools; empty unless a binding has them.
    virtual const char* GetAttributeName(uint32_t) const { return ""; }
    virtual const char* GetSerializedPropertyPath(uint32_t) const { return ""; }
};

// The animation module as the engine's classes reach it (GetIAnimation, ModuleInterfaces.h).
// Null without the module; nothing is registered then.
class IAnimation
{
public:
    virtual ~IAnimation() = default;
    // Stores the binding in the module's binding table under the binding type; the caller keeps
    // it alive.
    virtual void RegisterBinding(int classID, int bindingType, IAnimationBinding* binding) = 0;
};

// Value types of animated values.
inline constexpr int32_t kAnimationFloatValueType = 100002;
