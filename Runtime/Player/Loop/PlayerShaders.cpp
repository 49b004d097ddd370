/*
 * Forwards the player's shader steps to the shader and material libraries and keeps no state of
 * its own. At start-up the default texture bindings come first, then the error shader, then the
 * always-included shaders; ReleaseShaderState drops the first two again at graphics cleanup.
 */
#include "Runtime/Player/Loop/PlayerShaders.h"
#include "Runtime/Camera/Core/GraphicsSettings.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Shaders/Materials/GPUSupportCheck.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/BuiltinShaderTime.h"
#include "Runtime/Shaders/Core/Pipeform/PipeformParser.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderPropertyLookup.h"

std::string PlayerShaders::CheckGPUSupport()
{
    const GfxDevice* device = GetRealGfxDeviceUnchecked();
    // An empty string means supported, so having no device also counts as a pass.
    return device != nullptr ? GetGPUSupportError(gGraphicsCaps, device->GetRenderer()) : std::string();
}

void PlayerShaders::CreateDefaultTextureBindings() { Pipeform::InitDefaultTexEnvs(); }

void PlayerShaders::LoadErrorShader()
{
    // The device's program kinds decide which named sub-programs shaders keep, the error
    // shader's included.
    Pipeform::AcceptDeviceGLESProgramFragments();
    Shader::GetErrorShader();
}

void PlayerShaders::LoadAlwaysIncludedShaders()
{
    GraphicsSettings* settings = GetGraphicsSettings();
    if (settings == nullptr)
        return;
    // Resolving a reference loads its shader from its file when it is not loaded yet.
    for (const PPtr<Shader>& shader : settings->m_AlwaysIncludedShaders)
        (void)shader.Resolve();
    // Warm-up comes after the loop, when the always-included shaders have been resolved.
    WarmUpPreloadedShaders(*settings);
}

// The leading :: picks the free function; without it the name would find this member, which would
// call itself.
void PlayerShaders::SetGlobalShaderTime(double seconds) { ::SetGlobalShaderTime(static_cast<float>(seconds)); }

void PlayerShaders::FinalizePendingShaders() { Shader::FinalizePendingShaders(); }

void PlayerShaders::ReleaseMaterialsSharedPropertyData()
{
    dynamic_array<Object*> materials(kMemTempAlloc);
    CollectLiveObjectsOfClass(Orlen::Material::kClassID, materials, false);
    // The list holds plain pointers, so no material may be deleted while it is walked.
    for (Object* material : materials)
        static_cast<Orlen::Material*>(material)->ReleasePropertySheet();
}

void PlayerShaders::ReleaseShaderState()
{
    Shader::DeleteErrorShaderData();
    Pipeform::CleanupDefaultTexEnvs();
}

int PlayerShaders::GetDefaultMaterial()
{
    Orlen::Material* material = Orlen::GetDefaultMaterial();
    // Callers get an ID and not a pointer; 0 stands for no material.
    return material != nullptr ? material->GetInstanceID() : 0;
}
