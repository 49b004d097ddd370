/*
 * Lets scripts find shaders, create materials, and read or set their properties. Most calls unwrap
 * the native object, raising if it is gone, and forward to one method of it; natives handed back
 * go through GetOrCreateScriptingWrapper. Material_CUSTOM_SetPass does more: it applies a pass and
 * stores the material, pass and channels in the shared record that
 * Graphics_CUSTOM_INTERNAL_CALL_Internal_DrawMeshNow2 reads later. The three create calls fill in
 * a wrapper that already exists.
 */
#include "Runtime/Mono/ScriptBindings/MaterialBindings.h"
#include <string>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Shaders/Materials/Pipeform/ParsedShader.h"
#include "Runtime/Shaders/Materials/ComputeBuffer.h"
#include "Runtime/Shaders/Materials/RenderLoopServices.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"

namespace
{
// Finds the parsed pass behind a pass number by going from the material to its shader, then to the
// active subshader. Each missing link gives null, which the caller stores as it is.
const Pipeform::Pass* ActiveSubShaderPass(const Orlen::Material& material, int pass)
{
    Shader* shader = material.GetShader();
    const Pipeform::ParsedShader* parsed = shader != nullptr ? shader->GetParsedShader() : nullptr;
    // A negative index is tested before the cast, since as size_t it would turn into a huge
    // number.
    if (parsed == nullptr || parsed->activeSubShader < 0 || static_cast<size_t>(parsed->activeSubShader) >= parsed->subShaders.size())
        return nullptr;
    const Pipeform::SubShader& subShader = *parsed->subShaders[static_cast<size_t>(parsed->activeSubShader)];
    // With 3 passes, 0 to 2 are looked up and 3 gives null. A negative pass becomes a huge size_t
    // and fails the same comparison.
    return static_cast<size_t>(pass) < subShader.passes.size() ? subShader.passes[static_cast<size_t>(pass)] : nullptr;
}
} // namespace

ScriptingObjectPtr Shader_CUSTOM_Find(ScriptingStringArg name)
{
    ScriptMapper* mapper = GetScriptMapperPtr();
    if (mapper == nullptr)
        return nullptr;
    return GetOrCreateScriptingWrapper(mapper->FindShader(name.ToUtf8()));
}

bool Shader_Get_Custom_PropIsSupported(ScriptingObjectArg<Shader> self) { return self.GetNativeOrThrow()->IsSupported(); }

int32_t Shader_CUSTOM_PropertyToID(ScriptingStringArg name)
{
    // Null has to be sorted out before ToUtf8, because a std::string cannot carry the difference
    // between null and empty.
    return name.IsNull() ? PropertyNameToID(nullptr) : PropertyNameToID(name.ToUtf8().c_str());
}

ScriptingObjectPtr Material_Get_Custom_PropShader(ScriptingObjectArg<Orlen::Material> self)
{
    return GetOrCreateScriptingWrapper(self.GetNativeOrThrow()->GetShader());
}

void Material_CUSTOM_INTERNAL_CALL_SetColor(ScriptingObjectArg<Orlen::Material> self, int32_t nameID, const ColorRGBAf& color)
{
    self.GetNativeOrThrow()->SetColor(nameID, color);
}

void Material_CUSTOM_SetTexture(ScriptingObjectArg<Orlen::Material> self, int32_t nameID, ScriptingObjectArg<Texture> texture)
{
    // GetNative is used for the texture, as null is a valid value here, while the material itself
    // must exist.
    self.GetNativeOrThrow()->SetTexture(nameID, texture.GetNative());
}

ScriptingObjectPtr Material_CUSTOM_GetTexture(ScriptingObjectArg<Orlen::Material> self, int32_t nameID)
{
    return GetOrCreateScriptingWrapper(self.GetNativeOrThrow()->GetTexture(nameID));
}

void Material_CUSTOM_INTERNAL_CALL_SetMatrix(ScriptingObjectArg<Orlen::Material> self, int32_t nameID, const Matrix4x4f& matrix)
{
    self.GetNativeOrThrow()->SetMatrix(nameID, matrix);
}

void Material_CUSTOM_SetFloat(ScriptingObjectArg<Orlen::Material> self, int32_t nameID, float value)
{
    self.GetNativeOrThrow()->SetFloat(nameID, value);
}

void Material_CUSTOM_SetBuffer(ScriptingObjectArg<Orlen::Material> self, ScriptingStringArg name, ScriptingObjectPtr buffer)
{
    Orlen::Material* material = self.GetNativeOrThrow();
    // Goes through the script-facing lookup so that a null name gets the same ID here as it does
    // in a script's own PropertyToID call.
    const int32_t nameID = Shader_CUSTOM_PropertyToID(name);
    auto* native = static_cast<const ComputeBuffer*>(GetNativePointerFromScriptingWrapper(buffer));
    material->SetComputeBuffer(nameID, native != nullptr ? native->GetBufferID() : ComputeBufferID(0));
}

bool Material_CUSTOM_HasProperty(ScriptingObjectArg<Orlen::Material> self, int32_t nameID)
{
    return self.GetNativeOrThrow()->HasProperty(nameID);
}

int32_t Material_Get_Custom_PropPassCount(ScriptingObjectArg<Orlen::Material> self) { return self.GetNativeOrThrow()->GetPassCount(); }

bool Material_CUSTOM_SetPass(ScriptingObjectArg<Orlen::Material> self, int32_t pass)
{
    Orlen::Material* material = self.GetNativeOrThrow();
    const int passCount = material->GetPassCount();
    // A material with 2 passes accepts 0 and 1; asking for 2 or -1 logs the message. The instance
    // ID given to the log ties the entry to this material.
    if (pass < 0 || pass >= passCount)
    {
        const std::string message = Format("Trying to access pass %d, but material '%s' subshader (0) has only %d valid passes.",
                                           pass, material->GetName(), passCount);
        LogMessageSink(message.c_str(), 0, "", 458, kLogModeError, material->GetInstanceID(), 0, 0);
        return false;
    }
    // Both early returns leave the shared record untouched, so a mesh drawn afterwards still uses
    // the pass of the last call that got further than this.
    if (!IsShaderPassAllowedByQuality(pass, material))
        return false;
    // A reference, not a copy: the writes below are what the next immediate draw sees.
    LastScriptSetPass& last = GetLastScriptSetPass();
    last.materialInstanceID = material->GetInstanceID();
    last.pass = ActiveSubShaderPass(*material, pass);
    // Stored even when null. The record then names the new material without channels, and
    // DrawMeshNow2 refuses to draw rather than going on with the channels of the pass before.
    last.channels = material->SetPass(pass);
    return last.channels != nullptr;
}

void Material_CUSTOM_Internal_CreateWithString(ScriptingObjectPtr wrapper, ScriptingStringArg contents)
{
    // The native material is made first and bound last, so the wrapper is not tied to anything
    // until creation has returned.
    Orlen::Material* material = Orlen::Material::CreateMaterialWithShaderText(contents.ToUtf8(), 0);
    BindScriptingWrapper(wrapper, *material);
}

void Material_CUSTOM_Internal_CreateWithShader(ScriptingObjectPtr wrapper, ScriptingObjectArg<Shader> shader)
{
    // The shader is unwrapped as an argument, hence before the creation runs: a null shader raises
    // with no material made.
    Orlen::Material* material = Orlen::Material::CreateMaterial(shader.GetNativeOrThrow(), 0);
    BindScriptingWrapper(wrapper, *material);
}

void Material_CUSTOM_Internal_CreateWithMaterial(ScriptingObjectPtr wrapper, ScriptingObjectArg<Orlen::Material> source)
{
    // The source is likewise unwrapped before the copy starts, so a destroyed source leaves the
    // new wrapper unbound.
    Orlen::Material* material = Orlen::Material::CreateMaterialCopy(*source.GetNativeOrThrow(), 0);
    BindScriptingWrapper(wrapper, *material);
}
