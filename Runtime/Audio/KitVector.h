/*
 * Copies an engine vector into the kit's type, axes and scale unchanged.
 */
#pragma once
#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"

inline FMOD_VECTOR ToKitVector(const Vector3f& v)
{
    return FMOD_VECTOR{v.x, v.y, v.z};
}
