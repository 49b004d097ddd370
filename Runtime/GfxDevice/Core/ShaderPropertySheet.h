#pragma once
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"

// What the device needs of the shader system's property sheets and name registry; the shader
// system implements both and installs the registry.

// A set of shader property values by name ID. Each lookup answers the index of the value in the
// sheet and writes the value, or answers -1 and leaves the value alone.
class ShaderPropertySheet
{
public:
    virtual ~ShaderPropertySheet() = default;
    virtual int FindVector(int nameID, Vector4f& value) const = 0;
    virtual int FindMatrix(int nameID, Matrix4x4f& value) const = 0;
    virtual int FindTexture(int nameID, TextureID& value) const = 0;
    virtual int FindBuffer(int nameID, ComputeBufferID& value) const = 0;
};

// Shader property names to name IDs. A name of a built-in value has one of the two top bits set
// (BuiltinShaderParams.h); the registry numbers every other name itself.
class IShaderPropertyNames
{
public:
    virtual ~IShaderPropertyNames() = default;
    virtual int GetPropertyNameID(const char* name) = 0;
};
IShaderPropertyNames* GetIShaderPropertyNames();
void SetIShaderPropertyNames(IShaderPropertyNames* names);

// The name ID of a property name: the installed registry's answer; without a registry the ID of a
// built-in name (vectors first, then matrices, then textures) and -1 for any other name.
int GetShaderPropertyNameID(const char* name);
// A built-in name's ID with its kind bits, or -1.
int GetBuiltinShaderPropertyNameID(const char* name);
