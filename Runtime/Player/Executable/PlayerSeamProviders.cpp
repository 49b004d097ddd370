/*
 * Adapters that answer a lower library's questions from the player's managers, settings and device
 * record, looking the source up at each call instead of caching it. The classes hold no data, so
 * their state lives in what they read or write, and a settings object that is missing gives a
 * fixed fallback answer. Each adapter is reached through a getter returning one shared instance.
 * The system fonts go out through a table of three functions, and the collector's scan shortcuts
 * are installed, removed and checked by walking one shared table.
 */
#include "Runtime/Player/Executable/PlayerSeamProviders.h"
#include "Runtime/TextRendering/OSFontService.h"
#include "Runtime/iOS/PlatformUtilities.h"
#include "Runtime/iOS/SystemFonts.h"
#include "Classes/OrlenAppController.h"
#include "Platform/Shell/ShellKeyboard.h"
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/ImmediateDrawing.h"
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Camera/Core/QualitySettings.h"
#include "Runtime/Camera/Core/RenderingProjectSettings.h"
#include "Runtime/Files/Loading/LoadingHooks.h"
#include "Runtime/Files/Scenes/BuildSettings.h"
#include "Runtime/Files/Scenes/SceneLoadingHooks.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Renderers/LODGroupManager.h"
#include "Runtime/Graphics/Renderers/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Textures/GLTextureSettings.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/ScriptingExceptions.h"
#include "Runtime/Player/Input/InputScriptingCalls.h"
#include "Runtime/Player/Services/RenderingPlugins.h"
#include "Runtime/Player/Settings/PlayerSettings.h"
#include "Runtime/Player/Settings/GfxDeviceFeatures.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Files/Loading/Unloading/GarbageCollector.h"
#include "Runtime/Graphics/Renderers/Meshes/MeshFilter.h"
#include "Runtime/Graphics/Renderers/Meshes/MeshRenderer.h"
#include "Runtime/Physics/Colliders/Collider.h"
#include "Runtime/Physics/Colliders/MeshCollider.h"
#include "Runtime/Shaders/Materials/GPUSupportCheck.h"
#include "Runtime/Shaders/Materials/RenderLoopServices.h"

namespace
{
// Render-texture formats a grab asks for: the camera's default, or its HDR default.
constexpr int kGrabFormatDefault = 7;
constexpr int kGrabFormatDefaultHDR = 9;
// The HDR value is the larger of the two, so this one test bounds both: 7 and 9 must lie within
// the render-texture formats.
static_assert(kGrabFormatDefaultHDR <= kRTFormatLast);

class PlayerGrabPassServices final : public IGrabPassServices
{
public:
    // Without a current camera the result is false and the four outputs keep what the caller had
    // in them, so they may be read only after true.
    bool GetGrabArea(float& width, float& height, Rectf& renderRect, bool& hdr) override
    {
        const CameraRegistry* registry = GetCameraRegistryPtr();
        const Camera* camera = registry != nullptr ? registry->GetCurrentCamera() : nullptr;
        if (camera == nullptr)
            return false;
        // The size is that of the whole active texture, even when the camera draws into part of
        // it: with a 1024x512 texture active it is 1024 by 512, whatever the camera's pixel
        // rectangle. The render rectangle and the HDR choice come from the camera in both cases.
        if (const RenderTexture* active = RenderTexture::GetActive())
        {
            width = static_cast<float>(active->GetWidth());
            height = static_cast<float>(active->GetHeight());
        }
        else
        {
            const Rectf pixels = camera->GetPixelRect();
            width = pixels.width;
            height = pixels.height;
        }
        renderRect = camera->GetRenderRectangle();
        hdr = camera->CalculateUsingHDR();
        return true;
    }

    // The handle is a RenderTexture pointer passed as void*, and the two methods below cast it
    // back to exactly that type, so they may be given nothing else. On null, from a missing pool
    // or a failed request, info is left unwritten.
    void* GetTemporary(int width, int height, int format, TextureInfo& info) override
    {
        TempTexturePool* pool = GetTempTexturePool();
        if (pool == nullptr)
            return nullptr;
        RenderTexture* texture = pool->GetTemporary(width, height, 2, format, 0, 0, 1);
        if (texture == nullptr)
            return nullptr;
        texture->SetName("GrabPass Temp");
        info = texture->GetTextureInfo();
        return texture;
    }

    // Returns the texture to the pool; once the pool is gone there is nothing to return it to and
    // the call does nothing.
    void ReleaseTemporary(void* texture) override
    {
        if (TempTexturePool* pool = GetTempTexturePool())
            pool->ReleaseTemporary(static_cast<RenderTexture*>(texture));
    }

    // The handle is used without a null test, so a failed GetTemporary must stop the caller before
    // this point.
    void GrabPixels(void* texture, const RectInt& rect) override
    {
        RenderTexture* target = static_cast<RenderTexture*>(texture);
        target->GrabPixels(rect.x, rect.y, rect.width, rect.height);
        // Set at every grab, so the result does not depend on what an earlier user of the pooled
        // texture left in these settings.
        target->SetVerticalFlip(false);
        target->SetFilterMode(kTexFilterBilinear);
    }
};

class PlayerQualityLODTarget final : public IQualityLODTarget
{
public:
    void SetLODBias(float bias) override { GetLODGroupManager().lodBias = bias; }
    void SetMaximumLODLevel(int level) override { GetLODGroupManager().maximumLODLevel = level; }
};

class PlayerSkinnedMeshSettings final : public ISkinnedMeshSettings
{
public:
    int GetQualityBlendWeights() override
    {
        const QualitySettings* settings = GetQualitySettingsPointer();
        // The level count is tested before GetCurrent, which needs a level to return. With no
        // settings or an empty list, skinning gets four weights.
        return settings != nullptr && settings->GetLevelCount() > 0 ? settings->GetCurrent().blendWeights : 4;
    }
    bool IsGPUSkinningEnabled() override
    {
        const PlayerSettings* settings = GetPlayerSettingsPtr();
        // Missing player settings mean that skinning stays on the CPU.
        return settings != nullptr && settings->m_GpuSkinning;
    }
};

class PlayerRenderPluginEvents final : public IRenderPluginEvents
{
public:
    // The registry brackets each callback through the device services, which reach the real
    // device on its own thread: the same before and after calls as the ones given here.
    void SendPluginRenderEvent(int eventID, void (*)(), void (*)()) override { IssuePluginRenderEvent(eventID); }
};

class PlayerGfxDeviceFeatures final : public IGfxDeviceFeatures
{
public:
    // Read from the global record at each call, so the answer follows the record when it is filled
    // again for another device.
    bool HasSRGBReadWrite() override { return gGraphicsCaps.hasSRGBReadWrite; }
};

class PlayerSceneScripting final : public ISceneScripting
{
public:
    void CollectGarbage() override
    {
        // The player can run without scripts, and then there is no managed heap to collect.
        if (IsScriptingRuntimeRunning())
            CollectScriptingGarbage();
    }
};

class PlayerOnScreenKeyboard final : public IOnScreenKeyboard
{
public:
    void Hide() override { OrlenKeyboardHide(); }
};

class PlayerPendingTextureUploads final : public IPendingTextureUploads
{
public:
    // The leading :: selects the free function; without it the method would call itself without
    // end.
    void UploadPendingTextures() override { ::UploadPendingTextures(); }
};

class PlayerRenderingProjectSettings final : public IRenderingProjectSettings
{
public:
    ShadowBuildFlags GetShadowBuildFlags() override
    {
        const BuildSettings* settings = GetBuildSettingsPtr();
        // The braces fill the flags by position, shadows first and soft shadows second, so the
        // order has to match the struct's fields.
        return settings != nullptr ? ShadowBuildFlags{settings->hasShadows, settings->hasSoftShadows} : ShadowBuildFlags{};
    }
    bool AllowsDynamicBatching() override
    {
        const BuildSettings* settings = GetBuildSettingsPtr();
        // Batching is allowed unless build settings exist and switch it off, so missing settings
        // count as yes.
        return settings == nullptr || settings->enableDynamicBatching;
    }
    int GetRenderingPath() override
    {
        const PlayerSettings* settings = GetPlayerSettingsPtr();
        return settings != nullptr ? settings->GetMobileRenderingPath() : int(kRenderingPathForward);
    }
};

class PlayerScriptingArgumentErrors final : public IScriptingArgumentErrors
{
public:
    // The message goes in as an argument, not as the format: a text containing "%d" is shown as
    // written instead of reading an argument that was never passed.
    void RaiseArgumentException(const char* message) override { ::RaiseArgumentException("%s", message); }
};

} // namespace

// This getter and those below build their object on the first call and return the same one until
// the process ends, so an installed reference stays valid and the uninstalling code can compare
// addresses.
IGrabPassServices& GetPlayerGrabPassServices()
{
    static PlayerGrabPassServices services;
    return services;
}

IQualityLODTarget& GetPlayerQualityLODTarget()
{
    static PlayerQualityLODTarget target;
    return target;
}

ISkinnedMeshSettings& GetPlayerSkinnedMeshSettings()
{
    static PlayerSkinnedMeshSettings settings;
    return settings;
}

IRenderingProjectSettings& GetPlayerRenderingProjectSettings()
{
    static PlayerRenderingProjectSettings settings;
    return settings;
}

IRenderPluginEvents& GetPlayerRenderPluginEvents()
{
    static PlayerRenderPluginEvents events;
    return events;
}

IGfxDeviceFeatures& GetPlayerGfxDeviceFeatures()
{
    static PlayerGfxDeviceFeatures features;
    return features;
}

ISceneScripting& GetPlayerSceneScripting()
{
    static PlayerSceneScripting scripting;
    return scripting;
}

IOnScreenKeyboard& GetPlayerOnScreenKeyboard()
{
    static PlayerOnScreenKeyboard keyboard;
    return keyboard;
}

IPendingTextureUploads& GetPlayerPendingTextureUploads()
{
    static PlayerPendingTextureUploads uploads;
    return uploads;
}

IScriptingArgumentErrors& GetPlayerScriptingArgumentErrors()
{
    static PlayerScriptingArgumentErrors errors;
    return errors;
}

// Works on the global record in place, so the device's own capabilities must be in it before this
// runs.
void PlayerUpdateDerivedGraphicsCaps() { ComputeRenderPathSupport(gGraphicsCaps); }

void PlayerClearWithQuad(uint32_t clearFlags, const ColorRGBAf& color, float, int) { ClearCurrentTargetWithQuad(clearFlags, color, nullptr); }

int PlayerQualityAntiAliasing()
{
    const QualitySettings* settings = GetQualitySettingsPointer();
    return settings != nullptr ? settings->GetCurrent().antiAliasing : 0;
}

// Does nothing while the shell has no app controller.
void PlayerAttemptDeviceRotation()
{
    if (OrlenAppController* controller = GetOrlenAppController())
        controller->CheckOrientationRequest();
}

namespace
{
// The single conversion for both lookup and enumeration, so a font is described the same way
// whichever path finds it.
TextRenderingPrivate::OSFontRecord ToOSFontRecord(const SystemFontInfo& font)
{
    TextRenderingPrivate::OSFontRecord record;
    record.fontName = font.name;
    record.familyName = font.family;
    record.styleName = font.style;
    record.path = font.path;
    record.bold = font.bold;
    record.italic = font.italic;
    return record;
}

TextRenderingPrivate::OSFontRecord FindShellSystemFont(const std::string& family, bool bold, bool italic)
{
    return ToOSFontRecord(GetSystemFontByName(family, bold, italic));
}

std::vector<TextRenderingPrivate::OSFontRecord> EnumerateShellSystemFonts()
{
    std::vector<TextRenderingPrivate::OSFontRecord> records;
    for (const SystemFontInfo& font : GetAllSystemFonts())
        records.push_back(ToOSFontRecord(font));
    return records;
}

std::vector<std::string> ShellFallbackFontNames()
{
    std::vector<std::string> names;
    // The list ends at a null entry, and a null list counts as empty: {"A", "B", nullptr} gives
    // two names. The names are copied, so the result does not depend on the shell's array.
    for (const char* const* name = GetFallbackFontNames(); name != nullptr && *name != nullptr; ++name)
        names.emplace_back(*name);
    return names;
}
// The functions are matched by position: lookup, enumeration, fallback names.
TextRenderingPrivate::OSFontFunctions gShellFontService{&FindShellSystemFont, &EnumerateShellSystemFonts, &ShellFallbackFontNames};
} // namespace

TextRenderingPrivate::IOSFontService& GetShellFontService() { return gShellFontService; }

namespace
{
// Holds the getter instead of the shortcut itself, since a function's address is a constant and
// the table can then be constexpr.
struct ScanShortcutEntry
{
    int classID;
    CollectorScanShortcut (*shortcut)();
};
// The three functions below all walk this table, so a class added here is installed, removed and
// checked with the rest. Each class ID should appear once, as there is one shortcut per class to
// set.
constexpr ScanShortcutEntry kScanShortcuts[] = {
    {kClassMaterial, &GetMaterialScanShortcut},       {kClassMeshFilter, &GetMeshFilterScanShortcut},
    {kClassMeshRenderer, &GetMeshRendererScanShortcut}, {kClassSkinnedMeshRenderer, &GetSkinnedMeshRendererScanShortcut},
    {kClassBoxCollider, &GetBoxColliderScanShortcut}, {kClassMeshCollider, &GetMeshColliderScanShortcut},
};
} // namespace

void InstallCollectorScanShortcuts()
{
    for (const ScanShortcutEntry& entry : kScanShortcuts)
        SetCollectorScanShortcut(entry.classID, entry.shortcut());
}

void UninstallCollectorScanShortcuts()
{
    for (const ScanShortcutEntry& entry : kScanShortcuts)
        if (GetCollectorScanShortcut(entry.classID) == entry.shortcut())
            SetCollectorScanShortcut(entry.classID, nullptr);
}

// One mismatch is enough for false: with five of the six in place, the set counts as not
// installed.
bool AreCollectorScanShortcutsInstalled()
{
    for (const ScanShortcutEntry& entry : kScanShortcuts)
        if (GetCollectorScanShortcut(entry.classID) != entry.shortcut())
            return false;
    return true;
}
