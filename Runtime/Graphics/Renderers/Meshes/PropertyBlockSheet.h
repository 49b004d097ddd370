/*
 * Answers the device's lookups by name ID straight from a renderer's property block, copying
 * nothing up front. Each lookup walks the block's properties in order, takes the first whose name
 * and shape both fit, and returns its index, or -1 with the output value left untouched.
 */
#pragma once
#include <cstring>
#include "Runtime/GfxDevice/Core/ShaderPropertySheet.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderPropertyBlock.h"

// A renderer's per-draw property block as the device reads property sheets: floats and vectors
// (a float reads as (value, 0, 0, 0)), 4x4 matrices and textures by name ID. Lives for one draw.
class PropertyBlockSheet final : public ShaderPropertySheet
{
public:
    explicit PropertyBlockSheet(const ShaderPropertyBlock& block) : m_Block(block) {}

    int FindVector(int nameID, Vector4f& value) const override
    {
        for (int i = 0; i < m_Block.GetPropertyCount(); ++i)
        {
            const ShaderPropertyBlock::Property& property = m_Block.GetProperty(i);
            // The shape is part of the match: a texture or a matrix stored under the same name is
            // passed over and the search goes on.
            if (property.name != nameID || property.rows != 1 || property.columns > 4 || property.textureDimension != 0)
                continue;
            float words[4] = {0, 0, 0, 0};
            // Copies just the columns present. A two-column property holding 3 and 5 reads as (3,
            // 5, 0, 0).
            std::memcpy(words, m_Block.GetValues() + property.offset, sizeof(float) * property.columns);
            value = Vector4f(words[0], words[1], words[2], words[3]);
            return i;
        }
        return -1;
    }
    int FindMatrix(int nameID, Matrix4x4f& value) const override
    {
        for (int i = 0; i < m_Block.GetPropertyCount(); ++i)
        {
            const ShaderPropertyBlock::Property& property = m_Block.GetProperty(i);
            if (property.name != nameID || property.rows != 4 || property.columns != 4)
                continue;
            std::memcpy(value.m_Data, m_Block.GetValues() + property.offset, sizeof(float) * 16);
            return i;
        }
        return -1;
    }
    int FindTexture(int nameID, TextureID& value) const override
    {
        for (int i = 0; i < m_Block.GetPropertyCount(); ++i)
        {
            const ShaderPropertyBlock::Property& property = m_Block.GetProperty(i);
            if (property.name != nameID || property.textureDimension == 0)
                continue;
            // The ID sits in the same value array as the numbers, one element at the property's
            // offset.
            value = static_cast<TextureID>(m_Block.GetValues()[property.offset]);
            return i;
        }
        return -1;
    }
    int FindBuffer(int, ComputeBufferID&) const override { return -1; }

private:
    // Held by reference, so the block must outlive the sheet.
    const ShaderPropertyBlock& m_Block;
};
