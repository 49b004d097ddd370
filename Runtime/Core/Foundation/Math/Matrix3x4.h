#pragma once

// A 3 × 4 matrix of floats held column by column (e00, e10, e20, e01, …, e23): the three rows
// of an affine transform, or three rows of coefficients applied to (x, y, z, 1).
struct Matrix3x4f
{
    float m_Data[12] = {};

    float& Get(int row, int column) { return m_Data[column * 3 + row]; }
    float Get(int row, int column) const { return m_Data[column * 3 + row]; }
};
