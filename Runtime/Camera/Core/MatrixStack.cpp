/*
 * A fixed array in which the depth alone marks the top: a push stores at the old top and moves up,
 * a pop only lowers the depth.
 */
#include "Runtime/Camera/Core/MatrixStack.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"

void MatrixStack::Reset()
{
    m_Depth = 1;
    m_Matrices[0].SetIdentity();
}

void MatrixStack::Push(const Matrix4x4f& matrix)
{
    if (m_Depth >= kMaxDepth)
    {
        ErrorString("Matrix stack full depth reached");
        return;
    }
    m_Matrices[m_Depth - 1] = matrix;
    ++m_Depth;
}

void MatrixStack::Pop()
{
    if (m_Depth <= 1)
    {
        ErrorString("Matrix stack empty");
        return;
    }
    --m_Depth;
}
