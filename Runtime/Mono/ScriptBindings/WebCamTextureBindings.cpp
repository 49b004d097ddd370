#include "Runtime/Mono/ScriptBindings/WebCamTextureBindings.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Mono/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/ScriptingManager/CommonScriptingClasses.h"

ScriptingArrayPtr WebCamTexture_Get_Custom_PropDevices()
{
    return NewScriptingArray(GetCommonScriptingClasses().webCamDevice, sizeof(ScriptingWebCamDevice), 0);
}

// Without a camera there is no default device whose name an empty request would take.
void WebCamTexture_CUSTOM_Internal_CreateWebCamTexture(ScriptingObjectPtr wrapper, ScriptingStringPtr device, int32_t requestedWidth,
                                                       int32_t requestedHeight, int32_t requestedFPS)
{
    auto* texture = static_cast<WebCamTexture*>(CreateObjectOfClass(WebCamTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    texture->AwakeAfterLoad(kAwakeCreatedFromCode);
    BindScriptingWrapper(wrapper, *texture);
    texture->SetRequestedWidth(requestedWidth);
    texture->SetRequestedHeight(requestedHeight);
    texture->SetRequestedFPS(static_cast<float>(requestedFPS));
    texture->SetDeviceName(ScriptingStringToUtf8(device));
}

void WebCamTexture_CUSTOM_INTERNAL_CALL_Play(ScriptingObjectArg<WebCamTexture> self) { self.GetNativeOrThrow(); }
void WebCamTexture_CUSTOM_INTERNAL_CALL_Stop(ScriptingObjectArg<WebCamTexture> self) { self.GetNativeOrThrow(); }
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
