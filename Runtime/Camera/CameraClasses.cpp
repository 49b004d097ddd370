#include "Runtime/Camera/CameraClasses.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/QualitySettings.h"
#include "Runtime/Camera/SkyboxComponent.h"

void RegisterCameraClassCallbacks()
{
    RegisterClassCallbacks_Camera();
    RegisterClassCallbacks_GraphicsSettings();
    RegisterClassCallbacks_QualitySettings();
    RegisterClassCallbacks_Skybox();
}
