#pragma once

#include "Runtime/Core/Foundation/Math/Matrix4x4.h"

// out[i] = a[i]·b[i] for i < count. Nothing happens for a count ≤ 0. out may be a or b.
void MultiplyMatrixArray4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count);

// out[i] = base·a[i]·b[i] for i < count. out may be the same array as a: every a[i] is read before
// out[i] is stored, and nothing past a[count − 1] is read. Nothing happens for a count ≤ 0. The
// renderers' bone set-up calls it in place with the bind poses as b.
void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f& base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count);
