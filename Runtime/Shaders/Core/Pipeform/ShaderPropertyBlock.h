#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"

// A flat list of property values that travels with one draw. A block built from recorded arrays
// refers to them without copying; the recorder keeps them alive while the block is used.
class ShaderPropertyBlock
{
public:
    struct Property
    {
        int32_t name;
        uint8_t rows;
        uint8_t columns;
        uint8_t textureDimension;
        int32_t arraySize;
        int32_t offset; // of the first word
    };

    ShaderPropertyBlock();
    ShaderPropertyBlock(const Property* properties, int propertyCount, const uint32_t* values, int valueCount);
    ShaderPropertyBlock(const ShaderPropertyBlock& other);
    ShaderPropertyBlock& operator=(const ShaderPropertyBlock& other);

    void AddProperty(int32_t name, const uint32_t* words, int rows, int columns, int arraySize);
    void AddFloat(int32_t name, float value);
    void AddVector(int32_t name, const float value[4]);
    void AddTexture(int32_t name, int32_t dimension, TextureID texture);

    void SetFloat(int32_t name, float value) { SetVectorComponent(name, 1, 0, value); }
    void SetVector(int32_t name, const float value[4]);
    void SetTexture(int32_t name, int32_t dimension, TextureID texture);
    void SetVectorComponent(int32_t name, int columns, int component, float value);
    void SetColorComponent(int32_t name, int columns, int component, float value);

    const uint32_t* Find(int32_t name, int rows, int columns) const;
    const float* GetFloat(int32_t name) const { return reinterpret_cast<const float*>(Find(name, 1, 1)); }
    const float* GetVector(int32_t name) const { return reinterpret_cast<const float*>(Find(name, 1, 4)); }
    bool GetColor(int32_t name, float color[4]) const;

    uint32_t ComputeHash();
    uint32_t GetHash() const { return m_Hash; }
    void Clear();

    int GetPropertyCount() const { return m_PropertyCount; }
    const Property& GetProperty(int index) const { return m_Properties[index]; }
    const uint32_t* GetValues() const { return m_Values; }
    int GetValueCount() const { return m_ValueCount; }

    // Equal when names, shapes and values all match (the hash covers values only).
    bool operator==(const ShaderPropertyBlock& other) const;
    bool operator!=(const ShaderPropertyBlock& other) const { return !(*this == other); }

    static uint32_t GetEmptyHash();

private:
    int FindIndexByName(int32_t name) const;
    bool HasShape(int index, int rows, int columns) const;
    void MakeOwned();
    void ReportShapeMismatch() const;

    // Owned storage; the pointers below point into it unless the block wraps recorded arrays.
    dynamic_array<Property> m_OwnedProperties{kMemDynamicArray};
    dynamic_array<uint32_t> m_OwnedValues{kMemDynamicArray};
    const Property* m_Properties = nullptr;
    const uint32_t* m_Values = nullptr;
    int m_PropertyCount = 0;
    int m_ValueCount = 0;
    bool m_Wraps = false;
    uint32_t m_Hash = 0;
};
