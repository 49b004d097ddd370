/*
 * Forwards each question to the installed ICameraPlatform, looked up anew on every call, so one
 * installed later takes effect at once.
 */
#include "Runtime/Camera/Core/CameraPlatform.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"

ORLEN_DEFINE_INTERFACE_SLOT(ICameraPlatform)

int GetCameraScreenWidth()
{
    ICameraPlatform* platform = GetICameraPlatform();
    return platform != nullptr ? platform->GetScreenWidth() : 0;
}

int GetCameraScreenHeight()
{
    ICameraPlatform* platform = GetICameraPlatform();
    return platform != nullptr ? platform->GetScreenHeight() : 0;
}

int GetCameraDisplayCount()
{
    ICameraPlatform* platform = GetICameraPlatform();
    return platform != nullptr ? platform->GetDisplayCount() : 1;
}

// The default serves twice: it is the answer without a platform, and is handed on to an installed
// one along with the key.
int GetCameraPreferenceInt(const char* key, int defaultValue)
{
    ICameraPlatform* platform = GetICameraPlatform();
    return platform != nullptr ? platform->GetPreferenceInt(key, defaultValue) : defaultValue;
}

bool GetCameraScreenStereoscopic()
{
    ICameraPlatform* platform = GetICameraPlatform();
    return platform != nullptr && platform->IsStereoscopic();
}
