/*
 * Looks names up in a renderer's property block by linear search, where the first entry with a
 * fitting name and shape wins and its index is returned. A miss returns -1 and leaves value as it
 * was.
 */
#include "Runtime/Graphics/Sprites/SpritePropertySheet.h"
#include <cstring>

int ShaderPropertyBlockSheet::FindVector(int nameID, Vector4f& value) const
{
    for (int i = 0; i < m_Block.GetPropertyCount(); ++i)
    {
        const ShaderPropertyBlock::Property& p = m_Block.GetProperty(i);
        if (p.name != nameID || p.textureDimension != 0 || p.rows != 1)
            continue;
        float v[4] = {0, 0, 0, 0};
        // Fewer than four columns leave the rest zero: a single float 0.5 reads as (0.5, 0, 0, 0).
        std::memcpy(v, m_Block.GetValues() + p.offset, sizeof(float) * (p.columns < 4 ? p.columns : 4));
        value = Vector4f(v[0], v[1], v[2], v[3]);
        return i;
    }
    return -1;
}

int ShaderPropertyBlockSheet::FindMatrix(int nameID, Matrix4x4f& value) const
{
    for (int i = 0; i < m_Block.GetPropertyCount(); ++i)
    {
        const ShaderPropertyBlock::Property& p = m_Block.GetProperty(i);
        if (p.name != nameID || p.rows != 4 || p.columns != 4)
            continue;
        std::memcpy(value.m_Data, m_Block.GetValues() + p.offset, sizeof(value.m_Data));
        return i;
    }
    return -1;
}

int ShaderPropertyBlockSheet::FindTexture(int nameID, TextureID& value) const
{
    for (int i = 0; i < m_Block.GetPropertyCount(); ++i)
    {
        const ShaderPropertyBlock::Property& p = m_Block.GetProperty(i);
        if (p.name != nameID || p.textureDimension == 0)
            continue;
        uint32_t word = 0;
        // The texture ID lies in the value array as raw bits, so it is copied, not converted as a
        // number.
        std::memcpy(&word, m_Block.GetValues() + p.offset, sizeof(word));
        value = TextureID(word);
        return i;
    }
    return -1;
}
