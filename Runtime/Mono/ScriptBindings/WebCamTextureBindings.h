/*
 * Declares the script entry points of the camera texture and the struct in which devices are
 * handed to managed code. Device entries are written directly into a managed array, so the struct
 * doubles as that array's element layout.
 */
#pragma once
#include <cstdint>
#include "Runtime/Graphics/Textures/WebCamTexture.h"
#include "Runtime/Mono/Core/Bindings/ScriptingObjectArg.h"

// The managed WebCamDevice: its name and flags (bit 0: the camera faces the user).
struct ScriptingWebCamDevice
{
    // The order and types of the two fields have to match the managed struct, because elements are
    // addressed by sizeof and written field by field.
    ScriptingStringPtr name = nullptr;
    // Test bit 0 with a mask and not by comparing the whole value: 1 and 3 both have it set, 2
    // does not.
    int32_t flags = 0;
};

// The camera textures of scripts over the engine's WebCamTexture and the shell's capture. Main thread.
ScriptingArrayPtr WebCamTexture_Get_Custom_PropDevices();
// The frame rate is a whole number here but a float in the requestedFPS property, so a rate such
// as 29.97 can only be set through the property.
void WebCamTexture_CUSTOM_Internal_CreateWebCamTexture(ScriptingObjectPtr wrapper, ScriptingStringPtr device, int32_t requestedWidth,
                                                       int32_t requestedHeight, int32_t requestedFPS);
void WebCamTexture_CUSTOM_INTERNAL_CALL_Play(ScriptingObjectArg<WebCamTexture> self);
void WebCamTexture_CUSTOM_INTERNAL_CALL_Stop(ScriptingObjectArg<WebCamTexture> self);
bool WebCamTexture_Get_Custom_PropIsPlaying(ScriptingObjectArg<WebCamTexture> self);
bool WebCamTexture_Get_Custom_PropDidUpdateThisFrame(ScriptingObjectArg<WebCamTexture> self);
void WebCamTexture_Set_Custom_PropDeviceName(ScriptingObjectArg<WebCamTexture> self, ScriptingStringPtr name);
ScriptingStringPtr WebCamTexture_Get_Custom_PropDeviceName(ScriptingObjectArg<WebCamTexture> self);
void WebCamTexture_Set_Custom_PropRequestedFPS(ScriptingObjectArg<WebCamTexture> self, float fps);
float WebCamTexture_Get_Custom_PropRequestedFPS(ScriptingObjectArg<WebCamTexture> self);
void WebCamTexture_Set_Custom_PropRequestedWidth(ScriptingObjectArg<WebCamTexture> self, int32_t width);
int32_t WebCamTexture_Get_Custom_PropRequestedWidth(ScriptingObjectArg<WebCamTexture> self);
void WebCamTexture_Set_Custom_PropRequestedHeight(ScriptingObjectArg<WebCamTexture> self, int32_t height);
int32_t WebCamTexture_Get_Custom_PropRequestedHeight(ScriptingObjectArg<WebCamTexture> self);
