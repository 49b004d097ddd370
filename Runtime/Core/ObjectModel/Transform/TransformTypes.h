#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Math/Vector3.h"

// The scale class that travels with every world matrix to renderers and the graphics device. A bit
// set: a mirrored matrix (kOddNegativeScaleTransform) flips the triangle winding.
enum TransformType : uint8_t
{
    kNoScaleTransform = 0,
    kUniformScaleTransform = 1,
    kNonUniformScaleTransform = 2,
    kOddNegativeScaleTransform = 4, // an odd number of negative scale factors along the chain
};

// What one change touched; the integer argument of "OnTransformChanged". Its low byte is what a
// transform keeps as pending changes of the deferred setters.
enum TransformChangeMask : uint32_t
{
    kPositionChanged = 0x1,      // the world position may have changed
    kRotationChanged = 0x2,
    kScaleChanged = 0x8,
    kParentChanged = 0x20,       // also reported to every transform below the re-parented one
    kDerivedChange = 0x40,       // made by the engine itself (awake after load, layout), not a caller
    kSiblingOrderChanged = 0x80,
    kChangedThroughParent = 0x100, // the transform did not change itself; an ancestor did
};

inline constexpr uint32_t kPositionRotationAndScaleChanged = kPositionChanged | kRotationChanged | kScaleChanged; // 11

// The scale class of a local scale alone. Within 1e-4 of (1, 1, 1) counts as no scale, so such a
// transform builds its local matrix without the scale multiply.
uint8_t ComputeScaleKind(const Vector3f& scale);
