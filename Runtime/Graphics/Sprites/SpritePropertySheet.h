#pragma once
#include "Runtime/GfxDevice/Core/ShaderPropertySheet.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderPropertyBlock.h"

// A renderer's property block as the device reads property sheets: floats and vectors as vectors,
// 4x4 values as matrices, texture entries as textures.
class ShaderPropertyBlockSheet final : public ShaderPropertySheet
{
public:
    explicit ShaderPropertyBlockSheet(const ShaderPropertyBlock& block) : m_Block(block) {}

    int FindVector(int nameID, Vector4f& value) const override;
    int FindMatrix(int nameID, Matrix4x4f& value) const override;
    int FindTexture(int nameID, TextureID& value) const override;
    int FindBuffer(int, ComputeBufferID&) const override { return -1; }

private:
    const ShaderPropertyBlock& m_Block;
};
