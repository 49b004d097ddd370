#include "Platform/Shell/CameraCapture.h"
#include "Runtime/Animation/Director/DirectorManager.h"
#include "Runtime/Graphics/Renderers/SpeedTreeWind.h"
#include "Runtime/Camera/RenderLoops/RenderingCommandBufferPlayback.h"
#include "Runtime/Player/Services/RenderingPlugins.h"
#include "Runtime/Shaders/Procedural/ProceduralHooks.h"
#include "Runtime/Graphics/Textures/WebCamTexture.h"
#include "Runtime/Player/Executable/PlayerComposition.h"
#include <array>
#include <cstdio>
#include <initializer_list>
#include "Runtime/Animation/Animator/AnimationModule.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Core/Foundation/Registration/StaticModuleCallbacks.h"
#include "Runtime/IMGUI/Module/IMGUIModule.h"
#include "Runtime/Particles/ParticlesModule.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/TextRendering/TextRenderingModule.h"
#include "Runtime/UI/UIModule.h"
#include <cstring>
#include <string>
#include "Runtime/Core/Foundation/Registration/SeamCensus.h"
#include "Classes/EngineEntryPoints.h"
#include "Classes/ShellEngine.h"
#include "Classes/ShellMain.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Platform/Shell/DisplaySurface.h"
#include "Platform/Shell/DisplaySurfaceGLES.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Player/Loop/PlayerStartup.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Queries/PhysXRaycast.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/UI/CanvasRegistry.h"
#include "Runtime/Camera/Core/BillboardBatches.h"
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraPlatform.h"
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Camera/Core/CameraStandaloneRender.h"
#include "Runtime/Camera/CullingGroups/CullingGroup.h"
#include "Runtime/Camera/Core/QualitySettings.h"
#include "Runtime/Camera/Core/RenderingProjectSettings.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderLoops/CameraRender.h"
#include "Runtime/Camera/RenderLoops/ObjectLighting.h"
#include "Runtime/Camera/RenderLoops/CameraRenderHooks.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/CubeMapRendering.h"
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/Foundation/Image/ImageBlitter.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Registration/IAnimation.h"
#include "Runtime/Core/Foundation/Registration/PlayerLoopHooks.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Core/ObjectModel/AwakeQueue/AwakeAfterLoadQueue.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ScriptingWrapperHooks.h"
#include "Runtime/Core/ObjectModel/Cloning/ObjectCloning.h"
#include "Runtime/Core/ObjectModel/DelayedCalls/DelayedDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentScripting.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransformManagedCall.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransformSprite.h"
#include "Runtime/Files/Bundles/AssetBundleScripting.h"
#include "Runtime/Files/Loading/LoadingHooks.h"
#include "Runtime/Files/Loading/Unloading/GarbageCollector.h"
#include "Runtime/Files/Loading/Unloading/UnloadScripting.h"
#include "Runtime/Files/Scenes/SceneLoadingHooks.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GpuProgram.h"
#include "Runtime/GfxDevice/Core/ShaderPropertySheet.h"
#include "Runtime/Graphics/Renderers/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Renderers/GI/EnlightenSceneMapping.h"
#include "Runtime/Graphics/Renderers/LODGroupManager.h"
#include "Runtime/GfxDevice/opengles/DisplayGlueGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/metal/MetalShellGlue.h"
#include "Platform/Shell/DisplaySurfaceMTL.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Textures/Image/TextureImageBlitter.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/GI/EnlightenRuntimeManager.h"
#include "Runtime/GI/GIDebugView.h"
#include "Runtime/GfxDevice/Core/DynamicBatching.h"
#include "Runtime/Lighting/LightingSceneInputs.h"
#include "Runtime/Lighting/ReflectionProbes.h"
#include "Runtime/Lighting/RenderSettingsSceneInputs.h"
#include "Runtime/Lighting/RenderSettingsShadowKeywords.h"
#include "Runtime/Mono/Core/ManagedLogCallback.h"
#include "Runtime/Mono/Core/Bindings/AssetBundleBindings.h"
#include "Runtime/Mono/Core/Bindings/CullingGroupBindings.h"
#include "Runtime/Mono/Core/Bindings/RectTransformBindings.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/MonoBehaviour/BehaviourScriptingServices.h"
#include "Runtime/Mono/Core/ScriptObjects/PreloadThreadScripting.h"
#include "Runtime/Mono/Core/ScriptingExceptionLog.h"
#include "Runtime/Mono/Core/Unloading/ManagedUnloadScripting.h"
#include "Runtime/Mono/Core/Bindings/DisplayBindings.h"
#include "Runtime/Mono/ScriptBindings/CameraScriptEvents.h"
#include "Runtime/Mono/ScriptBindings/RenderObjectScripting.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldServices.h"
#include "Runtime/Player/Executable/PlayerDeviceBridge.h"
#include "Runtime/Player/Executable/PlayerScreenshotScene.h"
#include "Runtime/Player/Executable/PlayerScripting.h"
#include "Runtime/Player/Executable/PlayerSeamProviders.h"
#include "Runtime/Player/Input/InputScriptingCalls.h"
#include "Runtime/Player/Loop/Messages/SendMessageQueue.h"
#include "Runtime/Player/Loop/PlayerGfxDevice.h"
#include "Runtime/Player/Loop/PlayerLoop.h"
#include "Runtime/Player/Loop/PlayerSceneRendering.h"
#include "Runtime/Player/Loop/PlayerShaders.h"
#include "Runtime/Player/Loop/PlayerSubsystems.h"
#include "Runtime/Player/Loop/ScreenManager.h"
#include "Runtime/Player/Services/GfxDeviceServices.h"
#include "Runtime/Player/Services/ScreenshotScene.h"
#include "Runtime/Player/Settings/GfxDeviceFeatures.h"
#include "Runtime/Player/Settings/PlayerSettings.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Shaders/Materials/DeviceResourceRestorer.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/RenderLoopServices.h"
#include "Runtime/iOS/CameraPlatformIPhone.h"
#include "Runtime/iOS/PluginMessageQueue.h"
#include "Runtime/iOS/Preferences.h"
#include "Runtime/iOS/PluginMessageScripting.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "Runtime/TextRendering/OSFontService.h"

namespace
{
// The player's own services behind the player loop's steps.
PlayerShaders gPlayerShaders;
PlayerScripting gPlayerScripting;
PlayerDeviceBridge gPlayerDeviceBridge;
PlayerScreenClear gPlayerScreenClear;
PlayerShellPlatform gPlayerShellPlatform;
PlayerScreenshotScene gPlayerScreenshotScene;

void CullPlayerCullingGroups(const CullingParameters& parameters, int cameraInstanceID, JobGroupHandle dependency)
{
    CullAndSendCullingGroupEvents(parameters, cameraInstanceID, dependency);
}

using Context = PlayerCompositionContext;
using Stage = PlayerSeamStage;

// A seam of the standard slot shape, filled with the object.
#define ORLEN_SLOT_SEAM(Interface, provider, stage, paths, object)                                    \
    PlayerSeam                                                                                       \
    {                                                                                                \
        #Interface, #Interface, provider, stage, paths, [] { return Get##Interface() != nullptr; },  \
            [](const Context&) { Set##Interface(object); }, [] { Set##Interface(nullptr); }, nullptr \
    }
// A function-pointer hook, filled with the function.
#define ORLEN_HOOK_SEAM(name, provider, stage, paths, getter, setter, function)                     \
    PlayerSeam                                                                                     \
    {                                                                                              \
        name, name, provider, stage, paths, [] { return getter() != nullptr; },                    \
            [](const Context&) { setter(function); }, [] { setter(nullptr); }, nullptr              \
    }
// A seam filled through its provider's own install and uninstall functions.
#define ORLEN_CALL_SEAM(name, provider, stage, paths, isSetExpression, installCall, uninstallCall)       \
    PlayerSeam                                                                                       \
    {                                                                                                \
        name, name, provider, stage, paths, [] { return isSetExpression; }, [](const Context&) { installCall; }, \
            [] { uninstallCall; }, nullptr                                                           \
    }
// A seam the composition does not fill (yet): the note says why, or who fills it instead.
#define ORLEN_OTHER_SEAM(name, provider, stage, paths, isSetExpression, note)                   \
    PlayerSeam                                                                                 \
    {                                                                                          \
        name, name, provider, stage, paths, [] { return isSetExpression; }, nullptr, nullptr, note \
    }
// Entries of a registry (the loop hooks, the collector's scan shortcuts) filled through their
// provider's install and uninstall functions.
#define ORLEN_REGISTRY_SEAM(name, registry, provider, stage, paths, isSetExpression, installCall, uninstallCall) \
    PlayerSeam                                                                                                \
    {                                                                                                         \
        name, registry, provider, stage, paths, [] { return isSetExpression; }, [](const Context&) { installCall; }, \
            [] { uninstallCall; }, nullptr                                                                    \
    }
// Registry entries the composition does not fill: the note says who does.
#define ORLEN_REGISTRY_NOTE(name, registry, provider, stage, paths, isSetExpression, note)              \
    PlayerSeam                                                                                         \
    {                                                                                                  \
        name, registry, provider, stage, paths, [] { return isSetExpression; }, nullptr, nullptr, note \
    }
// Which loop-hook slots a row fills.
constexpr uint64_t LoopHookBits(std::initializer_list<PlayerLoopHookSlot> slots)
{
    uint64_t bits = 0;
    for (PlayerLoopHookSlot slot : slots)
        bits |= uint64_t(1) << slot;
    return bits;
}
bool AreLoopHookSlotsFilled(uint64_t bits)
{
    for (int slot = 0; slot < kPlayerLoopHookCount; ++slot)
    {
        if ((bits >> slot & 1) != 0 && GetPlayerLoopHook(PlayerLoopHookSlot(slot)) == nullptr)
            return false;
    }
    return true;
}
// A library's player-loop hooks in the slots listed last, filled through its install and uninstall
// functions.
#define ORLEN_LOOP_HOOKS_SEAM(name, provider, isSetExpression, installCall, uninstallCall, ...)                    \
    PlayerSeam                                                                                                    \
    {                                                                                                             \
        name, "PlayerLoopHooks", provider, Stage::kRuntime, kBoth, [] { return isSetExpression; },                \
            [](const Context&) { installCall; }, [] { uninstallCall; }, nullptr, LoopHookBits({__VA_ARGS__})      \
    }
// Loop hooks the composition does not fill: the note says who does.
#define ORLEN_LOOP_HOOKS_NOTE(name, provider, note, ...)                                                             \
    PlayerSeam                                                                                                      \
    {                                                                                                               \
        name, "PlayerLoopHooks", provider, Stage::kRuntime, kBoth, [] { return AreLoopHookSlotsFilled(LoopHookBits({__VA_ARGS__})); }, \
            nullptr, nullptr, note, LoopHookBits({__VA_ARGS__})                                                     \
    }
// A static module's registration, handed to the module list with the runtime (before the engine
// initialises its modules).
#define ORLEN_MODULE_SEAM(module, provider, registration)                                                              \
    ORLEN_REGISTRY_SEAM(module " module", "LibraryModuleRegistrations", provider, Stage::kRuntime, kBoth,                 \
                        GetLibraryModuleRegistration(module) == &registration, SetLibraryModuleRegistration(module, &registration), \
                        SetLibraryModuleRegistration(module, nullptr))
// A seam whose subsystem is not built: nothing fills it on any path.
#define ORLEN_WAITING_SEAM(Interface, subsystem)                                                      \
    ORLEN_OTHER_SEAM(#Interface, subsystem, Stage::kRuntime, 0, Get##Interface() != nullptr,            \
                     "waits for the " subsystem " subsystem")

constexpr unsigned kBoth = kPlayerStartBoth;
// Why a built seam no start path fills: the shell chooses Metal only where a Metal device exists.
constexpr const char* kNoMetalDevice = "no start path fills it here: Linux has no Metal device (MetalDisplayGlue fills it for a shell on Metal)";
constexpr unsigned kShell = kPlayerStartShell;

// Bottom layer first; within a stage the list order is the install order.
const std::array kPlayerSeams = {
    // The engine modules that libraries above build, run by the module list in place of their
    // stand-ins when the engine initialises.
    ORLEN_MODULE_SEAM("Animation", "OrlenAnimator", RegisterAnimationModule),
    ORLEN_MODULE_SEAM("Physics", "OrlenPhysics", RegisterPhysicsModule),
    ORLEN_MODULE_SEAM("Physics2D", "OrlenPhysics2D", RegisterPhysics2DModule),
    ORLEN_MODULE_SEAM("TextRendering", "OrlenTextRendering", RegisterTextRenderingModule),
    ORLEN_MODULE_SEAM("UI", "OrlenUI", RegisterUIModule),
    ORLEN_MODULE_SEAM("Audio", "OrlenAudio", RegisterAudioModule),
    ORLEN_MODULE_SEAM("Particles", "OrlenParticles", RegisterParticlesModule),
    ORLEN_MODULE_SEAM("IMGUI", "OrlenIMGUIModule", RegisterIMGUIModule),
    // Foundation: the module interfaces of subsystems still to come, and the services the
    // libraries above give it.
    // The shell's system-log sink takes every console line first; left out when standard output is
    // a file (which keeps the log itself).
    ORLEN_CALL_SEAM("ConsoleHook", "OrlenShell", Stage::kRuntime, kShell, GetConsoleHook() != nullptr,
                    InstallSystemLogSinkUnlessFileOutput(stdout), OrlenSetLogSink(nullptr)),
    ORLEN_OTHER_SEAM("IAnimation", "OrlenAnimator", Stage::kRuntime, kBoth, GetIAnimation() != nullptr,
                     "the animation module's initialisation installs it"),
    ORLEN_OTHER_SEAM("SkinMeshJobHook", "OrlenAnimator", Stage::kRuntime, kBoth, GetSkinMeshJobHook() != nullptr,
                     "the animation module's initialisation installs it"),
    // The realtime GI's manager and frame step; its start-up registration makes both.
    ORLEN_OTHER_SEAM("IEnlighten", "OrlenGI", Stage::kRuntime, kBoth, GetIEnlighten() != nullptr && IsRealtimeGIAvailable(),
                     "the realtime-GI module's start-up registration installs it"),
    ORLEN_LOOP_HOOKS_NOTE("Tree wind loop hook", "OrlenRenderers", "installed by the tree wind's start-up", kSpeedTreeWindHook),
    ORLEN_LOOP_HOOKS_NOTE("Realtime GI loop hook", "OrlenGI", "the realtime-GI module's start-up registration sets it", kGIUpdateHook),
    // The steps of the modules that set their loop hooks when the engine initialises them.
    ORLEN_LOOP_HOOKS_NOTE("Particles loop hooks", "OrlenParticles", "the particles module's initialisation sets them",
                          kParticlesBeginUpdateHook, kParticlesEndUpdateHook),
    ORLEN_LOOP_HOOKS_NOTE("GUI loop hooks", "OrlenIMGUIModule", "the GUI module's initialisation sets them", kGUIRepaintHook,
                          kGUIInputEventsHook),
    ORLEN_LOOP_HOOKS_NOTE("Text loop hook", "OrlenTextRendering", "the text module's initialisation sets it", kTextFrameStartHook),
    ORLEN_OTHER_SEAM("IIMGUI", "OrlenIMGUIModule", Stage::kRuntime, kBoth, GetIIMGUI() != nullptr,
                     "the GUI module's initialisation installs it"),
    ORLEN_OTHER_SEAM("IPhysics2D", "OrlenPhysics2D", Stage::kRuntime, kBoth, GetIPhysics2D() != nullptr,
                     "the 2-D physics module's initialisation installs it"),
    ORLEN_LOOP_HOOKS_SEAM("Physics2D loop hooks", "OrlenPhysics2D", ArePhysics2DLoopHooksInstalled(), InstallPhysics2DLoopHooks(),
                          UninstallPhysics2DLoopHooks(), kPhysics2DUpdateHook, kPhysics2DFixedUpdateHook),
    ORLEN_OTHER_SEAM("IPhysics", "OrlenPhysics", Stage::kRuntime, kBoth, GetIPhysics() != nullptr,
                     "the physics module's initialisation installs it"),
    ORLEN_OTHER_SEAM("ITextRendering", "OrlenTextRendering", Stage::kRuntime, kBoth, GetITextRendering() != nullptr,
                     "the text module's initialisation installs it"),
    // The ray queries the PhysicsManager's class start-up makes.
    ORLEN_CALL_SEAM("IRaycast", "OrlenPhysics", Stage::kRuntime, kBoth, GetIRaycast() != nullptr, SetIRaycast(GetPhysXRaycast()),
                    SetIRaycast(nullptr)),
    // The physics manager's fixed step, interpolation, frame time and interpolation reset.
    ORLEN_LOOP_HOOKS_SEAM("Physics loop hooks", "OrlenPhysics", ArePhysicsLoopHooksInstalled(), InstallPhysicsLoopHooks(),
                          UninstallPhysicsLoopHooks(), kPhysicsFixedUpdateHook, kPhysicsUpdateHook, kPhysicsZeroTimeScaleHook,
                          kPhysicsFrameEndHook, kPhysicsResetInterpolationHook),
    ORLEN_OTHER_SEAM("IAudio", "OrlenAudio", Stage::kRuntime, kBoth, GetIAudio() != nullptr,
                     "the audio module's initialisation installs it"),
    ORLEN_OTHER_SEAM("IParticleSystem", "OrlenParticles", Stage::kRuntime, kBoth, GetIParticleSystem() != nullptr,
                     "the particle module's initialisation installs it"),
    // Script behaviours with OnRenderImage become their camera's image filters.
    ORLEN_SLOT_SEAM(ICameraImageFilters, "OrlenRenderLoops", Stage::kRuntime, kBoth, &GetRenderLoopImageFilters()),
    // Command buffers call only the render-event callbacks of registered plug-ins.
    ORLEN_HOOK_SEAM("CommandBufferPluginCallbackCheck", "OrlenPlayerServices", Stage::kRuntime, kBoth, GetCommandBufferPluginCallbackCheck,
                    SetCommandBufferPluginCallbackCheck, &IsRegisteredRenderEventCallback),
    ORLEN_CALL_SEAM("IImageBlitter", "OrlenTextures", Stage::kRuntime, kBoth, GetIImageBlitter() != nullptr,
                    InstallTextureImageBlitter(), UninstallTextureImageBlitter()),
    ORLEN_SLOT_SEAM(IStringPreferenceStore, "OrlenIOS", Stage::kRuntime, kBoth, &GetUserDefaultsPreferenceStore()),
    ORLEN_SLOT_SEAM(IEffectiveColorSpace, "OrlenPlayerSettings", Stage::kRuntime, kBoth, &GetPlayerSettingsColorSpace()),
    // Platform: threads that may call scripts start through the runtime collector's pair once it
    // runs, so that it forgets each when it ends.
    ORLEN_CALL_SEAM("plat::ThreadFunctions", "OrlenMono", Stage::kScripting, kBoth, &plat::GetThreadFunctions() == GetScriptingThreadFunctions(),
                    plat::SetThreadFunctions(GetScriptingThreadFunctions()), plat::SetThreadFunctions(nullptr)),
    // Managed stack traces for the log; the runtime's shutdown takes the hook out again.
    ORLEN_HOOK_SEAM("LogPreprocessHook", "OrlenMono", Stage::kScripting, kBoth, GetLogPreprocessHook, SetLogPreprocessHook,
                    &AppendManagedStackTraceToLog),
    ORLEN_CALL_SEAM("LogCallbackHook", "OrlenMono", Stage::kScripting, kBoth, GetLogCallbackHook() != nullptr,
                    InstallManagedLogCallback(), RemoveManagedLogCallback()),

    // Graphics device.
    ORLEN_CALL_SEAM("IGfxDeviceResourceRestorer", "OrlenMaterials", Stage::kRuntime, kBoth, GetIGfxDeviceResourceRestorer() != nullptr,
                    InstallDeviceResourceRestorer(), SetIGfxDeviceResourceRestorer(nullptr)),
    ORLEN_OTHER_SEAM("IShaderPropertyNames", "OrlenShaders", Stage::kRuntime, kBoth, GetIShaderPropertyNames() != nullptr,
                     "the shaders module's start-up installs it"),
    ORLEN_HOOK_SEAM("ClientGfxDeviceCreator", "OrlenGfxDeviceThreaded", Stage::kDisplays, kShell, GetClientGfxDeviceCreator,
                    SetClientGfxDeviceCreator, &CreateClientGfxDevice),
    ORLEN_HOOK_SEAM("plat::GLContextBorrowHook", "OrlenGfxDevice", Stage::kDisplays, kShell, plat::GetGLContextBorrowHook, plat::SetGLContextBorrowHook,
                    &LendRealGfxDeviceContext),
    ORLEN_HOOK_SEAM("GLESDeviceCreator", "OrlenGfxDeviceGLES", Stage::kDisplays, kShell, GetGLESDeviceCreator, SetGLESDeviceCreator,
                    &CreateGfxDeviceGLES),
    ORLEN_HOOK_SEAM("DerivedGraphicsCapsUpdater", "OrlenMaterials", Stage::kDisplays, kShell, GetDerivedGraphicsCapsUpdater,
                    SetDerivedGraphicsCapsUpdater, &PlayerUpdateDerivedGraphicsCaps),
    ORLEN_OTHER_SEAM("GLSLGpuProgramFactory", "OrlenGfxDeviceGLES", Stage::kGraphics, kShell, GetGLSLGpuProgramFactory() != nullptr,
                     "the OpenGL ES device installs it as it is created"),
    ORLEN_OTHER_SEAM("IGLESShellGlue", "OrlenGfxDeviceGLES", Stage::kDisplays, kShell, GetIGLESShellGlue() != nullptr,
                     "the display glue installs itself for its lifetime"),
    ORLEN_OTHER_SEAM("plat::IDisplayEngineGLES", "OrlenGfxDeviceGLES", Stage::kDisplays, kShell, plat::GetIDisplayEngineGLES() != nullptr,
                     "the display glue installs itself for its lifetime"),
    // The Metal device, for a shell that chooses Metal; this platform's shell never does, so its
    // display glue (the shell's Metal side) is made only by whoever selects Metal (tests).
    ORLEN_HOOK_SEAM("MetalDeviceCreator", "OrlenGfxDeviceMetal", Stage::kDisplays, kShell, GetMetalDeviceCreator, SetMetalDeviceCreator,
                    &CreateGfxDeviceMetal),
    ORLEN_HOOK_SEAM("MetalGpuProgramFactory", "OrlenGfxDeviceMetal", Stage::kDisplays, kShell, GetMetalGpuProgramFactory, SetMetalGpuProgramFactory,
                    &CreateGpuProgramMetal),
    ORLEN_HOOK_SEAM("MetalClearQuadDrawer", "OrlenCameras", Stage::kDisplays, kShell, GetMetalClearQuadDrawer, SetMetalClearQuadDrawer,
                    &PlayerClearWithQuad),
    // The shell's Metal side is a display glue object (MetalDisplayGlue) that installs both for its
    // lifetime; the shell here chooses OpenGL ES, so only tests that select Metal make one.
    ORLEN_OTHER_SEAM("IMetalShellGlue", "OrlenGfxDeviceMetal", Stage::kDisplays, 0, GetIMetalShellGlue() != nullptr,
                     kNoMetalDevice),
    ORLEN_OTHER_SEAM("plat::IDisplayEngineMTL", "OrlenGfxDeviceMetal", Stage::kDisplays, 0, plat::GetIDisplayEngineMTL() != nullptr,
                     kNoMetalDevice),
    ORLEN_SLOT_SEAM(IRenderPluginEvents, "OrlenPlayerServices", Stage::kGraphics, kShell, &GetPlayerRenderPluginEvents()),
    ORLEN_HOOK_SEAM("LowerResBlitTextureBinder", "OrlenPlayerLoop", Stage::kRuntime, kBoth, GetLowerResBlitTextureBinder,
                    SetLowerResBlitTextureBinder, &BindNativeToScreenBlitTexture),

    // Object model.
    ORLEN_OTHER_SEAM("IPersistentManager", "OrlenPersistence", Stage::kRuntime, kBoth, GetIPersistentManager() != nullptr,
                     "the persistent manager's start installs it"),
    ORLEN_OTHER_SEAM("IImmediateDestroy", "OrlenObjectModel", Stage::kRuntime, kBoth, GetIImmediateDestroy() != nullptr,
                     "the object model's class start-up installs it"),
    ORLEN_SLOT_SEAM(ISpriteLayoutQuery, "OrlenSprites", Stage::kRuntime, kBoth, &GetSpriteLayoutQuery()),
    ORLEN_HOOK_SEAM("SpriteUVRefresh", "OrlenSprites", Stage::kRuntime, kBoth, GetSpriteUVRefresh, SetSpriteUVRefresh,
                    &MarkAllSpritesForUVUpdate),
    ORLEN_CALL_SEAM("IRectTransformManagedCall", "OrlenMono", Stage::kScripting, kBoth, GetIRectTransformManagedCall() != nullptr,
                    InstallRectTransformManagedCall(), RemoveRectTransformManagedCall()),
    ORLEN_CALL_SEAM("IScriptingWrapperHooks", "OrlenMono", Stage::kScripting, kBoth, GetIScriptingWrapperHooks() != nullptr,
                    InstallScriptingWrapperHooks(), RemoveScriptingWrapperHooks()),
    // The behaviour services fill the object model's, the loader's, the awake queue's, cloning's
    // and script-field serialisation's seams together.
    ORLEN_CALL_SEAM("IComponentScripting", "OrlenMono", Stage::kScripting, kBoth, GetIComponentScripting() != nullptr,
                    InstallBehaviourScriptingServices(), RemoveBehaviourScriptingServices()),
    ORLEN_OTHER_SEAM("IScriptExecutionOrder", "OrlenMono", Stage::kScripting, kBoth, GetIScriptExecutionOrder() != nullptr,
                     "set with IComponentScripting"),
    ORLEN_OTHER_SEAM("ICloneScriptSetup", "OrlenMono", Stage::kScripting, kBoth, GetICloneScriptSetup() != nullptr,
                     "set with IComponentScripting"),

    // Persistence and loading.
    ORLEN_OTHER_SEAM("ILoadedBehaviourScriptBinder", "OrlenMono", Stage::kScripting, kBoth, GetILoadedBehaviourScriptBinder() != nullptr,
                     "set with IComponentScripting"),
    ORLEN_CALL_SEAM("ILoadingScriptingDomain", "OrlenMono", Stage::kScripting, kBoth, GetILoadingScriptingDomain() != nullptr,
                    InstallPreloadThreadScripting(), RemovePreloadThreadScripting()),
    ORLEN_CALL_SEAM("IUnloadScripting", "OrlenMono", Stage::kScripting, kBoth, GetIUnloadScripting() != nullptr,
                    InstallManagedUnloadScripting(), RemoveManagedUnloadScripting()),
    // Unloading scans the most common classes with their own shortcuts instead of the reference transfer.
    ORLEN_REGISTRY_SEAM("Collector scan shortcuts", "CollectorScanShortcuts", "OrlenMaterials, OrlenRenderers, OrlenPhysics", Stage::kRuntime, kBoth,
                    AreCollectorScanShortcutsInstalled(), InstallCollectorScanShortcuts(), UninstallCollectorScanShortcuts()),
    ORLEN_SLOT_SEAM(IPendingTextureUploads, "OrlenTextures", Stage::kRuntime, kBoth, &GetPlayerPendingTextureUploads()),
    // The loading, texture-refresh and renderer-copy hooks of procedural materials; each does
    // nothing while no procedural-material service exists (the player creates none).
    ORLEN_CALL_SEAM("IProceduralMaterialLoading", "OrlenProcedural", Stage::kRuntime, kBoth, AreProceduralMaterialHooksInstalled(),
                    InstallProceduralMaterialHooks(), UninstallProceduralMaterialHooks()),
    ORLEN_OTHER_SEAM("ProceduralTextureRebuild", "OrlenProcedural", Stage::kRuntime, kBoth, GetProceduralTextureRebuild() != nullptr,
                     "set with IProceduralMaterialLoading"),
    ORLEN_OTHER_SEAM("ProceduralMaterialCloner", "OrlenProcedural", Stage::kRuntime, kBoth, Orlen::GetProceduralMaterialCloner() != nullptr,
                     "set with IProceduralMaterialLoading"),

    // Scenes and bundles.
    ORLEN_CALL_SEAM("ISceneRendering", "OrlenPlayerLoop", Stage::kRuntime, kBoth, GetISceneRendering() != nullptr,
                    InstallPlayerSceneRendering(), UninstallPlayerSceneRendering()),
    ORLEN_SLOT_SEAM(IOnScreenKeyboard, "OrlenPlatformShell", Stage::kRuntime, kShell, &GetPlayerOnScreenKeyboard()),
    ORLEN_SLOT_SEAM(ISceneScripting, "OrlenMono", Stage::kScripting, kBoth, &GetPlayerSceneScripting()),
    ORLEN_SLOT_SEAM(ISceneTempTextures, "OrlenTextures", Stage::kRuntime, kBoth, &GetPoolSceneTempTextures()),
    ORLEN_OTHER_SEAM("ISceneGfxDevice", "OrlenPlayerExecutable", Stage::kGraphics, kShell, GetISceneGfxDevice() != nullptr,
                     "set with IPlayerGfxDevice"),
    ORLEN_CALL_SEAM("IAssetBundleScripting", "OrlenMono", Stage::kScripting, kBoth, GetIAssetBundleScripting() != nullptr,
                    InstallAssetBundleScripting(), RemoveAssetBundleScripting()),

    // Textures, materials and renderers.
    ORLEN_SLOT_SEAM(IRenderTextureCameras, "OrlenCameras", Stage::kRuntime, kBoth, &GetCameraRegistryRenderTextureAnswers()),
    ORLEN_SLOT_SEAM(IGrabPassServices, "OrlenTextures", Stage::kGraphics, kShell, &GetPlayerGrabPassServices()),
    ORLEN_CALL_SEAM("ShaderPassQualityFilter", "OrlenRenderLoops", Stage::kRuntime, kBoth, GetShaderPassQualityFilter() != nullptr,
                    InstallQualityPassFilter(), SetShaderPassQualityFilter(nullptr)),

    // Cameras.
    ORLEN_CALL_SEAM("ICameraRenderSequence", "OrlenRenderLoops", Stage::kRuntime, kBoth, GetICameraRenderSequence() != nullptr,
                    InstallCameraRenderSequence(), UninstallCameraRenderSequence()),
    ORLEN_SLOT_SEAM(IRenderingProjectSettings, "OrlenPlayerSettings", Stage::kRuntime, kBoth, &GetPlayerRenderingProjectSettings()),
    ORLEN_SLOT_SEAM(IQualityLODTarget, "OrlenRenderers", Stage::kRuntime, kBoth, &GetPlayerQualityLODTarget()),
    ORLEN_SLOT_SEAM(ISkinnedMeshSettings, "OrlenRenderers", Stage::kRuntime, kBoth, &GetPlayerSkinnedMeshSettings()),
    ORLEN_CALL_SEAM("ICameraPlatform", "OrlenIOS", Stage::kRuntime, kShell, GetICameraPlatform() != nullptr, InstallCameraPlatform(),
                    UninstallCameraPlatform()),
    ORLEN_WAITING_SEAM(ICameraVRDevice, "VR"),
    // LOD groups also collect the terrains' LOD managers.
    ORLEN_WAITING_SEAM(CollectTerrainLODManagersFunction, "Terrain"),
    // The scene mapping of the current lightmap settings' realtime GI data, for the renderers' GI
    // lookups: asked of the lighting library each time, as the current settings follow the scenes.
    ORLEN_HOOK_SEAM("LightmapSettingsGIDataGetter", "OrlenLighting", Stage::kRuntime, kBoth, GetLightmapSettingsGIDataGetter,
                    SetLightmapSettingsGIDataGetter, &GetCurrentSceneMapping),
    // Dynamic batching expands the tree billboard batches' instance lists.
    ORLEN_SLOT_SEAM(IBatchInstanceExpander, "OrlenCameras", Stage::kRuntime, kBoth, &GetBillboardInstanceExpander()),
    ORLEN_CALL_SEAM("IRenderObjectCallbacks", "OrlenScriptBindings", Stage::kScripting, kBoth, GetIRenderObjectCallbacks() != nullptr,
                    InstallRenderObjectScripting(), UninstallRenderObjectScripting()),

    // Lighting.
    // The render settings' sky, sun, light strengths, lightmaps and probes, for the lights, the
    // light blocks and the render loops.
    ORLEN_SLOT_SEAM(ILightingSceneInputs, "OrlenLighting", Stage::kRuntime, kBoth, &GetRenderSettingsSceneInputs()),
    // Realtime reflection probes blur and deliver their cubes through the render loops' routines.
    ORLEN_SLOT_SEAM(IReflectionProbeCubeRoutines, "OrlenRenderLoops", Stage::kRuntime, kBoth, &GetRenderLoopCubeRoutines()),

    // Render loops.
    ORLEN_CALL_SEAM("ICameraScriptEvents", "OrlenScriptBindings", Stage::kScripting, kBoth, GetICameraScriptEvents() != nullptr,
                    InstallCameraScriptEvents(), UninstallCameraScriptEvents()),
    ORLEN_HOOK_SEAM("CameraCullingGroupStep", "OrlenCullingGroups", Stage::kRuntime, kBoth, GetCameraCullingGroupStep, SetCameraCullingGroupStep,
                    &CullPlayerCullingGroups),
    // The realtime GI's per-camera step: what its worker finished reaches the cameras that follow.
    ORLEN_SLOT_SEAM(RealtimeGIUpdater, "OrlenGI", Stage::kRuntime, kBoth, &GetEnlightenCameraUpdater()),
    // The realtime GI's debug view over each camera's image.
    ORLEN_HOOK_SEAM("CameraDebugOverlayDraw", "OrlenGI", Stage::kRuntime, kBoth, GetCameraDebugOverlayDraw, SetCameraDebugOverlayDraw,
                    &DrawGIDebugViewAfterCameraRender),

    // Audio: the player's pause state for the host state the effect plug-ins read; the audio
    // module walks the video textures (the camera textures) each frame and around unloads.
    ORLEN_HOOK_SEAM("PlayerPauseQuery", "OrlenPlayerLoop", Stage::kRuntime, kBoth, GetPlayerPauseQuery, SetPlayerPauseQuery,
                    &GetPlayerPause),
    // Scripts' camera textures: the shell's capture hands each frame to the engine's texture.
    ORLEN_HOOK_SEAM("plat::WebCamFrameArrivedCallback", "OrlenTextures", Stage::kRuntime, kBoth, plat::GetWebCamFrameArrivedCallback,
                    plat::SetWebCamFrameArrivedCallback, &OrlenWebCamFrameArrived),

    // Scripting, culling groups and the player's libraries.
    // The canvases' rect, camera, will-render, world-space, camera-render and overlay steps.
    ORLEN_LOOP_HOOKS_SEAM("UI loop hooks", "OrlenUI", UI::AreCanvasLoopHooksInstalled(), UI::InstallCanvasLoopHooks(),
                          UI::UninstallCanvasLoopHooks(), kUIUpdateCanvasRectsHook, kUIScreenSpaceCameraUpdateHook,
                          kUIWillRenderCanvasesHook, kUIWorldSpaceCanvasHook, kUIScreenSpaceCameraRenderHook, kUIRenderOverlaysHook),
    ORLEN_CALL_SEAM("ICullingGroups", "OrlenCullingGroups", Stage::kRuntime, kBoth, GetICullingGroups() != nullptr, InstallCullingGroups(),
                    UninstallCullingGroups()),
    ORLEN_OTHER_SEAM("IScriptFieldServices", "OrlenMono", Stage::kScripting, kBoth, GetIScriptFieldServices() != nullptr,
                     "set with IComponentScripting"),
    ORLEN_OTHER_SEAM("IScriptingDisplays", "OrlenShell", Stage::kDisplays, kShell, GetIScriptingDisplays() != nullptr,
                     "the shell's display manager installs it while it exists"),
    ORLEN_SLOT_SEAM(IScriptingArgumentErrors, "OrlenMono", Stage::kScripting, kBoth, &GetPlayerScriptingArgumentErrors()),
    ORLEN_SLOT_SEAM(IGfxDeviceFeatures, "OrlenGfxDevice", Stage::kGraphics, kShell, &GetPlayerGfxDeviceFeatures()),
    ORLEN_OTHER_SEAM("IGfxDeviceServices", "OrlenPlayerExecutable", Stage::kGraphics, kShell, GetIGfxDeviceServices() != nullptr,
                     "set with IPlayerGfxDevice"),
    ORLEN_SLOT_SEAM(IScreenshotScene, "OrlenPlayerExecutable", Stage::kGraphics, kShell, &gPlayerScreenshotScene),
    // The director's manager sets its nine loop hooks when made; made here so the loop runs the
    // director stages from the first frame, as an animator's first Play would otherwise make it.
    ORLEN_LOOP_HOOKS_SEAM("Director loop hooks", "OrlenDirector", DirectorManagerExists(), GetDirectorManager(), DestroyDirectorManager(),
                          kDirectorPrepareFrameHook, kDirectorFixedStepHook, kDirectorStage0Hook, kDirectorStage1Hook,
                          kDirectorStage2Hook, kDirectorStage3Hook, kDirectorStage4Hook, kDirectorStage5Hook, kDirectorStage6Hook),
    ORLEN_HOOK_SEAM("ScreenManagerFactory", "OrlenIOS", Stage::kRuntime, kShell, GetScreenManagerFactory, SetScreenManagerFactory,
                    &CreateScreenManagerIPhone),
    ORLEN_HOOK_SEAM("AttemptDeviceRotationCallback", "OrlenShell", Stage::kRuntime, kShell, GetAttemptDeviceRotationCallback,
                    SetAttemptDeviceRotationCallback, &PlayerAttemptDeviceRotation),
    ORLEN_SLOT_SEAM(IPlayerShaders, "OrlenPlayerLoop", Stage::kRuntime, kShell, &gPlayerShaders),
    ORLEN_SLOT_SEAM(IPlayerScripting, "OrlenPlayerExecutable", Stage::kScripting, kBoth, &gPlayerScripting),
    ORLEN_CALL_SEAM("IPlayerGfxDevice", "OrlenPlayerExecutable", Stage::kGraphics, kShell, GetIPlayerGfxDevice() != nullptr,
                    InstallPlayerGfxDevice(&gPlayerDeviceBridge), InstallPlayerGfxDevice(nullptr)),
    ORLEN_SLOT_SEAM(IPlayerRendering, "OrlenPlayerExecutable", Stage::kGraphics, kShell, &gPlayerScreenClear),
    ORLEN_SLOT_SEAM(IPlayerPlatform, "OrlenPlayerExecutable", Stage::kGraphics, kShell, &gPlayerShellPlatform),

    // The app shell's engine side and the shell.
    ORLEN_CALL_SEAM("IPluginMessageReceiver", "OrlenIOS", Stage::kRuntime, kShell, GetIPluginMessageReceiver() != nullptr,
                    InstallPluginMessageScripting(), RemovePluginMessageScripting()),
    ORLEN_OTHER_SEAM("IQueuedMessageReceiver", "OrlenIOS", Stage::kRuntime, kShell, GetIQueuedMessageReceiver() != nullptr,
                     "set with IPluginMessageReceiver"),
    ORLEN_CALL_SEAM("IOSFontService", "OrlenIOS", Stage::kRuntime, kBoth, TextRenderingPrivate::GetIOSFontService() != nullptr,
                    TextRenderingPrivate::SetIOSFontService(&GetShellFontService()), TextRenderingPrivate::SetIOSFontService(nullptr)),
    ORLEN_HOOK_SEAM("QualityAntiAliasingGetter", "OrlenCameras", Stage::kRuntime, kShell, GetQualityAntiAliasingGetter,
                    SetQualityAntiAliasingGetter, &PlayerQualityAntiAliasing),
    ORLEN_OTHER_SEAM("ShellEngine", "OrlenPlayerExecutable", Stage::kRuntime, kShell, GetShellEngine() != nullptr,
                     "the shell program sets the player's engine around the shell's main"),
};

// Features the player's start-up is checked for that are no seam of their own: what they need of
// several seams or of a library's own start-up.
const std::array kPlayerStartupChecks = {
    // Skinned renderers bind to their Animator through IAnimation and take their bone matrices from
    // the skinning job; the player's rendering step skins them each frame.
    PlayerStartupCheck{"Skinned meshes following an Animator", "OrlenRenderers", kBoth,
                       [] { return GetIAnimation() != nullptr && GetSkinMeshJobHook() != nullptr; },
                       "the rendering step calls UpdateSkinnedMeshes"},
    // The cloth variant of skinning (UpdateSkinnedMeshes pass 0, FinishClothSkinning) is the cloth
    // step's, which the physics frame-end hook runs; the cloth writes back through IPhysics.
    PlayerStartupCheck{"Skinned cloth", "OrlenPhysics", kBoth,
                       [] { return GetPlayerLoopHook(kPhysicsFrameEndHook) != nullptr && GetIPhysics() != nullptr; },
                       "the physics loop hooks' frame end steps the cloth scene"},
    // Scripts' physics: 3-D queries and all hits of a ray go through IRaycast, colliders' enabled
    // state to the colliders; the 2-D queries and bodies to the 2-D world.
    PlayerStartupCheck{"Scripts' collider state and all-hits queries", "OrlenPhysics", kBoth, [] { return GetIRaycast() != nullptr; },
                       "the queries they use are IRaycast's"},
    PlayerStartupCheck{"Scripts' 2-D queries and bodies", "OrlenPhysics2D", kBoth, [] { return GetIPhysics2D() != nullptr; },
                       "the 2-D queries ask the world the 2-D physics module steps"},
    // Particles read the scene's wind sources from the renderers' list; the wind-zone component
    // that fills it is not built, so the list stays empty in the player.
    PlayerStartupCheck{"WindSource list", "Wind zones", 0, [] { return false; }, "waits for the Wind zones subsystem"},
    // Tree billboards: the batches publish each camera's billboard orientation before it renders.
    PlayerStartupCheck{"Tree billboard batches", "OrlenCameras", kBoth, [] { return BillboardBatchesExist(); },
                       "the runtime-static start-up makes them"},
    // The audio module walks the video textures (the camera textures) each frame and around unloads.
    PlayerStartupCheck{"AudioModule video textures", "OrlenAudio", kBoth, [] { return GetIAudio() != nullptr; }, "set with IAudio"},
    // The loaded scene's lightmap settings answer the renderers' GI lookups with their scene mapping.
    PlayerStartupCheck{"Lightmap GI data of the loaded scene", "OrlenLighting", kBoth, [] { return GetLightmapSettingsGIData() != nullptr; },
                       "LightmapSettingsGIDataGetter answers the current lightmap settings' mapping"},
};

#undef ORLEN_SLOT_SEAM
#undef ORLEN_HOOK_SEAM
#undef ORLEN_CALL_SEAM
#undef ORLEN_OTHER_SEAM
#undef ORLEN_WAITING_SEAM
#undef ORLEN_REGISTRY_SEAM
#undef ORLEN_REGISTRY_NOTE
#undef ORLEN_MODULE_SEAM
#undef ORLEN_LOOP_HOOKS_SEAM
#undef ORLEN_LOOP_HOOKS_NOTE

constexpr int kStageCount = 4;
bool gStageComposed[kStageCount] = {};
PlayerStartPath gStagePath[kStageCount] = {};
} // namespace

std::span<const PlayerSeam> GetPlayerSeams() { return kPlayerSeams; }

std::span<const PlayerStartupCheck> GetPlayerStartupChecks() { return kPlayerStartupChecks; }

void ComposePlayer(PlayerSeamStage stage, const PlayerCompositionContext& context)
{
    ORLEN_ASSERT_MAIN_THREAD();
    const int index = static_cast<int>(stage);
    if (gStageComposed[index])
        return;
    gStageComposed[index] = true;
    gStagePath[index] = context.path;
    for (const PlayerSeam& seam : kPlayerSeams)
    {
        if (seam.stage == stage && seam.install != nullptr && (seam.paths & context.path) != 0)
            seam.install(context);
    }
}

void DecomposePlayer(PlayerSeamStage stage)
{
    ORLEN_ASSERT_MAIN_THREAD();
    const int index = static_cast<int>(stage);
    if (!gStageComposed[index])
        return;
    gStageComposed[index] = false;
    for (auto seam = kPlayerSeams.rbegin(); seam != kPlayerSeams.rend(); ++seam)
    {
        if (seam->stage == stage && seam->uninstall != nullptr && (seam->paths & gStagePath[index]) != 0)
            seam->uninstall();
    }
}

bool IsPlayerStageComposed(PlayerSeamStage stage) { return gStageComposed[static_cast<int>(stage)]; }

bool IsPlayerSeamExpectedSet(const PlayerSeam& seam, PlayerStartPath path) { return (seam.paths & path) != 0; }

void ReportPlayerSeams()
{
    for (const PlayerSeam& seam : kPlayerSeams)
        PrintfConsole("seam %s %s %s\n", seam.name, seam.provider, seam.isSet() ? "set" : "unset");
    for (const PlayerStartupCheck& check : kPlayerStartupChecks)
        PrintfConsole("check %s %s %s\n", check.name, check.provider, check.isSet() ? "set" : "unset");
    // The census: every seam the linked libraries define, with the rows that fill it.
    for (int i = 0; i < GetSeamCensusCount(); ++i)
    {
        const SeamCensusEntry& entry = GetSeamCensusEntry(i);
        std::string rows;
        for (const PlayerSeam& seam : kPlayerSeams)
        {
            if (seam.seam != nullptr && std::strcmp(seam.seam, entry.name) == 0)
                rows += std::string(rows.empty() ? "" : ", ") + seam.name;
        }
        if (entry.kind == SeamKind::kTestHook)
            rows = "(tests only)";
        PrintfConsole("census %s %s %s: %s\n", entry.name, GetSeamLibrary(entry), GetSeamKindName(entry.kind),
                      rows.empty() ? "(no row)" : rows.c_str());
    }
    // The loop-hook registry slot by slot, with the rows that claim each slot.
    for (int slot = 0; slot < kPlayerLoopHookCount; ++slot)
    {
        std::string rows;
        for (const PlayerSeam& seam : kPlayerSeams)
        {
            if ((seam.loopHooks >> slot & 1) != 0)
                rows += std::string(rows.empty() ? "" : ", ") + seam.name;
        }
        PrintfConsole("loop hook %d %s: %s\n", slot, GetPlayerLoopHook(PlayerLoopHookSlot(slot)) != nullptr ? "set" : "unset",
                      rows.empty() ? "(no row)" : rows.c_str());
    }
}
