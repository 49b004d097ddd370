#pragma once
#include "Runtime/Core/Foundation/Registration/CallbackArray.h"

// The graphics device's three event lists, empty at process start: cached text layouts to drop,
// font textures to rebuild and canvas batches to release when the device's resources go. Feature
// modules append to them; no device in this system runs them (its resources are never lost).
struct GfxDeviceCallbacks
{
    using NoArguments = void (*)();
    CallbackArray<NoArguments> releaseTextLayouts;
    CallbackArray<NoArguments> rebuildFontTextures;
    CallbackArray<NoArguments> releaseCanvasBatches;
};

GfxDeviceCallbacks& GetGfxDeviceCallbacks();
