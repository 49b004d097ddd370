#include "Runtime/Shaders/Core/Pipeform/ShaderPropertyBlock.h"
#include <cstring>
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/Foundation/Hashes/MurmurHash.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Shaders/Core/Pipeform/ColorSpaceConversion.h"

namespace
{
const uint32_t s_EmptyPropertyBlockHash = MurmurHash2A(nullptr, 0, kShaderKeywordSetHashSeed);

uint32_t FloatWord(float value)
{
    uint32_t word;
    std::memcpy(&word, &value, sizeof(word));
    return word;
}

float WordFloat(uint32_t word)
{
    float value;
    std::memcpy(&value, &word, sizeof(value));
    return value;
}
}

ShaderPropertyBlock::ShaderPropertyBlock() = default;

ShaderPropertyBlock::ShaderPropertyBlock(const Property* properties, int propertyCount, const uint32_t* values, int valueCount)
    : m_Properties(properties), m_Values(values), m_PropertyCount(propertyCount), m_ValueCount(valueCount), m_Wraps(true)
{
}

ShaderPropertyBlock::ShaderPropertyBlock(const ShaderPropertyBlock& other) { *this = other; }

ShaderPropertyBlock& ShaderPropertyBlock::operator=(const ShaderPropertyBlock& other)
{
    if (this == &other)
        return *this;
    m_Wraps = other.m_Wraps;
    m_Hash = other.m_Hash;
    m_PropertyCount = other.m_PropertyCount;
    m_ValueCount = other.m_ValueCount;
    if (m_Wraps)
    {
        m_Properties = other.m_Properties;
        m_Values = other.m_Values;
        return *this;
    }
    m_OwnedProperties.assign(other.m_Properties, other.m_Properties + other.m_PropertyCount);
    m_OwnedValues.assign(other.m_Values, other.m_Values + other.m_ValueCount);
    m_Properties = m_OwnedProperties.data();
    m_Values = m_OwnedValues.data();
    return *this;
}

void ShaderPropertyBlock::MakeOwned()
{
    if (!m_Wraps)
        return;
    m_OwnedProperties.assign(m_Properties, m_Properties + m_PropertyCount);
    m_OwnedValues.assign(m_Values, m_Values + m_ValueCount);
    m_Properties = m_OwnedProperties.data();
    m_Values = m_OwnedValues.data();
    m_Wraps = false;
}

void ShaderPropertyBlock::AddProperty(int32_t name, const uint32_t* words, int rows, int columns, int arraySize)
{
    MakeOwned();
    const int count = rows * columns * arraySize;
    if (m_OwnedProperties.size() == m_OwnedProperties.capacity())
        m_OwnedProperties.reserve(m_OwnedProperties.capacity() == 0 ? 1 : m_OwnedProperties.capacity() * 2);
    Property property{name, static_cast<uint8_t>(rows), static_cast<uint8_t>(columns), 0, arraySize, m_ValueCount};
    m_OwnedProperties.push_back(property);
    m_OwnedValues.reserve(static_cast<size_t>(m_ValueCount + count));
    m_OwnedValues.append_range(words, words + count);
    m_Properties = m_OwnedProperties.data();
    m_Values = m_OwnedValues.data();
    m_PropertyCount = static_cast<int>(m_OwnedProperties.size());
    m_ValueCount = static_cast<int>(m_OwnedValues.size());
}

void ShaderPropertyBlock::AddFloat(int32_t name, float value)
{
    const uint32_t word = FloatWord(value);
    AddProperty(name, &word, 1, 1, 1);
}

void ShaderPropertyBlock::AddVector(int32_t name, const float value[4])
{
    const uint32_t words[4] = {FloatWord(value[0]), FloatWord(value[1]), FloatWord(value[2]), FloatWord(value[3])};
    AddProperty(name, words, 1, 4, 1);
}

void ShaderPropertyBlock::AddTexture(int32_t name, int32_t dimension, TextureID texture)
{
    const uint32_t word = texture;
    AddProperty(name, &word, 1, 1, 1);
    m_OwnedProperties[m_OwnedProperties.size() - 1].textureDimension = static_cast<uint8_t>(dimension);
}

int ShaderPropertyBlock::FindIndexByName(int32_t name) const
{
    for (int i = 0; i < m_PropertyCount; ++i)
        if (m_Properties[i].name == name)
            return i;
    return -1;
}

bool ShaderPropertyBlock::HasShape(int index, int rows, int columns) const
{
    const Property& property = m_Properties[index];
    return property.rows == rows && property.columns == columns && property.arraySize == 1;
}

void ShaderPropertyBlock::ReportShapeMismatch() const { ErrorString("The material property is different from already stored property."); }

void ShaderPropertyBlock::SetVector(int32_t name, const float value[4])
{
    const int index = FindIndexByName(name);
    if (index < 0)
    {
        AddVector(name, value);
        return;
    }
    if (!HasShape(index, 1, 4))
    {
        ReportShapeMismatch();
        return;
    }
    MakeOwned();
    for (int i = 0; i < 4; ++i)
        m_OwnedValues[static_cast<size_t>(m_Properties[index].offset + i)] = FloatWord(value[i]);
}

void ShaderPropertyBlock::SetTexture(int32_t name, int32_t dimension, TextureID texture)
{
    const int index = FindIndexByName(name);
    if (index < 0)
    {
        AddTexture(name, dimension, texture);
        return;
    }
    if (!HasShape(index, 1, 1))
    {
        ReportShapeMismatch();
        return;
    }
    MakeOwned();
    m_OwnedValues[static_cast<size_t>(m_Properties[index].offset)] = texture;
    m_OwnedProperties[static_cast<size_t>(index)].textureDimension = static_cast<uint8_t>(dimension);
}

void ShaderPropertyBlock::SetVectorComponent(int32_t name, int columns, int component, float value)
{
    // A component past the columns would write into the next property's words.
    if (columns < 1 || columns > 4 || component < 0 || component >= columns)
    {
        ReportShapeMismatch();
        return;
    }
    const int index = FindIndexByName(name);
    if (index < 0)
    {
        uint32_t words[4] = {FloatWord(0.0f), FloatWord(0.0f), FloatWord(0.0f), FloatWord(0.0f)};
        words[component] = FloatWord(value);
        AddProperty(name, words, 1, columns, 1);
        return;
    }
    if (!HasShape(index, 1, columns))
    {
        ReportShapeMismatch();
        return;
    }
    MakeOwned();
    m_OwnedValues[static_cast<size_t>(m_Properties[index].offset + component)] = FloatWord(value);
}

void ShaderPropertyBlock::SetColorComponent(int32_t name, int columns, int component, float value)
{
    if (component >= 0 && component < 3 && GetActiveColorSpace() == kLinearColorSpace)
        value = GammaToLinearComponent(value);
    SetVectorComponent(name, columns, component, value);
}

const uint32_t* ShaderPropertyBlock::Find(int32_t name, int rows, int columns) const
{
    for (int i = 0; i < m_PropertyCount; ++i)
        if (m_Properties[i].name == name && m_Properties[i].rows == rows && m_Properties[i].columns == columns)
            return m_Values + m_Properties[i].offset;
    return nullptr;
}

bool ShaderPropertyBlock::GetColor(int32_t name, float color[4]) const
{
    const uint32_t* words = Find(name, 1, 4);
    if (words == nullptr)
        return false;
    const bool linear = GetActiveColorSpace() == kLinearColorSpace;
    for (int i = 0; i < 4; ++i)
    {
        const float value = WordFloat(words[i]);
        color[i] = linear && i < 3 ? LinearToGammaComponent(value) : value;
    }
    return true;
}

uint32_t ShaderPropertyBlock::ComputeHash()
{
    m_Hash = MurmurHash2A(m_Values, m_ValueCount * 4, kShaderKeywordSetHashSeed);
    return m_Hash;
}

void ShaderPropertyBlock::Clear()
{
    m_OwnedProperties.clear();
    m_OwnedValues.clear();
    m_Properties = nullptr;
    m_Values = nullptr;
    m_PropertyCount = 0;
    m_ValueCount = 0;
    m_Wraps = false;
    m_Hash = s_EmptyPropertyBlockHash;
}

bool ShaderPropertyBlock::operator==(const ShaderPropertyBlock& other) const
{
    if (m_PropertyCount != other.m_PropertyCount || m_ValueCount != other.m_ValueCount)
        return false;
    for (int i = 0; i < m_PropertyCount; ++i)
    {
        const Property& a = m_Properties[i];
        const Property& b = other.m_Properties[i];
        if (a.name != b.name || a.rows != b.rows || a.columns != b.columns || a.textureDimension != b.textureDimension ||
            a.arraySize != b.arraySize || a.offset != b.offset)
            return false;
    }
    return m_ValueCount == 0 || std::memcmp(m_Values, other.m_Values, static_cast<size_t>(m_ValueCount) * 4) == 0;
}

uint32_t ShaderPropertyBlock::GetEmptyHash() { return s_EmptyPropertyBlockHash; }
