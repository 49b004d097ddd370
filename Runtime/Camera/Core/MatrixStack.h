#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"

// Saves and restores matrices for the scripts' immediate drawing: at most fifteen saved under the
// top. Main thread.
class MatrixStack
{
public:
    static constexpr int kMaxDepth = 16;

    MatrixStack() { Reset(); }

    // Depth 1 with the identity on top.
    void Reset();
    // Saves the matrix into the current top and opens a new one; at full depth logs
    // "Matrix stack full depth reached" and changes nothing.
    void Push(const Matrix4x4f& matrix);
    // Back to the previous top; on an empty stack logs "Matrix stack empty" and changes nothing.
    void Pop();
    const Matrix4x4f& GetMatrix() const { return m_Matrices[m_Depth - 1]; }
    int GetDepth() const { return m_Depth; }

private:
    Matrix4x4f m_Matrices[kMaxDepth];
    int32_t m_Depth = 1;
};
