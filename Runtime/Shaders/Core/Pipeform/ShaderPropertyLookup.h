#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/Core/TexEnv.h"

namespace Pipeform
{
class PropertySheet;
struct GlobalShaderState;

// Where a property read found its value: the high 32 bits say where, the low 32 bits give the
// byte offset in that sheet's values or the built-in index.
enum PropertyLocation : uint32_t
{
    kPropertyInGivenSheet = 0,
    kPropertyInGlobalSheet = 1,
    kPropertyBuiltin = 2,
    kPropertyNoName = 3,
    kPropertyNotFound = 4,
};
inline uint64_t MakePropertyLocation(PropertyLocation where, uint32_t offset) { return (uint64_t(where) << 32) | offset; }
inline PropertyLocation GetPropertyLocationKind(uint64_t location) { return static_cast<PropertyLocation>(location >> 32); }

// The lookup chain every property read of a pass and of the device's parameter code follows: the
// given sheet (may be null), then the global sheet; built-in names read the device's block.
float GetFloatProperty(const PropertySheet* properties, const GlobalShaderState& global, int32_t name, uint64_t* location);
const Vector4f& GetVectorProperty(const PropertySheet* properties, const GlobalShaderState& global, int32_t name, uint64_t* location);
const Matrix4x4f& GetMatrixProperty(const PropertySheet* properties, const GlobalShaderState& global, int32_t name, uint64_t* location);
const TexEnv& GetTextureProperty(const PropertySheet* properties, const GlobalShaderState& global, int32_t name, int32_t wantedDimension,
                                 uint64_t* location);
const ComputeBufferID& GetBufferProperty(const PropertySheet* properties, const GlobalShaderState& global, int32_t name, uint64_t* location);

// The environments of unset textures, one per dimension 0-5.
const TexEnv& GetDefaultTexEnv(int32_t dimension);
void InitDefaultTexEnvs();
void CleanupDefaultTexEnvs();
}
