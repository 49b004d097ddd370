#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"

class Object;
class IAnimationBinding;
class ThreadSharedObject;
class Matrix4x4f;

// What an animation curve animates, as clips and animation sets store it: the transform path and
// attribute (CRC-32 hashes), the script for script fields, the target component's class and, for
// properties another subsystem animates, the custom binding type. 16 bytes.
struct GenericBinding
{
    uint32_t path = 0;
    uint32_t attribute = 0;
    int32_t script = 0;
    uint16_t classID = 0;
    uint8_t customType = 0;
    uint8_t isPPtrCurve = 0;
};
static_assert(sizeof(GenericBinding) == 16, "a generic binding is 16 bytes");

// Kinds of bound values; any other kind is the custom binding type that serves the curve.
enum BoundCurveKind : int32_t
{
    kUnboundCurve = 0,
    kBoundFloat = 5,
    kBoundBool = 6,
    kBoundGameObjectActive = 7,
    kBoundPPtr = 9,
};

// A curve the animation system has bound: the field it writes (or, for a custom binding, the
// value the binding answered from GetValueType), the value's kind, the custom binding and the
// object that owns the value. 32 bytes.
struct BoundCurve
{
    union
    {
        void* targetPtr = nullptr;
        uint64_t customValue;
    };
    int32_t targetType = kUnboundCurve;
    IAnimationBinding* customBinding = nullptr;
    Object* targetObject = nullptr;

    // A curve a custom binding serves with its value on target.
    static BoundCurve Custom(uint64_t value, Object* target, int32_t type = 0, IAnimationBinding* binding = nullptr)
    {
        BoundCurve bound;
        bound.customValue = value;
        bound.targetType = type;
        bound.customBinding = binding;
        bound.targetObject = target;
        return bound;
    }
};
static_assert(sizeof(BoundCurve) == 32, "a bound curve is 32 bytes");

// An animatable property of one class: how animation curves read and write it on an object. The
// animation system turns an attribute path into a 32-bit binding word once (GenerateBinding), asks
// once per target for the value type and the value later carried in bound curves (GetValueType)
// and then reads and writes through bound curves. The slot order is the animation system's.
class IAnimationBinding
{
public:
    virtual ~IAnimationBinding() = default;
    virtual float GetFloatValue(const BoundCurve& bound) const = 0;
    virtual void SetFloatValue(const BoundCurve& bound, float value) const = 0;
    virtual void SetPPtrValue(const BoundCurve& bound, int32_t instanceID) const = 0;
    virtual int32_t GetPPtrValue(const BoundCurve& bound) const = 0;
    // Whether this binding animates the attribute with a reference (isPPtr) or float curve; on
    // success the binding word (a generic binding's attribute) is written.
    virtual bool GenerateBinding(const char* attribute, bool isPPtr, uint32_t& outBinding) const = 0;
    // The value type (a class ID for references, 100001 for bool-like, 100002 for float values;
    // -1 when the target cannot take the curve) and the value later passed in bound curves.
    virtual int32_t GetValueType(Object* target, const GenericBinding& binding, uint64_t& outValue) const = 0;
    // Texts for tools; empty unless a binding has them.
    virtual const char* GetAttributeName(uint32_t) const { return ""; }
    virtual const char* GetSerializedPropertyPath(uint32_t) const { return ""; }
};

// What a skinned-mesh renderer hands the animation module's skinning job (SkinMeshJobHook): the
// Animator whose pose it follows, the skeleton index of each bone and of the root bone, the shared
// mesh data that holds the bind poses (one reference, released by the job), the matrices to write
// and how many. The renderer allocates the record with ORLEN_NEW under its label; the job frees it.
struct SkinMeshJobInput
{
    Object* animator = nullptr;
    const uint16_t* skeletonIndices = nullptr;
    int32_t rootBoneIndex = 0;
    ThreadSharedObject* sharedMeshData = nullptr;
    const Matrix4x4f* bindPoses = nullptr; // inside sharedMeshData; null: no bind poses
    Matrix4x4f* outputMatrices = nullptr;
    int32_t boneCount = 0;
    int32_t memoryLabel = 0;
};

// The skinning job; a worker-job function over one SkinMeshJobInput.
using SkinMeshJobFunction = void (*)(void* input);
SkinMeshJobFunction GetSkinMeshJobHook();
void SetSkinMeshJobHook(SkinMeshJobFunction function);

// The animation module as the engine's other subsystems reach it (GetIAnimation,
// ModuleInterfaces.h). Null without the module: nothing is registered and no mesh skins through
// an Animator then. The slot order is the module's.
class IAnimation
{
public:
    // Maps bone-name hashes to the skeleton indices of the Animator's avatar (optimised hierarchies
    // only); false, with an error for a bone the skeleton lacks, when they do not all map.
    virtual bool GetSkeletonIndices(Object* animator, const uint32_t* boneHashes, int32_t count, uint16_t* outIndices) = 0;
    // Stores the binding in the module's binding table under the binding type; the caller keeps
    // it alive.
    virtual void RegisterBinding(int classID, int bindingType, IAnimationBinding* binding) = 0;
    // The fence of the jobs that read the Animator's pose: schedule skinning after it and store the
    // new group back into it. Null for an object that is not an Animator.
    virtual JobGroupHandle* GetEvaluationFence(Object* animator) = 0;
    virtual ~IAnimation() = default;
};

// Value types of animated values.
inline constexpr int32_t kAnimationBoolValueType = 100001;
inline constexpr int32_t kAnimationFloatValueType = 100002;
