#pragma once

// What the player settings ask of the graphics device. The player's composition sets the
// interface once its device exists and clears it (null) when the device goes; null means that no
// device exists.
class IGfxDeviceFeatures
{
public:
    virtual ~IGfxDeviceFeatures() = default;
    // The device reads and writes sRGB textures and render targets, so linear rendering works.
    virtual bool HasSRGBReadWrite() = 0;
};

IGfxDeviceFeatures* GetIGfxDeviceFeatures();
void SetIGfxDeviceFeatures(IGfxDeviceFeatures* device);
