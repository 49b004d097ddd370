/*
 * Forwards questions about the screen, displays, preferences and stereo to one installed
 * ICameraPlatform, kept as a plain pointer that is not deleted here. With none installed the
 * answers are a 0 by 0 screen, one display, the caller's own default and no stereo.
 */
#include "Runtime/Camera/CameraPlatform.h"

namespace
{
ICameraPlatform* gCameraPlatform = nullptr;
} // namespace

void SetICameraPlatform(ICameraPlatform* platform)
{
    gCameraPlatform = platform;
}

ICameraPlatform* GetICameraPlatform()
{
    return gCameraPlatform;
}

int GetCameraScreenWidth()
{
    return gCameraPlatform != nullptr ? gCameraPlatform->GetScreenWidth() : 0;
}

int GetCameraScreenHeight()
{
    return gCameraPlatform != nullptr ? gCameraPlatform->GetScreenHeight() : 0;
}

int GetCameraDisplayCount()
{
    return gCameraPlatform != nullptr ? gCameraPlatform->GetDisplayCount() : 1;
}

int GetCameraPreferenceInt(const char* key, int defaultValue)
{
    return gCameraPlatform != nullptr ? gCameraPlatform->GetPreferenceInt(key, defaultValue) : defaultValue;
}

bool GetCameraScreenStereoscopic()
{
    return gCameraPlatform != nullptr && gCameraPlatform->IsStereoscopic();
}
