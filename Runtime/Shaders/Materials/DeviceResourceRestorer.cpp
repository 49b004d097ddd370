#include "Runtime/Shaders/Materials/DeviceResourceRestorer.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Shaders/Materials/Shader.h"

void DeviceResourceRestorer::ReuploadAllTextures() { ::ReuploadAllTextures(true, true, false); }

void DeviceResourceRestorer::ReuploadAllMeshes() { ::ReuploadAllMeshes(); }

// The reload leaves the error shader alone; its programs come back first, so that shaders the
// reload switches to it draw with live programs.
void DeviceResourceRestorer::RebuildAllShaders()
{
    Shader::RebuildErrorShader();
    Shader::ReloadAllShaders();
}

// Released textures are created again when next used.
void DeviceResourceRestorer::ReleaseAllRenderTextures() { RenderTexture::ReleaseAll(); }

void InstallDeviceResourceRestorer()
{
    static DeviceResourceRestorer s_Restorer;
    SetIGfxDeviceResourceRestorer(&s_Restorer);
}
