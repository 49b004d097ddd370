#include "Runtime/Player/Loop/PlayerShaders.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Pipeform/PipeformParser.h"

void PlayerShaders::LoadErrorShader()
{
    // The device's program kinds decide which named sub-programs shaders keep, the error
    // shader's included.
    Pipeform::AcceptDeviceGLESProgramFragments();
    Shader::GetErrorShader();
}

void PlayerShaders::FinalizePendingShaders() { Shader::FinalizePendingShaders(); }

void PlayerShaders::ReleaseMaterialsSharedPropertyData()
{
    dynamic_array<Object*> materials(kMemTempAlloc);
    CollectLiveObjectsOfClass(Orlen::Material::kClassID, materials, false);
    for (Object* material : materials)
        static_cast<Orlen::Material*>(material)->ReleasePropertySheet();
}

void PlayerShaders::ReleaseShaderState() { Shader::DeleteErrorShaderData(); }

int PlayerShaders::GetDefaultMaterial()
{
    Orlen::Material* material = Orlen::GetDefaultMaterial();
    return material != nullptr ? material->GetInstanceID() : 0;
}
