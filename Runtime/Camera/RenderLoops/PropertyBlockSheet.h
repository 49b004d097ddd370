/*
 * Answers the device's lookups by name out of one ShaderPropertyBlock, copying each value from the
 * block's value array at the property's offset. The vector, matrix and texture lookups share one
 * linear search and then check the shape of the entry, so a name stored with another shape counts
 * as missing: -1, with the output untouched. The block is held by reference and has to outlive the
 * sheet.
 */
#pragma once
#include <algorithm>
#include <cstring>
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Shaders/Pipeform/ShaderPropertyBlock.h"

// The device reads per-draw properties through the sheet interface: this answers from a block.
class PropertyBlockSheet final : public ShaderPropertySheet
{
public:
    explicit PropertyBlockSheet(const ShaderPropertyBlock& block) : m_Block(block) {}

    int FindVector(int nameID, Vector4f& value) const override
    {
        const int index = FindEntry(nameID);
        if (index < 0)
            return -1;
        const ShaderPropertyBlock::Property& property = m_Block.GetProperty(index);
        if (property.textureDimension != 0 || property.rows != 1)
            return -1;
        // Missing columns read as zero: a two-column property holding 3 and 5 comes back as (3, 5,
        // 0, 0).
        float components[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        std::memcpy(components, m_Block.GetValues() + property.offset, sizeof(float) * std::min<int>(property.columns, 4));
        value = Vector4f(components[0], components[1], components[2], components[3]);
        return index;
    }
    int FindMatrix(int nameID, Matrix4x4f& value) const override
    {
        const int index = FindEntry(nameID);
        if (index < 0)
            return -1;
        const ShaderPropertyBlock::Property& property = m_Block.GetProperty(index);
        if (property.rows != 4 || property.columns != 4)
            return -1;
        std::memcpy(value.m_Data, m_Block.GetValues() + property.offset, sizeof(float) * 16);
        return index;
    }
    int FindTexture(int nameID, TextureID& value) const override
    {
        const int index = FindEntry(nameID);
        if (index < 0 || m_Block.GetProperty(index).textureDimension == 0)
            return -1;
        // The id lies as raw bytes among the floats, so it is copied bytewise and not converted.
        std::memcpy(&value, m_Block.GetValues() + m_Block.GetProperty(index).offset, sizeof(TextureID));
        return index;
    }
    int FindBuffer(int, ComputeBufferID&) const override { return -1; }

private:
    int FindEntry(int nameID) const
    {
        for (int i = 0; i < m_Block.GetPropertyCount(); ++i)
            if (m_Block.GetProperty(i).name == nameID)
                return i;
        return -1;
    }
    const ShaderPropertyBlock& m_Block;
};
