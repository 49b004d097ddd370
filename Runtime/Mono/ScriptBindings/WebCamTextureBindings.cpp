/*
 * Serves the script-side camera texture: one call lists the devices, one builds the native texture
 * behind a new wrapper, and the others forward to that native object. Creation has to come first,
 * because the forwarding calls reach the WebCamTexture through the wrapper that creation binds.
 * Strings are converted at this border, to UTF-8 on the way in and to a new managed string on the
 * way out.
 */
#include "Runtime/Mono/ScriptBindings/WebCamTextureBindings.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"

ScriptingArrayPtr WebCamTexture_Get_Custom_PropDevices()
{
    // The array is sized and filled from this one local list, so its length and contents agree.
    // With no camera the result is an array of length 0, not null.
    const std::vector<WebCamDeviceEntry> devices = ListWebCamDevices();
    ScriptingArrayPtr array = NewScriptingArray(GetCommonScriptingClasses().webCamDevice, sizeof(ScriptingWebCamDevice), int(devices.size()));
    for (size_t i = 0; i < devices.size(); ++i)
    {
        // The reference points straight into the array's storage, so the two assignments fill the
        // element in place. The stride is sizeof(ScriptingWebCamDevice), the same size the array
        // was created with.
        auto& element = *static_cast<ScriptingWebCamDevice*>(GetScriptingArrayElementPtr(array, int(i), sizeof(ScriptingWebCamDevice)));
        element.name = NewScriptingString(devices[i].name.c_str());
        element.flags = devices[i].flags;
    }
    return array;
}

// Takes the bare wrapper and not a ScriptingObjectArg, since no native object stands behind it
// until BindScriptingWrapper has run.
void WebCamTexture_CUSTOM_Internal_CreateWebCamTexture(ScriptingObjectPtr wrapper, ScriptingStringPtr device, int32_t requestedWidth,
                                                       int32_t requestedHeight, int32_t requestedFPS)
{
    const std::string name = ScriptingStringToUtf8(device);
    auto* texture = static_cast<WebCamTexture*>(CreateObjectOfClass(WebCamTexture::kClassID, 0, kMemTexture, kCreateObjectDefault));
    texture->Reset();
    BindScriptingWrapper(wrapper, *texture);
    // Waking happens with the wrapper bound and the values from Reset still in place; the
    // requested size, rate and device are stored only afterwards.
    texture->AwakeAfterLoad(kAwakeCreatedFromCode);
    texture->SetRequestedWidth(requestedWidth);
    texture->SetRequestedHeight(requestedHeight);
    texture->SetRequestedFPS(static_cast<float>(requestedFPS));
    // An empty name selects the default device. This fallback belongs to creation alone: the
    // deviceName setter below passes an empty string on as it is.
    texture->SetDeviceName(name.empty() ? texture->DefaultDeviceName() : name);
}

// GetNativeOrThrow raises when the wrapper has no native object, so this and the following calls
// use the pointer without a null check.
void WebCamTexture_CUSTOM_INTERNAL_CALL_Play(ScriptingObjectArg<WebCamTexture> self) { self.GetNativeOrThrow()->Play(); }
void WebCamTexture_CUSTOM_INTERNAL_CALL_Stop(ScriptingObjectArg<WebCamTexture> self) { self.GetNativeOrThrow()->Stop(); }
bool WebCamTexture_Get_Custom_PropIsPlaying(ScriptingObjectArg<WebCamTexture> self) { return self.GetNativeOrThrow()->IsPlaying(); }
bool WebCamTexture_Get_Custom_PropDidUpdateThisFrame(ScriptingObjectArg<WebCamTexture> self)
{
    return self.GetNativeOrThrow()->DidUpdateThisFrame();
}
void WebCamTexture_Set_Custom_PropDeviceName(ScriptingObjectArg<WebCamTexture> self, ScriptingStringPtr name)
{
    self.GetNativeOrThrow()->SetDeviceName(ScriptingStringToUtf8(name));
}
ScriptingStringPtr WebCamTexture_Get_Custom_PropDeviceName(ScriptingObjectArg<WebCamTexture> self)
{
    return NewScriptingString(self.GetNativeOrThrow()->GetDeviceName().c_str());
}
void WebCamTexture_Set_Custom_PropRequestedFPS(ScriptingObjectArg<WebCamTexture> self, float fps) { self.GetNativeOrThrow()->SetRequestedFPS(fps); }
float WebCamTexture_Get_Custom_PropRequestedFPS(ScriptingObjectArg<WebCamTexture> self) { return self.GetNativeOrThrow()->GetRequestedFPS(); }
void WebCamTexture_Set_Custom_PropRequestedWidth(ScriptingObjectArg<WebCamTexture> self, int32_t width)
{
    self.GetNativeOrThrow()->SetRequestedWidth(width);
}
int32_t WebCamTexture_Get_Custom_PropRequestedWidth(ScriptingObjectArg<WebCamTexture> self) { return self.GetNativeOrThrow()->GetRequestedWidth(); }
void WebCamTexture_Set_Custom_PropRequestedHeight(ScriptingObjectArg<WebCamTexture> self, int32_t height)
{
    self.GetNativeOrThrow()->SetRequestedHeight(height);
}
int32_t WebCamTexture_Get_Custom_PropRequestedHeight(ScriptingObjectArg<WebCamTexture> self)
{
    return self.GetNativeOrThrow()->GetRequestedHeight();
}
