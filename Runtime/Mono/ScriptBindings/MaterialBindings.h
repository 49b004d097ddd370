#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"
#include "Runtime/Mono/Core/Backend/ScriptingStringArg.h"
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"
#include "Runtime/Mono/Core/Bindings/ScriptingObjectArg.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"

class Texture;

// The internal calls of the managed Shader and Material classes. Every call unwraps its own object
// before it converts a string or allocates, so a NullReferenceException leaves nothing behind.
// Main thread.

ScriptingObjectPtr Shader_CUSTOM_Find(ScriptingStringArg name);
bool Shader_Get_Custom_PropIsSupported(ScriptingObjectArg<Shader> self);
// -1 for null; else the name's ID, registered when new.
int32_t Shader_CUSTOM_PropertyToID(ScriptingStringArg name);

ScriptingObjectPtr Material_Get_Custom_PropShader(ScriptingObjectArg<Orlen::Material> self);
void Material_CUSTOM_INTERNAL_CALL_SetColor(ScriptingObjectArg<Orlen::Material> self, int32_t nameID, const ColorRGBAf& color);
// A null or destroyed texture clears the property.
void Material_CUSTOM_SetTexture(ScriptingObjectArg<Orlen::Material> self, int32_t nameID, ScriptingObjectArg<Texture> texture);
ScriptingObjectPtr Material_CUSTOM_GetTexture(ScriptingObjectArg<Orlen::Material> self, int32_t nameID);
void Material_CUSTOM_INTERNAL_CALL_SetMatrix(ScriptingObjectArg<Orlen::Material> self, int32_t nameID, const Matrix4x4f& matrix);
void Material_CUSTOM_SetFloat(ScriptingObjectArg<Orlen::Material> self, int32_t nameID, float value);
// Buffer 0 for a null managed buffer or one without a native record.
void Material_CUSTOM_SetBuffer(ScriptingObjectArg<Orlen::Material> self, ScriptingStringArg name, ScriptingObjectPtr buffer);
bool Material_CUSTOM_HasProperty(ScriptingObjectArg<Orlen::Material> self, int32_t nameID);
int32_t Material_Get_Custom_PropPassCount(ScriptingObjectArg<Orlen::Material> self);
// A pass outside the shader's passes logs "Trying to access pass %d, but material '%s' subshader
// (0) has only %d valid passes." and answers false; so does, silently, a pass the quality level
// forbids. Otherwise the pass is applied and remembered for immediate drawing.
bool Material_CUSTOM_SetPass(ScriptingObjectArg<Orlen::Material> self, int32_t pass);
// The new material (hide flags 0) is bound to the wrapper under construction.
void Material_CUSTOM_Internal_CreateWithString(ScriptingObjectPtr wrapper, ScriptingStringArg contents);
void Material_CUSTOM_Internal_CreateWithShader(ScriptingObjectPtr wrapper, ScriptingObjectArg<Shader> shader);
void Material_CUSTOM_Internal_CreateWithMaterial(ScriptingObjectPtr wrapper, ScriptingObjectArg<Orlen::Material> source);
