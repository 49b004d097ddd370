#pragma once
#include <cstdint>
#include "Runtime/Animation/Kinetra/ControllerRecords.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Registration/IAnimation.h"

class IAnimationClip;

// Kinds of transform bindings.
enum TransformBindingKind : int32_t
{
    kBindPosition = 1,
    kBindRotation = 2,
    kBindScale = 3,
};

struct AnimationSetTransformBinding
{
    uint32_t path = 0;
    int32_t kind = 0;
};

// The union of the curve bindings of a controller's clips (or of a clip list): transform bindings
// with the constant ones last, float and object-reference bindings, and the core record the
// controller graph evaluates through (its value table and per-clip index maps).
struct AnimationSetBindings
{
    dynamic_array<AnimationSetTransformBinding> transformBindings{kMemAnimation};
    uint32_t firstConstantTransform = 0;
    // 3 floats per constant position and scale, 4 per rotation, in binding order.
    dynamic_array<float> constantValues{kMemAnimation};
    dynamic_array<GenericBinding> floatBindings{kMemAnimation};
    dynamic_array<GenericBinding> pptrBindings{kMemAnimation};
    kinetra::AnimationSetBindings* core = nullptr;

    uint32_t TransformCount() const { return uint32_t(transformBindings.size()); }
};

// Animator-parameter curves: class 95 with this custom type.
inline constexpr uint8_t kAnimatorParameterBindingType = 8;
inline constexpr uint16_t kTransformBindingClassID = 4;
inline constexpr uint16_t kAnimatorBindingClassID = 95;

// The set over the clips (null ones skipped), with maskCount layer masks and, for parameter
// curves, the controller's value table (null: none is matched). Null when out of memory.
::AnimationSetBindings* CreateAnimationSetBindings(const IAnimationClip* const* clips, uint32_t clipCount, uint32_t maskCount,
                                                 const kinetra::ValueTable* controllerValues, kinetra::memory::Allocator& allocator);
void DestroyAnimationSetBindings(::AnimationSetBindings* bindings, kinetra::memory::Allocator& allocator);

// How many curves a binding spans: 3 for positions and scales, 4 for rotations, else 1.
uint32_t BindingCurveCount(const GenericBinding& binding);
