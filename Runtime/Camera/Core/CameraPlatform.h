#pragma once

// What cameras and the quality settings read of the layers above them: the screen size, the
// number of displays and the user preferences. The app shell's engine side installs it; without
// one the screen is 0 × 0, there is one display and every preference reads as its default.
class ICameraPlatform
{
public:
    virtual ~ICameraPlatform() = default;
    virtual int GetScreenWidth() const = 0;
    virtual int GetScreenHeight() const = 0;
    virtual int GetDisplayCount() const = 0;
    virtual int GetPreferenceInt(const char* key, int defaultValue) const = 0;
    // Whether the screen shows a stereoscopic image; no screen of this platform does.
    virtual bool IsStereoscopic() const { return false; }
};

void SetICameraPlatform(ICameraPlatform* platform);
ICameraPlatform* GetICameraPlatform();

// The installed answers, or the defaults above.
int GetCameraScreenWidth();
int GetCameraScreenHeight();
int GetCameraDisplayCount();
int GetCameraPreferenceInt(const char* key, int defaultValue);
bool GetCameraScreenStereoscopic();
