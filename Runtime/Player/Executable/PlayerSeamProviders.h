#pragma once

// The small adapters through which the player composition fills a lower library's interface with
// a higher library's service, where neither library may see the other. Each installs nothing on
// its own: PlayerComposition.cpp sets and clears them. Main thread.

#include <cstdint>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"

class IGrabPassServices;
namespace TextRenderingPrivate { class IOSFontService; }
class IQualityLODTarget;
class IRenderingProjectSettings;
class ISkinnedMeshSettings;
class IRenderPluginEvents;
class IGfxDeviceFeatures;
class ISceneScripting;
class IOnScreenKeyboard;
class IPendingTextureUploads;
class IScriptingArgumentErrors;

// Grab passes over the temporary render-texture pool and RenderTexture::GrabPixels, sized by the
// current camera (or the active render texture).
IGrabPassServices& GetPlayerGrabPassServices();
// The quality level's LOD bias and maximum level into the LOD group manager.
IQualityLODTarget& GetPlayerQualityLODTarget();
// The quality level's bones per vertex and the player settings' GPU skinning switch, for skinning.
ISkinnedMeshSettings& GetPlayerSkinnedMeshSettings();
// The build settings' shadow and dynamic-batching switches and the player settings' mobile
// rendering path (this is a handheld player).
IRenderingProjectSettings& GetPlayerRenderingProjectSettings();
// The rendering-plugin registry's render events for the device.
IRenderPluginEvents& GetPlayerRenderPluginEvents();
// The current device's sRGB support, for the player settings' colour space.
IGfxDeviceFeatures& GetPlayerGfxDeviceFeatures();
// A level change's full collection of the managed heap.
ISceneScripting& GetPlayerSceneScripting();
// A level change hides the shell's on-screen keyboard.
IOnScreenKeyboard& GetPlayerOnScreenKeyboard();
// Loading hands the textures that wait for the device to the texture library.
IPendingTextureUploads& GetPlayerPendingTextureUploads();
// The input calls' bad arguments raise the managed ArgumentException.
IScriptingArgumentErrors& GetPlayerScriptingArgumentErrors();

// The collector's own scans of materials, mesh filters, mesh and skinned-mesh renderers, box and
// mesh colliders, registered (and removed) together.
void InstallCollectorScanShortcuts();
void UninstallCollectorScanShortcuts();
bool AreCollectorScanShortcutsInstalled();

// The app shell's system fonts and fallback names as the text code's font service.
TextRenderingPrivate::IOSFontService& GetShellFontService();

// The current quality level's anti-aliasing count; 0 without quality settings.
int PlayerQualityAntiAliasing();
// The render paths the new device can take, in the capability record.
void PlayerUpdateDerivedGraphicsCaps();
// A clear inside an open Metal pass: a full-screen quad with the built-in clear shader.
void PlayerClearWithQuad(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil);
// The shell looks at the device orientation again.
void PlayerAttemptDeviceRotation();
