/*
 * Multiplies arrays of 4x4 matrices index by index, optionally with one fixed matrix in front.
 * Each step loads its input columns into Float4 values, builds the product column by column and
 * stores it only at the end. That order is what permits writing back into an input array.
 */
#include "Runtime/Core/Foundation/Math/MatrixArrayKernels.h"

#include "Runtime/Core/Foundation/Math/Float4.h"

namespace
{
struct Columns
{
    Float4 c0, c1, c2, c3;
};

Columns LoadColumns(const Matrix4x4f& m)
{
    return {LoadFloat4(m.m_Data + 0), LoadFloat4(m.m_Data + 4), LoadFloat4(m.m_Data + 8), LoadFloat4(m.m_Data + 12)};
}

Columns MultiplyColumns(const Columns& a, const Columns& b)
{
    return {TransformFloat4(a.c0, a.c1, a.c2, a.c3, b.c0), TransformFloat4(a.c0, a.c1, a.c2, a.c3, b.c1),
            TransformFloat4(a.c0, a.c1, a.c2, a.c3, b.c2), TransformFloat4(a.c0, a.c1, a.c2, a.c3, b.c3)};
}

void StoreColumns(Matrix4x4f& out, const Columns& m)
{
    StoreFloat4(out.m_Data + 0, m.c0);
    StoreFloat4(out.m_Data + 4, m.c1);
    StoreFloat4(out.m_Data + 8, m.c2);
    StoreFloat4(out.m_Data + 12, m.c3);
}
}

void MultiplyMatrixArray4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count)
{
    for (int i = 0; i < count; ++i)
        StoreColumns(out[i], MultiplyColumns(LoadColumns(a[i]), LoadColumns(b[i])));
}

void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f& base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count)
{
    // The base stays in registers for the whole array.
    const Columns baseColumns = LoadColumns(base);
    for (int i = 0; i < count; ++i)
    {
        // Both inputs of index i are loaded before the store, so out may equal b as well. An out
        // starting one element after a would overwrite a[i + 1] before it is read.
        const Columns baseTimesA = MultiplyColumns(baseColumns, LoadColumns(a[i]));
        StoreColumns(out[i], MultiplyColumns(baseTimesA, LoadColumns(b[i])));
    }
}
